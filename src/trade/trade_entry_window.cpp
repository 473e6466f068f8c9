#include "trade/trade_entry_window.h"

#include <QCloseEvent>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTime>
#include <QVBoxLayout>

#include "accounts/statement_support.h"
#include "core/dialogs.h"
#include "core/paths.h"
#include "data/company_data.h"
#include "data/row_set.h"
#include "fb/error.h"
#include "reports/frm_datamodule_rapor.h"
#include "stock/stock_movement_support.h"
#include "ui/command_bar.h"
#include "ui/custom_captions.h"
#include "ui/lookup_combo.h"

namespace trade {

namespace {

const QString kLookupAccounts = QStringLiteral("Tbl_Lkp_Cari");
const QString kLookupItems = QStringLiteral("Tbl_Lkp_Stok");
const QString kAccountInfo = QStringLiteral("Tbl_Bilgi_Cari");
const QString kItemInfo = QStringLiteral("Tbl_Bilgi_Stok");
const QString kAccount = QStringLiteral("CARI_KART_ID");
const QString kItem = QStringLiteral("STOK_KART_ID");

QLabel* valueLabel(const char* key, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(key));
    label->setAccessibleDescription(QString::fromLatin1(key));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QLabel* titleLabel(const char* key, QWidget* parent) {
    QLabel* label = valueLabel(key, parent);
    QFont big = label->font();
    big.setPointSizeF(big.pointSizeF() * 1.3);
    big.setBold(true);
    label->setFont(big);
    label->setStyleSheet(QStringLiteral("color: maroon;"));
    return label;
}

// Positions an information row set on a card: closed while the record has none, opened when
// first needed and then only positioned, so the totals shown are those read at that time.
// False when the card is not shown.
bool positionPanel(data::RowSet& info, const QVariant& id) {
    if (id.isNull() || id.toLongLong() < 1) {
        info.close();
        return false;
    }
    if (!info.isOpen()) info.open();
    if (info.locate(QStringLiteral("ID"), id)) return true;
    // A card made after the panel was read (from the stock search, say) is read now.
    info.refresh();
    return info.locate(QStringLiteral("ID"), id);
}

}  // namespace

void startTradeRecord(data::RowSet& records) {
    records.append();
    records.setValue(QStringLiteral("TARIH"), QDate::currentDate());
    records.setValue(QStringLiteral("SAAT"), QTime::currentTime());
    records.post();
    if (!records.isEditing()) records.edit();
}

TradeEntryWindow::TradeEntryWindow(const TradeEntrySpec& spec, data::CompanyData& company, int mode,
                                   QWidget* parent)
    : ui::EntryDialog(mode, parent),
      m_spec(spec),
      m_company(company),
      m_records(company.rowSet(spec.records)) {
    setObjectName(spec.objectName);
    setWindowTitle(spec.title);
    // No title-bar buttons: the window ends through "Kaydet" or "Vazgeç" only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

TradeEntryWindow::~TradeEntryWindow() = default;

// --- layout ---

QWidget* TradeEntryWindow::buildEntryPage(QWidget* parent, const QList<ui::PropertyRow>& info,
                                          const QList<ui::PropertyRow>& detail,
                                          const QList<ui::PropertyRow>& side) {
    auto* page = new QWidget(parent);
    auto* root = new QVBoxLayout(page);

    auto* infoBox = new QGroupBox(QStringLiteral(" İşlem Bilgisi "), page);
    infoBox->setObjectName(QStringLiteral("islemBilgisi"));
    auto* infoLayout = new QHBoxLayout(infoBox);
    m_info = new ui::PropertyList(info, infoBox);
    m_info->setObjectName(QStringLiteral("islemBilgileri"));
    m_info->setAccessibleName(QStringLiteral("İşlem Bilgisi"));
    for (const char* bold : {"MIKTAR", "TUTAR"}) {
        const QString name = QString::fromLatin1(bold);
        // The sale's quantity is an ordinary input; the purchase's net quantity is not.
        if (name == QLatin1String("MIKTAR") && !m_info->hasRow(QStringLiteral("DOLU"))) continue;
        if (QLabel* caption = m_info->captionLabel(name)) {
            QFont f = caption->font();
            f.setBold(true);
            caption->setFont(f);
        }
    }
    if (QWidget* amount = m_info->editor(QStringLiteral("TUTAR")))
        amount->setStyleSheet(QStringLiteral("font-weight: bold; color: blue;"));
    // Every row in sight: a scrolled list would hide the amount that follows the typing.
    m_info->setMinimumHeight(int(m_info->rowNames().size()) * (fontMetrics().height() + 9) +
                             2 * m_info->frameWidth());
    placeBesides();
    auto* panels = new QWidget(infoBox);
    auto* panelsLayout = new QVBoxLayout(panels);
    panelsLayout->setContentsMargins(0, 0, 0, 0);
    panelsLayout->addWidget(buildItemPanel(panels));
    panelsLayout->addWidget(buildAccountPanel(panels));
    panelsLayout->addStretch(1);
    infoLayout->addWidget(m_info, 1);
    infoLayout->addWidget(panels, 1);
    root->addWidget(infoBox);

    auto* detailBox = new QGroupBox(QStringLiteral(" İşlem Detay Bilgileri "), page);
    detailBox->setObjectName(QStringLiteral("islemDetayBilgisi"));
    auto* detailLayout = new QHBoxLayout(detailBox);
    m_detail = new ui::PropertyList(detail, detailBox);
    m_detail->setObjectName(QStringLiteral("islemDetaylari"));
    m_detail->setAccessibleName(QStringLiteral("İşlem Detay Bilgileri"));
    m_lists = {m_info, m_detail};

    auto* right = new QWidget(detailBox);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    if (!side.isEmpty()) {
        m_side = new ui::PropertyList(side, right);
        m_side->setObjectName(QStringLiteral("teslimBilgileri"));
        m_side->setMinimumHeight(int(side.size()) * (fontMetrics().height() + 9) +
                                 2 * m_side->frameWidth());
        m_side->setMaximumHeight(m_side->minimumHeight());
        rightLayout->addWidget(m_side);
        m_lists.append(m_side);
    }
    auto* notesCaption = new QLabel(QStringLiteral("Notlar :"), right);
    m_notes = new QPlainTextEdit(right);
    m_notes->setObjectName(QStringLiteral("NOTLAR"));
    m_notes->setAccessibleName(QStringLiteral("Notlar"));
    notesCaption->setBuddy(m_notes);
    // Tab passes the notes by; a click reaches them, and Enter there goes on as in any field.
    m_notes->setFocusPolicy(Qt::ClickFocus);
    m_notes->setTabChangesFocus(true);
    passEnterOn(m_notes);
    ui::PropertyList::chainFocus(m_lists);
    rightLayout->addWidget(notesCaption);
    rightLayout->addWidget(m_notes, 1);
    detailLayout->addWidget(m_detail, 1);
    detailLayout->addWidget(right, 1);
    root->addWidget(detailBox, 1);
    return page;
}

void TradeEntryWindow::placeBesides() {
    // The list's rows are one editor each; the time goes beside the date and "Seç" beside the
    // item picker, in a column of the list's own grid after the editors. The list still walks
    // its rows in their order, so Tab goes from the date to the time.
    QWidget* date = m_info->editor(QStringLiteral("TARIH"));
    auto* grid = date && date->parentWidget()
                     ? qobject_cast<QGridLayout*>(date->parentWidget()->layout())
                     : nullptr;
    auto rowOf = [&](QWidget* editor) {
        const int at = grid && editor ? grid->indexOf(editor) : -1;
        if (at < 0) return -1;
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(at, &row, &column, &rowSpan, &columnSpan);
        return row;
    };
    QPushButton* choose = untabbedButton(QStringLiteral("Seç"), "sec");
    connect(choose, &QPushButton::clicked, this, &TradeEntryWindow::chooseItem);
    const int itemRow = rowOf(m_info->editor(kItem));
    if (itemRow < 0) {
        choose->setParent(m_info);
        return;
    }
    choose->setParent(date->parentWidget());
    choose->setMaximumWidth(choose->fontMetrics().horizontalAdvance(QStringLiteral("Seç")) + 24);
    grid->addWidget(choose, itemRow, 2);
    QWidget* time = m_info->editor(QStringLiteral("SAAT"));
    const int dateRow = rowOf(date);
    if (rowOf(time) < 0 || dateRow < 0) return;
    grid->removeWidget(time);
    time->setMaximumWidth(time->fontMetrics().horizontalAdvance(QStringLiteral("00:00")) + 40);
    grid->addWidget(time, dateRow, 2);
    if (QLabel* caption = m_info->captionLabel(QStringLiteral("SAAT"))) {
        grid->removeWidget(caption);
        caption->hide();
    }
}

namespace {

// One information panel: its heading lines (the first one as a title), then two columns of
// captioned values; the right column holds the totals, coloured in (in, out, remaining) and
// the state.
struct PanelSpec {
    const char* objectName;
    std::initializer_list<const char*> heading;
    std::initializer_list<std::pair<const char*, const char*>> left;
    std::initializer_list<std::pair<const char*, const char*>> right;
};

QWidget* buildPanel(const PanelSpec& spec, QHash<QString, QLabel*>& labels, QWidget* parent) {
    auto* panel = new QGroupBox(parent);
    panel->setObjectName(QString::fromLatin1(spec.objectName));
    auto* layout = new QGridLayout(panel);
    auto label = [&](QLabel* l) {
        labels.insert(l->objectName(), l);
        return l;
    };
    int row = 0;
    for (const char* key : spec.heading) {
        layout->addWidget(label(row == 0 ? titleLabel(key, panel) : valueLabel(key, panel)), row, 0, 1, 4);
        ++row;
    }
    auto addPair = [&](int at, int column, const std::pair<const char*, const char*>& pair) {
        auto* text = new QLabel(QString::fromUtf8(pair.first), panel);
        QLabel* value = label(valueLabel(pair.second, panel));
        text->setBuddy(value);
        layout->addWidget(text, at, column);
        layout->addWidget(value, at, column + 1);
        return value;
    };
    int at = row;
    for (const auto& pair : spec.left) addPair(at++, 0, pair);
    static const char* const kColours[] = {"color: blue;", "color: red;", "color: green;"};
    at = row;
    for (const auto& pair : spec.right) {
        QLabel* value = addPair(at, 2, pair);
        if (at - row < 3) value->setStyleSheet(QString::fromLatin1(kColours[at - row]));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        ++at;
    }
    return panel;
}

}  // namespace

QWidget* TradeEntryWindow::buildItemPanel(QWidget* parent) {
    return buildPanel({"stokBilgisi",
                       {"ADI", "URETICI_ADI"},
                       {{"Kodu          :", "KODU"},
                        {"Özel Kod 1 :", "OZELKOD1"},
                        {"Özel Kod 2 :", "OZELKOD2"},
                        {"Özel Kod 3 :", "OZELKOD3"}},
                       {{"Stok Giriş :", "GIREN_MIKTAR"},
                        {"Stok Çıkış :", "CIKAN_MIKTAR"},
                        {"Kalan :", "KALAN_MIKTAR"},
                        {"Kalan Durum :", "BAKIYE_DURUM"}}},
                      m_itemLabels, parent);
}

QWidget* TradeEntryWindow::buildAccountPanel(QWidget* parent) {
    return buildPanel({"cariBilgisi",
                       {"UNVANI", "ADRES_1", "ADRES_2"},
                       {{"Telefon 1 :", "TEL_NO_1"},
                        {"Telefon 2 :", "TEL_NO_2"},
                        {"Faks No   :", "FAKS_NO"},
                        {"Gsm No    :", "GSM_NO"}},
                       {{"Alacak :", "TOPLAM_ALACAK"},
                        {"Borç :", "TOPLAM_BORC"},
                        {"Bakiye :", "TOPLAM_BAKIYE"},
                        {"Bakiye Durum :", "BAKIYE_DURUM"}}},
                      m_accountLabels, parent);
}

QHBoxLayout* TradeEntryWindow::buildButtons() {
    QHBoxLayout* buttons = entryButtons(m_spec.addText, "ekle", [this] { addRecord(); }, m_spec.deleteText,
                                        "sil", [this] { deleteRecord(); });
    QPushButton* print = untabbedButton(QStringLiteral("Yazdır"), "yazdir");
    QPushButton* design = untabbedButton(QStringLiteral("Çıktı Tasarla"), "ciktiTasarla");
    buttons->insertWidget(2, print);
    buttons->insertWidget(3, design);
    connect(print, &QPushButton::clicked, this, [this] { printDocument(); });
    connect(design, &QPushButton::clicked, this, [this] { designDocument(); });
    // The buttons take no Tab; Ctrl+P reaches "Yazdır" and Ctrl+Shift+P "Çıktı Tasarla".
    auto* printKey = new QShortcut(QKeySequence::Print, this);
    printKey->setContext(Qt::WindowShortcut);
    connect(printKey, &QShortcut::activated, this, [this] { printDocument(); });
    auto* designKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P), this);
    designKey->setContext(Qt::WindowShortcut);
    connect(designKey, &QShortcut::activated, this, [this] { designDocument(); });
    resize(m_spec.size);
    return buttons;
}

