/*
 * Fills the spreadsheet import setup for account cards: the row sets holding groups, cards and the
 * page's list, the group and title columns, the tree and message texts, and the fields whose sheet
 * column numbers are asked for. Frm_Cari_Excel passes the setup to SheetImportWindow, and run
 * shows the window modally.
 */
#include "accounts/frm_cari_excel.h"

namespace accounts {

namespace {

SheetImportSetup accountImport() {
    SheetImportSetup setup;
    setup.windowName = QStringLiteral("Frm_Cari_Excel");
    setup.groupRowSet = QStringLiteral("Tbl_Cari_Grup");
    setup.cardRowSet = QStringLiteral("Tbl_Cari_Kart");
    setup.pageRowSet = QStringLiteral("Tbl_Cari_Liste");
    setup.groupColumn = QStringLiteral("CARI_GRUP_ID");
    setup.nameColumn = QStringLiteral("UNVANI");
    setup.treeName = QStringLiteral("cariGrup");
    setup.treeCaption = QStringLiteral("Aktarım yapılacak cari grubu seçiniz.");
    setup.heading =
        QStringLiteral("Aktarım yapılacak alanların Excel'deki  Kolon numaralarını giriniz :");
    setup.noNameColumn =
        QStringLiteral("Ünvanı Kolon No alanına ünvanların bulunduğu kolonun numarasını giriniz !");
    setup.noGroup = QStringLiteral("Bir cari grup seçiniz.");
    setup.progressText = QStringLiteral("Cari kartlar Excel dosyasından aktarılıyor...");
    // Each pair is a card column and the label of the input for its sheet column number. Sixteen
    // pairs are given, with the title column UNVANI first.
    setup.fields = {
        {"UNVANI", "Ünvanı Kolon No :"},
        {"CARI_KODU", "Cari Kodu Kolon No :"},
        {"YETKILI", "Yetkili Kolon No :"},
        {"OZEL_KOD", "Özel Kod Kolon No :"},
        {"ADRES_1", "Adres Kolon No :"},
        {"ADRES_2", "Adres Devamı Kolon No :"},
        {"IL", "İl Kolon No :"},
        {"ILCE", "İlçe Kolon No :"},
        {"TEL_NO_1", "Telefon No 1 Kolon No :"},
        {"TEL_NO_2", "Telefon No 2 Kolon No :"},
        {"FAKS_NO", "Faks No Kolon No :"},
        {"GSM_NO", "Gsm No Kolon No :"},
        {"VERGI_DAIRESI", "Vergi Dairesi Kolon No :"},
        {"VERGI_NO", "Vergi No Kolon No :"},
        {"EMAIL", "E-Mail Kolon No :"},
        {"WEB", "Web Kolon No :"},
    };
    // Set to 11 of the 16 pairs given above.
    setup.leftFields = 11;
    return setup;
}

}  // namespace

Frm_Cari_Excel::Frm_Cari_Excel(data::CompanyData& company, QWidget* parent)
    : SheetImportWindow(company, accountImport(), parent) {}

// The window lives on the stack and exec blocks until it is closed.
void Frm_Cari_Excel::run(data::CompanyData& company, QWidget* parent) {
    Frm_Cari_Excel window(company, parent);
    window.exec();
}

}  // namespace accounts
