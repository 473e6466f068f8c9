/*
 * Builds the shipment page. The upper grid lists sales from the company's Tbl_Satis set; the lower
 * grid lists Tbl_Sevkiyat rows as a detail of the current sale, linked through its ID. enter()
 * restores the grid layouts and captions and opens the sales to ship; leave() stores the layouts,
 * detaches the grids and closes both sets. Each command is a member function wired to a button,
 * and the shipment commands are also wired to the lower grid's context menu. Adding, updating and
 * copying prepare a row and open the shipment window in mode OnItsOwn. Deleting writes and commits
 * here, rolling everything back if any step fails.
 */
#include "trade/page_sevkiyat.h"

#include <QDate>
#include <QHBoxLayout>
#include <QHash>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTime>
#include <QVBoxLayout>
#include <algorithm>

#include "core/dialogs.h"
#include "core/settingsfiles.h"
#include "data/company_data.h"
#include "fb/error.h"
#include "trade/delivered_sum.h"
#include "trade/trade_links.h"
#include "trade/trade_page.h"
#include "ui/command_bar.h"
#include "ui/custom_captions.h"
#include "ui/data_grid.h"
#include "ui/error_display.h"
#include "ui/layout_file.h"

namespace trade {

namespace {

using core::Dialogs;
using ui::GridBand;
using ui::GridColumn;
using ui::GridSummary;

const QString kId = QStringLiteral("ID");
// The toggle starts with kHideCaption because the shipment part starts visible.
const QString kShowCaption = QStringLiteral("Sevkleri Göster");
const QString kHideCaption = QStringLiteral("Sevkleri Gizle");

// Field names are read as Latin-1; captions are read as UTF-8 for their Turkish letters.
GridColumn column(const char* field, const char* caption) {
    return GridColumn::forField(QString::fromLatin1(field), QString::fromUtf8(caption));
}

// The hidden, non-customizable ID column gives the first sort, so shipments first appear in
// ascending ID order. TARIH's footer counts the rows and MIKTAR's footer sums the shipped
// quantity.
ui::GridColumns shipmentColumns() {
    return {
        column("TARIH", "Tarih")
            .inBand(GridBand::Left)
            .asDate()
            .withFooter(GridSummary::Count, QStringLiteral(",0")),
        column("SAAT", "Saat").inBand(GridBand::Left).asTime(),
        column("ID", "ID")
            .inBand(GridBand::Left)
            .hidden()
            .notCustomizable()
            .sortedAtFirst(ui::GridSort::Ascending),
        column("EVRAK_TURU", "Sevk Evrak Türü").withValueListFilter(),
        column("EVRAK_NO", "Evrak No"),
        column("OZEL_ALAN_1", "Özel Alan 1"),
        column("OZEL_ALAN_2", "Özel Alan 2"),
        column("OZEL_ALAN_3", "Özel Alan 3"),
        column("ARAC_TURU", "Araç Türü"),
        column("ARAC_PLAKA", "Araç Plaka"),
        column("TESLIM_EDEN", "Teslim Eden"),
        column("TESLIM_ALAN", "Teslim Alan"),
        column("BIRIM", "Birim").inBand(GridBand::Right),
        column("MIKTAR", "Sevk Miktarı")
            .inBand(GridBand::Right)
            .asQuantity()
            .withFooter(GridSummary::Sum, QStringLiteral(",0.00")),
    };
}

// One list of these drives both the buttons and the context menu, so a command's caption, object
// name and handler are defined only once.
struct PageCommand {
    QString caption;
    QString name;
    void (Page_Sevkiyat::*run)();
};

// Returns the last button created, or nullptr for an empty list. The stretch after the buttons
// keeps them packed to the left.
QPushButton* addButtons(QHBoxLayout* row, Page_Sevkiyat* page, QWidget* parent,
                        const QList<PageCommand>& commands) {
    QPushButton* last = nullptr;
    for (const PageCommand& c : commands) {
        last = ui::commandButton(c.caption, c.name, parent);
        // clicked carries a bool that the slot ignores; Qt allows a slot with fewer arguments.
        QObject::connect(last, &QPushButton::clicked, page, c.run);
        row->addWidget(last);
    }
    row->addStretch();
    return last;
}

}  // namespace

Page_Sevkiyat::Page_Sevkiyat(data::CompanyData& company, QWidget* parent)
    : QWidget(parent), m_company(company) {
    setObjectName(QStringLiteral("sevkiyat"));
    using P = Page_Sevkiyat;
    auto* root = new QVBoxLayout(this);

    // Sales: heading and buttons over the splitter, so that the list alone takes its height.
    auto* salesBand = new QHBoxLayout;
    salesBand->addWidget(ui::headingLabel(QStringLiteral("SEVK YAPILACAK SATIŞLAR"), this));
    salesBand->addStretch();
    QPushButton* salesExport =
        ui::commandButton(QStringLiteral("Excel'e Aktar"), QStringLiteral("satisExcelAktar"), this);
    salesBand->addWidget(salesExport);
    root->addLayout(salesBand);
    auto* salesButtons = new QHBoxLayout;
    addButtons(salesButtons, this, this,
               {{QStringLiteral("Kayıt Ara"), QStringLiteral("kayitAra"), &P::kayitAra},
                {kHideCaption, QStringLiteral("sevkleriGizle"), &P::sevkleriGizle},
                {QStringLiteral("Filtreleme İptal"), QStringLiteral("satisFiltrelemeIptal"),
                 &P::satisFiltrelemeIptal},
                {QStringLiteral("Sıralama İptal"), QStringLiteral("satisSiralamaIptal"),
                 &P::satisSiralamaIptal},
                {QStringLiteral("Tüm Satışlar"), QStringLiteral("tumSatislar"), &P::tumSatislar},
                {QStringLiteral("Sevk Edilecekler"), QStringLiteral("sevkEdilecekler"),
                 &P::sevkEdilecekler}});
    // The toggle is found by the object name addButtons gave it, so this name must match the
    // "sevkleriGizle" entry above.
    m_toggle = findChild<QPushButton*>(QStringLiteral("sevkleriGizle"));
    root->addLayout(salesButtons);

    m_splitter = new QSplitter(Qt::Vertical, this);
    m_splitter->setObjectName(QStringLiteral("sevkAyirici"));
    // Neither part can be dragged down to nothing; the shipment part only disappears through the
    // toggle.
    m_splitter->setChildrenCollapsible(false);
    m_sales = new ui::DataGrid(m_splitter);
    m_sales->setObjectName(QStringLiteral("satisSevkListe"));
    m_sales->setAccessibleName(QStringLiteral("SEVK YAPILACAK SATIŞLAR"));
    // The sales grid takes its columns from tradeColumns with TradeList::SalesToShip.
    m_sales->setColumns(tradeColumns(TradeList::SalesToShip));
    m_sales->setFilterRowPrompt(filterRowPrompt());

    // Shipments: heading, buttons and list, hidden and shown together.
    m_shipmentsPart = new QWidget(m_splitter);
    m_shipmentsPart->setObjectName(QStringLiteral("sevkPaneli"));
    auto* lower = new QVBoxLayout(m_shipmentsPart);
    lower->setContentsMargins(0, 0, 0, 0);
    auto* shipmentsBand = new QHBoxLayout;
    shipmentsBand->addWidget(ui::headingLabel(QStringLiteral("SEVK İŞLEMLERİ"), m_shipmentsPart));
    shipmentsBand->addStretch();
    QPushButton* shipmentsExport = ui::commandButton(
        QStringLiteral("Excel'e Aktar"), QStringLiteral("sevkExcelAktar"), m_shipmentsPart);
    shipmentsBand->addWidget(shipmentsExport);
    lower->addLayout(shipmentsBand);
    const QList<PageCommand> shipmentCommands = {
        {QStringLiteral("Sevk Ekle"), QStringLiteral("sevkEkle"), &P::sevkEkle},
        {QStringLiteral("Sevk Güncelle"), QStringLiteral("sevkGuncelle"), &P::sevkGuncelle},
        {QStringLiteral("Sevk Sil"), QStringLiteral("sevkSil"), &P::sevkSil},
        {QStringLiteral("Satır Kopyala"), QStringLiteral("satirKopyala"), &P::satirKopyala},
        {QStringLiteral("Filtreleme İptal"), QStringLiteral("sevkFiltrelemeIptal"),
         &P::sevkFiltrelemeIptal},
        {QStringLiteral("Sıralama İptal"), QStringLiteral("sevkSiralamaIptal"),
         &P::sevkSiralamaIptal},
    };
    auto* shipmentButtons = new QHBoxLayout;
    addButtons(shipmentButtons, this, m_shipmentsPart, shipmentCommands);
    lower->addLayout(shipmentButtons);
    m_shipments = new ui::DataGrid(m_shipmentsPart);
    m_shipments->setObjectName(QStringLiteral("sevkiyatListe"));
    m_shipments->setAccessibleName(QStringLiteral("SEVK İŞLEMLERİ"));
    m_shipments->setColumns(shipmentColumns());
    // Unlike the sales grid, the shipment grid shows no filter row.
    m_shipments->setFilterRowVisible(false);
    lower->addWidget(m_shipments, 1);

    // When the page grows, the extra height goes to the shipment part. The sales list keeps its
    // size.
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({kSalesHeight, kSalesHeight});
    root->addWidget(m_splitter, 1);

    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("sevkiyatListeMenu"));
    // The menu repeats the shipment commands. The separator falls before index 4, between "Satır
    // Kopyala" and the two cancel commands. The "menu_" prefix keeps the actions' names apart from
    // the buttons'.
    for (int i = 0; i < shipmentCommands.size(); ++i) {
        if (i == 4) m_menu->addSeparator();
        const PageCommand& c = shipmentCommands[i];
        QAction* a = m_menu->addAction(c.caption);
        a->setObjectName(QStringLiteral("menu_") + c.name);
        connect(a, &QAction::triggered, this, c.run);
    }
    m_shipments->setContextMenu(m_menu);

