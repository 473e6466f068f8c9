#include "stock/page_stoklar.h"

#include <QHBoxLayout>
#include <QList>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "accounts/group_tree.h"
#include "accounts/statement_support.h"
#include "core/dialogs.h"
#include "core/settingsfiles.h"
#include "data/company_data.h"
#include "data/registry_data.h"
#include "fb/error.h"
#include "fb/statement.h"
#include "stock/frm_stok_arama.h"
#include "stock/frm_stok_grup.h"
#include "stock/frm_stok_karti.h"
#include "stock/stock_links.h"
#include "ui/command_bar.h"
#include "ui/custom_captions.h"
#include "ui/data_grid.h"
#include "ui/pane_switch.h"
#include "ui/frm_notlar.h"
#include "ui/layout_file.h"
#include "ui/pictures.h"

namespace stock {

namespace {

using core::Dialogs;
using ui::GridBand;
using ui::GridColumn;

const QString kStokListe = QStringLiteral("Tbl_Stok_Liste");
const QString kGrupListe = QStringLiteral("Tbl_Stok_Grup_Liste");
const QString kGroupViewSql = QStringLiteral(
    "select  \nSTOK_KART.*\n from STOK_KART \nWHERE STOK_KART.STOK_GRUP_ID=:PR_ID\nORDER BY "
    "STOK_KART.ID");
const QString kAllViewSql =
    QStringLiteral("select  \nSTOK_KART.*\n from STOK_KART \nORDER BY STOK_KART.ID");
const QString kOneItemSql = QStringLiteral("Select * from STOK_KART where  ID = :ID");

const QString kIn = QStringLiteral("GIREN_MIKTAR");
const QString kOut = QStringLiteral("CIKAN_MIKTAR");
const QString kLeft = QStringLiteral("KALAN_MIKTAR");
const QString kState = QStringLiteral("BAKIYE_DURUM");
const QString kPurchasePrice = QStringLiteral("ALIS_FIYATI");
const QString kSalePrice = QStringLiteral("SATIS_FIYATI");
const QStringList kQuantityColumns = {kIn, kOut, kLeft};
const QStringList kPriceColumns = {kPurchasePrice, kSalePrice};

// Columns a copied item does not take over: its key and what the database derives.
const QStringList kNotCopied = {QStringLiteral("ID"),        kIn, kOut, kLeft, kState,
                                QStringLiteral("NOT_GOSTER")};

QPushButton* button(QWidget* parent, const QString& name, const QString& caption) {
    return ui::commandButton(caption, name, parent);
}

QAction* action(QMenu* menu, const QString& name, const QString& caption) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(name);
    return a;
}

// Database errors stop the command and are shown with the database's text; the page goes on.
template <typename F>
void guarded(F&& run) {
    try {
        run();
    } catch (const fb::DbError& e) {
        accounts::showDbError(e);
    }
}

data::RowSet& openCard(data::CompanyData& company, const fb::Value& id) {
    data::RowSet& card = company.rowSet(QStringLiteral("Tbl_Stok_Kart"));
    if (card.isEditing()) card.cancel();
    card.close();
    card.setSql(kOneItemSql);
    card.setParam(QStringLiteral("ID"), id);
    card.open();
    return card;
}

}  // namespace

Page_Stoklar::Page_Stoklar(data::CompanyData& company, const data::RegistryData& registry,
                           QWidget* parent)
    : QWidget(parent), m_company(company), m_registry(registry) {
    setObjectName(QStringLiteral("Stoklar"));
    m_hooks.groups = [this] {
        Frm_Stok_Grup window(m_company, this);
        window.exec();
    };
    m_hooks.card = [this](bool newCard) {
        Frm_Stok_Karti window(m_company, newCard, !m_allItems, this);
        window.exec();
    };
    m_hooks.search = [this] {
        Frm_Stok_Arama window(m_company, SearchPurpose::Locate, !m_allItems, this);
        window.exec();
    };
    m_hooks.notes = [this](int kind) { ui::Frm_Notlar::showNotes(m_company, kind, this); };
    buildLayout();
    buildColumns();
    buildMenus();
}

Page_Stoklar::~Page_Stoklar() = default;

