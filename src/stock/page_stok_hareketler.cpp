/*
 * Sets up the main window's stock movements page on MovementsPage: a spec with the row sets, the
 * SQL pieces for reading movements and their item, and the list names. The constructor fills the
 * hooks first, then builds the page, then creates the movement commands on the built grid and
 * hands them to the stock movement windows with updateBand as the refresh step.
 */
#include "stock/page_stok_hareketler.h"

#include "accounts/movement_list.h"
#include "core/settingsfiles.h"
#include "data/company_data.h"
#include "stock/stock_links.h"
#include "stock/stock_movement_support.h"
#include "ui/custom_captions.h"
#include "ui/data_grid.h"
#include "ui/frm_kolon_ayarla.h"
#include "ui/frm_notlar.h"

namespace stock {

namespace {

accounts::MovementsPageSpec spec() {
    accounts::MovementsPageSpec s;
    s.objectName = QStringLiteral("stokhareketler");
    s.heading = QStringLiteral("STOK HAREKETLER");
    s.listName = QStringLiteral("stokHareketListe");
    s.listCaption = QStringLiteral("Stok Hareketler");
    s.menuName = QStringLiteral("stokHareketMenu");
    s.columns = stockMovementColumns(StockMovementList::AllItems);
    s.layoutFile = core::settingsfiles::layout::kTopluStokHareket;
    s.captionsGroup = ui::customfields::kStokHareket;
    s.movementsRowSet = kMovements;
    s.partyRowSet = kMovementItem;
    s.selectFrom = kMovementsFrom;
    // newestFirst and entryOrder are the same movement id ordering, descending and ascending.
    s.newestFirst = QStringLiteral("stok_hareket.id desc");
    // Every movement is read in entry order, the order the list shows at first, so that the
    // first rows read are the first rows shown and the list can show them while the rest
    // arrive.
    s.entryOrder = QStringLiteral("stok_hareket.id");
    // The query takes one parameter, stok_kart_id, the name given in partyParam below; partyKey
    // names the movement column STOK_KART_ID.
    s.partyOfMovementSql = QStringLiteral("SELECT * FROM Stok_KART \n WHERE \nID=:stok_kart_id ");
    s.partyKey = QStringLiteral("STOK_KART_ID");
    s.partyParam = QStringLiteral("stok_kart_id");
    s.notesCaption = QStringLiteral("Stok Hareket Notu");
    s.notesName = QStringLiteral("stokHareketNotu");
    return s;
}

}  // namespace

Page_Stok_Hareketler::Page_Stok_Hareketler(data::CompanyData& company, QWidget* parent)
    : MovementsPage(spec(), company, parent) {
    // The hooks are set before build() and can be replaced afterwards through hooks().
    m_hooks.itemNotes = [this] { ui::Frm_Notlar::showNotes(m_company, 6, this); };
    m_hooks.columnChooser = [this] { ui::Frm_Kolon_Ayarla::open(*grid()); };
    build();
    m_commands = new accounts::AccountMovementCommands(company, *grid(), kMovementMode, this,
                                                       stockMovementSide());
    useStockMovementWindows(*m_commands, m_company, this, [this] { updateBand(); });
}

Page_Stok_Hareketler::~Page_Stok_Hareketler() = default;

accounts::PartyBand* Page_Stok_Hareketler::createBand() {
    auto* band = new StockBand(this);
    // updateBand runs after the notes hook, so the band shows the item as it stands after the
    // notes window; an empty hook only refreshes the band.
    connect(band, &StockBand::notesRequested, this, [this] {
        if (m_hooks.itemNotes) m_hooks.itemNotes();
        updateBand();
    });
    return band;
}




QString Page_Stok_Hareketler::itemText(const QString& column) const {
    return m_band->text(column);
}

QPushButton* Page_Stok_Hareketler::itemNotesButton() const {
    return m_band->notesButton();
}

bool Page_Stok_Hareketler::mayAdd() {
    // Adding a movement requires checkAdministrator to pass.
    return checkAdministrator();
}

bool Page_Stok_Hareketler::searchForNewMovement() {
    // False when no search link is set; otherwise the search's own result.
    return links().search && links().search(m_company, SearchPurpose::NewMovement, this);
}

void Page_Stok_Hareketler::chooseColumns() {
    if (m_hooks.columnChooser) m_hooks.columnChooser();
}

}  // namespace stock
