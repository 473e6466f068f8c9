#include "accounts/page_cari_hesaplar.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/dialogs.h"
#include "core/settingsfiles.h"
#include "data/company_data.h"
#include "fb/error.h"
#include "fb/statement.h"
#include "ui/custom_captions.h"
#include "ui/data_grid.h"
#include "ui/frm_notlar.h"
#include "ui/layout_file.h"

namespace accounts {

namespace {

using core::Dialogs;
using ui::GridBand;
using ui::GridColumn;

const QString kCariListe = QStringLiteral("Tbl_Cari_Liste");
const QString kGrupListe = QStringLiteral("Tbl_Cari_Grup_Liste");
const QString kGroupViewSql = QStringLiteral("select * from CARI_KART WHERE CARI_GRUP_ID=:PR_ID ORDER BY ID");
const QString kAllViewSql = QStringLiteral("select * from CARI_KART ORDER BY ID");
const QString kOneAccountSql = QStringLiteral("Select * from CARI_KART where  ID = :ID");
const QString kMovementsOfAccountSql = QStringLiteral(
    "select cari_hareket.*,cari_kart.unvani from cari_hareket left outer join cari_kart on "
    "(cari_hareket.cari_kart_id = cari_kart.id) where cari_hareket.cari_kart_id = :ID");

const QStringList kPhoneColumns = {QStringLiteral("TEL_NO_1"), QStringLiteral("TEL_NO_2"),
                                   QStringLiteral("FAKS_NO"), QStringLiteral("GSM_NO")};
const QStringList kBalanceColumns = {QStringLiteral("TOPLAM_BORC"), QStringLiteral("TOPLAM_ALACAK"),
                                     QStringLiteral("TOPLAM_BAKIYE")};
const QString kState = QStringLiteral("BAKIYE_DURUM");

// Columns a copied card does not take over: its key and what the database derives.
const QStringList kNotCopied = {QStringLiteral("ID"), QStringLiteral("TOPLAM_BORC"),
                                QStringLiteral("TOPLAM_ALACAK"), QStringLiteral("TOPLAM_BAKIYE"),
                                QStringLiteral("BAKIYE_DURUM"), QStringLiteral("NOT_GOSTER")};

QPushButton* button(QWidget* parent, const QString& name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAccessibleName(caption);
    return b;
}

QAction* action(QMenu* menu, const QString& name, const QString& caption) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(name);
    return a;
}

}  // namespace

void prepareStatementRowSets(data::CompanyData& company, const fb::Value& accountId, bool byDate) {
    data::RowSet& account = company.rowSet(QStringLiteral("Tbl_Cari_Hareket_Cari"));
    data::RowSet& movements = company.rowSet(QStringLiteral("Tbl_Cari_Hareket"));
    movements.close();
    account.close();
    account.setMaster(nullptr, {});
    account.setSql(kOneAccountSql);
    account.setParam(QStringLiteral("ID"), accountId);
    account.open();
    movements.setSql(kMovementsOfAccountSql +
                     (byDate ? QStringLiteral(" order by cari_hareket.tarih") : QString()));
    movements.setMaster(&account, QStringLiteral("ID"));
    movements.open();
}

Page_Cari_Hesaplar::Page_Cari_Hesaplar(data::CompanyData& company, QWidget* parent)
    : QWidget(parent), m_company(company) {
    setObjectName(QStringLiteral("carihesaplar"));
    m_hooks.notes = [this](int kind) { ui::Frm_Notlar::showNotes(m_company, kind, this); };
    buildLayout();
    buildColumns();
    buildMenus();
}

Page_Cari_Hesaplar::~Page_Cari_Hesaplar() = default;