void Page_Stoklar::buildLayout() {
    auto* root = new QVBoxLayout(this);
    auto* band = new QHBoxLayout;
    band->addWidget(ui::headingLabel(QStringLiteral("STOK KARTLARI"), this));
    band->addStretch();
    m_gorunum = new QToolButton(this);
    m_gorunum->setObjectName(QStringLiteral("gorunum"));
    m_gorunum->setText(QStringLiteral("Görünüm"));
    m_gorunum->setAccessibleName(m_gorunum->text());
    m_gorunum->setPopupMode(QToolButton::InstantPopup);
    band->addWidget(m_gorunum);
    QPushButton* export_ =
        button(this, QStringLiteral("excelAktar"), QStringLiteral("Excel'e Aktar"));
    band->addWidget(export_);
    using C = ui::Command<Page_Stoklar>;
    ui::addCommandButtons<Page_Stoklar>(
        band, this, this,
        {C{"<< Excel'den Aktar", "exceldenAktar", &Page_Stoklar::exceldenAktar},
         C{"Barkod Okut", "barkodOkut", &Page_Stoklar::barkodOkut},
         C{"Stok Grup İşlemler", "stokGrupIslemler", &Page_Stoklar::stokGrupIslemler}});
    root->addLayout(band);

    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName(QStringLiteral("ayirici"));
    m_treePanel = new QWidget(m_splitter);
    m_treePanel->setObjectName(QStringLiteral("grupPaneli"));
    auto* left = new QVBoxLayout(m_treePanel);
    left->setContentsMargins(0, 0, 0, 0);
    ui::addCommandButtons<Page_Stoklar>(
        left, this, m_treePanel,
        {C{"Barkodlu Giriş", "barkodluGiris", &Page_Stoklar::barkodluGiris},
         C{"Barkodlu Çıkış", "barkodluCikis", &Page_Stoklar::barkodluCikis},
         C{"Sayım", "sayim", &Page_Stoklar::sayim}});
    m_tree = new accounts::GroupTree(m_treePanel);
    m_tree->setObjectName(QStringLiteral("stokGruplar"));
    m_tree->setAccessibleName(QStringLiteral("Stok Gruplar"));
    m_tree->setCaption(QStringLiteral(" Stok Gruplar"));
    left->addWidget(m_tree, 1);

    auto* right = new QWidget(m_splitter);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    auto* buttons = new QHBoxLayout;
    ui::addCommandButtons<Page_Stoklar>(
        buttons, this, right,
        {C{"Stok Ekle", "stokEkle", &Page_Stoklar::stokEkle},
         C{"Stok Güncelle", "stokGuncelle", &Page_Stoklar::stokGuncelle},
         C{"Stok Sil", "stokSil", &Page_Stoklar::stokSil},
         C{"Stok Arama", "stokArama", &Page_Stoklar::stokArama},
         C{"Notlar", "notlar", &Page_Stoklar::notlar},
         C{"Stok İşlemler >>", "stokIslemler", &Page_Stoklar::stokIslemler},
         C{"Satır Kopyala", "satirKopyala", &Page_Stoklar::satirKopyala},
         C{"Filtreleme İptal", "filtrelemeIptal", &Page_Stoklar::filtrelemeIptal},
         C{"Sıralama İptal", "siralamaIptal", &Page_Stoklar::siralamaIptal}});
    buttons->addStretch();
    rightLayout->addLayout(buttons);
    m_grid = new ui::DataGrid(right);
    m_grid->setObjectName(QStringLiteral("stokListe"));
    m_grid->setAccessibleName(QStringLiteral("Stok Kartları"));
    ui::addPaneSwitch(this, {m_tree, m_grid});
    rightLayout->addWidget(m_grid);
    m_splitter->setStretchFactor(1, 1);
    root->addWidget(m_splitter, 1);

    connect(export_, &QPushButton::clicked, m_grid, &ui::DataGrid::exportWithDialog);
    connect(m_grid, &ui::DataGrid::rowActivated, this, [this](int) { stokIslemler(); });
}

