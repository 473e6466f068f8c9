/*
 * Keeps the single StockLinks table in a function-local static made on first use, and fills every
 * stock opener by calling the card, movement and tool registrations in turn.
 */
#include "stock/stock_links.h"

#include "stock/stock_cards.h"
#include "stock/stock_movements.h"
#include "stock/stock_tools.h"

namespace stock {

StockLinks& links() {
    static StockLinks instance;
    return instance;
}

void registerStockWindows() {
    registerStockCardWindows();
    registerStockMovementWindows();
    registerStockToolWindows();
}

}  // namespace stock