void Page_Cari_Hesaplar::buildLayout() {
    auto* root = new QVBoxLayout(this);
    auto* band = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral("CARİ HESAP KARTLARI"), this);
    title->setObjectName(QStringLiteral("baslik"));
    QFont f = title->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 4);
    title->setFont(f);
    band->addWidget(title);
    band->addStretch();
    m_gorunum = new QToolButton(this);
    m_gorunum->setObjectName(QStringLiteral("gorunum"));
    m_gorunum->setText(QStringLiteral("Görünüm"));
    m_gorunum->setAccessibleName(m_gorunum->text());
    m_gorunum->setPopupMode(QToolButton::InstantPopup);
    band->addWidget(m_gorunum);
    QPushButton* export_ = button(this, QStringLiteral("excelAktar"), QStringLiteral("Excel'e Aktar"));
    QPushButton* import = button(this, QStringLiteral("exceldenAktar"), QStringLiteral("<< Excel'den Aktar"));
    band->addWidget(export_);
    band->addWidget(import);
    root->addLayout(band);

    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName(QStringLiteral("ayirici"));
    m_treePanel = new QWidget(m_splitter);
    m_treePanel->setObjectName(QStringLiteral("grupPaneli"));
    auto* left = new QVBoxLayout(m_treePanel);
    left->setContentsMargins(0, 0, 0, 0);
    QPushButton* groups = button(m_treePanel, QStringLiteral("cariGrupIslemler"), QStringLiteral("Cari Grup İşlemler"));
    QPushButton* transfer = button(m_treePanel, QStringLiteral("cariGrupAktar"), QStringLiteral("Cari Grup Aktar"));
    left->addWidget(groups);
    left->addWidget(transfer);
    m_tree = new QTreeWidget(m_treePanel);
    m_tree->setObjectName(QStringLiteral("cariGruplar"));
    m_tree->setAccessibleName(QStringLiteral("Cari Gruplar"));
    m_tree->setHeaderLabel(QStringLiteral(" Cari Gruplar"));
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    left->addWidget(m_tree);

    auto* right = new QWidget(m_splitter);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    auto* buttons = new QHBoxLayout;
    struct Command {
        const char* name;
        const char* caption;
        void (Page_Cari_Hesaplar::*run)();
    };
    const Command commands[] = {
        {"cariEkle", "Cari Ekle", &Page_Cari_Hesaplar::cariEkle},
        {"cariGuncelle", "Cari Güncelle", &Page_Cari_Hesaplar::cariGuncelle},
        {"cariSil", "Cari Sil", &Page_Cari_Hesaplar::cariSil},
        {"cariArama", "Cari Arama", &Page_Cari_Hesaplar::cariArama},
        {"notlar", "Notlar", &Page_Cari_Hesaplar::notlar},
        {"cariIslemler", "Cari İşlemler >>", &Page_Cari_Hesaplar::cariIslemler},
    };
    for (const Command& c : commands) {
        QPushButton* b = button(right, QString::fromLatin1(c.name), QString::fromUtf8(c.caption));
        connect(b, &QPushButton::clicked, this, c.run);
        buttons->addWidget(b);
    }
    QPushButton* filterOff = button(right, QStringLiteral("filtrelemeIptal"), QStringLiteral("Filtreleme İptal"));
    QPushButton* sortOff = button(right, QStringLiteral("siralamaIptal"), QStringLiteral("Sıralama İptal"));
    QPushButton* copy = button(right, QStringLiteral("satirKopyala"), QStringLiteral("Satır Kopyala"));
    buttons->addWidget(filterOff);
    buttons->addWidget(sortOff);
    buttons->addWidget(copy);
    buttons->addStretch();
    rightLayout->addLayout(buttons);
    m_grid = new ui::DataGrid(right);
    m_grid->setObjectName(QStringLiteral("cariListe"));
    m_grid->setAccessibleName(QStringLiteral("Cari Hesaplar"));
    rightLayout->addWidget(m_grid);
    m_splitter->setStretchFactor(1, 1);
    root->addWidget(m_splitter, 1);

    connect(export_, &QPushButton::clicked, m_grid, &ui::DataGrid::exportWithDialog);
    connect(import, &QPushButton::clicked, this, [this] {
        if (m_hooks.import) m_hooks.import();
        if (m_entered) m_company.rowSet(kCariListe).refresh();
    });
    connect(groups, &QPushButton::clicked, this, [this] {
        if (m_hooks.groups) m_hooks.groups();
        if (m_entered && !m_allAccounts) fillGroupTree();
    });
    connect(transfer, &QPushButton::clicked, this, [this] {
        if (m_hooks.groupTransfer) m_hooks.groupTransfer();
        if (m_entered) m_company.rowSet(kCariListe).refresh();
    });
    connect(filterOff, &QPushButton::clicked, m_grid, &ui::DataGrid::clearFilter);
    connect(sortOff, &QPushButton::clicked, m_grid, &ui::DataGrid::clearSorting);
    connect(copy, &QPushButton::clicked, this, &Page_Cari_Hesaplar::satirKopyala);
    connect(m_grid, &ui::DataGrid::rowActivated, this, [this](int) { cariIslemler(); });
    connect(m_tree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { onGroupChanged(item); });
}

