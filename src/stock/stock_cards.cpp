/*
 * Installs the stock search opener, which runs Frm_Stok_Arama modally with the given purpose and
 * reports whether the choice started a movement.
 */
#include "stock/stock_cards.h"

#include "stock/frm_stok_arama.h"
#include "stock/stock_links.h"

namespace stock {

void registerStockCardWindows() {
    links().search = [](data::CompanyData& company, SearchPurpose purpose, QWidget* parent) {
        Frm_Stok_Arama window(company, purpose, true, parent);
        window.exec();
        return window.movementStarted();
    };
}

}  // namespace stock
