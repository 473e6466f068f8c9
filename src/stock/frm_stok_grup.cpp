/*
 * Opens the shared group tree window for stock groups, passing its row set names, the SQL for the
 * cards of a group and for the children of a parent group, and the message shown when deletion is
 * refused.
 */
#include "stock/frm_stok_grup.h"

namespace stock {

Frm_Stok_Grup::Frm_Stok_Grup(data::CompanyData& company, QWidget* parent)
    : GroupTreeWindow(company,
                      {QStringLiteral("Frm_Stok_Grup"), QStringLiteral("Stok Grup - İşlemler"),
                       QStringLiteral("Tbl_Stok_Grup"), QStringLiteral("Tbl_Stok_Grup_Liste"),
                       QStringLiteral("Tbl_Stok_Liste"),
                       QStringLiteral("select * from STOK_KART WHERE STOK_GRUP_ID=:PR_ID"),
                       QStringLiteral("Bu kasa grubu silinemez !"),
                       QStringLiteral("select * from Stok_grup WHERE PR_PARENT=:PARENT")},
                      parent) {}

}  // namespace stock
