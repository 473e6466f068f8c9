#pragma once

#include <QDate>
#include <QString>

#include "data/company_data.h"
#include "data/row_set.h"
#include "fb/value.h"
#include "reports/frm_datamodule_rapor.h"

// What the report entries share when they fill the company's report row sets.
namespace reports::rows {

// A date as a statement parameter: an invalid date goes as NULL (a QVariant holding an
// invalid QDate is not null), so that an open end of a range matches nothing rather than
// some arbitrary day.
inline fb::Value dateParam(const QDate& d) {
    return d.isValid() ? fb::Value(d) : fb::null();
}

// The three report row sets, closed for new statements.
struct ReportRows {
    data::RowSet& rapor;
    data::RowSet& ust;
    data::RowSet& alt;

    explicit ReportRows(data::CompanyData& company)
        : rapor(company.rowSet(QStringLiteral("Tbl_Rapor"))),
          ust(company.rowSet(QStringLiteral("Tbl_Rapor_Ust"))),
          alt(company.rowSet(QStringLiteral("Tbl_Rapor_Alt"))) {
        // The detail first: closing its master would re-query it for no row.
        alt.close();
        ust.close();
        rapor.close();
    }

    // The lower list per row of the upper one: the upper row's ID is the parameter "id".
    void linkDetail() { alt.setMaster(&ust, QStringLiteral("ID"), QStringLiteral("id")); }
    void unlinkDetail() { alt.setMaster(nullptr, {}); }
};

// Binds what the template reads; a dataset given as nullptr is unbound, so that a template
// naming it fails plainly instead of reading another report's rows. "Fr_Firma" goes back to
// the logged-in company's row, whatever an earlier report bound there.
inline void bindDatasets(Frm_DataModule_Rapor& rapor, data::RowSet* fr, data::RowSet* ust,
                         data::RowSet* alt) {
    rapor.bind(QStringLiteral("Fr_Rapor"), fr);
    rapor.bind(QStringLiteral("Fr_Rapor_Ust"), ust);
    rapor.bind(QStringLiteral("Fr_Rapor_Alt"), alt);
    rapor.bind(QStringLiteral("Fr_Firma"), nullptr);
}

}  // namespace reports::rows