// --- printing ---

namespace {
QString documentTemplate() {
    return core::ProgramFolder::reportFolder() + QStringLiteral("/Alis_Satis.fr3");
}
}  // namespace

bool TradeEntryWindow::bindDocument() {
    reports::Frm_DataModule_Rapor* rapor = reports::Frm_DataModule_Rapor::current();
    if (!rapor) return false;
    // The document is the shown record; other datasets of an earlier report stay out of it.
    rapor->bind(QStringLiteral("Fr_Rapor"), nullptr);
    rapor->bind(QStringLiteral("Fr_Rapor_Alt"), nullptr);
    rapor->bind(QStringLiteral("Fr_Rapor_Ust"), &m_records);
    return true;
}

void TradeEntryWindow::printDocument() {
    if (!commitTyping() || !bindDocument()) return;
    reports::Frm_DataModule_Rapor::current()->runReport(documentTemplate(), this);
}

void TradeEntryWindow::designDocument() {
    if (!commitTyping() || !bindDocument()) return;
    reports::Frm_DataModule_Rapor::current()->designReport(documentTemplate(), this);
}

// --- opening ---

void TradeEntryWindow::openShared(const QString& name) {
    data::RowSet& rs = m_company.rowSet(name);
    if (rs.isOpen()) {
        // Another window shows it and keeps it open; the lists are read again for new cards.
        if (rs.definition().table.isEmpty()) rs.refresh();
        return;
    }
    rs.open();
    m_openedHere.append(name);
}

