#pragma once

#include <QVariant>
#include <functional>

class QWidget;

namespace data {
class CompanyData;
}

namespace stock {

// What the stock search does with the chosen item.
enum class SearchPurpose {
    Locate = 1,        // show it on the stock cards page
    NewMovement = 2,   // start a stock movement for it
    PurchaseItem = 3,  // make it the item of the purchase being edited
    SaleItem = 4,      // make it the item of the sale being edited
};

// What a scan does in the barcode window.
enum class BarcodeMode { Locate = 1, Entry = 2, Exit = 3, Count = 4 };

// The stock windows open one another from pages and windows that do not otherwise depend on
// each other (the cards page opens the statement, the movement window opens the search, ...).
// Each window's source registers its opener here (registerStockWindows() does all of them at
// the program's start); an opener not registered does nothing, which is what a test of one
// window wants of the others.
struct StockLinks {
    // Frm_Stok_Arama with a purpose; true when the choice started a movement (purpose 2
    // only), which then is the current row of Tbl_Stok_Hareket, written and in editing.
    std::function<bool(data::CompanyData&, SearchPurpose, QWidget*)> search;
    // Frm_Stok_Hareket, the statement of one item (its ID; empty for no item), the item-led
    // arrangement of Tbl_Stok_Hareket_Stok and Tbl_Stok_Hareket made by the opener.
    std::function<void(data::CompanyData&, const QVariant& itemId, QWidget*)> statement;
    // Frm_Stok_Islem on the current row of Tbl_Stok_Hareket (in editing) in an entry mode.
    std::function<void(data::CompanyData&, int entryMode, QWidget*)> movementWindow;
    // Frm_Barkod_Okut in a mode.
    std::function<void(data::CompanyData&, BarcodeMode, QWidget*)> barcode;
    // Frm_Stok_Excel.
    std::function<void(data::CompanyData&, QWidget*)> import;
};

StockLinks& links();

// Registers every stock window's opener; the program does it once at start.
void registerStockWindows();

}  // namespace stock
