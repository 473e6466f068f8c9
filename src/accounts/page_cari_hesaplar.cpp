#include "accounts/page_cari_hesaplar.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include "accounts/frm_cari_arama.h"
#include "accounts/frm_cari_excel.h"
#include "accounts/frm_cari_grup.h"
#include "accounts/frm_cari_grup_aktar.h"
#include "accounts/frm_cari_hareket.h"
#include "accounts/frm_cari_kart.h"
#include "accounts/group_tree.h"
#include "accounts/statement_support.h"
#include "core/dialogs.h"
#include "core/settingsfiles.h"
#include "data/company_data.h"
#include "fb/error.h"
#include "fb/statement.h"
#include "ui/command_bar.h"
#include "ui/custom_captions.h"
#include "ui/data_grid.h"
#include "ui/pane_switch.h"
#include "ui/frm_notlar.h"
#include "ui/layout_file.h"
#include "ui/pictures.h"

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
    return ui::commandButton(caption, name, parent);
}

QAction* action(QMenu* menu, const QString& name, const QString& caption) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(name);
    return a;
}

}  // namespace

Page_Cari_Hesaplar::Page_Cari_Hesaplar(data::CompanyData& company, QWidget* parent)
    : QWidget(parent), m_company(company) {
    setObjectName(QStringLiteral("carihesaplar"));
    m_hooks.groups = [this] {
        Frm_Cari_Grup window(m_company, this);
        window.exec();
    };
    m_hooks.groupTransfer = [this] {
        Frm_Cari_Grup_Aktar window(m_company, this);
        window.exec();
    };
    m_hooks.card = [this](bool newCard) {
        Frm_Cari_Kart window(m_company, newCard, !m_allAccounts, this);
        window.exec();
    };
    m_hooks.search = [this] {
        Frm_Cari_Arama window(m_company, Frm_Cari_Arama::Purpose::Locate, !m_allAccounts, this);
        window.exec();
    };
    m_hooks.statement = [this] {
        Frm_Cari_Hareket window(m_company, this);
        window.exec();
    };
    m_hooks.import = [this] { Frm_Cari_Excel::run(m_company, this); };
    m_hooks.notes = [this](int kind) { ui::Frm_Notlar::showNotes(m_company, kind, this); };
    buildLayout();
    buildColumns();
    buildMenus();
}

Page_Cari_Hesaplar::~Page_Cari_Hesaplar() = default;

void Page_Cari_Hesaplar::buildLayout() {
    auto* root = new QVBoxLayout(this);
    auto* band = new QHBoxLayout;
    band->addWidget(ui::headingLabel(QStringLiteral("CARİ HESAP KARTLARI"), this));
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
    m_tree = new GroupTree(m_treePanel);
    m_tree->setObjectName(QStringLiteral("cariGruplar"));
    m_tree->setAccessibleName(QStringLiteral("Cari Gruplar"));
    m_tree->setCaption(QStringLiteral(" Cari Gruplar"));
    left->addWidget(m_tree);

    auto* right = new QWidget(m_splitter);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    auto* buttons = new QHBoxLayout;
    using C = ui::Command<Page_Cari_Hesaplar>;
    ui::addCommandButtons<Page_Cari_Hesaplar>(
        buttons, this, right,
        {C{"Cari Ekle", "cariEkle", &Page_Cari_Hesaplar::cariEkle},
         C{"Cari Güncelle", "cariGuncelle", &Page_Cari_Hesaplar::cariGuncelle},
         C{"Cari Sil", "cariSil", &Page_Cari_Hesaplar::cariSil},
         C{"Cari Arama", "cariArama", &Page_Cari_Hesaplar::cariArama},
         C{"Notlar", "notlar", &Page_Cari_Hesaplar::notlar},
         C{"Cari İşlemler >>", "cariIslemler", &Page_Cari_Hesaplar::cariIslemler},
         C{"Filtreleme İptal", "filtrelemeIptal", &Page_Cari_Hesaplar::filtrelemeIptal},
         C{"Sıralama İptal", "siralamaIptal", &Page_Cari_Hesaplar::siralamaIptal},
         C{"Satır Kopyala", "satirKopyala", &Page_Cari_Hesaplar::satirKopyala}});
    buttons->addStretch();
    rightLayout->addLayout(buttons);
    m_grid = new ui::DataGrid(right);
    m_grid->setObjectName(QStringLiteral("cariListe"));
    m_grid->setAccessibleName(QStringLiteral("Cari Hesaplar"));
    ui::addPaneSwitch(this, {m_tree, m_grid});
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
        if (m_entered && !m_allAccounts) m_company.rowSet(kGrupListe).refresh();
    });
    connect(transfer, &QPushButton::clicked, this, [this] {
        if (m_hooks.groupTransfer) m_hooks.groupTransfer();
        if (m_entered) m_company.rowSet(kCariListe).refresh();
    });
    connect(m_grid, &ui::DataGrid::rowActivated, this, [this](int) { cariIslemler(); });
}

void Page_Cari_Hesaplar::buildColumns() {
    const QString money = QStringLiteral(",0.00");
    ui::GridColumns columns = {
        GridColumn::forField(QStringLiteral("NOT_GOSTER"), QStringLiteral("Notlar"))
            .inBand(GridBand::Left)
            .withValueText(QStringLiteral("1"), QStringLiteral("Notu Var !"), ui::notesIcon())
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
            .withValueText(QStringLiteral("K"), QStringLiteral("K"),
                           ui::balanceStateIcon(QStringLiteral("K")))
            .withValueText(QStringLiteral("A"), QStringLiteral("A"),
                           ui::balanceStateIcon(QStringLiteral("A")))
            .withValueText(QStringLiteral("B"), QStringLiteral("B"),
                           ui::balanceStateIcon(QStringLiteral("B")))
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
    m_tree->setRowSet(nullptr);
    m_company.rowSet(kGrupListe).close();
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
    m_tree->setRowSet(&groups);
}

void Page_Cari_Hesaplar::setListToAllView() {
    data::RowSet& list = m_company.rowSet(kCariListe);
    list.close();
    m_tree->setRowSet(nullptr);
    m_company.rowSet(kGrupListe).close();
    list.setMaster(nullptr, {});
    list.setSql(kAllViewSql);
    list.open();
    m_grid->setRowSet(&list);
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
        showDbError(e);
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
    if (m_hooks.search) m_hooks.search();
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
        prepareAccountStatement(m_company, id);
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

void Page_Cari_Hesaplar::filtrelemeIptal() { m_grid->clearFilter(); }

void Page_Cari_Hesaplar::siralamaIptal() { m_grid->clearSorting(); }

}  // namespace accounts
