#pragma once

namespace stock {

// Registers the stock movement windows where other windows find them: the statement and the
// movement window in stock::links(), and the movement window as the opener of account
// movements of origin "SH" (accounts::registerOriginOpener), so that the account statement and
// the account movements page open the stock movement that produced one.
void registerStockMovementWindows();

}  // namespace stock