void TradeEntryWindow::bind() {
    try {
        openShared(kLookupAccounts);
        openShared(kLookupItems);
        for (const QString& detail : m_spec.openedDetails) openShared(detail);
    } catch (const fb::DbError& e) {
        accounts::showDbError(e);
    }
    m_info->setChoices(kAccount, m_company.rowSet(kLookupAccounts), QStringLiteral("ID"),
                       {QStringLiteral("UNVANI"), QStringLiteral("CARI_KODU")});
    m_info->setChoices(kItem, m_company.rowSet(kLookupItems), QStringLiteral("ID"),
                       {QStringLiteral("ADI"), QStringLiteral("KODU")});
    try {
        fillAccountPanel();
        fillItemPanel();
    } catch (const fb::DbError& e) {
        accounts::showDbError(e);
    }
    showEntryPage();
    try {
        ui::customCaptions(m_company, m_spec.captionsGroup).applyTo(*m_detail);
    } catch (const fb::DbError& e) {
        accounts::showDbError(e);
    }
    for (ui::PropertyList* list : m_lists) list->loadValueLists();
    for (ui::PropertyList* list : m_lists) {
        list->bind(m_records);
        connect(list, &ui::PropertyList::valueChanged, this,
                [this](const QString& name) { onValueChanged(name); });
        // The list editor saved the list; the record is written and shown as stored before
        // the list is read back.
        connect(list, &ui::PropertyList::valueListEdited, this, [this] {
            try {
                writeThrough();
            } catch (const fb::DbError& e) {
                accounts::showDbError(e);
            }
        });
    }
    bindNotes(m_notes, m_records);
}

