/*
 * Configures the shared group tree window for account groups: the account side's window name and
 * caption, its row set names, a message, and two queries, one over the cards filed under a group
 * by CARI_GRUP_ID and one over the groups under a parent.
 */
#include "accounts/frm_cari_grup.h"

namespace accounts {

Frm_Cari_Grup::Frm_Cari_Grup(data::CompanyData& company, QWidget* parent)
    : GroupTreeWindow(company,
                      {QStringLiteral("Frm_Cari_Grup"), QStringLiteral("Cari Grup - İşlemler"),
                       QStringLiteral("Tbl_Cari_Grup"), QStringLiteral("Tbl_Cari_Grup_Liste"),
                       QStringLiteral("Tbl_Cari_Liste"),
                       QStringLiteral("select * from CARI_KART WHERE CARI_GRUP_ID=:PR_ID"),
                       QStringLiteral("bu cari grup silinemez !"),
                       QStringLiteral("select * from cari_grup WHERE PR_PARENT=:PARENT")},
                      parent) {}

}  // namespace accounts
