/*
 * Configures the shared spreadsheet import window for stock cards. stockImport fills an
 * accounts::SheetImportSetup with row set names, captions, messages and the card columns that can
 * be read from the sheet, and the window class only passes it on. run opens the window modally on
 * the stack.
 */
#include "stock/frm_stok_excel.h"

namespace stock {

namespace {

using Kind = accounts::SheetImportField::Kind;

accounts::SheetImportSetup stockImport() {
    accounts::SheetImportSetup setup;
    setup.windowName = QStringLiteral("Frm_Stok_Excel");
    // The window's own group list: moving through its tree leaves the cards page where it is.
    setup.groupRowSet = QStringLiteral("Tbl_Stok_Grup");
    // The page's own group row set is named alongside, distinct from the window's group list
    // above.
    setup.pageGroupRowSet = QStringLiteral("Tbl_Stok_Grup_Liste");
    setup.cardRowSet = QStringLiteral("Tbl_Stok_Kart");
    setup.pageRowSet = QStringLiteral("Tbl_Stok_Liste");
    setup.groupColumn = QStringLiteral("STOK_GRUP_ID");
    setup.nameColumn = QStringLiteral("ADI");
    setup.treeName = QStringLiteral("stokGrup");
    setup.treeCaption = QStringLiteral("Aktarım yapılacak ürün grubunu seçiniz.");
    setup.heading =
        QStringLiteral("Aktarım yapılacak alanların excel'deki kolon numaralarını giriniz.");
    setup.noNameColumn = QStringLiteral(
        "Stok Adı Kolon No alanına stok adlarının bulunduğu kolonun numarasını giriniz !");
    setup.noGroup = QStringLiteral("Bir stok grubu seçiniz.");
    setup.progressText = QStringLiteral("Stok kartları Excel dosyasından aktarılıyor...");
    // Each entry pairs a STOK_KART column with its caption; only the two prices are read as
    // numbers.
    setup.fields = {
        {"KODU", "Stok Kodu Kolon No :"},
        {"ADI", "Stok Adı Kolon No :"},
        {"BIRIM", "Birim Kolon No :"},
        {"URETICI_ADI", "Üretici  Adı Kolon No :"},
        {"ALIS_FIYATI", "Alış Fiyatı Kolon No :", Kind::Number},
        {"SATIS_FIYATI", "Satış Fiyatı Kolon No :", Kind::Number},
        {"OZELKOD1", "Özel Alan 1 Kolon No :"},
        {"OZELKOD2", "Özel Alan 2 Kolon No :"},
        {"OZELKOD3", "Özel Alan 3 Kolon No :"},
        {"BARKOD", "Barkod Kolon No :"},
    };
    setup.leftFields = 6;
    return setup;
}

}  // namespace

Frm_Stok_Excel::Frm_Stok_Excel(data::CompanyData& company, QWidget* parent)
    : accounts::SheetImportWindow(company, stockImport(), parent) {}

void Frm_Stok_Excel::run(data::CompanyData& company, QWidget* parent) {
    Frm_Stok_Excel window(company, parent);
    window.exec();
}

}  // namespace stock