void Page_Cari_Hesaplar::buildColumns() {
    const QString money = QStringLiteral(",0.00");
    ui::GridColumns columns = {
        GridColumn::forField(QStringLiteral("NOT_GOSTER"), QStringLiteral("Notlar"))
            .inBand(GridBand::Left)
            .withValueText(QStringLiteral("1"), QStringLiteral("Notu Var !"))
            .withValueText(QStringLiteral("0"), QString())
            .notFilterable()
            .withFooter(ui::GridSummary::Count, QStringLiteral(" ,0")),
        GridColumn::forField(QStringLiteral("UNVANI"), QStringLiteral("Cari Ünvanı")),
        GridColumn::forField(QStringLiteral("CARI_KODU"), QStringLiteral("Cari Kodu")),
        GridColumn::forField(QStringLiteral("OZEL_KOD"), QStringLiteral("Özel Kod")),
        GridColumn::forField(QStringLiteral("YETKILI"), QStringLiteral("Yetkili")),
        GridColumn::forField(QStringLiteral("ILCE"), QStringLiteral("İlçe")),
        GridColumn::forField(QStringLiteral("IL"), QStringLiteral("İl")),
        GridColumn::forField(QStringLiteral("EMAIL"), QStringLiteral("E-Posta")),
        GridColumn::forField(QStringLiteral("WEB"), QStringLiteral("Web Adresi")),
        GridColumn::forField(QStringLiteral("OZEL_ALAN_1"), QString()),
        GridColumn::forField(QStringLiteral("OZEL_ALAN_2"), QString()),
        GridColumn::forField(QStringLiteral("OZEL_ALAN_3"), QString()),
        GridColumn::forField(QStringLiteral("TEL_NO_1"), QStringLiteral("Telefon 1")).inBand(GridBand::Right).hidden(),
        GridColumn::forField(QStringLiteral("TEL_NO_2"), QStringLiteral("Telefon 2")).inBand(GridBand::Right).hidden(),
        GridColumn::forField(QStringLiteral("TOPLAM_BORC"), QStringLiteral("Borç"))
            .inBand(GridBand::Right)
            .asMoney()
            .hidden()
            .withFooter(ui::GridSummary::Sum, money),
        GridColumn::forField(QStringLiteral("FAKS_NO"), QStringLiteral("Faks No")).inBand(GridBand::Right).hidden(),
        GridColumn::forField(QStringLiteral("TOPLAM_ALACAK"), QStringLiteral("Alacak"))
            .inBand(GridBand::Right)
            .asMoney()
            .hidden()
            .withFooter(ui::GridSummary::Sum, money),
        GridColumn::forField(QStringLiteral("GSM_NO"), QStringLiteral("Cep Telefonu")).inBand(GridBand::Right).hidden(),
        GridColumn::forField(QStringLiteral("TOPLAM_BAKIYE"), QStringLiteral("Bakiye"))
            .inBand(GridBand::Right)
            .asMoney()
            .hidden()
            .withFooter(ui::GridSummary::Custom),
        GridColumn::forField(kState, QStringLiteral(" "))
            .inBand(GridBand::Right)
            .describedAs(QStringLiteral("Bakiye Durum"))
            .withValueText(QStringLiteral("K"), QStringLiteral("K"))
            .withValueText(QStringLiteral("A"), QStringLiteral("A"))
            .withValueText(QStringLiteral("B"), QStringLiteral("B"))
            .notFilterable()
            .withFooter(ui::GridSummary::Custom),
    };
    m_grid->setColumns(std::move(columns));
    m_grid->setViewName(QStringLiteral("CariListe"));
    m_grid->setIncrementalSearchColumn(QStringLiteral("UNVANI"));
    m_grid->setFooterHook(ui::balanceFooter(QStringLiteral("TOPLAM_BORC"), QStringLiteral("TOPLAM_ALACAK"),
                                            QStringLiteral("TOPLAM_BAKIYE"), kState,
                                            {QStringLiteral("K"), QStringLiteral("B"), QStringLiteral("A")}));
}

