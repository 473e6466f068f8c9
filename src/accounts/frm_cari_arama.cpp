/*
 * Sets up the generic search window for accounts: title, code and special-code columns with a
 * count footer on the title, the CARI_KART query ordered by title, and the account row sets it
 * works on. A chosen id is either located on the accounts page or used to start a new account
 * movement, depending on the purpose given at construction. Its card window, used when none is
 * supplied elsewhere, opens an account card modally.
 */
#include "accounts/frm_cari_arama.h"

#include "accounts/frm_cari_kart.h"
#include "accounts/statement_support.h"
#include "data/company_data.h"
#include "data/row_set.h"
#include "ui/grid_column.h"

namespace accounts {

namespace {
ui::GridColumns searchColumns() {
    ui::GridColumns columns;
    columns.push_back(
        ui::GridColumn::forField(QStringLiteral("UNVANI"), QStringLiteral("Cari Ünvanı"))
            .withFooter(ui::GridSummary::Count, QStringLiteral("Kayıt Sayısı : ,0")));
    columns.push_back(
        ui::GridColumn::forField(QStringLiteral("CARI_KODU"), QStringLiteral("Cari Kodu")));
    columns.push_back(
        ui::GridColumn::forField(QStringLiteral("OZEL_KOD"), QStringLiteral("Özel Kod")));
    return columns;
}

SearchWindowSpec searchSpec() {
    SearchWindowSpec spec;
    spec.objectName = QStringLiteral("Frm_Cari_Arama");
    spec.title = QStringLiteral("Cari Hesap Arama");
    spec.searchRowSet = QStringLiteral("Tbl_Cari_Arama");
    spec.searchLabel = QStringLiteral("Aranacak Cari Ünvan :");
    spec.searchAccessible = QStringLiteral("Aranacak Cari Ünvan");
    spec.listName = QStringLiteral("cariListe");
    spec.listAccessible = QStringLiteral("Cari Hesaplar");
    spec.columns = searchColumns();
    spec.addName = QStringLiteral("cariEkle");
    spec.addText = QStringLiteral("Cari Ekle");
    spec.chooseName = QStringLiteral("cariSec");
    spec.chooseText = QStringLiteral("Cari &Seç");
    spec.chooseAccessible = QStringLiteral("Cari Seç");
    spec.openingSql = QStringLiteral("select * from CARI_KART order by UNVANI");
    spec.table = QStringLiteral("CARI_KART");
    spec.titleField = QStringLiteral("UNVANI");
    spec.groupField = QStringLiteral("CARI_GRUP_ID");
    spec.groupRowSet = QStringLiteral("Tbl_Cari_Grup_Liste");
    spec.listRowSet = QStringLiteral("Tbl_Cari_Liste");
    spec.cardRowSet = QStringLiteral("Tbl_Cari_Kart");
    return spec;
}

// newCard is false here, so a card opened from the search is not filed in the page's group.
void defaultCardWindow(data::CompanyData& company) {
    Frm_Cari_Kart window(company, false);
    window.exec();
}
}  // namespace

Frm_Cari_Arama::Frm_Cari_Arama(data::CompanyData& company, Purpose purpose, bool pageShowsGroups,
                               QWidget* parent)
    : SearchWindow(searchSpec(), company, pageShowsGroups, defaultCardWindow, parent),
      m_purpose(purpose) {}

// True is returned for both purposes. A database error from startMovement leaves this method
// before setMovementStarted, so the movement is not marked as started.
bool Frm_Cari_Arama::useChoice(const QVariant& id) {
    if (m_purpose == Purpose::Locate) {
        locateOnPage(id);
    } else {
        startMovement(id);
        setMovementStarted();
    }
    return true;
}

// The movement row set is opened only if needed before the account is entered in it. The account
// row set is read after that: refreshed when already open, opened otherwise.
void Frm_Cari_Arama::startMovement(const QVariant& id) {
    data::RowSet& movements = company().rowSet(QStringLiteral("Tbl_Cari_Hareket"));
    if (!movements.isOpen()) movements.open();
    startAccountMovement(movements, id);
    data::RowSet& account = company().rowSet(QStringLiteral("Tbl_Cari_Hareket_Cari"));
    if (account.isOpen())
        account.refresh();
    else
        account.open();
}

}  // namespace accounts
