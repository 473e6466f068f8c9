#include "trade/shipment_windows.h"

namespace trade {

void registerShipmentWindows() {}

}  // namespace trade
