#include "trade/entry_windows.h"

namespace trade {

void registerEntryWindows() {}

}  // namespace trade
