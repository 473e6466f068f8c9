/*
 * Builds the account statement window and the routine that prepares its data.
 * prepareAccountStatement opens Tbl_Cari_Hareket_Cari on one account and Tbl_Cari_Hareket on that
 * account's movements, tied to it as master, and it must run before the window is made. The
 * constructor builds the window from a StatementWindowSpec and adds the account band, the movement
 * commands, the installment command and two title menus. Each menu entry calls print or design
 * with its own text, and both hand the same two row sets, m_party and m_movements, to the current
 * report module.
 */
#include "accounts/frm_cari_hareket.h"

#include <QAction>
#include <QMenu>
#include <QShortcut>
#include <QToolButton>

#include "accounts/frm_cari_islem.h"
#include "accounts/frm_taksit_giris.h"
#include "accounts/movement_list.h"
#include "accounts/statement_support.h"
#include "data/company_data.h"
#include "fb/error.h"
#include "reports/frm_datamodule_rapor.h"
#include "reports/report_catalog.h"
#include "ui/error_display.h"
#include "data/row_set.h"
#include "ui/custom_captions.h"

namespace accounts {

namespace {

// The same two row set names are used by the movement window in frm_cari_islem.cpp, so both
// windows work on the same company row sets.
const QString kMovements = QStringLiteral("Tbl_Cari_Hareket");
const QString kAccount = QStringLiteral("Tbl_Cari_Hareket_Cari");

}  // namespace

ui::GridColumns Frm_Cari_Hareket::columns() {
    return accountMovementColumns(MovementList::Statement);
}

// The movements are closed before their master and opened after it, so they are never opened
// against an account row set that is closed or still on a different account.
void prepareAccountStatement(data::CompanyData& company, const fb::Value& accountId,
                             StatementOrder order) {
    data::RowSet& account = company.rowSet(kAccount);
    data::RowSet& movements = company.rowSet(kMovements);
    movements.close();
    account.close();
    // The movements page leaves the account following its movement list.
    account.setMaster(nullptr, {});
    account.setSql(QStringLiteral("Select * from CARI_KART where  ID = :ID"));
    account.setParam(QStringLiteral("ID"), accountId);
    account.open();
    // Only rows read in the order the list shows them can be shown before the last one is in:
    // the running balance of a row sums every row above it. As stored, the order is the
    // database's to choose.
    movements.setIncremental(order == StatementOrder::ByDate ? kStatementFirstRows : 0);
    // The left outer join adds the account's UNVANI to each movement row and keeps a movement even
    // when no card matches it. Only ByDate adds "order by cari_hareket.id", so entry order here
    // means ascending movement ID.
    movements.setSql(
        QStringLiteral("select cari_hareket.*,cari_kart.unvani from cari_hareket left outer join "
                       "cari_kart on (cari_hareket.cari_kart_id = cari_kart.id) "
                       "where cari_hareket.cari_kart_id = :ID") +
        (order == StatementOrder::ByDate ? QStringLiteral(" order by cari_hareket.id") : QString()));
    // The :ID of the movement query is taken from the account's ID column, so the list follows the
    // single account row opened above.
    movements.setMaster(&account, QStringLiteral("ID"));
    movements.open();
}

namespace {

// The spec is the same for both orders except unsortedOrder: ByDate gives the list TARIH ascending
// to fall back on when unsorted, while AsStored leaves that order empty.
StatementWindowSpec spec(StatementOrder order) {
    StatementWindowSpec s;
    s.objectName = QStringLiteral("Frm_Cari_Hareket");
    s.heading = QStringLiteral("CARİ HESAP HAREKETLERİ");
    s.titlePrefix = QStringLiteral("Cari Hareket - ");
    s.titleColumn = QStringLiteral("UNVANI");
    s.layoutFile = Frm_Cari_Hareket::layoutFile();
    s.listName = QStringLiteral("cariHareketListesi");
    s.listCaption = QStringLiteral("Cari Hareketler");
    s.menuName = QStringLiteral("cariHareketMenusu");
    s.movementsRowSet = kMovements;
    s.partyRowSet = kAccount;
    s.captionsGroup = ui::customfields::kCariHareket;
    s.movementNotesCaption = QStringLiteral("Cari Hareket Notu");
    s.movementNotesName = QStringLiteral("cariHareketNotu");
    s.columns = Frm_Cari_Hareket::columns();
    if (order == StatementOrder::ByDate) s.unsortedOrder = {{QStringLiteral("TARIH"), ui::GridSort::Ascending}};
    s.partyNotesKind = 3;
    return s;
}

}  // namespace

// The commands are created after build(band), since they take the built list through grid(), and
// finish() runs only after every command and menu has been added.
Frm_Cari_Hareket::Frm_Cari_Hareket(data::CompanyData& company, QWidget* parent, StatementOrder order)
    : StatementWindow(spec(order), company, parent) {
    auto* band = new AccountBand(this);
    build(band);
    m_commands = new AccountMovementCommands(company, *grid(), Frm_Cari_Islem::FromStatement, this);
    // After the commands add, change, copy or delete a movement, the account row is read again, so
    // the totals and state in the band match the movements.
    m_commands->hooks().afterChange = [this] { rereadParty(); };
    connect(band, &AccountBand::notesRequested, this, &Frm_Cari_Hareket::showAccountNotes);
    addSideCommand(QStringLiteral("Taksit Girişi"), QStringLiteral("taksitGirisi"),
                   QStringLiteral("menuTaksitGirisi"), [this] { enterInstallments(); });
    buildPrintMenus();
    finish();
}

Frm_Cari_Hareket::~Frm_Cari_Hareket() = default;

// Both menus pass the entry's own text to print or design, so the text selects the report. The
// design menu lists receipts and vouchers separately (Tahsilat/Tediye Makbuzu, Borç/Alacak
// Dekontu), while the print menu has one "Makbuz" and one "Dekont" entry.
void Frm_Cari_Hareket::buildPrintMenus() {
    // Entry texts, with an empty text for a separator.
    const QStringList printed = {QStringLiteral("Cari Ekstre"), QStringLiteral("Cari Ekstre Detaylı"),
                                 {}, QStringLiteral("Detaylı Çek / Senet Raporu"),
                                 QStringLiteral("Mutabakat"), QStringLiteral("Makbuz"),
                                 QStringLiteral("Dekont")};
    const QStringList designed = {
        QStringLiteral("Cari Ekstre"),       QStringLiteral("Cari Ekstre Detaylı"), {},
        QStringLiteral("Detaylı Çek / Senet Raporu"), QStringLiteral("Mutabakat"), {},
        QStringLiteral("Tahsilat Makbuzu"),  QStringLiteral("Tediye Makbuzu"),     {},
        QStringLiteral("Borç Dekontu"),      QStringLiteral("Alacak Dekontu")};
    // Builds a menu in which each action calls the given member with its own text, captured by
    // value. An empty entry becomes a separator, so the lists above set both the order of the
    // entries and their grouping.
    auto fill = [this](const QStringList& entries, const QString& name,
                       void (Frm_Cari_Hareket::*run)(const QString&)) {
        auto* menu = new QMenu(this);
        menu->setObjectName(name);
        for (const QString& entry : entries) {
            if (entry.isEmpty()) {
                menu->addSeparator();
                continue;
            }
            connect(menu->addAction(entry), &QAction::triggered, this,
                    [this, run, entry] { (this->*run)(entry); });
        }
        return menu;
    };
    QToolButton* print =
        addTitleMenu(QStringLiteral("Yazdır"), QStringLiteral("yazdir"),
                     fill(printed, QStringLiteral("yazdirMenu"), &Frm_Cari_Hareket::print), true);
    // The keys stay in the list; the print key opens "Yazdır" from there.
    auto* printKey = new QShortcut(QKeySequence::Print, this);
    // With window context, the key works anywhere in this window, including while the list has
    // focus.
    printKey->setContext(Qt::WindowShortcut);
    connect(printKey, &QShortcut::activated, print, &QToolButton::showMenu);
    QToolButton* design =
        addTitleMenu(QStringLiteral("Çıktı Tasarla"), QStringLiteral("ciktiTasarla"),
                     fill(designed, QStringLiteral("ciktiTasarlaMenu"), &Frm_Cari_Hareket::design),
                     false);
    // Ctrl+Shift+P opens the design menu in the same way that the print key opens "Yazdır".
    auto* designKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P), this);
    designKey->setContext(Qt::WindowShortcut);
    connect(designKey, &QShortcut::activated, design, &QToolButton::showMenu);
}

