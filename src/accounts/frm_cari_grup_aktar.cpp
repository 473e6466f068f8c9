/*
 * Configures the shared group transfer window for account cards. accountSetup fills a
 * GroupTransferSetup with the account side's row set names, the card column that holds the group
 * (CARI_GRUP_ID), the column and caption shown as each card's title, the window captions and a
 * hint, and the constructor hands that setup to GroupTransferWindow.
 */
#include "accounts/frm_cari_grup_aktar.h"

namespace accounts {

namespace {
GroupTransferSetup accountSetup() {
    GroupTransferSetup s;
    s.objectName = QStringLiteral("Frm_Cari_Grup_Aktar");
    s.caption = QStringLiteral("Cari Grup Aktarım");
    s.title = QStringLiteral("CARİ HESAP KARTLARI GRUP AKTARIM");
    s.sourceGroups = QStringLiteral("Tbl_Kaynak_Grup");
    s.targetGroups = QStringLiteral("Tbl_Hedef_Grup");
    s.sourceMembers = QStringLiteral("Tbl_Kaynak_Cari");
    s.targetMembers = QStringLiteral("Tbl_Hedef_Cari");
    s.groupColumn = QStringLiteral("CARI_GRUP_ID");
    s.titleColumn = QStringLiteral("UNVANI");
    s.titleCaption = QStringLiteral("Cari Ünvanı");
    s.sourceCaption = QStringLiteral("Kaynak Cari Grup");
    s.targetCaption = QStringLiteral("Hedef Cari Grup (Aktarılacak)");
    // In Turkish, the hint says to press "Tümünü Aktar" to move every card of a group into another
    // group at once, and "Tekli Aktar" to move cards one at a time.
    s.hint = QStringLiteral(
        "Bir cari grup içindeki cari kartların tümünü aynı anda, başka bir grup içine aktarılması "
        "için "
        "\"Tümünü Aktar\" butonuna tıklayınız.\n"
        "Tek tek cari kartları aktarmak için \"Tekli Aktar\" butonuna tıklayınız.");
    s.pageList = QStringLiteral("Tbl_Cari_Liste");
    return s;
}
}  // namespace

Frm_Cari_Grup_Aktar::Frm_Cari_Grup_Aktar(data::CompanyData& company, QWidget* parent)
    : GroupTransferWindow(company, accountSetup(), parent) {}

}  // namespace accounts
