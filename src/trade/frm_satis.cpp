/*
 * Builds the sale window on top of TradeEntryWindow. spec() supplies what the base needs: the
 * record set and table, the columns written at once, the item search, the button captions and the
 * detail record sets. The constructor lays out three tabs: the entry page built from property
 * rows, the payment plan page and the shipment page. It then binds the window, applies the pages'
 * custom captions and, whenever the user switches tabs, tells the plan or shipment page it was
 * entered. showSale runs the window modally in mode 1, and showEntryPage brings back the first
 * tab.
 */
#include "trade/frm_satis.h"

#include <QTabWidget>
#include <QVBoxLayout>

#include "trade/plan_page.h"
#include "trade/shipment_page.h"
#include "ui/code_combo.h"
#include "ui/custom_captions.h"

namespace trade {

namespace {

// A fresh spec is built for each window. Both detail record sets, installments and shipments, are
// listed in details, but only the installment set is listed in openedDetails.
TradeEntrySpec spec() {
    TradeEntrySpec s;
    s.objectName = QStringLiteral("Frm_Satis");
    s.title = QStringLiteral("Satış - İşlemler");
    s.records = QStringLiteral("Tbl_Satis");
    s.table = QStringLiteral("SATIS");
    s.captionsGroup = ui::customfields::kSatis;
    // The inputs from which the database derives the amount, the pending quantity and the
    // postings to stock and account.
    s.writtenAtOnce = {QStringLiteral("MIKTAR"), QStringLiteral("BIRIM_FIYAT"),
                       QStringLiteral("CARI_ISLE"), QStringLiteral("STOK_ISLE")};
    s.searchPurpose = stock::SearchPurpose::SaleItem;
    s.addText = QStringLiteral("Satış &Ekle");
    s.deleteText = QStringLiteral("Satış &Sil");
    s.details = {QStringLiteral("Tbl_Satis_Taksit"), QStringLiteral("Tbl_Sevkiyat")};
    s.openedDetails = {QStringLiteral("Tbl_Satis_Taksit")};
    s.size = QSize(980, 720);
    return s;
}

}  // namespace

// A function-local static is built once, on the first call; every caller shares the same list by
// reference. Its order is the order the code combo offers.
const QStringList& saleTypes() {
    static const QStringList types = {
        QStringLiteral("AÇIK HESAP"), QStringLiteral("DEVİR"),   QStringLiteral("FATURA"),
        QStringLiteral("NAKİT"),      QStringLiteral("SATIŞ"),   QStringLiteral("TAKSİT"),
        QStringLiteral("İADE"),       QStringLiteral("İŞÇİLİK"), QStringLiteral("AÇILIŞ")};
    return types;
}

Frm_Satis::Frm_Satis(data::CompanyData& company, int mode, QWidget* parent)
    : TradeEntryWindow(spec(), company, mode, parent) {
    using ui::PropertyRow;
    auto* root = new QVBoxLayout(this);
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("sayfalar"));
    m_pages->setFocusPolicy(Qt::NoFocus);
    // Two row lists are passed. The first holds the transaction itself; the second holds the
    // document number, due date and the three custom fields. TUTAR, TESLIM_MIKTARI and
    // BEKLEYEN_MIKTAR are read-only because the window shows these values rather than taking them
    // as input.
    QWidget* sale = buildEntryPage(
        m_pages,
        {PropertyRow::date(QStringLiteral("TARIH"), QStringLiteral("İşlem Tarih/Saat :")),
         PropertyRow::time(QStringLiteral("SAAT"), QString())
             .withAccessibleName(QStringLiteral("İşlem Saati")),
         PropertyRow::code(QStringLiteral("HAREKET_TIPI"), QStringLiteral("İşlem Şekli :"),
                           ui::codeItems(saleTypes())),
         PropertyRow::lookup(QStringLiteral("CARI_KART_ID"), QStringLiteral("Cari Ünvanı :")),
         PropertyRow::lookup(QStringLiteral("STOK_KART_ID"), QStringLiteral("Stok Adı :")),
         PropertyRow::quantity(QStringLiteral("MIKTAR"), QStringLiteral("Miktar :")),
         PropertyRow::valueList(QStringLiteral("BIRIM"), QStringLiteral("Birim :"), 2),
         PropertyRow::money(QStringLiteral("BIRIM_FIYAT"), QStringLiteral("Birim Fiyat :")),
         PropertyRow::money(QStringLiteral("TUTAR"), QStringLiteral("İşlem Tutarı :"))
             .withReadOnly(),
         PropertyRow::quantity(QStringLiteral("TESLIM_MIKTARI"), QStringLiteral("Teslim Miktarı :"))
             .withReadOnly(),
         PropertyRow::quantity(QStringLiteral("BEKLEYEN_MIKTAR"),
                               QStringLiteral("Bekleyen Miktar :"))
             .withReadOnly(),
         PropertyRow::check(QStringLiteral("CARI_ISLE"), QStringLiteral("Carilere İşle"), 1, 0),
         PropertyRow::check(QStringLiteral("STOK_ISLE"), QStringLiteral("Stoklara İşle"), 1, 0)},
        {PropertyRow::text(QStringLiteral("EVRAK_NO"), QStringLiteral("Evrak No :")),
         PropertyRow::date(QStringLiteral("VADE_TARIHI"), QStringLiteral("Vade Tarihi :")),
         PropertyRow::valueList(QStringLiteral("OZEL_ALAN_1"), QStringLiteral("Özel Alan 1 :"), 25)
             .withAccessibleName(QStringLiteral("Özel Alan 1")),
         PropertyRow::valueList(QStringLiteral("OZEL_ALAN_2"), QStringLiteral("Özel Alan 2 :"), 26)
             .withAccessibleName(QStringLiteral("Özel Alan 2")),
         PropertyRow::valueList(QStringLiteral("OZEL_ALAN_3"), QStringLiteral("Özel Alan 3 :"), 27)
             .withAccessibleName(QStringLiteral("Özel Alan 3"))});
    // The entry page must stay at index 0, because showEntryPage selects that index.
    m_pages->addTab(sale, QStringLiteral("Satış İşlemi"));
    m_plan = new PlanPage(company, m_pages);
    m_pages->addTab(m_plan, QStringLiteral("Ödeme Planı"));
    m_shipments = new ShipmentPage(company, m_pages);
    m_pages->addTab(m_shipments, QStringLiteral("Sevk İşlemi"));
    root->addWidget(m_pages, 1);
    root->addLayout(buildButtons());
    // bind() runs only after all three pages and the button row exist.
    bind();
    // The pages take the company's captions of their custom columns as the window opens.
    m_plan->applyCaptions();
    m_shipments->applyCaptions();
    // Pages are identified by widget, not by index. Selecting the entry page triggers nothing.
    // Each return to the plan or shipment tab calls its enterPage again.
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int index) {
        if (m_pages->widget(index) == m_plan)
            m_plan->enterPage();
        else if (m_pages->widget(index) == m_shipments)
            m_shipments->enterPage();
    });
}

Frm_Satis::~Frm_Satis() = default;

bool Frm_Satis::showSale(data::CompanyData& company, QWidget* parent) {
    // The window lives on the stack and exec() blocks until it closes. The result is true only
    // when the dialog ended through accept().
    Frm_Satis window(company, 1, parent);
    return window.exec() == QDialog::Accepted;
}

void Frm_Satis::showEntryPage() {
    // m_pages starts out null and is set in the constructor, so a call before that point does
    // nothing.
    if (m_pages) m_pages->setCurrentIndex(0);
}

}  // namespace trade
