#include "stock/frm_stok_hareket.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "accounts/movement_list.h"
#include "accounts/statement_support.h"
#include "data/company_data.h"
#include "data/row_set.h"
#include "fb/error.h"
#include "stock/frm_stok_islem.h"
#include "stock/stock_movement_support.h"
#include "ui/command_bar.h"
#include "ui/custom_captions.h"
#include "ui/data_grid.h"
#include "ui/frm_kolon_ayarla.h"
#include "ui/frm_notlar.h"
#include "ui/layout_file.h"

namespace stock {

ui::GridColumns Frm_Stok_Hareket::columns() {
    return stockMovementColumns(StockMovementList::Statement);
}

Frm_Stok_Hareket::Frm_Stok_Hareket(data::CompanyData& company, QWidget* parent)
    : QDialog(parent),
      m_company(company),
      m_movements(company.rowSet(kMovements)),
      m_item(company.rowSet(kMovementItem)) {
    setObjectName(QStringLiteral("Frm_Stok_Hareket"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    buildLayout();

    ui::restoreLayout({m_grid}, layoutFile());
    try {
        ui::customCaptions(company, ui::customfields::kStokHareket).applyTo(*m_grid);
        if (!m_item.isOpen()) m_item.open();
        if (!m_movements.isOpen()) m_movements.open();
    } catch (const fb::DbError& e) {
        accounts::showDbError(e);
    }
    // Without sorting the movements show as the statement reads them elsewhere: newest first.
    m_grid->setUnsortedOrder({{QStringLiteral("ID"), ui::GridSort::Descending}});
    // The movements arrive in entry order; shown in any other order (a stored sorting or
    // grouping), the running quantity needs every one of them before the first screen.
    const QList<ui::DataGrid::SortColumn> entryOrder{
        {QStringLiteral("ID"), ui::GridSort::Ascending}};
    if (m_movements.isFetching() &&
        (m_grid->sorting() != entryOrder || !m_grid->grouping().isEmpty()))
        m_movements.fetchAll();
    m_grid->setRowSet(&m_movements);
    setWindowTitle(QStringLiteral("Stok Hareket - ") +
                   (m_item.isOpen() && m_item.currentRow() >= 0
                        ? m_item.value(QStringLiteral("ADI")).toString()
                        : QString()));
    showItem();
    showMovementNotesButton();

    m_commands = new accounts::AccountMovementCommands(company, *m_grid, Frm_Stok_Islem::ForOneItem,
                                                       this, stockMovementSide());
    useStockMovementWindows(*m_commands, m_company, this, [this] { rereadItem(); });
    connect(&m_item, &data::RowSet::reset, this, &Frm_Stok_Hareket::showItem);
    connect(&m_item, &data::RowSet::rowChanged, this, &Frm_Stok_Hareket::showItem);
    connect(&m_movements, &data::RowSet::currentChanged, this,
            &Frm_Stok_Hareket::showMovementNotesButton);
    connect(&m_movements, &data::RowSet::reset, this, &Frm_Stok_Hareket::showMovementNotesButton);
    connect(m_grid, &ui::DataGrid::rowActivated, this, [this] { updateMovement(); });
    connect(m_band, &StockBand::notesRequested, this, &Frm_Stok_Hareket::showItemNotes);

    if (QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    // The keys start in the list (Enter opens the movement), not on the first button.
    m_grid->setFocus();
}

Frm_Stok_Hareket::~Frm_Stok_Hareket() = default;

// --- layout ---

void Frm_Stok_Hareket::buildLayout() {
    auto* root = new QVBoxLayout(this);
    root->addWidget(buildTitleBand());
    m_band = new StockBand(this);
    root->addWidget(m_band);
    root->addWidget(buildButtonBand());
    m_grid = new ui::DataGrid(this);
    m_grid->setObjectName(QStringLiteral("stokHareketListesi"));
    m_grid->setAccessibleName(QStringLiteral("Stok Hareketleri"));
    m_grid->setViewName(layoutFile());
    m_grid->setColumns(columns());
    m_grid->setRowIndicatorVisible(true);
    buildContextMenu();
    m_grid->setContextMenu(m_menu);
    root->addWidget(m_grid, 1);
}

QWidget* Frm_Stok_Hareket::buildTitleBand() {
    auto* band = new QWidget(this);
    band->setObjectName(QStringLiteral("baslikBandi"));
    auto* layout = new QHBoxLayout(band);
    layout->addWidget(ui::headingLabel(QStringLiteral("STOK HAREKETLERİ"), band));
    layout->addStretch(1);
    ui::addCommandButtons<Frm_Stok_Hareket>(
        layout, this, band, {{"Excel'e Aktar", "excelAktar", &Frm_Stok_Hareket::exportList}});
    QPushButton* close =
        ui::commandButton(QStringLiteral("<< Kapat"), QStringLiteral("kapat"), band);
    QFont bold = close->font();
    bold.setBold(true);
    close->setFont(bold);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(close);
    return band;
}

QWidget* Frm_Stok_Hareket::buildButtonBand() {
    auto* band = new QWidget(this);
    band->setObjectName(QStringLiteral("dugmeBandi"));
    auto* layout = new QHBoxLayout(band);
    using W = Frm_Stok_Hareket;
    m_movementNotes = accounts::addMovementButtons<W>(
        layout, this, band,
        {"Stok Hareket Notu", "stokHareketNotu", &W::addMovement, &W::updateMovement,
         &W::deleteMovement, &W::copyRow, &W::cancelSorting, &W::cancelFilter,
         &W::showMovementNotes, &W::chooseColumns});
    layout->addStretch(1);
    return band;
}

void Frm_Stok_Hareket::buildContextMenu() {
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("stokHareketMenusu"));
    using C = ui::Command<Frm_Stok_Hareket>;
    ui::addCommandActions<Frm_Stok_Hareket>(
        m_menu, this,
        {C{"İşlem Ekle", "menuIslemEkle", &Frm_Stok_Hareket::addMovement},
         C{"Satır Kopyala", "menuSatirKopyala", &Frm_Stok_Hareket::copyRow}, C{},
         C{"İşlem Güncelle", "menuIslemGuncelle", &Frm_Stok_Hareket::updateMovement},
         C{"İşlem Sil", "menuIslemSil", &Frm_Stok_Hareket::deleteMovement}, C{}});
    QAction* close = m_menu->addAction(QStringLiteral("Kapat"));
    close->setObjectName(QStringLiteral("menuKapat"));
    connect(close, &QAction::triggered, this, &QDialog::reject);
}

// --- what is shown ---

void Frm_Stok_Hareket::showItem() {
    m_band->showItem(m_item);
}

QString Frm_Stok_Hareket::itemText(const QString& key) const {
    return m_band->text(key);
}

QPushButton* Frm_Stok_Hareket::itemNotesButton() const {
    return m_band->notesButton();
}

void Frm_Stok_Hareket::showMovementNotesButton() {
    m_movementNotes->setVisible(accounts::hasNotes(m_movements));
}

void Frm_Stok_Hareket::rereadItem() {
    try {
        if (m_item.isOpen() && m_item.currentRow() >= 0) m_item.refreshCurrent();
    } catch (const fb::DbError& e) {
        accounts::showDbError(e);
    }
    showItem();
    showMovementNotesButton();
}

// --- commands ---

void Frm_Stok_Hareket::addMovement() {
    // Opened for no item (an empty stock list), there is nothing a movement could belong to.
    if (!m_item.isOpen() || m_item.currentRow() < 0) return;
    m_commands->add(m_item.value(QStringLiteral("ID")));
}

void Frm_Stok_Hareket::updateMovement() {
    m_commands->update();
}

void Frm_Stok_Hareket::deleteMovement() {
    m_commands->remove();
}

void Frm_Stok_Hareket::copyRow() {
    m_commands->copy();
}

void Frm_Stok_Hareket::cancelSorting() {
    m_grid->clearSorting();
}

void Frm_Stok_Hareket::cancelFilter() {
    m_grid->clearFilter();
}

void Frm_Stok_Hareket::exportList() {
    m_grid->exportWithDialog();
}

void Frm_Stok_Hareket::showItemNotes() {
    ui::Frm_Notlar::showNotes(m_company, 6, this);
    rereadItem();
}

void Frm_Stok_Hareket::showMovementNotes() {
    m_commands->notes();
}

void Frm_Stok_Hareket::chooseColumns() {
    ui::Frm_Kolon_Ayarla::open(*m_grid);
}

// --- closing ---

void Frm_Stok_Hareket::done(int result) {
    if (!m_closed) {
        m_closed = true;
        // A filter never outlives the window; the rest of the arrangement does.
        m_grid->clearFilter();
        ui::storeLayout({m_grid}, layoutFile());
        m_grid->setRowSet(nullptr);
        m_movements.close();
        m_item.close();
    }
    QDialog::done(result);
}

}  // namespace stock
