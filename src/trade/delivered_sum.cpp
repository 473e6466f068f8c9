/*
 * Sums the shipment quantities of the current sale through the scratch row set Tbl_Temp, writes
 * the total into the sale's TESLIM_MIKTARI, then posts and re-reads that row.
 */
#include "trade/delivered_sum.h"

#include "core/decimal.h"
#include "data/company_data.h"

namespace trade {

void updateDeliveredSum(data::CompanyData& company) {
    data::RowSet& sale = company.rowSet(QStringLiteral("Tbl_Satis"));
    if (!sale.isOpen() || sale.currentRow() < 0) return;
    data::RowSet& sum = company.rowSet(QStringLiteral("Tbl_Temp"));
    sum.close();
    sum.setSql(QStringLiteral("select sum(miktar)as tmiktar from sevkiyat where satis_id= :idno"));
    sum.setParam(QStringLiteral("idno"), sale.value(QStringLiteral("ID")));
    sum.open();
    // An empty result gives null, and so does a sum with no shipments; both become a decimal zero
    // below.
    fb::Value delivered = sum.isEmpty() ? fb::null() : sum.value(0, QStringLiteral("TMIKTAR"));
    sum.close();
    if (fb::isNull(delivered)) delivered = QVariant::fromValue(core::Decimal::fromInteger(0));
    // Edits only when the sale is not already being edited, so any pending changes are posted
    // together with the new total.
    if (!sale.isEditing()) sale.edit();
    sale.setValue(QStringLiteral("TESLIM_MIKTARI"), delivered);
    sale.post();
    sale.refreshCurrent();
}

}  // namespace trade
