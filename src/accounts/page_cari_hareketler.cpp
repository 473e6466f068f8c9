/*
 * Configures the shared movements page for account movements and connects its hooks to the account
 * search, notes and column windows. The hooks are set before build(), and the commands are created
 * after it because they need the grid that build() makes.
 */
#include "accounts/page_cari_hareketler.h"

#include "accounts/frm_cari_arama.h"
#include "accounts/movement_list.h"
#include "core/settingsfiles.h"
#include "data/company_data.h"
#include "ui/custom_captions.h"
#include "ui/data_grid.h"
#include "ui/frm_kolon_ayarla.h"
#include "ui/frm_notlar.h"

namespace accounts {

namespace {

MovementsPageSpec spec() {
    MovementsPageSpec s;
    s.objectName = QStringLiteral("carihareketler");
    s.heading = QStringLiteral("CARİ HAREKETLER");
    s.listName = QStringLiteral("cariHareketListe");
    s.listCaption = QStringLiteral("Cari Hareketler");
    s.menuName = QStringLiteral("cariHareketMenu");
    s.columns = accountMovementColumns(MovementList::AllAccounts);
    s.layoutFile = core::settingsfiles::layout::kTopluCariHareket;
    s.captionsGroup = ui::customfields::kCariHareket;
    s.movementsRowSet = QStringLiteral("Tbl_Cari_Hareket");
    s.partyRowSet = QStringLiteral("Tbl_Cari_Hareket_Cari");
    // Joins each movement's account so the list can show the title (UNVANI) beside the movement's
    // own columns.
    s.selectFrom = QStringLiteral(
        "cari_hareket.*,cari_kart.unvani from cari_hareket left outer join cari_kart on "
        "(cari_hareket.cari_kart_id = cari_kart.id)");
    s.newestFirst = QStringLiteral("cari_hareket.id desc");
    // Every movement is read in entry order, the order the list shows at first, so that the
    // first rows read are the first rows shown and the list can show them while the rest
    // arrive. Without sorting the list still shows the newest first (its unsorted order).
    s.entryOrder = QStringLiteral("cari_hareket.id");
    // The :cari_kart_id parameter is filled from the current movement's CARI_KART_ID through
    // partyKey and partyParam.
    s.partyOfMovementSql = QStringLiteral("SELECT * FROM CARI_KART WHERE ID=:cari_kart_id");
    s.partyKey = QStringLiteral("CARI_KART_ID");
    s.partyParam = QStringLiteral("cari_kart_id");
    s.notesCaption = QStringLiteral("Cari Hareket Notu");
    s.notesName = QStringLiteral("cariHareketNotu");
    return s;
}

}  // namespace

Page_Cari_Hareketler::Page_Cari_Hareketler(data::CompanyData& company, QWidget* parent)
    : MovementsPage(spec(), company, parent) {
    m_hooks.searchForNewMovement = [this] {
        // Runs the account search modally with purpose NewMovement; its result tells islemEkle()
        // whether to open the movement window.
        Frm_Cari_Arama window(m_company, Frm_Cari_Arama::Purpose::NewMovement, true, this);
        window.exec();
        return window.movementStarted();
    };
    m_hooks.accountNotes = [this] { ui::Frm_Notlar::showNotes(m_company, 3, this); };
    m_hooks.columnChooser = [this] { ui::Frm_Kolon_Ayarla::open(*grid()); };
    build();
    // Must follow build(), which creates the grid these commands act on.
    m_commands = new AccountMovementCommands(company, *grid(), kMovementMode, this);
    // After any command changes a movement, the account band and notes button are refreshed.
    m_commands->hooks().afterChange = [this] { updateBand(); };
}

Page_Cari_Hareketler::~Page_Cari_Hareketler() = default;

PartyBand* Page_Cari_Hareketler::createBand() {
    auto* band = new AccountBand(this);
    connect(band, &AccountBand::notesRequested, this, [this] {
        if (m_hooks.accountNotes) m_hooks.accountNotes();
        // Refreshes afterwards so the band reflects notes edited in the window.
        updateBand();
    });
    return band;
}

QString Page_Cari_Hareketler::accountText(const QString& column) const { return m_band->text(column); }

QPushButton* Page_Cari_Hareketler::accountNotesButton() const { return m_band->notesButton(); }

bool Page_Cari_Hareketler::searchForNewMovement() {
    // False when no search hook is set, so no movement window opens.
    return m_hooks.searchForNewMovement && m_hooks.searchForNewMovement();
}

void Page_Cari_Hareketler::chooseColumns() {
    if (m_hooks.columnChooser) m_hooks.columnChooser();
}

}  // namespace accounts
