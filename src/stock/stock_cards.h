#pragma once

namespace stock {

// Registers the stock search as stock::links().search, so the stock movement windows and the
// purchase and sale windows can open it.
void registerStockCardWindows();

}  // namespace stock