void Page_Cari_Hesaplar::buildMenus() {
    m_gorunumMenu = new QMenu(this);
    m_gorunumMenu->setObjectName(QStringLiteral("gorunumMenu"));
    connect(action(m_gorunumMenu, QStringLiteral("telefonlar"), QStringLiteral("Telefonlar")), &QAction::triggered,
            this, &Page_Cari_Hesaplar::telefonlar);
    connect(action(m_gorunumMenu, QStringLiteral("bakiyeler"), QStringLiteral("Bakiyeler")), &QAction::triggered,
            this, &Page_Cari_Hesaplar::bakiyeler);
    m_gorunumMenu->addSeparator();
    m_tumunuGoster = action(m_gorunumMenu, QStringLiteral("tumunuGoster"), QStringLiteral("Tümünü Göster"));
    connect(m_tumunuGoster, &QAction::triggered, this, &Page_Cari_Hesaplar::tumunuGoster);
    m_gorunumMenu->addSeparator();
    connect(action(m_gorunumMenu, QStringLiteral("sutunGosterGizle"), QStringLiteral("Sütun Göster/Gizle")),
            &QAction::triggered, m_grid, &ui::DataGrid::showCustomizationBox);
    m_gorunum->setMenu(m_gorunumMenu);

    m_contextMenu = new QMenu(this);
    m_contextMenu->setObjectName(QStringLiteral("cariListeMenu"));
    connect(action(m_contextMenu, QStringLiteral("menuCariEkle"), QStringLiteral("Cari Ekle")), &QAction::triggered,
            this, &Page_Cari_Hesaplar::cariEkle);
    connect(action(m_contextMenu, QStringLiteral("menuCariGuncelle"), QStringLiteral("Cari Güncelle")),
            &QAction::triggered, this, &Page_Cari_Hesaplar::cariGuncelle);
    connect(action(m_contextMenu, QStringLiteral("menuCariSil"), QStringLiteral("Cari Sil")), &QAction::triggered,
            this, &Page_Cari_Hesaplar::cariSil);
    m_contextMenu->addSeparator();
    connect(action(m_contextMenu, QStringLiteral("menuNotlar"), QStringLiteral("Notlar")), &QAction::triggered, this,
            &Page_Cari_Hesaplar::notlar);
    m_contextMenu->addSeparator();
    connect(action(m_contextMenu, QStringLiteral("menuCariHareketGirisi"), QStringLiteral("Cari Hareket Girişi")),
            &QAction::triggered, this, &Page_Cari_Hesaplar::cariIslemler);
    m_grid->setContextMenu(m_contextMenu);
}

void Page_Cari_Hesaplar::enter() {
    ui::restoreLayout({m_grid}, core::settingsfiles::layout::kCariTanimlar);
    ui::customCaptions(m_company, ui::customfields::kCariKart).applyTo(*m_grid);
    if (m_allAccounts)
        setListToAllView();
    else
        setListToGroupView();
    m_entered = true;
}

void Page_Cari_Hesaplar::leave() {
    if (!m_entered) return;
    m_grid->clearFilter();
    ui::storeLayout({m_grid}, core::settingsfiles::layout::kCariTanimlar);
    m_grid->setRowSet(nullptr);
    m_company.rowSet(kCariListe).close();
    m_company.rowSet(kGrupListe).close();
    m_tree->clear();
    m_entered = false;
}

void Page_Cari_Hesaplar::setListToGroupView() {
    data::RowSet& groups = m_company.rowSet(kGrupListe);
    data::RowSet& list = m_company.rowSet(kCariListe);
    list.close();
    groups.close();
    groups.open();
    list.setSql(kGroupViewSql);
    list.setMaster(&groups, QStringLiteral("PR_ID"));
    list.open();
    m_grid->setRowSet(&list);
    fillGroupTree();
}

void Page_Cari_Hesaplar::setListToAllView() {
    data::RowSet& list = m_company.rowSet(kCariListe);
    list.close();
    m_company.rowSet(kGrupListe).close();
    m_tree->clear();
    list.setMaster(nullptr, {});
    list.setSql(kAllViewSql);
    list.open();
    m_grid->setRowSet(&list);
}

