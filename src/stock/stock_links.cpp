#include "stock/stock_links.h"

namespace stock {

StockLinks& links() {
    static StockLinks instance;
    return instance;
}

}  // namespace stock
