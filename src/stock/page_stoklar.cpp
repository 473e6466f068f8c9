/*
 * Builds the stock cards page on CardPage: a spec of row sets and SQL for the group view, the
 * all-items view and one card, the grid columns with quantity footers, and extra commands on the
 * band, the tree panel and the menus. Commands that change data pass mayChange first, which asks
 * the registry for administrator rights. The statement, barcode and import windows go through
 * links() and run only when the matching link is set; after the barcode and import windows
 * afterWindow is called with the focused id.
 */
#include "stock/page_stoklar.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>
#include <algorithm>

#include "accounts/group_tree.h"
#include "core/settingsfiles.h"
#include "data/company_data.h"
#include "data/registry_data.h"
#include "reports/report_catalog.h"
#include "stock/frm_stok_arama.h"
#include "stock/frm_stok_grup.h"
#include "stock/frm_stok_karti.h"
#include "stock/stock_links.h"
#include "ui/command_bar.h"
#include "ui/custom_captions.h"
#include "ui/data_grid.h"
#include "ui/frm_notlar.h"
#include "ui/pictures.h"

namespace stock {

namespace {

using ui::GridBand;
using ui::GridColumn;

const QString kIn = QStringLiteral("GIREN_MIKTAR");
const QString kOut = QStringLiteral("CIKAN_MIKTAR");
const QString kLeft = QStringLiteral("KALAN_MIKTAR");
const QString kState = QStringLiteral("BAKIYE_DURUM");
const QString kPurchasePrice = QStringLiteral("ALIS_FIYATI");
const QString kSalePrice = QStringLiteral("SATIS_FIYATI");
// The Kalanlar and Fiyatlar views switch these two groups of columns.
const QStringList kQuantityColumns = {kIn, kOut, kLeft};
const QStringList kPriceColumns = {kPurchasePrice, kSalePrice};

accounts::CardPageSpec spec() {
    accounts::CardPageSpec s;
    s.objectName = QStringLiteral("Stoklar");
    s.word = QStringLiteral("Stok");
    s.nameWord = QStringLiteral("stok");
    s.heading = QStringLiteral("STOK KARTLARI");
    s.listName = QStringLiteral("Stok Kartları");
    s.listRowSet = QStringLiteral("Tbl_Stok_Liste");
    s.groupRowSet = QStringLiteral("Tbl_Stok_Grup_Liste");
    s.cardRowSet = QStringLiteral("Tbl_Stok_Kart");
    // One group's items, filtered by :PR_ID; both views order by ID.
    s.groupViewSql = QStringLiteral(
        "select  \nSTOK_KART.*\n from STOK_KART \nWHERE STOK_KART.STOK_GRUP_ID=:PR_ID\nORDER BY "
        "STOK_KART.ID");
    s.allViewSql = QStringLiteral("select  \nSTOK_KART.*\n from STOK_KART \nORDER BY STOK_KART.ID");
    s.oneCardSql = QStringLiteral("Select * from STOK_KART where  ID = :ID");
    s.movementsSql = QStringLiteral("Select * from STOK_HAREKET where  STOK_KART_ID = :ID");
    s.searchColumn = QStringLiteral("ADI");
    // The item's key and what the database derives.
    s.notCopied = {QStringLiteral("ID"), kIn, kOut, kLeft, kState, QStringLiteral("NOT_GOSTER")};
    s.layoutFile = core::settingsfiles::layout::kStokTanimlar;
    s.captionsGroup = ui::customfields::kStokKart;
    s.notesKind = 4;
    s.copyBeforeFilters = true;
    s.showsListErrors = true;
    return s;
}

}  // namespace

Page_Stoklar::Page_Stoklar(data::CompanyData& company, const data::RegistryData& registry,
                           QWidget* parent)
    : CardPage(spec(), company, parent), m_registry(registry) {
    // Each hook opens a modal window; card and search pass whether the page shows groups, the
    // negation of the all-items view.
    m_hooks.groups = [this] {
        Frm_Stok_Grup window(m_company, this);
        window.exec();
    };
    m_hooks.card = [this](bool newCard) {
        Frm_Stok_Karti window(m_company, newCard, !isAllCardsView(), this);
        window.exec();
    };
    m_hooks.search = [this] {
        Frm_Stok_Arama window(m_company, SearchPurpose::Locate, !isAllCardsView(), this);
        window.exec();
    };
    m_hooks.notes = [this](int kind) { ui::Frm_Notlar::showNotes(m_company, kind, this); };
    // The hooks are set before build() and can be replaced afterwards through hooks().
    build();
}

Page_Stoklar::~Page_Stoklar() = default;

void Page_Stoklar::addBandButtons(QHBoxLayout* band) {
    using C = ui::Command<Page_Stoklar>;
    ui::addCommandButtons<Page_Stoklar>(
        band, this, this,
        {C{"<< Excel'den Aktar", "exceldenAktar", &Page_Stoklar::exceldenAktar},
         C{"Barkod Okut", "barkodOkut", &Page_Stoklar::barkodOkut},
         C{"Stok Grup İşlemler", "stokGrupIslemler", &Page_Stoklar::stokGrupIslemler}});
}

void Page_Stoklar::addReportActions(QMenu* menu) {
    // The inputs are read by a lambda rather than now, so they come from the focused row and group
    // at the moment the lambda is called.
    reports::fillReportMenu(menu, m_company, reports::ReportMenu::Stock, 2, [this] {
        reports::ReportInputs in;
        in.itemId = focusedValue(QStringLiteral("ID"));
        in.itemGroupId = reportGroupId(QStringLiteral("STOK_GRUP_ID"));
        return in;
    }, this);
}

void Page_Stoklar::addTreeButtons(QVBoxLayout* panel, QWidget* parent) {
    using C = ui::Command<Page_Stoklar>;
    ui::addCommandButtons<Page_Stoklar>(
        panel, this, parent,
        {C{"Barkodlu Giriş", "barkodluGiris", &Page_Stoklar::barkodluGiris},
         C{"Barkodlu Çıkış", "barkodluCikis", &Page_Stoklar::barkodluCikis},
         C{"Sayım", "sayim", &Page_Stoklar::sayim}});
}

// Quantity and price columns start hidden; Kalanlar and Fiyatlar show them. The in and out footers
// sum with the ",0.00" format, while the remaining column's custom footer is left to the hook set
// below, which gets the in, out, remaining and state columns and the state codes K, G and C.
void Page_Stoklar::buildColumns() {
    const QString sum = QStringLiteral(",0.00");
    ui::GridColumns columns = {
        notesColumn(),
        GridColumn::forField(QStringLiteral("ADI"), QStringLiteral("Stok Adı")),
        GridColumn::forField(QStringLiteral("KODU"), QStringLiteral("Stok Kodu")),
        GridColumn::forField(QStringLiteral("BARKOD"), QStringLiteral("Barkod")),
        GridColumn::forField(QStringLiteral("OZELKOD1"), QString()),
        GridColumn::forField(QStringLiteral("OZELKOD2"), QString()),
        GridColumn::forField(QStringLiteral("OZELKOD3"), QString()),
        GridColumn::forField(kIn, QStringLiteral("Giren"))
            .inBand(GridBand::Right)
            .asQuantity()
            .hidden()
            .withFooter(ui::GridSummary::Sum, sum),
        GridColumn::forField(kOut, QStringLiteral("Çıkan"))
            .inBand(GridBand::Right)
            .asQuantity()
            .hidden()
            .withFooter(ui::GridSummary::Sum, sum),
        GridColumn::forField(kLeft, QStringLiteral("Kalan"))
            .inBand(GridBand::Right)
            .asQuantity()
            .hidden()
            .withFooter(ui::GridSummary::Custom),
        GridColumn::forField(QStringLiteral("BIRIM"), QStringLiteral("Birim"))
            .inBand(GridBand::Right),
        stateColumn(QStringLiteral("Kalan Durum"), {{QStringLiteral("K"), QStringLiteral("K")},
                                                    {QStringLiteral("G"), QStringLiteral("G")},
                                                    {QStringLiteral("C"), QStringLiteral("Ç")}}),
        GridColumn::forField(kPurchasePrice, QStringLiteral("Alış Fiyatı"))
            .inBand(GridBand::Right)
            .asMoney()
            .hidden(),
        GridColumn::forField(kSalePrice, QStringLiteral("Satış Fiyatı"))
            .inBand(GridBand::Right)
            .asMoney()
            .hidden(),
    };
    grid()->setColumns(std::move(columns));
    grid()->setFooterHook(ui::balanceFooter(
        kIn, kOut, kLeft, kState, {QStringLiteral("K"), QStringLiteral("G"), QStringLiteral("C")}));
}

void Page_Stoklar::addViewActions(QMenu* menu) {
    using C = ui::Command<Page_Stoklar>;
    ui::addCommandActions<Page_Stoklar>(menu, this,
                                        {C{"Kalanlar", "kalanlar", &Page_Stoklar::kalanlar},
                                         C{"Fiyatlar", "fiyatlar", &Page_Stoklar::fiyatlar}});
}

bool Page_Stoklar::mayChange() const {
    bool allowed = false;
    // allowed starts false, so the answer stays false unless the check runs inside guarded and
    // returns true.
    guarded([&] { allowed = m_registry.checkAdministrator(); });
    return allowed;
}

void Page_Stoklar::islemler() {
    guarded([this] {
        // With an empty list the statement opens for no item.
        const fb::Value id = grid()->rowCount() > 0 ? focusedId() : fb::Value();
        if (links().statement) links().statement(m_company, id, this);
        // afterWindow runs with the same id even when no statement link is set.
        afterWindow(id);
    });
}

void Page_Stoklar::kalanlar() {
    // Toggles on whether the remaining column is shown: with it hidden, shown is false, so in, out
    // and remaining appear; a second call hides them. The state column is shown either way and the
    // prices are hidden.
    const bool shown = grid()->isColumnVisible(kLeft);
    for (const QString& c : kQuantityColumns) grid()->setColumnVisible(c, !shown);
    grid()->setColumnVisible(kState, true);
    for (const QString& c : kPriceColumns) grid()->setColumnVisible(c, false);
}

void Page_Stoklar::fiyatlar() {
    // Toggles on the sale price column: with prices hidden, shown is false, so both prices appear
    // and the state column is hidden; a second call hides the prices and brings the state back.
    // The quantities are hidden either way.
    const bool shown = grid()->isColumnVisible(kSalePrice);
    for (const QString& c : kPriceColumns) grid()->setColumnVisible(c, !shown);
    for (const QString& c : kQuantityColumns) grid()->setColumnVisible(c, false);
    // The state stands beside the quantities, not beside the prices.
    grid()->setColumnVisible(kState, shown);
}

void Page_Stoklar::showGroupPane(bool shown) {
    // Hiding keeps the splitter sizes and gives the first pane only the tree panel's minimum
    // width; e.g. sizes {300, 900} and a 120-pixel panel give {120, 1080}. The max keeps the
    // second size from going negative when the panel is wider than the total.
    if (!shown) {
        // The barcode buttons stay within reach; the list takes the tree's room.
        m_groupedSizes = m_splitter->sizes();
        groupTree()->hide();
        const int total = m_groupedSizes.value(0) + m_groupedSizes.value(1);
        const int buttons = m_treePanel->minimumSizeHint().width();
        m_splitter->setSizes({buttons, std::max(total - buttons, 0)});
    } else {
        // Showing restores the sizes saved by the last hide; before any hide none are saved and
        // the splitter stays as it is.
        groupTree()->show();
        if (!m_groupedSizes.isEmpty()) m_splitter->setSizes(m_groupedSizes);
    }
}

void Page_Stoklar::exceldenAktar() {
    // The import runs only after mayChange passes; afterWindow then follows only when m_entered is
    // set, whether or not an import link exists.
    if (!mayChange()) return;
    if (links().import) links().import(m_company, this);
    guarded([this] {
        if (m_entered) afterWindow(focusedId());
    });
}

void Page_Stoklar::openBarcode(int mode) {
    if (!mayChange()) return;
    // The mode travels as an int and is cast back to BarcodeMode; the four barcode commands below
    // each pass their own BarcodeMode.
    if (links().barcode) links().barcode(m_company, static_cast<BarcodeMode>(mode), this);
    guarded([this] {
        if (m_entered) afterWindow(focusedId());
    });
}

void Page_Stoklar::barkodOkut() {
    openBarcode(int(BarcodeMode::Locate));
}
void Page_Stoklar::barkodluGiris() {
    openBarcode(int(BarcodeMode::Entry));
}
void Page_Stoklar::barkodluCikis() {
    openBarcode(int(BarcodeMode::Exit));
}
void Page_Stoklar::sayim() {
    openBarcode(int(BarcodeMode::Count));
}

}  // namespace stock