// --- panels ---

void TradeEntryWindow::fillAccountPanel() {
    data::RowSet& info = m_company.rowSet(kAccountInfo);
    const bool hasRecord = m_records.isOpen() && m_records.currentRow() >= 0;
    m_accountShown = positionPanel(info, hasRecord ? m_records.value(kAccount) : QVariant());
    for (auto it = m_accountLabels.begin(); it != m_accountLabels.end(); ++it) {
        QString text;
        if (m_accountShown) {
            const QVariant v = info.value(it.key());
            if (it.key() == QLatin1String("BAKIYE_DURUM"))
                text = accounts::accountStateText(v.toString());
            else if (it.key().startsWith(QLatin1String("TOPLAM_")))
                text = accounts::moneyText(v);
            else
                text = v.toString();
        }
        it.value()->setText(text);
    }
}

void TradeEntryWindow::fillItemPanel() {
    data::RowSet& info = m_company.rowSet(kItemInfo);
    const bool hasRecord = m_records.isOpen() && m_records.currentRow() >= 0;
    m_itemShown = positionPanel(info, hasRecord ? m_records.value(kItem) : QVariant());
    for (auto it = m_itemLabels.begin(); it != m_itemLabels.end(); ++it)
        it.value()->setText(m_itemShown ? stock::itemFieldText(info, it.key()) : QString());
}

