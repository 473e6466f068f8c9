#include "accounts/page_cari_hareketler.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "accounts/frm_cari_arama.h"
#include "accounts/latest_n_selector.h"
#include "accounts/movement_list.h"
#include "accounts/statement_support.h"
#include "core/settingsfiles.h"
#include "data/company_data.h"
#include "fb/error.h"
#include "ui/command_bar.h"
#include "ui/custom_captions.h"
#include "ui/data_grid.h"
#include "ui/frm_kolon_ayarla.h"
#include "ui/frm_notlar.h"
#include "ui/layout_file.h"

namespace accounts {

namespace {

const QString kHareket = QStringLiteral("Tbl_Cari_Hareket");
const QString kHareketCari = QStringLiteral("Tbl_Cari_Hareket_Cari");
const QString kSelectFrom = QStringLiteral(
    "cari_hareket.*,cari_kart.unvani from cari_hareket left outer join cari_kart on "
    "(cari_hareket.cari_kart_id = cari_kart.id)");
const QString kNewestFirst = QStringLiteral("cari_hareket.id desc");
// Every movement is read in entry order, the order the list shows at first, so that the first
// rows read are the first rows shown and the list can show them while the rest arrive. Without
// sorting the list still shows the newest first (its unsorted order).
const QString kEntryOrder = QStringLiteral("cari_hareket.id");
const QString kAccountOfMovementSql =
    QStringLiteral("SELECT * FROM CARI_KART WHERE ID=:cari_kart_id");

// The page's commands, for its button row and its context menu.
MovementButtons<Page_Cari_Hareketler> pageCommands() {
    using W = Page_Cari_Hareketler;
    return {"Cari Hareket Notu", "cariHareketNotu", &W::islemEkle, &W::islemGuncelle, &W::islemSil,
            &W::satirKopyala, &W::siralamaIptal, &W::filtrelemeIptal, &W::cariHareketNotu, &W::kolonGizleGoster};
}

}  // namespace

Page_Cari_Hareketler::Page_Cari_Hareketler(data::CompanyData& company, QWidget* parent)
    : QWidget(parent), m_company(company) {
    setObjectName(QStringLiteral("carihareketler"));
    m_hooks.searchForNewMovement = [this] {
        Frm_Cari_Arama window(m_company, Frm_Cari_Arama::Purpose::NewMovement, true, this);
        window.exec();
        return window.movementStarted();
    };
    m_hooks.accountNotes = [this] { ui::Frm_Notlar::showNotes(m_company, 3, this); };
    m_hooks.columnChooser = [this] { ui::Frm_Kolon_Ayarla::open(*m_grid); };
    buildLayout();
    buildMenu();
    m_commands = new AccountMovementCommands(company, *m_grid, kMovementMode, this);
    m_commands->hooks().afterChange = [this] { updateAccountBand(); };
}

Page_Cari_Hareketler::~Page_Cari_Hareketler() = default;

void Page_Cari_Hareketler::buildLayout() {
    auto* root = new QVBoxLayout(this);
    auto* band = new QHBoxLayout;
    band->addWidget(ui::headingLabel(QStringLiteral("CARİ HAREKETLER"), this));
    band->addStretch();
    m_selector = new LatestNSelector(this);
    band->addWidget(m_selector);
    QPushButton* export_ =
        ui::commandButton(QStringLiteral("Excel'e Aktar"), QStringLiteral("excelAktar"), this);
    band->addWidget(export_);
    root->addLayout(band);

    m_band = new AccountBand(this);
    root->addWidget(m_band);

    auto* buttons = new QHBoxLayout;
    m_movementNotes = addMovementButtons<Page_Cari_Hareketler>(buttons, this, this, pageCommands());
    m_movementNotes->hide();
    buttons->addStretch();
    root->addLayout(buttons);

    m_grid = new ui::DataGrid(this);
    m_grid->setObjectName(QStringLiteral("cariHareketListe"));
    m_grid->setAccessibleName(QStringLiteral("Cari Hareketler"));
    m_grid->setColumns(accountMovementColumns(MovementList::AllAccounts));
    m_grid->setViewName(core::settingsfiles::layout::kTopluCariHareket.toString());
    // Newest first while nothing is sorted, whichever order the rows were read in.
    m_grid->setUnsortedOrder({{QStringLiteral("ID"), ui::GridSort::Descending}});
    m_grid->setRowIndicatorVisible(true);
    root->addWidget(m_grid, 1);

    connect(m_selector, &LatestNSelector::chosen, this, &Page_Cari_Hareketler::showLatest);
    connect(export_, &QPushButton::clicked, this, [this] { m_grid->exportWithDialog(); });
    connect(m_band, &AccountBand::notesRequested, this, [this] {
        if (m_hooks.accountNotes) m_hooks.accountNotes();
        updateAccountBand();
    });
    connect(m_grid, &ui::DataGrid::rowActivated, this, [this](int) { islemGuncelle(); });
}

void Page_Cari_Hareketler::buildMenu() {
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("cariHareketMenu"));
    addMovementPageActions<Page_Cari_Hareketler>(m_menu, this, pageCommands());
    m_grid->setContextMenu(m_menu);
}