void Page_Cari_Hesaplar::fillGroupTree() {
    data::RowSet& groups = m_company.rowSet(kGrupListe);
    const QSignalBlocker block(m_tree);
    m_tree->clear();
    // A group may have been moved under one with a higher key, so every item is made before
    // any is placed.
    QHash<qint64, QTreeWidgetItem*> items;
    QList<QPair<QTreeWidgetItem*, qint64>> placed;
    for (int row = 0; row < groups.rowCount(); ++row) {
        const qint64 id = groups.value(row, QStringLiteral("PR_ID")).toLongLong();
        const fb::Value parent = groups.value(row, QStringLiteral("PR_PARENT"));
        auto* item = new QTreeWidgetItem(QStringList(groups.value(row, QStringLiteral("PR_NAME")).toString()));
        item->setData(0, Qt::UserRole, id);
        items.insert(id, item);
        placed.append({item, fb::isNull(parent) ? -1 : parent.toLongLong()});
    }
    for (const auto& [item, parent] : placed) {
        QTreeWidgetItem* above = items.value(parent, nullptr);
        if (above && above != item)
            above->addChild(item);
        else
            m_tree->addTopLevelItem(item);
    }
    m_tree->expandAll();
    QTreeWidgetItem* current = nullptr;
    if (groups.currentRow() >= 0)
        current = items.value(groups.value(QStringLiteral("PR_ID")).toLongLong(), nullptr);
    if (!current && m_tree->topLevelItemCount() > 0) current = m_tree->topLevelItem(0);
    m_tree->setCurrentItem(current);
    onGroupChanged(current);
}

void Page_Cari_Hesaplar::onGroupChanged(QTreeWidgetItem* item) {
    if (!item) return;
    data::RowSet& groups = m_company.rowSet(kGrupListe);
    if (groups.isOpen()) groups.locate(QStringLiteral("PR_ID"), item->data(0, Qt::UserRole));
}

bool Page_Cari_Hesaplar::listEmpty(const QString& text, const QString& caption) const {
    const data::RowSet& list = m_company.rowSet(kCariListe);
    if (list.isOpen() && m_grid->rowCount() > 0 && list.currentRow() >= 0) return false;
    Dialogs::current().message(caption, text, Dialogs::Icon::Information);
    return true;
}

fb::Value Page_Cari_Hesaplar::focusedId() const {
    return m_company.rowSet(kCariListe).value(QStringLiteral("ID"));
}

void Page_Cari_Hesaplar::afterWindow(const fb::Value& rememberedId) {
    data::RowSet& list = m_company.rowSet(kCariListe);
    if (!list.isOpen()) return;
    list.refresh();
    if (!fb::isNull(rememberedId)) list.locate(QStringLiteral("ID"), rememberedId);
}

namespace {
// Database errors stop the command and are shown with the database's text; the page goes on.
template <typename F>
void guarded(F&& run) {
    try {
        run();
    } catch (const fb::DbError& e) {
        Dialogs::current().message(QStringLiteral("Hata"), e.text(), Dialogs::Icon::Error);
    }
}

data::RowSet& openCard(data::CompanyData& company, const fb::Value& id) {
    data::RowSet& card = company.rowSet(QStringLiteral("Tbl_Cari_Kart"));
    if (card.isEditing()) card.cancel();
    card.close();
    card.setSql(kOneAccountSql);
    card.setParam(QStringLiteral("ID"), id);
    card.open();
    return card;
}
}  // namespace

void Page_Cari_Hesaplar::cariEkle() {
    guarded([this] {
        data::RowSet& card = openCard(m_company, qint64(-1));
        card.append();
        card.post();
        const fb::Value id = card.value(QStringLiteral("ID"));
        if (m_hooks.card) m_hooks.card(true);
        afterWindow(id);
    });
}

void Page_Cari_Hesaplar::cariGuncelle() {
    if (listEmpty(QStringLiteral("Değiştirilecek kayıt bulunumadı !"), QStringLiteral("Bilgi"))) return;
    guarded([this] {
        const fb::Value id = focusedId();
        openCard(m_company, id);
        if (m_hooks.card) m_hooks.card(false);
        afterWindow(id);
    });
}

