#include "accounts/frm_cari_hareket.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "accounts/frm_cari_islem.h"
#include "accounts/movement_list.h"
#include "accounts/statement_support.h"
#include "data/company_data.h"
#include "data/row_set.h"
#include "fb/error.h"
#include "ui/command_bar.h"
#include "ui/custom_captions.h"
#include "ui/data_grid.h"
#include "ui/frm_kolon_ayarla.h"
#include "ui/frm_notlar.h"
#include "ui/layout_file.h"

namespace accounts {

namespace {

const QString kMovements = QStringLiteral("Tbl_Cari_Hareket");
const QString kAccount = QStringLiteral("Tbl_Cari_Hareket_Cari");

}  // namespace

ui::GridColumns Frm_Cari_Hareket::columns() {
    return accountMovementColumns(MovementList::Statement);
}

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
    movements.setSql(
        QStringLiteral("select cari_hareket.*,cari_kart.unvani from cari_hareket left outer join "
                       "cari_kart on (cari_hareket.cari_kart_id = cari_kart.id) "
                       "where cari_hareket.cari_kart_id = :ID") +
        (order == StatementOrder::ByDate ? QStringLiteral(" order by cari_hareket.id") : QString()));
    movements.setMaster(&account, QStringLiteral("ID"));
    movements.open();
}