    connect(salesExport, &QPushButton::clicked, m_sales, &ui::DataGrid::exportWithDialog);
    connect(shipmentsExport, &QPushButton::clicked, m_shipments, &ui::DataGrid::exportWithDialog);
    // Activating a shipment row opens it for update, as "Sevk Güncelle" does.
    connect(m_shipments, &ui::DataGrid::rowActivated, this, [this](int) { sevkGuncelle(); });
}

Page_Sevkiyat::~Page_Sevkiyat() = default;

// Each call looks the set up from the company by name; no reference is cached.
data::RowSet& Page_Sevkiyat::sales() const {
    return m_company.rowSet(QStringLiteral("Tbl_Satis"));
}

data::RowSet& Page_Sevkiyat::shipments() const {
    return m_company.rowSet(QStringLiteral("Tbl_Sevkiyat"));
}

// m_entered is set only after every step has succeeded. If a step throws, leave() later does
// nothing.
void Page_Sevkiyat::enter() {
    namespace layout = core::settingsfiles::layout;
    ui::restoreLayout({m_sales}, layout::kSatisSevk);
    ui::restoreLayout({m_shipments}, layout::kSevkiyat);
    // A database error reaches the main window, for which the page was not entered.
    ui::customCaptions(m_company, ui::customfields::kSatis).applyTo(*m_sales);
    ui::customCaptions(m_company, ui::customfields::kSevk).applyTo(*m_shipments);
    showSales(false);
    m_entered = true;
}

