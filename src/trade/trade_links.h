#pragma once

#include <functional>

class QWidget;

namespace data {
class CompanyData;
}

namespace trade {

// How the shipment window opens from the sale window and the pages.
enum class ShipmentMode {
    InSale = 1,    // inside the sale window's transaction: nothing is committed or undone here
    OnItsOwn = 2,  // from the shipments page: "Kaydet" commits, "Vazgeç" undoes
};

// The trade windows open one another from pages and windows that do not otherwise depend on
// each other (the sales page opens the sale window, the sale window's shipments page opens the
// shipment window, ...). Each window's source registers its opener here
// (registerTradeWindows() does all of them at the program's start, together with the openers
// by origin of the statement windows); an opener not registered does nothing.
struct TradeLinks {
    // Frm_Alis on the current row of Tbl_Alis, which the opener has put in editing.
    std::function<void(data::CompanyData&, QWidget*)> purchaseWindow;
    // Frm_Satis on the current row of Tbl_Satis, which the opener has put in editing.
    std::function<void(data::CompanyData&, QWidget*)> saleWindow;
    // Frm_Sevkiyat on the current row of Tbl_Sevkiyat (a new row not yet written, or one in
    // editing), for the current sale of Tbl_Satis.
    std::function<void(data::CompanyData&, ShipmentMode, QWidget*)> shipmentWindow;
};

TradeLinks& links();

// Registers every trade window's opener and the openers of the movements of origin "ALIS"
// and "SATIS"; the program does it once at start.
void registerTradeWindows();

}  // namespace trade
