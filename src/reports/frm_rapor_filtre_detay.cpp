/*
 * Builds the detailed account-report filter dialog and turns what it holds into a parameterised
 * movement query. A property list carries the movement and due date ranges, one checkbox per
 * document type, three custom-code value lists and a balance-direction choice; filter() reads them
 * back into a DetailFilter under the same row names. raporla() commits the edit in progress,
 * passes that filter to the Run callback and accepts the dialog. While the window is shown, a
 * FilterWindowRegistration answers with its movement dates. detailMovementSql and
 * setUpDetailedReport turn a DetailFilter into the linked account and movement row sets behind the
 * report template.
 */
#include "reports/frm_rapor_filtre_detay.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

#include "core/inifile.h"
#include "core/paths.h"
#include "core/settingsfiles.h"
#include "data/company_data.h"
#include "data/row_set.h"
#include "reports/filter_dates.h"
#include "reports/frm_datamodule_rapor.h"
#include "reports/report_rows.h"
#include "ui/command_bar.h"
#include "ui/property_list.h"

namespace reports {

namespace {

using ui::PropertyRow;

// Row names in the property list; filter() reads the values back under the same keys, so a rename
// must change both places.
const QString kMovementFrom = QStringLiteral("ISLEM_BASLANGIC");
const QString kMovementTo = QStringLiteral("ISLEM_BITIS");
const QString kDueFrom = QStringLiteral("VADE_BASLANGIC");
const QString kDueTo = QStringLiteral("VADE_BITIS");
// Index i stands for OZEL_KOD_{i+1} in the query and for the caption key OZEL_ALAN{i+1} read in
// the constructor.
const QString kCustom[3] = {QStringLiteral("OZEL_KOD_1"), QStringLiteral("OZEL_KOD_2"),
                            QStringLiteral("OZEL_KOD_3")};
// The row holds the key of the chosen entry set in the constructor ("B", "A", "-" or "*"), not its
// caption.
const QString kDirection = QStringLiteral("BAKIYE");
// The "TÜMÜ" choice: no condition on the direction.
const QString kAllDirections = QStringLiteral("*");

// One document-type checkbox. The row name, the caption shown and the EVRAK_TIPI value are kept
// apart, so the shown text can differ from the stored one.
struct DocumentType {
    const char* name;     // the row's name
    const char* caption;  // UTF-8
    const char* value;    // EVRAK_TIPI, UTF-8
};

// In the order the boxes are shown; the filter lists the ticked ones in this order.
constexpr DocumentType kDocumentTypes[] = {
    {"EVRAK_FATURA", "Fatura", "FATURA"},
    {"EVRAK_NAKIT", "Nakit", "NAKİT"},
    {"EVRAK_CEK", "Çek", "ÇEK"},
    {"EVRAK_SENET", "Senet", "SENET"},
    {"EVRAK_KREDI_KARTI", "Kredi Kartı", "KREDİ KARTI"},
    {"EVRAK_HAVALE", "Havale", "HAVALE"},
    {"EVRAK_ACIK_HESAP", "Açık Hesap", "AÇIK HESAP"},
    {"EVRAK_ALIS", "Alış", "ALIŞ"},
    {"EVRAK_VADE_FARKI", "Vade Farkı", "VADE FARKI"},
    {"EVRAK_ACILIS", "Açılış", "AÇILIŞ"},
    {"EVRAK_DEKONT", "Dekont", "DEKONT"},
    {"EVRAK_MUTABAKAT", "Mutabakat", "MUTABAKAT"},
    {"EVRAK_MASRAF", "Masraf", "MASRAF"},
    {"EVRAK_DEVIR", "Devir", "DEVİR"},
    {"EVRAK_SATIS", "Satış", "SATIŞ"},
    {"EVRAK_TAKSIT", "Taksit", "TAKSİT"},
    {"EVRAK_IADE", "İade", "İADE"},
    {"EVRAK_ISCILIK", "İşçilik", "İŞÇİLİK"},
    {"EVRAK_POLICE", "Poliçe", "POLİÇE"},
    {"EVRAK_PESINAT", "Peşinat", "PEŞİNAT"},
};

// Row order here is the order on screen: headings split the dates, document types and other
// conditions into groups.
QList<PropertyRow> filterRows() {
    QList<PropertyRow> rows{
        PropertyRow::heading(QStringLiteral("İŞLEM TARİHİ")),
        PropertyRow::date(kMovementFrom, QStringLiteral("Başlangıç Tarihi")),
        PropertyRow::date(kMovementTo, QStringLiteral("Bitiş Tarihi")),
        PropertyRow::heading(QStringLiteral("VADE TARİHİ")),
        PropertyRow::date(kDueFrom, QStringLiteral("Başlangıç Tarihi")),
        PropertyRow::date(kDueTo, QStringLiteral("Bitiş Tarihi")),
        PropertyRow::heading(QStringLiteral("İŞLEM ŞEKLİ")),
    };
    // Walks the same table that filter() walks, so the ticked types come out in table order.
    for (const DocumentType& t : kDocumentTypes)
        rows << PropertyRow::check(QString::fromLatin1(t.name), QString::fromUtf8(t.caption));
    rows << PropertyRow::heading(QStringLiteral("DİĞER"));
    // Captions default to "Özel Alan 1" to "Özel Alan 3"; the constructor may replace them from
    // the settings file.
    for (int i = 0; i < 3; ++i)
        rows << PropertyRow::valueList(kCustom[i], QStringLiteral("Özel Alan %1").arg(i + 1),
                                       6 + i);
    // The entries of this list are filled in by setChoices in the constructor.
    rows << PropertyRow::list(kDirection, QStringLiteral("Bakiye"));
    return rows;
}

// A null value gives an empty string, and so does text that is only spaces ("  AB " gives "AB").
// detailMovementSql skips an empty code, so a blank field adds no condition.
QString nonEmpty(const QVariant& v) {
    return v.isNull() ? QString() : v.toString().trimmed();
}

// A null value gives an invalid QDate, which addRange reads as an open end of the range.
QDate dateOf(const QVariant& v) {
    return v.isNull() ? QDate() : v.toDate();
}

// The typed text matches itself only: the wildcards of LIKE, and the escape character, are
// escaped, then the trailing wildcard makes it a prefix.
QString prefixPattern(const QString& typed) {
    QString out;
    out.reserve(typed.size() + 2);
    for (const QChar c : typed) {
        // Example: typing 10_% yields 10\_\%%. The backslash matches the escape '\' given in the
        // LIKE clause, so only the appended % acts as a wildcard.
        if (c == u'\\' || c == u'%' || c == u'_') out += u'\\';
        out += c;
    }
    out += u'%';
    return out;
}

// A date range on a column. A single date leaves the range open at the other end: the user
// who gives only a start wants everything from then on, and asking for the missing date would
// only slow down the most common narrowing.
void addRange(QStringList& conditions, QList<QPair<QString, QVariant>>& params,
              const QString& column, const QString& param, const QDate& from, const QDate& to) {
    // Each end gets its own parameter, suffixed _1 or _2, and the column prefix (tarih, vade)
    // keeps the two ranges apart. A start alone gives only "TARIH >= :tarih_1".
    if (from.isValid()) {
        conditions << QStringLiteral("%1 >= :%2_1").arg(column, param);
        params.append({param + QStringLiteral("_1"), from});
    }
    if (to.isValid()) {
        conditions << QStringLiteral("%1 <= :%2_2").arg(column, param);
        params.append({param + QStringLiteral("_2"), to});
    }
}

}  // namespace

// --- the window ---

struct Frm_Rapor_Filtre_Detay::Parts : QObject {
    // Parts is a QObject so it can act as the event filter for the buttons and the direction
    // editor. The dialog is its parent, so it is deleted along with the dialog.
    ui::PropertyList* list = nullptr;
    QPushButton* raporla = nullptr;
    QPushButton* kapat = nullptr;
    // The direction editor together with its QLineEdit children, because the key press can arrive
    // at the inner line edit instead of the outer widget.
    QList<QObject*> directionEditors;
    // Present only between showEvent and hideEvent.
    std::unique_ptr<FilterWindowRegistration> registration;
    Frm_Rapor_Filtre_Detay* window = nullptr;

