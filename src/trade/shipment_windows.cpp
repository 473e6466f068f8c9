/*
 * Registers the shipment window's opener in links(), passing the mode on as its number.
 */
#include "trade/shipment_windows.h"

#include "trade/frm_sevkiyat.h"
#include "trade/trade_links.h"

namespace trade {

void registerShipmentWindows() {
    links().shipmentWindow = [](data::CompanyData& company, ShipmentMode mode, QWidget* parent) {
        // InSale arrives as 1, OnItsOwn as 2.
        Frm_Sevkiyat::showShipment(company, int(mode), parent);
    };
}

}  // namespace trade
