#include "trade/plan_page.h"

namespace trade {

PlanPage::PlanPage(data::CompanyData& company, QWidget* parent) : QWidget(parent), m_company(company) {}

void PlanPage::applyCaptions() {}

void PlanPage::enterPage() {}

}  // namespace trade
