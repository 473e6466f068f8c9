// Placeholder until the stock reports land.
#include "reports/report_catalog.h"

namespace reports {

const QList<ReportEntry>& stockReportEntries() {
    static const QList<ReportEntry> entries;
    return entries;
}

ReportSetUp setUpStockReport(data::CompanyData&, Frm_DataModule_Rapor&, const ReportEntry&,
                             const ReportInputs&) {
    return {};
}

}  // namespace reports
