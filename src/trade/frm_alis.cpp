/*
 * Builds the purchase entry window on top of TradeEntryWindow. A spec names the row set Tbl_Alis,
 * the table ALIS, the captions group, the fields written at once, the search purpose, the button
 * texts and the size. The constructor lays out three groups of property rows, adds the buttons and
 * binds. purchaseTypes feeds the HAREKET_TIPI choice, and showPurchase runs the window modally in
 * mode 1 and reports whether it was accepted.
 */
#include "trade/frm_alis.h"

#include <QVBoxLayout>

#include "ui/code_combo.h"
#include "ui/custom_captions.h"

namespace trade {

namespace {

// Made anew on each call and handed to the base constructor before any layout is built.
TradeEntrySpec spec() {
    TradeEntrySpec s;
    s.objectName = QStringLiteral("Frm_Alis");
    s.title = QStringLiteral("Alış - İşlemler");
    s.records = QStringLiteral("Tbl_Alis");
    s.table = QStringLiteral("ALIS");
    s.captionsGroup = ui::customfields::kAlis;
    // The inputs from which the database derives the net quantity and the amount.
    s.writtenAtOnce = {QStringLiteral("DOLU"), QStringLiteral("BOS"), QStringLiteral("MIKTAR"),
                       QStringLiteral("BIRIM_FIYAT")};
    // An item chosen in the stock search becomes the item of the purchase being edited.
    s.searchPurpose = stock::SearchPurpose::PurchaseItem;
    s.addText = QStringLiteral("Alış &Ekle");
    s.deleteText = QStringLiteral("Alış &Sil");
    // The window's size, passed to the base along with the rest of the spec.
    s.size = QSize(980, 720);
    return s;
}

}  // namespace

// Nine types: the stock movement types without SATIŞ, kept in the same order.
const QStringList& purchaseTypes() {
    static const QStringList types = {
        QStringLiteral("ALIŞ"),   QStringLiteral("AÇIK HESAP"), QStringLiteral("DEVİR"),
        QStringLiteral("FATURA"), QStringLiteral("NAKİT"),      QStringLiteral("TAKSİT"),
        QStringLiteral("İADE"),   QStringLiteral("İŞÇİLİK"),    QStringLiteral("AÇILIŞ")};
    return types;
}

// The spec is complete before the base is constructed, so the base sees every field of it.
Frm_Alis::Frm_Alis(data::CompanyData& company, int mode, QWidget* parent)
    : TradeEntryWindow(spec(), company, mode, parent) {
    using ui::PropertyRow;
    auto* root = new QVBoxLayout(this);
    // Three row groups: the movement itself, then the document, vehicle and custom fields, then
    // the delivery names. SAAT has no caption, so it carries an accessible name instead. TUTAR is
    // read-only because the database derives it from the inputs the spec writes at once.
    root->addWidget(buildEntryPage(
        this,
        {PropertyRow::date(QStringLiteral("TARIH"), QStringLiteral("İşlem Tarih/Saat :")),
         PropertyRow::time(QStringLiteral("SAAT"), QString())
             .withAccessibleName(QStringLiteral("İşlem Saati")),
         PropertyRow::code(QStringLiteral("HAREKET_TIPI"), QStringLiteral("İşlem Şekli :"),
                           ui::codeItems(purchaseTypes())),
         PropertyRow::lookup(QStringLiteral("CARI_KART_ID"), QStringLiteral("Cari Ünvanı :")),
         PropertyRow::lookup(QStringLiteral("STOK_KART_ID"), QStringLiteral("Stok Adı :")),
         PropertyRow::quantity(QStringLiteral("DOLU"), QStringLiteral("Dolu Miktar :")),
         PropertyRow::quantity(QStringLiteral("BOS"), QStringLiteral("Boş Miktar :")),
         PropertyRow::quantity(QStringLiteral("MIKTAR"), QStringLiteral("Net Miktar :")),
         PropertyRow::valueList(QStringLiteral("BIRIM"), QStringLiteral("Birim :"), 2),
         PropertyRow::money(QStringLiteral("BIRIM_FIYAT"), QStringLiteral("Birim Fiyat :")),
         PropertyRow::money(QStringLiteral("TUTAR"), QStringLiteral("İşlem Tutarı :"))
             .withReadOnly(),
         PropertyRow::check(QStringLiteral("CARI_ISLE"), QStringLiteral("Carilere İşle"), 1, 0),
         PropertyRow::check(QStringLiteral("STOK_ISLE"), QStringLiteral("Stoklara İşle"), 1, 0)},
        {PropertyRow::text(QStringLiteral("EVRAK_NO"), QStringLiteral("Evrak No :")),
         PropertyRow::date(QStringLiteral("VADE_TARIHI"), QStringLiteral("Vade Tarihi :")),
         PropertyRow::valueList(QStringLiteral("ARAC_TURU"), QStringLiteral("Araç Türü :"), 21),
         PropertyRow::valueList(QStringLiteral("ARAC_PLAKA"), QStringLiteral("Araç Plaka :"), 22),
         PropertyRow::valueList(QStringLiteral("OZEL_ALAN_1"), QStringLiteral("Özel Alan 1 :"), 18)
             .withAccessibleName(QStringLiteral("Özel Alan 1")),
         PropertyRow::valueList(QStringLiteral("OZEL_ALAN_2"), QStringLiteral("Özel Alan 2 :"), 19)
             .withAccessibleName(QStringLiteral("Özel Alan 2")),
         PropertyRow::valueList(QStringLiteral("OZEL_ALAN_3"), QStringLiteral("Özel Alan 3 :"), 20)
             .withAccessibleName(QStringLiteral("Özel Alan 3"))},
        {PropertyRow::valueList(QStringLiteral("TESLIM_EDEN"), QStringLiteral("Teslim Eden :"), 23),
         PropertyRow::valueList(QStringLiteral("TESLIM_ALAN"), QStringLiteral("Teslim Alan :"),
                                24)}));
    // The buttons go below the page.
    root->addLayout(buildButtons());
    // bind() is called only after the page and the buttons exist.
    bind();
}

Frm_Alis::~Frm_Alis() = default;

// Returns true only when the dialog ends as accepted.
bool Frm_Alis::showPurchase(data::CompanyData& company, QWidget* parent) {
    Frm_Alis window(company, 1, parent);
    return window.exec() == QDialog::Accepted;
}

}  // namespace trade