void Page_Sevkiyat::leave() {
    if (!m_entered) return;
    m_entered = false;
    namespace layout = core::settingsfiles::layout;
    // Filters are cleared before the layouts are stored. Both grids are detached before their sets
    // close, and the detail set closes before its master.
    m_sales->clearFilter();
    m_shipments->clearFilter();
    ui::storeLayout({m_sales}, layout::kSatisSevk);
    ui::storeLayout({m_shipments}, layout::kSevkiyat);
    m_shipments->setRowSet(nullptr);
    m_sales->setRowSet(nullptr);
    shipments().close();
    sales().close();
}

void Page_Sevkiyat::showSales(bool all) {
    data::RowSet& list = sales();
    data::RowSet& detail = shipments();
    // The detail set closes first because it is linked to the list. The list's old master link is
    // removed before its statement changes.
    detail.close();
    list.close();
    list.setMaster(nullptr, {});
    // all = false passes true to tradeListSql, giving the sales to ship; all = true passes false.
    list.setSql(tradeListSql(QStringLiteral("SATIS"), !all));
    list.open();
    m_allSales = all;
    m_sales->setRowSet(&list);
    // The sale window may have left its own statement on the shipments.
    detail.setSql(detail.definition().sql);
    // The list is already open, so the detail can take the current sale's ID at once as its
    // parameter "id".
    detail.setMaster(&list, kId, QStringLiteral("id"));
    detail.open();
    m_shipments->setRowSet(&detail);
}

void Page_Sevkiyat::tumSatislar() {
    guarded([this] { showSales(true); });
}

void Page_Sevkiyat::sevkEdilecekler() {
    guarded([this] { showSales(false); });
}

void Page_Sevkiyat::sevkleriGizle() {
    if (!m_shipmentsPart->isHidden()) {
        // The splitter hides its handle with the part, and the sales take the page.
        m_shipmentsPart->hide();
        m_toggle->setText(kShowCaption);
        m_toggle->setAccessibleName(kShowCaption);
        return;
    }
    m_shipmentsPart->show();
    // The sales part gets kSalesHeight and the shipments get the rest, never less than 0. For a
    // total of 600, the sizes become kSalesHeight and 600 − kSalesHeight. sizes.value returns 0
    // for a missing index.
    const QList<int> sizes = m_splitter->sizes();
    const int total = sizes.value(0) + sizes.value(1);
    m_splitter->setSizes({kSalesHeight, std::max(total - kSalesHeight, 0)});
    m_toggle->setText(kHideCaption);
    m_toggle->setAccessibleName(kHideCaption);
}