QString TradeEntryWindow::accountText(const QString& column) const {
    const QLabel* label = m_accountLabels.value(column);
    return label ? label->text() : QString();
}

QString TradeEntryWindow::itemText(const QString& column) const {
    const QLabel* label = m_itemLabels.value(column);
    return label ? label->text() : QString();
}

// --- writing ---

void TradeEntryWindow::onValueChanged(const QString& name) {
    // A database error thrown here reaches the user through the property list.
    if (name == kAccount) {
        writeThrough();
        fillAccountPanel();
    } else if (name == kItem) {
        writeThrough();
        fillItemPanel();
    } else if (m_spec.writtenAtOnce.contains(name)) {
        writeThrough();
    }
}

void TradeEntryWindow::writeThrough() {
    if (!m_records.isOpen() || m_records.currentRow() < 0) return;
    if (!m_records.isEditing()) m_records.edit();
    // Posting re-reads the record by its key and leaves it in editing.
    m_records.post();
}

bool TradeEntryWindow::commitTyping() {
    bool all = true;
    for (ui::PropertyList* list : m_lists) all = list->commitCurrent() && all;
    return all;
}

// --- buttons ---

void TradeEntryWindow::chooseItem() {
    if (!stock::links().search || !m_records.isOpen() || m_records.currentRow() < 0) return;
    if (!commitTyping()) return;
    const QVariant before = m_records.value(kItem);
    stock::links().search(m_company, m_spec.searchPurpose, this);
    try {
        if (m_records.isOpen() && m_records.currentRow() >= 0 && m_records.value(kItem) != before) {
            // An item made in the search window is not yet among the picker's rows.
            auto* picker = m_info->editorAs<ui::LookupCombo>(kItem);
            data::RowSet& items = m_company.rowSet(kLookupItems);
            if (picker && items.isOpen() &&
                picker->lookupModel()->rowOfKey(m_records.value(kItem)) < 0) {
                items.refresh();
                m_info->reload();
            }
            fillItemPanel();
        }
    } catch (const fb::DbError& e) {
        accounts::showDbError(e);
    }
}