void Page_Stoklar::buildColumns() {
    const QString sum = QStringLiteral(",0.00");
    ui::GridColumns columns = {
        GridColumn::forField(QStringLiteral("NOT_GOSTER"), QStringLiteral("Notlar"))
            .inBand(GridBand::Left)
            .withValueText(QStringLiteral("1"), QStringLiteral("Notu Var !"), ui::notesIcon())
            .withValueText(QStringLiteral("0"), QString())
            .notFilterable()
            .withFooter(ui::GridSummary::Count, QStringLiteral(" ,0")),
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
        GridColumn::forField(kState, QStringLiteral(" "))
            .inBand(GridBand::Right)
            .describedAs(QStringLiteral("Kalan Durum"))
            .withValueText(QStringLiteral("K"), QStringLiteral("K"),
                           ui::balanceStateIcon(QStringLiteral("K")))
            .withValueText(QStringLiteral("G"), QStringLiteral("G"),
                           ui::balanceStateIcon(QStringLiteral("A")))
            .withValueText(QStringLiteral("C"), QStringLiteral("Ç"),
                           ui::balanceStateIcon(QStringLiteral("B")))
            .notFilterable()
            .withFooter(ui::GridSummary::Custom),
        GridColumn::forField(kPurchasePrice, QStringLiteral("Alış Fiyatı"))
            .inBand(GridBand::Right)
            .asMoney()
            .hidden(),
        GridColumn::forField(kSalePrice, QStringLiteral("Satış Fiyatı"))
            .inBand(GridBand::Right)
            .asMoney()
            .hidden(),
    };
    m_grid->setColumns(std::move(columns));
    m_grid->setViewName(QStringLiteral("StokListe"));
    m_grid->setIncrementalSearchColumn(QStringLiteral("ADI"));
    m_grid->setFooterHook(ui::balanceFooter(
        kIn, kOut, kLeft, kState, {QStringLiteral("K"), QStringLiteral("G"), QStringLiteral("C")}));
}

void Page_Stoklar::buildMenus() {
    using C = ui::Command<Page_Stoklar>;
    m_gorunumMenu = new QMenu(this);
    m_gorunumMenu->setObjectName(QStringLiteral("gorunumMenu"));
    ui::addCommandActions<Page_Stoklar>(
        m_gorunumMenu, this,
        {C{"Kalanlar", "kalanlar", &Page_Stoklar::kalanlar},
         C{"Fiyatlar", "fiyatlar", &Page_Stoklar::fiyatlar}, C{nullptr, nullptr, nullptr}});
    m_tumunuGoster =
        action(m_gorunumMenu, QStringLiteral("tumunuGoster"), QStringLiteral("Tümünü Göster"));
    connect(m_tumunuGoster, &QAction::triggered, this, &Page_Stoklar::tumunuGoster);
    m_gorunumMenu->addSeparator();
    connect(action(m_gorunumMenu, QStringLiteral("sutunGosterGizle"),
                   QStringLiteral("Sütun Göster/Gizle")),
            &QAction::triggered, m_grid, &ui::DataGrid::showCustomizationBox);
    m_gorunum->setMenu(m_gorunumMenu);

    m_contextMenu = new QMenu(this);
    m_contextMenu->setObjectName(QStringLiteral("stokListeMenu"));
    ui::addCommandActions<Page_Stoklar>(
        m_contextMenu, this,
        {C{"Stok Ekle", "menuStokEkle", &Page_Stoklar::stokEkle},
         C{"Stok Güncelle", "menuStokGuncelle", &Page_Stoklar::stokGuncelle},
         C{"Stok Sil", "menuStokSil", &Page_Stoklar::stokSil}, C{nullptr, nullptr, nullptr},
         C{"Notlar", "menuNotlar", &Page_Stoklar::notlar}, C{nullptr, nullptr, nullptr},
         C{"Stok Hareket Girişi", "menuStokHareketGirisi", &Page_Stoklar::stokIslemler}});
    m_grid->setContextMenu(m_contextMenu);
}

void Page_Stoklar::enter() {
    ui::restoreLayout({m_grid}, core::settingsfiles::layout::kStokTanimlar);
    guarded([this] {
        ui::customCaptions(m_company, ui::customfields::kStokKart).applyTo(*m_grid);
        if (m_allItems)
            setListToAllView();
        else
            setListToGroupView();
    });
    m_entered = true;
}