void Page_Sevkiyat::kayitAra() {
    // Any previous filter is dropped before the cursor goes to the UNVANI filter cell.
    m_sales->clearFilter();
    m_sales->setFocus(Qt::OtherFocusReason);
    m_sales->focusFilter(QStringLiteral("UNVANI"));
}

void Page_Sevkiyat::satisFiltrelemeIptal() {
    m_sales->clearFilter();
}

void Page_Sevkiyat::satisSiralamaIptal() {
    m_sales->clearSorting();
}

void Page_Sevkiyat::sevkFiltrelemeIptal() {
    m_shipments->clearFilter();
}

void Page_Sevkiyat::sevkSiralamaIptal() {
    m_shipments->clearSorting();
}

void Page_Sevkiyat::openShipmentWindow() {
    // The window is optional. Without it, the call is skipped and the cleanup below still runs.
    if (links().shipmentWindow) links().shipmentWindow(m_company, ShipmentMode::OnItsOwn, this);
    // Without a window to take it, a shipment started here is not left behind.
    data::RowSet& detail = shipments();
    if (detail.state() == data::RowSet::State::Insert) detail.cancel();
}

void Page_Sevkiyat::sevkEkle() {
    data::RowSet& list = sales();
    // The set must be open, the grid must show rows and there must be a current sale. Otherwise an
    // information message is shown and nothing starts.
    if (!list.isOpen() || m_sales->rowCount() == 0 || list.currentRow() < 0) {
        Dialogs::current().message(QStringLiteral("Bilgi"),
                                   QStringLiteral("Sevk edilecek satış seçilmedi."),
                                   Dialogs::Icon::Information);
        return;
    }
    guarded([&] {
        data::RowSet& detail = shipments();
        // A pending edit is abandoned before the new row is appended, so it is never written by
        // accident.
        if (detail.isEditing()) detail.cancel();
        detail.append();
        detail.setValue(QStringLiteral("SATIS_ID"), list.value(kId));
        detail.setValue(QStringLiteral("TARIH"), QDate::currentDate());
        // Here the full current time is stored, including its seconds.
        detail.setValue(QStringLiteral("SAAT"), QTime::currentTime());
        openShipmentWindow();
    });
}

void Page_Sevkiyat::sevkGuncelle() {
    if (noRows(*m_shipments, shipments(), QStringLiteral("Kayıt bulunamadı."))) return;
    guarded([this] {
        data::RowSet& detail = shipments();
        // The key is captured before the window runs, so the same shipment can be found again
        // afterwards.
        const fb::Value id = detail.value(kId);
        detail.edit();
        openShipmentWindow();
        // If the window left the set closed, there is nothing to cancel or locate.
        if (!detail.isOpen()) return;
        // What the window saved is written; an edit left open holds nothing more.
        detail.cancel();
        detail.locate(kId, id);
    });
}

void Page_Sevkiyat::sevkSil() {
    if (noRows(*m_shipments, shipments(), QStringLiteral("Silinecek kayıt bulunamadı."))) return;
    if (!Dialogs::current().ask(QStringLiteral("Dikkat"),
                                QStringLiteral("Seçili kaydı silmek istiyor musunuz?"),
                                Dialogs::Icon::Warning))
        return;
    data::RowSet& detail = shipments();
    data::RowSet& list = sales();
    try {
        // Order matters: remove, re-read the shipments, recompute the delivered sum, commit, then
        // refresh the sale list so it shows the new quantities.
        detail.remove();
        detail.refresh();
        updateDeliveredSum(m_company);
        m_company.IBTransaction().commitRetaining();
        list.refresh();
    } catch (const fb::DbError& e) {
        // Half done, the shipment would be gone while the sale still counted it: nothing of
        // it is kept.
        guarded([&] {
            detail.cancel();
            list.cancel();
            m_company.IBTransaction().rollbackRetaining();
            list.refresh();
        });
        ui::showDatabaseError(e);
    }
}

void Page_Sevkiyat::satirKopyala() {
    if (noRows(*m_shipments, shipments(), QStringLiteral("Kayıt bulunamadı."))) return;
    guarded([this] {
        data::RowSet& detail = shipments();
        if (detail.isEditing()) detail.cancel();
        // Values are collected before append(), which moves the current row to the new, empty row.
        // As in startCopy, only the written columns are copied, in hash order.
        QHash<QString, fb::Value> values;
        for (const QString& c : detail.definition().written) values.insert(c, detail.value(c));
        detail.append();
        for (auto it = values.constBegin(); it != values.constEnd(); ++it)
            detail.setValue(it.key(), it.value());
        openShipmentWindow();
        // After the window closes, the current row is re-read so the grid shows it as the database
        // now holds it.
        if (detail.isOpen() && detail.currentRow() >= 0) detail.refreshCurrent();
    });
}

}  // namespace trade