    // Returns false for anything it does not handle, so other keys still reach the watched widget
    // and the list's own filter.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const auto modifiers = key->modifiers() & ~Qt::KeypadModifier;
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // The keypad flag is masked out so keypad Enter counts as Enter. Any other modifier, such
        // as Shift+Enter, is left alone.
        if (modifiers != Qt::NoModifier) return false;
        if (watched == raporla && enter) {
            // The buttons never take Enter as their default; on "Raporla" it is the way on.
            window->raporla();
            return true;
        }
        if (watched == kapat && enter) {
            window->reject();
            return true;
        }
        // The direction row is the last one, so Enter or Down there moves on to "Raporla" instead
        // of staying in the list.
        if (directionEditors.contains(watched) && (enter || key->key() == Qt::Key_Down)) {
            raporla->setFocus(Qt::TabFocusReason);
            return true;
        }
        return false;
    }
};

// The constructor builds the list, the two buttons and the direction choices, applies the
// custom-field captions, loads the value lists and installs the key filters.
Frm_Rapor_Filtre_Detay::Frm_Rapor_Filtre_Detay(int kind, Run run, QWidget* parent)
    : QDialog(parent), m_kind(kind), m_run(std::move(run)), m_parts(new Parts) {
    // With the dialog as parent, Qt deletes Parts along with the dialog, which is why the
    // destructor can be defaulted.
    m_parts->setParent(this);
    m_parts->window = this;
    setObjectName(QStringLiteral("Frm_Rapor_Filtre_Detay"));
    setWindowTitle(QStringLiteral("Sorgulama"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);
    resize(380, 640);

    auto* root = new QVBoxLayout(this);
    m_parts->list = new ui::PropertyList(filterRows(), this);
    m_parts->list->setObjectName(QStringLiteral("filtre"));
    root->addWidget(m_parts->list, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // The returned buttons are kept so the event filter can recognise them as watched objects.
    m_parts->raporla = ui::addCommandButtons<Frm_Rapor_Filtre_Detay>(
        buttons, this, this, {{"Raporla", "raporla", &Frm_Rapor_Filtre_Detay::raporla}});
    m_parts->kapat = ui::addCommandButtons<Frm_Rapor_Filtre_Detay>(
        buttons, this, this, {{"Kapat", "kapat", &QDialog::reject}});
    root->addLayout(buttons);

    ui::PropertyList& list = *m_parts->list;
    // "*" (kAllDirections) means no direction condition. "B", "A" and "-" are compared with
    // BORC_ALACAK as they are.
    list.setChoices(kDirection, {{QStringLiteral("B"), {QStringLiteral("BORÇLU")}},
                                 {QStringLiteral("A"), {QStringLiteral("ALACAKLI")}},
                                 {QStringLiteral("-"), {QStringLiteral("-")}},
                                 {kAllDirections, {QStringLiteral("TÜMÜ")}}});

    // The captions the company gave its custom fields; a missing one keeps the designed text.
    const QString captions = core::ProgramFolder::settingsFile(core::settingsfiles::kOzelAlanlar);
    // Reads OZEL_ALAN1 to OZEL_ALAN3 from the OZEL_ALAN section of the settings file. A blank or
    // whitespace-only value leaves the default caption.
    for (int i = 0; i < 3; ++i) {
        const QString caption = core::IniFile::read(captions, QStringLiteral("OZEL_ALAN"),
                                                    QStringLiteral("OZEL_ALAN%1").arg(i + 1));
        if (!caption.trimmed().isEmpty()) list.setCaption(kCustom[i], caption);
    }
    // Read only: the recent values offered here are the movement windows' to keep.
    list.loadValueLists();

    // Installed after the list's own filter, so these see the keys first.
    if (QWidget* direction = list.editor(kDirection)) {
        // The line edits inside the direction editor are collected too, because a key typed into
        // one goes to that child.
        m_parts->directionEditors << direction;
        for (QLineEdit* line : direction->findChildren<QLineEdit*>())
            m_parts->directionEditors << line;
        for (QObject* o : std::as_const(m_parts->directionEditors)) o->installEventFilter(m_parts);
    }
    m_parts->raporla->installEventFilter(m_parts);
    m_parts->kapat->installEventFilter(m_parts);

    // Focus is set here and again in showEvent, so the cursor starts on the movement start date
    // either way.
    list.focusRow(kMovementFrom);
}

Frm_Rapor_Filtre_Detay::~Frm_Rapor_Filtre_Detay() = default;

// A new registration is made on every show and released in hideEvent, so the report's date
// variables are answered only while the window is visible.
void Frm_Rapor_Filtre_Detay::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The report's "Baslangic_Tarihi" and "Bitis_Tarihi" are the movement dates shown here.
    m_parts->registration = std::make_unique<FilterWindowRegistration>(objectName(), [this] {
        // An empty date row gives an invalid QDate in the pair.
        return std::pair<QDate, QDate>(dateOf(m_parts->list->value(kMovementFrom)),
                                       dateOf(m_parts->list->value(kMovementTo)));
    });
    m_parts->list->focusRow(kMovementFrom);
}

void Frm_Rapor_Filtre_Detay::hideEvent(QHideEvent* event) {
    // The registration is released before the base class handles the hide.
    m_parts->registration.reset();
    QDialog::hideEvent(event);
}

// filter() reads the list as it stands. It does not commit an edit in progress; raporla does that
// first.
DetailFilter Frm_Rapor_Filtre_Detay::filter() const {
    const ui::PropertyList& list = *m_parts->list;
    DetailFilter f;
    f.movementFrom = dateOf(list.value(kMovementFrom));
    f.movementTo = dateOf(list.value(kMovementTo));
    f.dueFrom = dateOf(list.value(kDueFrom));
    f.dueTo = dateOf(list.value(kDueTo));
    for (const DocumentType& t : kDocumentTypes)
        if (list.value(QString::fromLatin1(t.name)).toBool())
            f.documentTypes << QString::fromUtf8(t.value);
    f.custom1 = nonEmpty(list.value(kCustom[0]));
    f.custom2 = nonEmpty(list.value(kCustom[1]));
    f.custom3 = nonEmpty(list.value(kCustom[2]));
    const QString direction = nonEmpty(list.value(kDirection));
    // The "TÜMÜ" choice and an empty value both leave f.direction empty, so detailMovementSql adds
    // no BORC_ALACAK condition.
    if (direction != kAllDirections) f.direction = direction;
    return f;
}

void Frm_Rapor_Filtre_Detay::raporla() {
    // A value being typed counts; one the row refused is the user's to correct first.
    if (!m_parts->list->commitCurrent()) return;
    const DetailFilter f = filter();
    // The callback can be empty; the dialog is accepted either way.
    if (m_run) m_run(f);
    accept();
}

// --- the statements ---

QString detailMovementSql(const DetailFilter& filter, QList<QPair<QString, QVariant>>* params) {
    // Example: a movement start only, types FATURA and ÇEK, custom code 2 "AB" and direction "B"
    // give "CARI_KART_ID = :id and TARIH >= :tarih_1 and EVRAK_TIPI in (:evrak1, :evrak2) and
    // (OZEL_KOD_2 like cast(:ozel2 as varchar(400)) escape '\') and BORC_ALACAK = :ba". The :id
    // parameter is not placed in params.
    QList<QPair<QString, QVariant>> p;
    QStringList conditions{QStringLiteral("CARI_KART_ID = :id")};
    addRange(conditions, p, QStringLiteral("TARIH"), QStringLiteral("tarih"), filter.movementFrom,
             filter.movementTo);
    addRange(conditions, p, QStringLiteral("VADE_TARIHI"), QStringLiteral("vade"), filter.dueFrom,
             filter.dueTo);
    if (!filter.documentTypes.isEmpty()) {
        QStringList names;
        for (int i = 0; i < filter.documentTypes.size(); ++i) {
            const QString name = QStringLiteral("evrak%1").arg(i + 1);
            names << QLatin1Char(':') + name;
            p.append({name, filter.documentTypes[i]});
        }
        conditions << QStringLiteral("EVRAK_TIPI in (%1)").arg(names.join(QStringLiteral(", ")));
    }
    // The custom-code conditions are joined with "or", so a movement passes when any one of the
    // given prefixes matches.
    QStringList anyCustom;
    const QString custom[3] = {filter.custom1, filter.custom2, filter.custom3};
    for (int i = 0; i < 3; ++i) {
        if (custom[i].isEmpty()) continue;
        const QString name = QStringLiteral("ozel%1").arg(i + 1);
        // Cast wide enough for a fully escaped code, so a long typed text is no error.
        anyCustom << QStringLiteral("OZEL_KOD_%1 like cast(:%2 as varchar(400)) escape '\\'")
                         .arg(i + 1)
                         .arg(name);
        p.append({name, prefixPattern(custom[i])});
    }
    if (!anyCustom.isEmpty())
        conditions << QLatin1Char('(') + anyCustom.join(QStringLiteral(" or ")) + QLatin1Char(')');
    if (!filter.direction.isEmpty()) {
        conditions << QStringLiteral("BORC_ALACAK = :ba");
        p.append({QStringLiteral("ba"), filter.direction});
    }
    // params may be null when only the text is wanted.
    if (params) *params = p;
    return QStringLiteral("select * from CARI_HAREKET where ") +
           conditions.join(QStringLiteral(" and ")) + QStringLiteral(" order by TARIH");
}

ReportSetUp setUpDetailedReport(data::CompanyData& company, Frm_DataModule_Rapor& rapor,
                                const ReportEntry& entry, const ReportInputs& inputs) {
    // Tbl_Rapor_Ust holds the accounts and Tbl_Rapor_Alt holds their movements.
    data::RowSet& ust = company.rowSet(QStringLiteral("Tbl_Rapor_Ust"));
    data::RowSet& alt = company.rowSet(QStringLiteral("Tbl_Rapor_Alt"));
    // The movement set is closed first, so its statement and master link are replaced while it is
    // closed.
    alt.close();
    switch (entry.kind) {
        case 18:
            // A null group (no group focused) matches no account, so the report is empty.
            ust.setSql(QStringLiteral(
                "select * from CARI_KART where CARI_GRUP_ID = :grup order by UNVANI"));
            ust.setParam(QStringLiteral("grup"), inputs.accountTreeGroupId);
            break;
        case 19:
            ust.setSql(QStringLiteral("select * from CARI_KART order by UNVANI"));
            break;
        // Any other kind returns an empty ReportSetUp without opening either set.
        default:
            return {};
    }
    ust.open();

    QList<QPair<QString, QVariant>> params;
    alt.setSql(detailMovementSql(inputs.detail, &params));
    for (const auto& [name, value] : params) alt.setParam(name, value);
    // Links the movement set to the account set through the account's ID and the statement's id
    // parameter, which is the one detailMovementSql leaves out of params.
    alt.setMaster(&ust, QStringLiteral("ID"), QStringLiteral("id"));
    alt.open();

    rows::bindDatasets(rapor, nullptr, &ust, &alt);
    ReportSetUp out;
    // The template is Cari_Hareket.fr3 in the report folder's Cari subfolder.
    out.templatePath = core::ProgramFolder::reportFolder(QStringLiteral("Cari")) +
                       QStringLiteral("/Cari_Hareket.fr3");
    return out;
}

}  // namespace reports
