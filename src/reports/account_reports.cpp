// Placeholder until the account reports land.
#include "reports/report_catalog.h"

namespace reports {

const QList<ReportEntry>& accountReportEntries() {
    static const QList<ReportEntry> entries;
    return entries;
}

ReportSetUp setUpAccountReport(data::CompanyData&, Frm_DataModule_Rapor&, const ReportEntry&,
                               const ReportInputs&) {
    return {};
}

QString statementTemplate(const QString&, const QString&) { return {}; }
QString statementDesignTemplate(const QString&) { return {}; }
ReportSetUp setUpStatementReport(Frm_DataModule_Rapor&, const QString&, data::RowSet&,
                                 data::RowSet&) {
    return {};
}

}  // namespace reports
