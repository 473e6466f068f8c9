/*
 * Keeps one shared table of trade window openers and fills it at registration.
 */
#include "trade/trade_links.h"

#include "trade/entry_windows.h"
#include "trade/shipment_windows.h"

namespace trade {

TradeLinks& links() {
    // Made on first call; every caller gets this same table.
    static TradeLinks instance;
    return instance;
}

void registerTradeWindows() {
    registerEntryWindows();
    registerShipmentWindows();
}

}  // namespace trade
