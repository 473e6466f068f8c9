// Placeholder until the filter window lands.
#include "reports/frm_rapor_filtre.h"

namespace reports {

struct Frm_Rapor_Filtre::Parts {};

Frm_Rapor_Filtre::Frm_Rapor_Filtre(int kind, Run run, QWidget* parent)
    : QDialog(parent), m_kind(kind), m_run(std::move(run)) {}
Frm_Rapor_Filtre::~Frm_Rapor_Filtre() = default;
QDate Frm_Rapor_Filtre::startDate() const { return {}; }
QDate Frm_Rapor_Filtre::endDate() const { return {}; }
void Frm_Rapor_Filtre::setDates(const QDate&, const QDate&) {}
void Frm_Rapor_Filtre::raporla() {}

}  // namespace reports
