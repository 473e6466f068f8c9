#include "stock/page_stok_hareketler.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "accounts/latest_n_selector.h"
#include "accounts/movement_list.h"
#include "accounts/statement_support.h"
#include "core/settingsfiles.h"
#include "data/company_data.h"
#include "fb/error.h"
#include "stock/stock_links.h"
#include "stock/stock_movement_support.h"
#include "ui/command_bar.h"
#include "ui/custom_captions.h"
#include "ui/data_grid.h"
#include "ui/frm_kolon_ayarla.h"
#include "ui/frm_notlar.h"
#include "ui/layout_file.h"

namespace stock {

namespace {

const QString kNewestFirst = QStringLiteral("stok_hareket.id desc");
// Every movement is read in entry order, the order the list shows at first, so that the first
// rows read are the first rows shown and the list can show them while the rest arrive.
const QString kEntryOrder = QStringLiteral("stok_hareket.id");
const QString kItemOfMovementSql =
    QStringLiteral("SELECT * FROM Stok_KART \n WHERE \nID=:stok_kart_id ");

// The page's commands, for its button row and its context menu.
accounts::MovementButtons<Page_Stok_Hareketler> pageCommands() {
    using W = Page_Stok_Hareketler;
    return {"Stok Hareket Notu", "stokHareketNotu", &W::islemEkle, &W::islemGuncelle, &W::islemSil,
            &W::satirKopyala, &W::siralamaIptal, &W::filtrelemeIptal, &W::stokHareketNotu,
            &W::kolonGizleGoster};
}

}  // namespace

Page_Stok_Hareketler::Page_Stok_Hareketler(data::CompanyData& company, QWidget* parent)
    : QWidget(parent), m_company(company) {
    setObjectName(QStringLiteral("stokhareketler"));
    m_hooks.itemNotes = [this] { ui::Frm_Notlar::showNotes(m_company, 6, this); };
    m_hooks.columnChooser = [this] { ui::Frm_Kolon_Ayarla::open(*m_grid); };
    buildLayout();
    buildMenu();
    m_commands = new accounts::AccountMovementCommands(company, *m_grid, kMovementMode, this,
                                                       stockMovementSide());
    useStockMovementWindows(*m_commands, m_company, this, [this] { updateItemBand(); });
}

Page_Stok_Hareketler::~Page_Stok_Hareketler() = default;

void Page_Stok_Hareketler::buildLayout() {
    auto* root = new QVBoxLayout(this);
    auto* band = new QHBoxLayout;
    band->addWidget(ui::headingLabel(QStringLiteral("STOK HAREKETLER"), this));
    band->addStretch();
    m_selector = new accounts::LatestNSelector(this);
    band->addWidget(m_selector);
    QPushButton* export_ =
        ui::commandButton(QStringLiteral("Excel'e Aktar"), QStringLiteral("excelAktar"), this);
    band->addWidget(export_);
    root->addLayout(band);

    m_band = new StockBand(this);
    root->addWidget(m_band);

    auto* buttons = new QHBoxLayout;
    m_movementNotes =
        accounts::addMovementButtons<Page_Stok_Hareketler>(buttons, this, this, pageCommands());
    m_movementNotes->hide();
    buttons->addStretch();
    root->addLayout(buttons);

    m_grid = new ui::DataGrid(this);
    m_grid->setObjectName(QStringLiteral("stokHareketListe"));
    m_grid->setAccessibleName(QStringLiteral("Stok Hareketler"));
    m_grid->setColumns(stockMovementColumns(StockMovementList::AllItems));
    m_grid->setViewName(core::settingsfiles::layout::kTopluStokHareket.toString());
    // Newest first while nothing is sorted, whichever order the rows were read in.
    m_grid->setUnsortedOrder({{QStringLiteral("ID"), ui::GridSort::Descending}});
    m_grid->setRowIndicatorVisible(true);
    root->addWidget(m_grid, 1);

    connect(m_selector, &accounts::LatestNSelector::chosen, this,
            &Page_Stok_Hareketler::showLatest);
    connect(export_, &QPushButton::clicked, this, [this] { m_grid->exportWithDialog(); });
    connect(m_band, &StockBand::notesRequested, this, [this] {
        if (m_hooks.itemNotes) m_hooks.itemNotes();
        updateItemBand();
    });
    connect(m_grid, &ui::DataGrid::rowActivated, this, [this](int) { islemGuncelle(); });
}

void Page_Stok_Hareketler::buildMenu() {
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("stokHareketMenu"));
    accounts::addMovementPageActions<Page_Stok_Hareketler>(m_menu, this, pageCommands());
    m_grid->setContextMenu(m_menu);
}