Frm_Cari_Hareket::Frm_Cari_Hareket(data::CompanyData& company, QWidget* parent,
                                   StatementOrder order)
    : QDialog(parent),
      m_company(company),
      m_movements(company.rowSet(kMovements)),
      m_account(company.rowSet(kAccount)) {
    setObjectName(QStringLiteral("Frm_Cari_Hareket"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    buildLayout();

    ui::restoreLayout({m_grid}, layoutFile());
    ui::customCaptions(company, ui::customfields::kCariHareket).applyTo(*m_grid);
    if (!m_account.isOpen()) m_account.open();
    if (!m_movements.isOpen()) m_movements.open();
    if (order == StatementOrder::ByDate)
        m_grid->setUnsortedOrder({{QStringLiteral("TARIH"), ui::GridSort::Ascending}});
    // The movements arrive in entry order; shown in any other order (a stored sorting or
    // grouping), the running balance needs every one of them before the first screen.
    const QList<ui::DataGrid::SortColumn> entryOrder{{QStringLiteral("ID"), ui::GridSort::Ascending}};
    if (m_movements.isFetching() && (m_grid->sorting() != entryOrder || !m_grid->grouping().isEmpty()))
        m_movements.fetchAll();
    m_grid->setRowSet(&m_movements);
    setWindowTitle(QStringLiteral("Cari Hareket - ") +
                   (m_account.currentRow() >= 0
                        ? m_account.value(QStringLiteral("UNVANI")).toString()
                        : QString()));
    showAccount();
    showMovementNotesButton();

    m_commands = new AccountMovementCommands(company, *m_grid, Frm_Cari_Islem::FromStatement, this);
    m_commands->hooks().afterChange = [this] { rereadAccount(); };
    connect(&m_account, &data::RowSet::reset, this, &Frm_Cari_Hareket::showAccount);
    connect(&m_account, &data::RowSet::rowChanged, this, &Frm_Cari_Hareket::showAccount);
    connect(&m_movements, &data::RowSet::currentChanged, this,
            &Frm_Cari_Hareket::showMovementNotesButton);
    connect(&m_movements, &data::RowSet::reset, this, &Frm_Cari_Hareket::showMovementNotesButton);
    connect(m_grid, &ui::DataGrid::rowActivated, this, [this] { updateMovement(); });
    connect(m_band, &AccountBand::notesRequested, this, &Frm_Cari_Hareket::showAccountNotes);

    if (QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    // The keys start in the list (Enter opens the movement), not on the first button.
    m_grid->setFocus();
}

Frm_Cari_Hareket::~Frm_Cari_Hareket() = default;

// --- layout ---

void Frm_Cari_Hareket::buildLayout() {
    auto* root = new QVBoxLayout(this);
    root->addWidget(buildTitleBand());
    m_band = new AccountBand(this);
    root->addWidget(m_band);
    root->addWidget(buildButtonBand());
    m_grid = new ui::DataGrid(this);
    m_grid->setObjectName(QStringLiteral("cariHareketListesi"));
    m_grid->setAccessibleName(QStringLiteral("Cari Hareketler"));
    m_grid->setViewName(layoutFile());
    m_grid->setColumns(columns());
    m_grid->setRowIndicatorVisible(true);
    buildContextMenu();
    m_grid->setContextMenu(m_menu);
    root->addWidget(m_grid, 1);
}

QWidget* Frm_Cari_Hareket::buildTitleBand() {
    auto* band = new QWidget(this);
    band->setObjectName(QStringLiteral("baslikBandi"));
    auto* layout = new QHBoxLayout(band);
    layout->addWidget(ui::headingLabel(QStringLiteral("CARİ HESAP HAREKETLERİ"), band));
    layout->addStretch(1);
    ui::addCommandButtons<Frm_Cari_Hareket>(layout, this, band,
                                            {{"Excel'e Aktar", "excelAktar", &Frm_Cari_Hareket::exportList}});
    QPushButton* close = ui::commandButton(QStringLiteral("<< Kapat"), QStringLiteral("kapat"), band);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(close);
    return band;
}

QWidget* Frm_Cari_Hareket::buildButtonBand() {
    auto* band = new QWidget(this);
    band->setObjectName(QStringLiteral("dugmeBandi"));
    auto* layout = new QHBoxLayout(band);
    using W = Frm_Cari_Hareket;
    m_movementNotes = addMovementButtons<W>(
        layout, this, band,
        {"Cari Hareket Notu", "cariHareketNotu", &W::addMovement, &W::updateMovement, &W::deleteMovement,
         &W::copyRow, &W::cancelSorting, &W::cancelFilter, &W::showMovementNotes, &W::chooseColumns});
    layout->addStretch(1);
    return band;
}

void Frm_Cari_Hareket::buildContextMenu() {
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("cariHareketMenusu"));
    using C = ui::Command<Frm_Cari_Hareket>;
    ui::addCommandActions<Frm_Cari_Hareket>(
        m_menu, this,
        {C{"İşlem Ekle", "menuIslemEkle", &Frm_Cari_Hareket::addMovement},
         C{"Satır Kopyala", "menuSatirKopyala", &Frm_Cari_Hareket::copyRow}, C{},
         C{"İşlem Güncelle", "menuIslemGuncelle", &Frm_Cari_Hareket::updateMovement},
         C{"İşlem Sil", "menuIslemSil", &Frm_Cari_Hareket::deleteMovement}, C{}});
    QAction* close = m_menu->addAction(QStringLiteral("Kapat"));
    close->setObjectName(QStringLiteral("menuKapat"));
    connect(close, &QAction::triggered, this, &QDialog::reject);
}

// --- what is shown ---

void Frm_Cari_Hareket::showAccount() { m_band->showAccount(m_account); }

QString Frm_Cari_Hareket::accountText(const QString& key) const { return m_band->text(key); }

QPushButton* Frm_Cari_Hareket::accountNotesButton() const { return m_band->notesButton(); }

void Frm_Cari_Hareket::showMovementNotesButton() {
    m_movementNotes->setVisible(hasNotes(m_movements));
}

void Frm_Cari_Hareket::rereadAccount() {
    try {
        if (m_account.isOpen()) m_account.refreshCurrent();
    } catch (const fb::DbError& e) {
        showDbError(e);
    }
    showAccount();
    showMovementNotesButton();
}

// --- commands ---

void Frm_Cari_Hareket::addMovement() { m_commands->add(m_account.value(QStringLiteral("ID"))); }

void Frm_Cari_Hareket::updateMovement() { m_commands->update(); }

void Frm_Cari_Hareket::deleteMovement() { m_commands->remove(); }

void Frm_Cari_Hareket::copyRow() { m_commands->copy(); }

void Frm_Cari_Hareket::cancelSorting() { m_grid->clearSorting(); }

void Frm_Cari_Hareket::cancelFilter() { m_grid->clearFilter(); }

void Frm_Cari_Hareket::exportList() { m_grid->exportWithDialog(); }

void Frm_Cari_Hareket::showAccountNotes() {
    ui::Frm_Notlar::showNotes(m_company, 3, this);
    rereadAccount();
}

void Frm_Cari_Hareket::showMovementNotes() { m_commands->notes(); }

void Frm_Cari_Hareket::chooseColumns() { ui::Frm_Kolon_Ayarla::open(*m_grid); }

// --- closing ---

void Frm_Cari_Hareket::done(int result) {
    if (!m_closed) {
        m_closed = true;
        // A filter never outlives the window; the rest of the arrangement does.
        m_grid->clearFilter();
        ui::storeLayout({m_grid}, layoutFile());
        m_grid->setRowSet(nullptr);
        m_movements.close();
        m_account.close();
    }
    QDialog::done(result);
}

}  // namespace accounts