// Does nothing when there is no current report module. If fetching or setting up the report throws
// a DbError, the error is shown and no report runs. The report runs only when tellSetUpMessage
// returns false for the setup and the setup gives a template path.
void Frm_Cari_Hareket::print(const QString& entry) {
    reports::Frm_DataModule_Rapor* rapor = reports::Frm_DataModule_Rapor::current();
    if (!rapor) return;
    try {
        // The report reads every movement; those still arriving are read first.
        if (m_movements.isOpen()) m_movements.fetchAll();
        const reports::ReportSetUp run =
            reports::setUpStatementReport(*rapor, entry, m_party, m_movements);
        if (!reports::tellSetUpMessage(run) && !run.templatePath.isEmpty())
            rapor->runReport(run.templatePath, this);
    } catch (const fb::DbError& e) {
        ui::showDatabaseError(e);
    }
}

// Returns when there is no report module or the entry has no design template. Otherwise it binds
// the account row set as "Fr_Rapor_Ust" and the movements as "Fr_Rapor_Alt" before it opens the
// designer.
void Frm_Cari_Hareket::design(const QString& entry) {
    reports::Frm_DataModule_Rapor* rapor = reports::Frm_DataModule_Rapor::current();
    const QString path = reports::statementDesignTemplate(entry);
    if (!rapor || path.isEmpty()) return;
    rapor->bind(QStringLiteral("Fr_Rapor_Ust"), &m_party);
    rapor->bind(QStringLiteral("Fr_Rapor_Alt"), &m_movements);
    rapor->designReport(path, this);
}

void Frm_Cari_Hareket::enterInstallments() {
    // Opened for no account (an empty card list), there is no account to plan for.
    if (!m_party.isOpen() || m_party.currentRow() < 0) return;
    // After the plan window closes, the account is read again, as it is after every movement
    // command, so its totals show any change.
    Frm_Taksit_Giris::showPlan(m_company, this);
    rereadParty();
}

QString Frm_Cari_Hareket::accountText(const QString& key) const { return m_band->text(key); }

QPushButton* Frm_Cari_Hareket::accountNotesButton() const { return m_band->notesButton(); }

}  // namespace accounts