void TradeEntryWindow::addRecord() {
    if (mode() != 1 || !m_records.isOpen()) return;
    if (!commitTyping()) return;
    showEntryPage();
    try {
        // The record being typed is kept (uncommitted) before the next one starts, with what
        // was being typed in its details, which follow the new record from now on.
        for (const QString& name : m_spec.details) {
            data::RowSet& detail = m_company.rowSet(name);
            if (detail.isOpen() && detail.isEditing()) detail.post();
        }
        if (m_records.isEditing()) m_records.post();
        startTradeRecord(m_records);
        m_info->focusRow(QStringLiteral("TARIH"));
    } catch (const fb::DbError& e) {
        accounts::showDbError(e);
    }
}

void TradeEntryWindow::deleteRecord() {
    if (!accounts::requireRows(
            m_records.isOpen() ? m_records.rowCount() : 0, QStringLiteral("Dikkat"),
            QStringLiteral("Silinecek kayıt bulunamadı."), core::Dialogs::Icon::Warning))
        return;
    showEntryPage();
    if (!core::Dialogs::current().ask(QStringLiteral("Dikkat"),
                                      QStringLiteral("Bu kaydı silmek istiyor musunuz?"),
                                      core::Dialogs::Icon::Warning))
        return;
    try {
        if (m_records.state() == data::RowSet::State::Insert) {
            // Never written: dropping it is its deletion.
            m_records.cancel();
        } else {
            if (m_records.isEditing()) m_records.cancel();
            m_records.remove();
        }
        if (m_records.currentRow() >= 0) m_records.edit();
        fillAccountPanel();
        fillItemPanel();
    } catch (const fb::DbError& e) {
        accounts::showDbError(e);
    }
}

void TradeEntryWindow::save() {
    if (finished()) return;
    // A refused value (an impossible date) is still in its field, to be mended first.
    if (!commitTyping()) return;
    try {
        for (const QString& name : m_spec.details) {
            data::RowSet& detail = m_company.rowSet(name);
            if (detail.isOpen() && detail.isEditing()) detail.post();
        }
        if (m_records.isOpen() && m_records.currentRow() >= 0) {
            if (!m_records.isEditing()) m_records.edit();
            // Written even untouched: a copy stored without the database's processing ("Satır
            // Kopyala") is posted to stock and account by its first write from this window.
            m_records.post(data::RowSet::Write::Always);
        }
        m_company.IBTransaction().commitRetaining();
    } catch (const fb::DbError& e) {
        accounts::showDbError(e);
        return;
    }
    finish();
    try {
        if (m_records.isEditing()) m_records.cancel();
        if (m_records.isOpen()) m_records.refresh();
    } catch (const fb::DbError& e) {
        accounts::showDbError(e);
    }
    for (ui::PropertyList* list : m_lists) list->saveValueLists();
    accept();
}

void TradeEntryWindow::discard() {
    if (finished()) return;
    finish();
    try {
        if (m_records.isEditing()) m_records.cancel();
        for (const QString& name : m_spec.details) {
            data::RowSet& detail = m_company.rowSet(name);
            if (detail.isOpen() && detail.isEditing()) detail.cancel();
        }
    } catch (const fb::DbError& e) {
        accounts::showDbError(e);
    }
    // Whatever the row sets did, the writes of this window must not stay pending in the
    // shared transaction, where the next commit of any window would make them permanent.
    try {
        m_company.IBTransaction().rollbackRetaining();
    } catch (const fb::DbError& e) {
        accounts::showDbError(e);
    }
    try {
        if (m_records.isOpen()) m_records.refresh();
    } catch (const fb::DbError& e) {
        accounts::showDbError(e);
    }
    reject();
}

void TradeEntryWindow::focusFirstField() {
    m_info->focusRow(QStringLiteral("TARIH"));
}

void TradeEntryWindow::closing() {
    for (const QString& name : {kLookupAccounts, kLookupItems}) {
        if (m_openedHere.contains(name)) m_company.rowSet(name).close();
    }
    for (const QString& name : m_spec.openedDetails) {
        if (m_openedHere.contains(name)) m_company.rowSet(name).close();
    }
    // The panels are the trade windows' own; each opening reads them afresh.
    m_company.rowSet(kAccountInfo).close();
    m_company.rowSet(kItemInfo).close();
}

}  // namespace trade
