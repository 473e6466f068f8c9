#pragma once

namespace trade {

// Registers the purchase and sale windows in links() and as the openers of the movements of
// origin "ALIS" and "SATIS".
void registerEntryWindows();

}  // namespace trade
