// Placeholder until the detailed filter window lands.
#include "reports/frm_rapor_filtre_detay.h"

namespace reports {

struct Frm_Rapor_Filtre_Detay::Parts {};

Frm_Rapor_Filtre_Detay::Frm_Rapor_Filtre_Detay(int kind, Run run, QWidget* parent)
    : QDialog(parent), m_kind(kind), m_run(std::move(run)) {}
Frm_Rapor_Filtre_Detay::~Frm_Rapor_Filtre_Detay() = default;
DetailFilter Frm_Rapor_Filtre_Detay::filter() const { return {}; }
void Frm_Rapor_Filtre_Detay::raporla() {}

ReportSetUp setUpDetailedReport(data::CompanyData&, Frm_DataModule_Rapor&, const ReportEntry&,
                                const ReportInputs&) {
    return {};
}

QString detailMovementSql(const DetailFilter&, QList<QPair<QString, QVariant>>*) { return {}; }

}  // namespace reports