QString Page_Cari_Hareketler::accountText(const QString& column) const {
    return m_band->text(column);
}

QPushButton* Page_Cari_Hareketler::accountNotesButton() const { return m_band->notesButton(); }

QString Page_Cari_Hareketler::statusText() const { return m_band->status(); }

void Page_Cari_Hareketler::enter() {
    ui::restoreLayout({m_grid}, core::settingsfiles::layout::kTopluCariHareket);
    try {
        ui::customCaptions(m_company, ui::customfields::kCariHareket).applyTo(*m_grid);
        data::RowSet& movements = m_company.rowSet(kHareket);
        data::RowSet& account = m_company.rowSet(kHareketCari);
        account.close();
        movements.close();
        movements.setMaster(nullptr, {});
        m_grid->setSorting({{QStringLiteral("ID"), ui::GridSort::Ascending}});
        showLatest(10);
        account.setSql(kAccountOfMovementSql);
        account.setMaster(&movements, QStringLiteral("CARI_KART_ID"), QStringLiteral("cari_kart_id"));
        account.open();
        const auto update = [this] { updateAccountBand(); };
        m_links = {connect(&account, &data::RowSet::reset, this, update),
                   connect(&account, &data::RowSet::rowChanged, this, update),
                   connect(&movements, &data::RowSet::currentChanged, this, update)};
        m_entered = true;
        updateAccountBand();
    } catch (const fb::DbError& e) {
        showDbError(e);
    }
}

void Page_Cari_Hareketler::leave() {
    for (const auto& link : m_links) disconnect(link);
    m_links.clear();
    disconnect(m_fetchLink);
    if (!m_entered) return;
    m_entered = false;
    m_grid->clearFilter();
    ui::storeLayout({m_grid}, core::settingsfiles::layout::kTopluCariHareket);
    m_grid->setRowSet(nullptr);
    m_company.rowSet(kHareket).close();
    m_company.rowSet(kHareketCari).close();
}

void Page_Cari_Hareketler::showLatest(int count) {
    const LatestNChoice& choice = latestNChoice(count);
    data::RowSet& movements = m_company.rowSet(kHareket);
    data::RowSet& account = m_company.rowSet(kHareketCari);
    try {
        const bool all = choice.count == 0;
        movements.close();
        movements.setIncremental(all ? kFirstRowsOfAll : 0);
        movements.setSql(latestNSql(kSelectFrom, all ? kEntryOrder : kNewestFirst, choice.count));
        movements.open();
        m_grid->setRowSet(&movements);
        m_count = choice.count;
        disconnect(m_fetchLink);
        if (movements.isFetching()) {
            m_band->setStatus(QStringLiteral("Kayıtlar okunuyor..."));
            m_fetchLink = connect(&movements, &data::RowSet::fetchFinished, this,
                                  [this, status = choice.status] { m_band->setStatus(status); });
        } else {
            m_band->setStatus(choice.status);
        }
        if (m_entered) {
            account.close();
            account.open();
        }
    } catch (const fb::DbError& e) {
        showDbError(e);
    }
    updateAccountBand();
}

void Page_Cari_Hareketler::updateAccountBand() {
    const data::RowSet& movements = m_company.rowSet(kHareket);
    m_band->showAccount(m_company.rowSet(kHareketCari));
    m_movementNotes->setVisible(hasNotes(movements));
}

void Page_Cari_Hareketler::islemEkle() {
    const bool started = m_hooks.searchForNewMovement && m_hooks.searchForNewMovement();
    if (started && m_commands->hooks().movementWindow)
        m_commands->hooks().movementWindow(kMovementMode);
    m_commands->reread(m_grid->currentLine());
}

void Page_Cari_Hareketler::islemGuncelle() { m_commands->update(); }

void Page_Cari_Hareketler::islemSil() { m_commands->remove(); }

void Page_Cari_Hareketler::satirKopyala() { m_commands->copy(); }

void Page_Cari_Hareketler::cariHareketNotu() { m_commands->notes(); }

void Page_Cari_Hareketler::siralamaIptal() { m_grid->clearSorting(); }

void Page_Cari_Hareketler::filtrelemeIptal() { m_grid->clearFilter(); }

void Page_Cari_Hareketler::kolonGizleGoster() {
    if (m_hooks.columnChooser) m_hooks.columnChooser();
}

}  // namespace accounts
