// Shows the shared editors in one property list: every row kind, with sample choices, codes
// and recent-value lists in a temporary program folder, and a log of the values as the
// property list reports them.

#include <QApplication>
#include <QCommandLineParser>
#include <QDate>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include "core/decimal.h"
#include "core/paths.h"
#include "core/valuelist.h"
#include "ui/code_combo.h"
#include "ui/date_edit.h"
#include "ui/message_dialogs.h"
#include "ui/property_list.h"
#include "ui/property_list_editors.h"
#include "ui/property_list_support.h"

namespace {

using ui::PropertyRow;

// Wraps QString::fromUtf8 so the Turkish captions and sample texts in the literals below keep
// their non-ASCII letters.
QString s(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Builds the rows in display order. Heading rows only group the rows under them. Every other row
// is keyed by a field name, and fillSamples, the value log and the caption button address rows by
// that name.
QList<PropertyRow> demoRows() {
    // Code items for the BORC_ALACAK row: each pairs a stored code with its text and a coloured
    // letter badge, and "-" is an entry of its own with the same text.
    const QList<ui::CodeItem> directions = {
        {s("B"), s("Borçlandır"), ui::badgeIcon(s("B"), QColor(190, 40, 40))},
        {s("A"), s("Alacaklandır"), ui::badgeIcon(s("A"), QColor(40, 90, 190))},
        {s("-"), s("-"), ui::badgeIcon(s("-"), QColor(120, 120, 120))},
    };
    // ADRES_2 has a blank caption, so withAccessibleName gives it a name for assistive tools. The
    // 9 and 2 of the value-list rows are the numbers main passes to ProgramFolder::valueListFile
    // for the files it writes. STOK_ISLE gets 1 and 0 as its two values, and fillSamples sets it
    // to 1.
    return {
        PropertyRow::heading(s("CARİ HESAP KARTI :")),
        PropertyRow::text(s("UNVANI"), s("Cari Ünvanı")),
        PropertyRow::list(s("CARI_GRUP_ID"), s("Cari Grup")),
        PropertyRow::valueList(s("OZEL_KOD"), s("Özel Kod"), 9),
        PropertyRow::text(s("ADRES_1"), s("Adres")),
        PropertyRow::text(s("ADRES_2"), s(" ")).withAccessibleName(s("Adres Devamı")),
        PropertyRow::masked(s("GSM_NO"), s("Gsm No"), s("!\\(999\\)000-0000;1;_")),
        PropertyRow::text(s("OZEL_ALAN_1"), s("Özel Alan 1")),
        PropertyRow::memo(s("NOTLAR"), s("Notlar")),
        PropertyRow::heading(s("İşlem Bilgisi")),
        PropertyRow::date(s("TARIH"), s("İşlem Tarihi :")),
        PropertyRow::time(s("SAAT"), s("Saat :")),
        PropertyRow::code(s("BORC_ALACAK"), s("İşlem Türü :"), directions),
        PropertyRow::code(s("EVRAK_TIPI"), s("İşlem Şekli :"),
                          ui::codeItems({s("ALIŞ"), s("AÇIK HESAP"), s("DEKONT"), s("FATURA"),
                                         s("HAVALE"), s("NAKİT"), s("ÇEK"), s("İADE")})),
        PropertyRow::lookup(s("CARI_KART_ID"), s("Cari Ünvanı :")),
        PropertyRow::money(s("TUTAR"), s("İşlem Tutarı :")),
        PropertyRow::quantity(s("MIKTAR"), s("Miktar :")),
        PropertyRow::valueList(s("BIRIM"), s("Birim :"), 2),
        PropertyRow::check(s("STOK_ISLE"), s("Stoklara İşle"), qint64(1), qint64(0)),
        PropertyRow::text(s("DATA_YOL"), s("Veri Tabanı Adı")).withReadOnly(),
    };
}

// Choices are given and value lists loaded before any setValue call. So the ids set further down
// (group 1, account 7) are among the listed choices, and the BIRIM value "KG" is in the list main
// wrote.
void fillSamples(ui::PropertyList& list) {
    list.setChoices(s("CARI_GRUP_ID"), {{qint64(1), {s("Toptancılar")}},
                                        {qint64(2), {s("Perakende")}},
                                        {qint64(3), {s("Personel")}}});
    // The account choices each carry two texts and are not in id order (7, 3, 9); setValue below
    // picks one by its id.
    list.setChoices(s("CARI_KART_ID"),
                    {{qint64(7), {s("Öztürk Gıda"), s("C-007")}},
                     {qint64(3), {s("Mavi Tekstil Ltd. Şti."), s("C-003")}},
                     {qint64(9), {s("Marmara İnşaat AŞ"), s("C-009")}}},
                    2);
    list.loadValueLists();
    list.setValue(s("UNVANI"), s("Öztürk Gıda"));
    list.setValue(s("CARI_GRUP_ID"), qint64(1));
    list.setValue(s("GSM_NO"), s("(   )555-1234"));
    list.setValue(s("NOTLAR"), s("Teslimat hafta içi.\nÖdeme ay sonunda."));
    // The date and time rows get the current date and time, so these two rows differ on every run.
    list.setValue(s("TARIH"), QDate::currentDate());
    list.setValue(s("SAAT"), QTime::currentTime());
    list.setValue(s("BORC_ALACAK"), s("B"));
    list.setValue(s("CARI_KART_ID"), qint64(7));
    // Money and quantity values go in as core::Decimal wrapped in QVariant.
    list.setValue(s("TUTAR"), QVariant::fromValue(core::Decimal(123456789, 2)));
    list.setValue(s("MIKTAR"), QVariant::fromValue(core::Decimal(25, 1)));
    list.setValue(s("BIRIM"), s("KG"));
    list.setValue(s("STOK_ISLE"), qint64(1));
    list.setValue(s("DATA_YOL"), s("2024_14_05_33"));
}

// Opens the drop-down of a row, as its arrow would.
void openDropDown(ui::PropertyList& list, const QString& name) {
    // An unknown name, or an editor of another kind, falls through all three checks and nothing
    // opens; qobject_cast also gives null for a null pointer.
    QWidget* editor = list.editor(name);
    // DateEdit and MemoEdit are tried before the generic QComboBox case, so those editors open
    // their own calendar or popup.
    if (auto* date = qobject_cast<ui::DateEdit*>(editor))
        date->showCalendar();
    else if (auto* memo = qobject_cast<ui::MemoEdit*>(editor))
        memo->showPopup();
    else if (auto* combo = qobject_cast<QComboBox*>(editor))
        combo->showPopup();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(s("Zarvo Stok"));
    QCommandLineParser options;
    options.addHelpOption();
    // --screenshot takes the output file. --open is read only inside the screenshot branch below,
    // so on its own it does nothing.
    options.addOption({s("screenshot"), s("Save the window to <file> and exit."), s("file")});
    options.addOption({s("open"),
                       s("With --screenshot: open the drop-down of row <name> and save it beside."),
                       s("name")});
    options.process(app);

    // The recent-value lists live in a program folder of the demo's own.
    QTemporaryDir folder;
    // The Ayarlar subfolder is made inside the temporary folder before ProgramFolder is pointed at
    // that folder. QTemporaryDir deletes the whole folder when main returns, so the lists written
    // below never outlive the run. The second list has an empty entry between its two texts.
    QDir().mkpath(folder.filePath(s("Ayarlar")));
    core::ProgramFolder::setOverride(folder.path());
    (void)core::ValueList::write(core::ProgramFolder::valueListFile(2),
                                 {s("KG"), s("ADET"), s("LT"), s("M²")});
    (void)core::ValueList::write(core::ProgramFolder::valueListFile(9),
                                 {s("BAYİ"), s(""), s("İHRACAT")});
    ui::MessageDialogs dialogs;
    // The dialogs object is installed for the core code while the window runs.
    core::Dialogs::install(&dialogs);

    QWidget window;
    window.setObjectName(s("editorDemo"));
    window.setWindowTitle(s("Düzenleyiciler"));
    // The property list, log and button are children of window, so Qt deletes them with it.
    auto* list = new ui::PropertyList(demoRows(), &window);
    fillSamples(*list);
    auto* log = new QPlainTextEdit(&window);
    log->setObjectName(s("degisiklikler"));
    log->setAccessibleName(s("Değişiklikler"));
    log->setReadOnly(true);
    auto* captions = new QPushButton(s("Özel alan başlığını değiştir"), &window);
    captions->setObjectName(s("btnBaslik"));

    // Each reported value is logged as "name = text", with "(boş)" when ui::isEmptyValue holds, so
    // an emptied row still shows up in the log.
    QObject::connect(
        list, &ui::PropertyList::valueChanged, log,
        [log](const QString& name, const QVariant& value) {
            log->appendPlainText(name + s(" = ") +
                                 (ui::isEmptyValue(value) ? s("(boş)") : ui::displayText(value)));
        });
    QObject::connect(list, &ui::PropertyList::valueListEdited, log, [log](const QString& name) {
        log->appendPlainText(name + s(": liste düzenlendi"));
    });
    // The comparison is redone on every click: while the caption still reads its designed text, a
    // click sets the other text, and the next click restores it.
    QObject::connect(captions, &QPushButton::clicked, list, [list] {
        const bool designed = list->caption(s("OZEL_ALAN_1")) == s("Özel Alan 1");
        list->setCaption(s("OZEL_ALAN_1"), designed ? s("Vergi Levhası") : s("Özel Alan 1"));
    });

    auto* side = new QVBoxLayout;
    side->addWidget(new QLabel(s("Bildirilen değerler:"), &window));
    side->addWidget(log, 1);
    side->addWidget(captions);
    auto* layout = new QHBoxLayout(&window);
    // Extra width is shared 3 to 2 between the property list and the side column.
    layout->addWidget(list, 3);
    layout->addLayout(side, 2);
    window.resize(900, 620);
    window.show();
    // Focus is given after show, once the list is on screen.
    list->focusRow(s("UNVANI"));

    if (options.isSet(s("screenshot"))) {
        const QString file = options.value(s("screenshot"));
        const QString open = options.value(s("open"));
        // The drop-down opens at 100 ms and the grab runs at 300 ms, so an opened popup is already
        // visible when the window is saved.
        if (!open.isEmpty())
            QTimer::singleShot(100, list, [list, open] { openDropDown(*list, open); });
        QTimer::singleShot(300, &window, [&window, file] {
            window.grab().save(file);
            // Each visible top-level popup is saved as well, under the screenshot name with ".png"
            // replaced by "-popup.png"; for example, shot.png gives shot-popup.png.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && w->windowType() == Qt::Popup)
                    w->grab().save(QString(file).replace(s(".png"), s("-popup.png")));
            // quit makes app.exec return, so the cleanup after it still runs.
            QApplication::quit();
        });
    }
    const int result = app.exec();
    // Both global settings are reset before dialogs and folder go out of scope. This way no
    // pointer to the local dialogs object, and no path to the deleted temporary folder, stays
    // installed.
    core::Dialogs::install(nullptr);
    core::ProgramFolder::setOverride(QString());
    return result;
}
