#pragma once

namespace data {
class CompanyData;
}

namespace trade {

// Brings the current sale of Tbl_Satis up to its shipments: TESLIM_MIKTARI becomes the sum
// of the quantities of its shipments as IBTransaction sees them (written, committed or not),
// 0 when it has none; the sale is written, so that the database derives the pending quantity
// and the delivery date, and read back. Nothing is committed. Does nothing while Tbl_Satis is
// closed or has no current sale.
void updateDeliveredSum(data::CompanyData& company);

}  // namespace trade
