/*
 * Builds the statement window of one stock item by handing StatementWindow a spec of names, row
 * sets and columns, then adds the item band and the movement commands. The constructor's order
 * matters: build(band) runs before the commands are made on grid(), and finish() comes last, after
 * the stock movement windows and the notes connection are in place.
 */
#include "stock/frm_stok_hareket.h"


#include "accounts/movement_list.h"
#include "data/company_data.h"
#include "data/row_set.h"
#include "stock/frm_stok_islem.h"
#include "stock/stock_movement_support.h"
#include "ui/custom_captions.h"

namespace stock {

ui::GridColumns Frm_Stok_Hareket::columns() {
    // Uses the Statement variant of the shared stock movement columns; the movements page asks for
    // AllItems instead.
    return stockMovementColumns(StockMovementList::Statement);
}

namespace {

accounts::StatementWindowSpec spec() {
    accounts::StatementWindowSpec s;
    s.objectName = QStringLiteral("Frm_Stok_Hareket");
    s.heading = QStringLiteral("STOK HAREKETLERİ");
    s.titlePrefix = QStringLiteral("Stok Hareket - ");
    s.titleColumn = QStringLiteral("ADI");
    s.layoutFile = Frm_Stok_Hareket::layoutFile();
    s.listName = QStringLiteral("stokHareketListesi");
    s.listCaption = QStringLiteral("Stok Hareketleri");
    s.menuName = QStringLiteral("stokHareketMenusu");
    s.movementsRowSet = kMovements;
    s.partyRowSet = kMovementItem;
    s.captionsGroup = ui::customfields::kStokHareket;
    s.movementNotesCaption = QStringLiteral("Stok Hareket Notu");
    s.movementNotesName = QStringLiteral("stokHareketNotu");
    s.columns = Frm_Stok_Hareket::columns();
    // Without sorting the movements show as the statement reads them elsewhere: newest first.
    s.unsortedOrder = {{QStringLiteral("ID"), ui::GridSort::Descending}};
    s.partyNotesKind = 6;
    s.boldClose = true;
    s.showsOpenErrors = true;
    return s;
}

}  // namespace

Frm_Stok_Hareket::Frm_Stok_Hareket(data::CompanyData& company, QWidget* parent)
    : StatementWindow(spec(), company, parent) {
    auto* band = new StockBand(this);
    build(band);
    // ForOneItem is the mode in which further movements opened from the movement window stay with
    // the same item.
    m_commands = new accounts::AccountMovementCommands(company, *grid(), Frm_Stok_Islem::ForOneItem, this,
                                                       stockMovementSide());
    // rereadParty is handed to the stock movement windows as the step that re-reads the item and
    // its totals after them.
    useStockMovementWindows(*m_commands, m_company, this, [this] { rereadParty(); });
    connect(band, &StockBand::notesRequested, this, &Frm_Stok_Hareket::showItemNotes);
    finish();
}

Frm_Stok_Hareket::~Frm_Stok_Hareket() = default;


QString Frm_Stok_Hareket::itemText(const QString& key) const {
    return m_band->text(key);
}

QPushButton* Frm_Stok_Hareket::itemNotesButton() const {
    return m_band->notesButton();
}

}  // namespace stock