QString Page_Stok_Hareketler::itemText(const QString& column) const {
    return m_band->text(column);
}

QPushButton* Page_Stok_Hareketler::itemNotesButton() const {
    return m_band->notesButton();
}

QString Page_Stok_Hareketler::statusText() const {
    return m_band->status();
}

void Page_Stok_Hareketler::enter() {
    ui::restoreLayout({m_grid}, core::settingsfiles::layout::kTopluStokHareket);
    try {
        ui::customCaptions(m_company, ui::customfields::kStokHareket).applyTo(*m_grid);
        data::RowSet& movements = m_company.rowSet(kMovements);
        data::RowSet& item = m_company.rowSet(kMovementItem);
        item.close();
        movements.close();
        // The statement leaves the movements following its item.
        movements.setMaster(nullptr, {});
        item.setMaster(nullptr, {});
        m_grid->setSorting({{QStringLiteral("ID"), ui::GridSort::Ascending}});
        showLatest(10);
        item.setSql(kItemOfMovementSql);
        item.setMaster(&movements, QStringLiteral("STOK_KART_ID"), QStringLiteral("stok_kart_id"));
        item.open();
        const auto update = [this] { updateItemBand(); };
        m_links = {connect(&item, &data::RowSet::reset, this, update),
                   connect(&item, &data::RowSet::rowChanged, this, update),
                   connect(&movements, &data::RowSet::currentChanged, this, update)};
        m_entered = true;
        updateItemBand();
    } catch (const fb::DbError& e) {
        accounts::showDbError(e);
    }
}

void Page_Stok_Hareketler::leave() {
    for (const auto& link : m_links) disconnect(link);
    m_links.clear();
    disconnect(m_fetchLink);
    if (!m_entered) return;
    m_entered = false;
    m_grid->clearFilter();
    ui::storeLayout({m_grid}, core::settingsfiles::layout::kTopluStokHareket);
    m_grid->setRowSet(nullptr);
    m_company.rowSet(kMovements).close();
    m_company.rowSet(kMovementItem).close();
}

void Page_Stok_Hareketler::showLatest(int count) {
    const accounts::LatestNChoice& choice = accounts::latestNChoice(count);
    data::RowSet& movements = m_company.rowSet(kMovements);
    data::RowSet& item = m_company.rowSet(kMovementItem);
    try {
        const bool all = choice.count == 0;
        movements.close();
        movements.setIncremental(all ? kFirstRowsOfAll : 0);
        movements.setSql(
            accounts::latestNSql(kMovementsFrom, all ? kEntryOrder : kNewestFirst, choice.count));
        movements.open();
        m_grid->setRowSet(&movements);
        m_count = choice.count;
        disconnect(m_fetchLink);
        if (movements.isFetching()) {
            m_band->setStatus(QStringLiteral("Kayıtlar okunuyor..."));
            m_fetchLink = connect(&movements, &data::RowSet::fetchFinished, this,
                                  [this, status = choice.status] { m_band->setStatus(status); });
        } else {
            m_band->setStatus(choice.status);
        }
        if (m_entered) {
            item.close();
            item.open();
        }
    } catch (const fb::DbError& e) {
        accounts::showDbError(e);
    }
    updateItemBand();
}

void Page_Stok_Hareketler::updateItemBand() {
    const data::RowSet& movements = m_company.rowSet(kMovements);
    m_band->showItem(m_company.rowSet(kMovementItem));
    m_movementNotes->setVisible(accounts::hasNotes(movements));
}

void Page_Stok_Hareketler::islemEkle() {
    if (!checkAdministrator()) return;
    const bool started =
        links().search && links().search(m_company, SearchPurpose::NewMovement, this);
    if (started && m_commands->hooks().movementWindow)
        m_commands->hooks().movementWindow(kMovementMode);
    m_commands->reread(m_grid->currentLine());
}

void Page_Stok_Hareketler::islemGuncelle() {
    m_commands->update();
}

void Page_Stok_Hareketler::islemSil() {
    m_commands->remove();
}

void Page_Stok_Hareketler::satirKopyala() {
    m_commands->copy();
}

void Page_Stok_Hareketler::stokHareketNotu() {
    m_commands->notes();
}

void Page_Stok_Hareketler::siralamaIptal() {
    m_grid->clearSorting();
}

void Page_Stok_Hareketler::filtrelemeIptal() {
    m_grid->clearFilter();
}

void Page_Stok_Hareketler::kolonGizleGoster() {
    if (m_hooks.columnChooser) m_hooks.columnChooser();
}

}  // namespace stock