void Page_Cari_Hesaplar::cariSil() {
    if (listEmpty(QStringLiteral("Silinecek kayıt bulunumadı !"), QStringLiteral("Bilgi"))) return;
    guarded([this] {
        auto used = m_company.Tbl_Tmp(QStringLiteral("Select * from CARI_HAREKET where  CARI_KART_ID = :ID"));
        used->set(QStringLiteral("ID"), focusedId());
        used->execute();
        const bool hasMovements = used->next();
        used->closeCursor();
        if (hasMovements) {
            Dialogs::current().message(QStringLiteral("Bilgi"), QStringLiteral("Hareket gören kayıt silinemez !"),
                                       Dialogs::Icon::Information);
            return;
        }
        if (!Dialogs::current().ask(QStringLiteral("Dikkat"), QStringLiteral("Bu kaydı silmek istiyor musunuz ?"),
                                    Dialogs::Icon::Warning))
            return;
        data::RowSet& list = m_company.rowSet(kCariListe);
        list.remove();
        list.transaction().commitRetaining();
    });
}

void Page_Cari_Hesaplar::cariArama() {
    const fb::Value before = m_company.rowSet(kCariListe).isOpen() ? focusedId() : fb::Value();
    if (m_hooks.search) m_hooks.search();
    Q_UNUSED(before);
}

void Page_Cari_Hesaplar::notlar() {
    const data::RowSet& list = m_company.rowSet(kCariListe);
    if (!list.isOpen() || m_grid->rowCount() == 0 || list.currentRow() < 0) {
        Dialogs::current().message(QStringLiteral("Uyarı"), QStringLiteral("Kayıt bulunamadı !"),
                                   Dialogs::Icon::Information);
        return;
    }
    if (m_hooks.notes) m_hooks.notes(1);
}

void Page_Cari_Hesaplar::cariIslemler() {
    if (listEmpty(QStringLiteral("Kayıt bulunamadı."), QStringLiteral("Bilgi"))) return;
    guarded([this] {
        const fb::Value id = focusedId();
        prepareStatementRowSets(m_company, id, true);
        if (m_hooks.statement) m_hooks.statement();
        afterWindow(id);
    });
}

void Page_Cari_Hesaplar::satirKopyala() {
    if (listEmpty(QStringLiteral("Kayıt bulunamadı."), QStringLiteral("Bilgi"))) return;
    guarded([this] {
        const fb::Value original = focusedId();
        data::RowSet& card = openCard(m_company, original);
        if (card.currentRow() < 0) return;
        QHash<QString, fb::Value> values;
        for (const QString& column : card.definition().written)
            if (!kNotCopied.contains(column, Qt::CaseInsensitive)) values.insert(column, card.value(column));
        card.append();
        for (auto it = values.constBegin(); it != values.constEnd(); ++it) card.setValue(it.key(), it.value());
        card.post();
        card.edit();
        const fb::Value copy = card.value(QStringLiteral("ID"));
        if (m_hooks.card) m_hooks.card(false);
        afterWindow(copy);
        data::RowSet& list = m_company.rowSet(kCariListe);
        if (list.isOpen() && list.value(QStringLiteral("ID")) != copy) list.locate(QStringLiteral("ID"), original);
    });
}

void Page_Cari_Hesaplar::telefonlar() {
    const bool phonesShown = m_grid->isColumnVisible(QStringLiteral("TEL_NO_1"));
    for (const QString& c : kPhoneColumns) m_grid->setColumnVisible(c, !phonesShown);
    for (const QString& c : kBalanceColumns) m_grid->setColumnVisible(c, false);
    m_grid->setColumnVisible(kState, phonesShown);
}

void Page_Cari_Hesaplar::bakiyeler() {
    const bool balancesShown = m_grid->isColumnVisible(QStringLiteral("TOPLAM_BAKIYE"));
    m_grid->setColumnVisible(kState, true);
    for (const QString& c : kPhoneColumns) m_grid->setColumnVisible(c, false);
    for (const QString& c : kBalanceColumns) m_grid->setColumnVisible(c, !balancesShown);
}

void Page_Cari_Hesaplar::tumunuGoster() {
    m_grid->clearFilter();
    guarded([this] {
        if (!m_allAccounts) {
            m_treePanel->hide();
            m_tumunuGoster->setText(QStringLiteral("Gruplandır"));
            m_allAccounts = true;
            if (m_entered) setListToAllView();
        } else {
            m_treePanel->show();
            m_tumunuGoster->setText(QStringLiteral("Tümünü Göster"));
            m_allAccounts = false;
            if (m_entered) setListToGroupView();
        }
    });
}

}  // namespace accounts