void Page_Stoklar::leave() {
    if (!m_entered) return;
    m_grid->clearFilter();
    ui::storeLayout({m_grid}, core::settingsfiles::layout::kStokTanimlar);
    m_grid->setRowSet(nullptr);
    m_tree->setRowSet(nullptr);
    guarded([this] {
        m_company.rowSet(kStokListe).close();
        m_company.rowSet(kGrupListe).close();
    });
    m_entered = false;
}

void Page_Stoklar::setListToGroupView() {
    data::RowSet& groups = m_company.rowSet(kGrupListe);
    data::RowSet& list = m_company.rowSet(kStokListe);
    list.close();
    groups.close();
    groups.open();
    list.setSql(kGroupViewSql);
    list.setMaster(&groups, QStringLiteral("PR_ID"));
    list.open();
    m_grid->setRowSet(&list);
    m_tree->setRowSet(&groups);
}

void Page_Stoklar::setListToAllView() {
    data::RowSet& list = m_company.rowSet(kStokListe);
    list.close();
    m_tree->setRowSet(nullptr);
    m_company.rowSet(kGrupListe).close();
    list.setMaster(nullptr, {});
    list.setSql(kAllViewSql);
    list.open();
    m_grid->setRowSet(&list);
}

bool Page_Stoklar::administrator() const {
    bool allowed = false;
    guarded([&] { allowed = m_registry.checkAdministrator(); });
    return allowed;
}

bool Page_Stoklar::listEmpty(const QString& text, const QString& caption) const {
    const data::RowSet& list = m_company.rowSet(kStokListe);
    if (list.isOpen() && m_grid->rowCount() > 0 && list.currentRow() >= 0) return false;
    Dialogs::current().message(caption, text, Dialogs::Icon::Information);
    return true;
}

fb::Value Page_Stoklar::focusedId() const {
    const data::RowSet& list = m_company.rowSet(kStokListe);
    if (!list.isOpen() || list.currentRow() < 0) return {};
    return list.value(QStringLiteral("ID"));
}

void Page_Stoklar::afterWindow(const fb::Value& rememberedId) {
    data::RowSet& list = m_company.rowSet(kStokListe);
    if (!list.isOpen()) return;
    list.refresh();
    if (!fb::isNull(rememberedId)) list.locate(QStringLiteral("ID"), rememberedId);
}

void Page_Stoklar::stokEkle() {
    if (!administrator()) return;
    guarded([this] {
        data::RowSet& card = openCard(m_company, qint64(-1));
        card.append();
        card.post();
        const fb::Value id = card.value(QStringLiteral("ID"));
        if (m_hooks.card) m_hooks.card(true);
        afterWindow(id);
    });
}

void Page_Stoklar::stokGuncelle() {
    if (!administrator()) return;
    if (listEmpty(QStringLiteral("Değiştirilecek kayıt bulunumadı !"), QStringLiteral("Bilgi")))
        return;
    guarded([this] {
        const fb::Value id = focusedId();
        openCard(m_company, id);
        if (m_hooks.card) m_hooks.card(false);
        afterWindow(id);
    });
}

void Page_Stoklar::stokSil() {
    if (!administrator()) return;
    if (listEmpty(QStringLiteral("Silinecek kayıt bulunumadı !"), QStringLiteral("Bilgi"))) return;
    guarded([this] {
        auto used = m_company.Tbl_Tmp(
            QStringLiteral("Select * from STOK_HAREKET where  STOK_KART_ID = :ID"));
        used->set(QStringLiteral("ID"), focusedId());
        used->execute();
        const bool hasMovements = used->next();
        used->closeCursor();
        if (hasMovements) {
            Dialogs::current().message(QStringLiteral("Bilgi"),
                                       QStringLiteral("Hareket gören kayıt silinemez !"),
                                       Dialogs::Icon::Information);
            return;
        }
        if (!Dialogs::current().ask(QStringLiteral("Dikkat"),
                                    QStringLiteral("Bu kaydı silmek istiyor musunuz ?"),
                                    Dialogs::Icon::Warning))
            return;
        data::RowSet& list = m_company.rowSet(kStokListe);
        list.remove();
        list.transaction().commitRetaining();
    });
}

void Page_Stoklar::stokArama() {
    if (m_hooks.search) m_hooks.search();
}

