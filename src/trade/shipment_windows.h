#pragma once

namespace trade {

// Registers the shipment window in links().
void registerShipmentWindows();

}  // namespace trade
