/*
 * Configures the shared card page for account cards: its row sets and queries, its grid columns
 * and footers, and the extra buttons and menus it adds. Each hook runs a modal window (groups,
 * group transfer, card, search, statement, import, notes); the hooks are set before build(). After
 * an import or a group transfer, the card list is refreshed, but only while the page is entered.
 * Two view actions switch between a phone view and a balance view of the list.
 */
#include "accounts/page_cari_hesaplar.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "accounts/frm_cari_arama.h"
#include "accounts/frm_cari_excel.h"
#include "accounts/frm_cari_grup.h"
#include "accounts/frm_cari_grup_aktar.h"
#include "accounts/frm_cari_hareket.h"
#include "accounts/frm_cari_kart.h"
#include "accounts/statement_support.h"
#include "core/settingsfiles.h"
#include "data/company_data.h"
#include "reports/report_catalog.h"
#include "ui/command_bar.h"
#include "ui/custom_captions.h"
#include "ui/data_grid.h"
#include "ui/frm_notlar.h"
#include "ui/pictures.h"

namespace accounts {

namespace {

using ui::GridBand;
using ui::GridColumn;

const QString kCariListe = QStringLiteral("Tbl_Cari_Liste");

// The columns the two view actions show and hide as a group.
const QStringList kPhoneColumns = {QStringLiteral("TEL_NO_1"), QStringLiteral("TEL_NO_2"),
                                   QStringLiteral("FAKS_NO"), QStringLiteral("GSM_NO")};
const QStringList kBalanceColumns = {QStringLiteral("TOPLAM_BORC"), QStringLiteral("TOPLAM_ALACAK"),
                                     QStringLiteral("TOPLAM_BAKIYE")};
const QString kState = QStringLiteral("BAKIYE_DURUM");

CardPageSpec spec() {
    CardPageSpec s;
    s.objectName = QStringLiteral("carihesaplar");
    s.word = QStringLiteral("Cari");
    s.nameWord = QStringLiteral("cari");
    s.heading = QStringLiteral("CARİ HESAP KARTLARI");
    s.listName = QStringLiteral("Cari Hesaplar");
    s.listRowSet = kCariListe;
    s.groupRowSet = QStringLiteral("Tbl_Cari_Grup_Liste");
    s.cardRowSet = QStringLiteral("Tbl_Cari_Kart");
    // The group view lists the cards of the group bound to :PR_ID; the all view lists every card;
    // both are ordered by ID.
    s.groupViewSql = QStringLiteral("select * from CARI_KART WHERE CARI_GRUP_ID=:PR_ID ORDER BY ID");
    s.allViewSql = QStringLiteral("select * from CARI_KART ORDER BY ID");
    s.oneCardSql = QStringLiteral("Select * from CARI_KART where  ID = :ID");
    s.movementsSql = QStringLiteral("Select * from CARI_HAREKET where  CARI_KART_ID = :ID");
    s.searchColumn = QStringLiteral("UNVANI");
    // The card's key and what the database derives.
    s.notCopied = {QStringLiteral("ID"), QStringLiteral("TOPLAM_BORC"), QStringLiteral("TOPLAM_ALACAK"),
                   QStringLiteral("TOPLAM_BAKIYE"), QStringLiteral("BAKIYE_DURUM"), QStringLiteral("NOT_GOSTER")};
    s.layoutFile = core::settingsfiles::layout::kCariTanimlar;
    s.captionsGroup = ui::customfields::kCariKart;
    s.notesKind = 1;
    return s;
}

}  // namespace

Page_Cari_Hesaplar::Page_Cari_Hesaplar(data::CompanyData& company, QWidget* parent)
    : CardPage(spec(), company, parent) {
    // Every hook constructs its window when it runs, so each window sees the page's current state.
    m_hooks.groups = [this] {
        Frm_Cari_Grup window(m_company, this);
        window.exec();
    };
    m_hooks.groupTransfer = [this] {
        Frm_Cari_Grup_Aktar window(m_company, this);
        window.exec();
    };
    m_hooks.card = [this](bool newCard) {
        // isAllCardsView() is read when the hook runs, so the card window learns which view is
        // showing at that moment.
        Frm_Cari_Kart window(m_company, newCard, !isAllCardsView(), this);
        window.exec();
    };
    m_hooks.search = [this] {
        Frm_Cari_Arama window(m_company, Frm_Cari_Arama::Purpose::Locate, !isAllCardsView(), this);
        window.exec();
    };
    m_hooks.statement = [this] {
        Frm_Cari_Hareket window(m_company, this);
        window.exec();
    };
    m_hooks.import = [this] { Frm_Cari_Excel::run(m_company, this); };
    m_hooks.notes = [this](int kind) { ui::Frm_Notlar::showNotes(m_company, kind, this); };
    // Comes last so that anything build() wires up finds the hooks already set.
    build();
}

Page_Cari_Hesaplar::~Page_Cari_Hesaplar() = default;

void Page_Cari_Hesaplar::addBandButtons(QHBoxLayout* band) {
    QPushButton* import = ui::commandButton(QStringLiteral("<< Excel'den Aktar"), QStringLiteral("exceldenAktar"), this);
    band->addWidget(import);
    connect(import, &QPushButton::clicked, this, [this] {
        if (m_hooks.import) m_hooks.import();
        // Refreshes only while the page is entered; otherwise the list is left as it is.
        if (m_entered) m_company.rowSet(kCariListe).refresh();
    });
}

void Page_Cari_Hesaplar::addReportActions(QMenu* menu) {
    // The inputs are gathered when a report is chosen, from whichever card is focused at that
    // moment.
    reports::fillReportMenu(menu, m_company, reports::ReportMenu::Accounts, 1, [this] {
        reports::ReportInputs in;
        const QString group = QStringLiteral("CARI_GRUP_ID");
        in.accountId = focusedValue(QStringLiteral("ID"));
        in.accountGroupId = focusedValue(group);
        in.accountTreeGroupId = reportGroupId(group);
        return in;
    }, this);
}

void Page_Cari_Hesaplar::addTreeButtons(QVBoxLayout* panel, QWidget* parent) {
    QPushButton* groups = ui::commandButton(QStringLiteral("Cari Grup İşlemler"), QStringLiteral("cariGrupIslemler"), parent);
    QPushButton* transfer = ui::commandButton(QStringLiteral("Cari Grup Aktar"), QStringLiteral("cariGrupAktar"), parent);
    panel->addWidget(groups);
    panel->addWidget(transfer);
    connect(groups, &QPushButton::clicked, this, &Page_Cari_Hesaplar::grupIslemler);
    connect(transfer, &QPushButton::clicked, this, [this] {
        if (m_hooks.groupTransfer) m_hooks.groupTransfer();
        if (m_entered) m_company.rowSet(kCariListe).refresh();
    });
}

void Page_Cari_Hesaplar::buildColumns() {
    const QString money = QStringLiteral(",0.00");
    // The phone and balance columns start hidden in the right band until a view action shows them.
    ui::GridColumns columns = {
        notesColumn(),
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
        stateColumn(QStringLiteral("Bakiye Durum"), {{QStringLiteral("K"), QStringLiteral("K")},
                                                     {QStringLiteral("A"), QStringLiteral("A")},
                                                     {QStringLiteral("B"), QStringLiteral("B")}}),
    };
    grid()->setColumns(std::move(columns));
    // Builds the Bakiye footer from the debt, credit and balance columns together with the state
    // column, using the state codes K, B and A.
    grid()->setFooterHook(ui::balanceFooter(QStringLiteral("TOPLAM_BORC"), QStringLiteral("TOPLAM_ALACAK"),
                                            QStringLiteral("TOPLAM_BAKIYE"), kState,
                                            {QStringLiteral("K"), QStringLiteral("B"), QStringLiteral("A")}));
}

void Page_Cari_Hesaplar::addViewActions(QMenu* menu) {
    using C = ui::Command<Page_Cari_Hesaplar>;
    ui::addCommandActions<Page_Cari_Hesaplar>(menu, this,
                                              {C{"Telefonlar", "telefonlar", &Page_Cari_Hesaplar::telefonlar},
                                               C{"Bakiyeler", "bakiyeler", &Page_Cari_Hesaplar::bakiyeler}});
}

void Page_Cari_Hesaplar::islemler() {
    // With no rows, only the message is shown and nothing is prepared.
    if (listEmpty(QStringLiteral("Kayıt bulunamadı."), QStringLiteral("Bilgi"))) return;
    guarded([this] {
        const fb::Value id = focusedId();
        // The statement's row sets are prepared for the focused card before the window opens, and
        // afterWindow() gets the same id once it closes.
        prepareAccountStatement(m_company, id);
        if (m_hooks.statement) m_hooks.statement();
        afterWindow(id);
    });
}

void Page_Cari_Hesaplar::telefonlar() {
    // Toggles the phone view: when TEL_NO_1 is hidden, the four phone columns are shown and the
    // balances and state are hidden; when it is visible, the phones are hidden and only the state
    // is shown again.
    const bool phonesShown = grid()->isColumnVisible(QStringLiteral("TEL_NO_1"));
    for (const QString& c : kPhoneColumns) grid()->setColumnVisible(c, !phonesShown);
    for (const QString& c : kBalanceColumns) grid()->setColumnVisible(c, false);
    grid()->setColumnVisible(kState, phonesShown);
}

void Page_Cari_Hesaplar::bakiyeler() {
    // Toggles the balance view: the state column is always shown and the phones always hidden,
    // while the three balance columns appear when TOPLAM_BAKIYE was hidden and disappear when it
    // was visible.
    const bool balancesShown = grid()->isColumnVisible(QStringLiteral("TOPLAM_BAKIYE"));
    grid()->setColumnVisible(kState, true);
    for (const QString& c : kPhoneColumns) grid()->setColumnVisible(c, false);
    for (const QString& c : kBalanceColumns) grid()->setColumnVisible(c, !balancesShown);
}

}  // namespace accounts