void Page_Stoklar::notlar() {
    const data::RowSet& list = m_company.rowSet(kStokListe);
    if (!list.isOpen() || m_grid->rowCount() == 0 || list.currentRow() < 0) {
        Dialogs::current().message(QStringLiteral("Uyarı"), QStringLiteral("Kayıt bulunamadı !"),
                                   Dialogs::Icon::Information);
        return;
    }
    if (m_hooks.notes) m_hooks.notes(4);
}

void Page_Stoklar::stokIslemler() {
    guarded([this] {
        // With an empty list the statement opens for no item.
        const fb::Value id = m_grid->rowCount() > 0 ? focusedId() : fb::Value();
        if (links().statement) links().statement(m_company, id, this);
        afterWindow(id);
    });
}

void Page_Stoklar::satirKopyala() {
    if (!administrator()) return;
    if (listEmpty(QStringLiteral("Kayıt bulunamadı."), QStringLiteral("Bilgi"))) return;
    guarded([this] {
        const fb::Value original = focusedId();
        data::RowSet& card = openCard(m_company, original);
        if (card.currentRow() < 0) return;
        QHash<QString, fb::Value> values;
        for (const QString& column : card.definition().written)
            if (!kNotCopied.contains(column, Qt::CaseInsensitive))
                values.insert(column, card.value(column));
        card.append();
        for (auto it = values.constBegin(); it != values.constEnd(); ++it)
            card.setValue(it.key(), it.value());
        card.post();
        card.edit();
        const fb::Value copy = card.value(QStringLiteral("ID"));
        if (m_hooks.card) m_hooks.card(false);
        afterWindow(copy);
        // A copy given up is gone: the list goes back to the item it was made from.
        data::RowSet& list = m_company.rowSet(kStokListe);
        if (list.isOpen() && list.value(QStringLiteral("ID")) != copy)
            list.locate(QStringLiteral("ID"), original);
    });
}

void Page_Stoklar::filtrelemeIptal() {
    m_grid->clearFilter();
}

void Page_Stoklar::siralamaIptal() {
    m_grid->clearSorting();
}

void Page_Stoklar::kalanlar() {
    const bool shown = m_grid->isColumnVisible(kLeft);
    for (const QString& c : kQuantityColumns) m_grid->setColumnVisible(c, !shown);
    m_grid->setColumnVisible(kState, true);
    for (const QString& c : kPriceColumns) m_grid->setColumnVisible(c, false);
}

void Page_Stoklar::fiyatlar() {
    const bool shown = m_grid->isColumnVisible(kSalePrice);
    for (const QString& c : kPriceColumns) m_grid->setColumnVisible(c, !shown);
    for (const QString& c : kQuantityColumns) m_grid->setColumnVisible(c, false);
    // The state stands beside the quantities, not beside the prices.
    m_grid->setColumnVisible(kState, shown);
}

void Page_Stoklar::tumunuGoster() {
    m_grid->clearFilter();
    guarded([this] {
        if (!m_allItems) {
            // The barcode buttons stay within reach; the list takes the tree's room.
            m_groupedSizes = m_splitter->sizes();
            m_tree->hide();
            const int total = m_groupedSizes.value(0) + m_groupedSizes.value(1);
            const int buttons = m_treePanel->minimumSizeHint().width();
            m_splitter->setSizes({buttons, std::max(total - buttons, 0)});
            m_tumunuGoster->setText(QStringLiteral("Gruplandır"));
            m_allItems = true;
            if (m_entered) setListToAllView();
        } else {
            m_tree->show();
            if (!m_groupedSizes.isEmpty()) m_splitter->setSizes(m_groupedSizes);
            m_tumunuGoster->setText(QStringLiteral("Tümünü Göster"));
            m_allItems = false;
            if (m_entered) setListToGroupView();
        }
    });
}

void Page_Stoklar::stokGrupIslemler() {
    if (!administrator()) return;
    if (m_hooks.groups) m_hooks.groups();
    guarded([this] {
        if (m_entered && !m_allItems) m_company.rowSet(kGrupListe).refresh();
    });
}

void Page_Stoklar::exceldenAktar() {
    if (!administrator()) return;
    if (links().import) links().import(m_company, this);
    guarded([this] {
        if (m_entered) afterWindow(focusedId());
    });
}

void Page_Stoklar::openBarcode(int mode) {
    if (!administrator()) return;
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
