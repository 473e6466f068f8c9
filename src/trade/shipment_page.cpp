#include "trade/shipment_page.h"

namespace trade {

ShipmentPage::ShipmentPage(data::CompanyData& company, QWidget* parent) : QWidget(parent), m_company(company) {}

void ShipmentPage::applyCaptions() {}

void ShipmentPage::enterPage() {}

}  // namespace trade
