/*
 * A stock search window built on accounts::SearchWindow from the spec below: grid columns, row set
 * names, the opening SQL and button captions. useChoice acts on the chosen card's ID according to
 * the purpose given at construction. It locates the card on the page, starts a new stock movement
 * for it, or sets it as the item of the current purchase or sale row.
 */
#include "stock/frm_stok_arama.h"

#include <QDate>

#include "data/company_data.h"
#include "data/row_set.h"
#include "stock/frm_stok_karti.h"
#include "ui/grid_column.h"

namespace stock {

namespace {
ui::GridColumns searchColumns() {
    ui::GridColumns columns;
    // The name column's footer counts the listed rows.
    columns.push_back(ui::GridColumn::forField(QStringLiteral("ADI"), QStringLiteral("Stok Adı"))
                          .withFooter(ui::GridSummary::Count, QStringLiteral("Kayıt Sayısı : ,0")));
    columns.push_back(
        ui::GridColumn::forField(QStringLiteral("KODU"), QStringLiteral("Stok Kodu")));
    columns.push_back(
        ui::GridColumn::forField(QStringLiteral("OZELKOD1"), QStringLiteral("Özel Kod 1")));
    return columns;
}

accounts::SearchWindowSpec searchSpec() {
    accounts::SearchWindowSpec spec;
    spec.objectName = QStringLiteral("Frm_Stok_Arama");
    spec.title = QStringLiteral("Stok Arama");
    spec.searchRowSet = QStringLiteral("Tbl_Stok_Arama");
    spec.searchLabel = QStringLiteral("Aranacak Stok Adı :");
    spec.searchAccessible = QStringLiteral("Aranacak Stok Adı");
    spec.listName = QStringLiteral("stokListe");
    spec.listAccessible = QStringLiteral("Stoklar");
    spec.columns = searchColumns();
    spec.addName = QStringLiteral("stokEkle");
    spec.addText = QStringLiteral("Stok Ekle");
    spec.chooseName = QStringLiteral("stokSec");
    spec.chooseText = QStringLiteral("Stok &Seç");
    spec.chooseAccessible = QStringLiteral("Stok Seç");
    spec.boldChoose = true;
    // The list opens with every stock card, ordered by name.
    spec.openingSql = QStringLiteral("select * from STOK_KART ORDER BY ADI");
    spec.table = QStringLiteral("STOK_KART");
    spec.titleField = QStringLiteral("ADI");
    spec.groupField = QStringLiteral("STOK_GRUP_ID");
    spec.groupRowSet = QStringLiteral("Tbl_Stok_Grup_Liste");
    spec.listRowSet = QStringLiteral("Tbl_Stok_Liste");
    spec.cardRowSet = QStringLiteral("Tbl_Stok_Kart");
    return spec;
}

// The card window handed to SearchWindow; it is opened modally.
void defaultCardWindow(data::CompanyData& company) {
    Frm_Stok_Karti window(company, false);
    window.exec();
}
}  // namespace

Frm_Stok_Arama::Frm_Stok_Arama(data::CompanyData& company, SearchPurpose purpose,
                               bool pageShowsGroups, QWidget* parent)
    : SearchWindow(searchSpec(), company, pageShowsGroups, defaultCardWindow, parent),
      m_purpose(purpose) {}

bool Frm_Stok_Arama::useChoice(const QVariant& id) {
    switch (m_purpose) {
        case SearchPurpose::Locate:
            // locateOnPage comes from SearchWindow; the pageShowsGroups given to the constructor
            // goes there too.
            locateOnPage(id);
            return true;
        case SearchPurpose::NewMovement:
            startMovement(id);
            // Marked only after startMovement returns, so a thrown error leaves it unset.
            setMovementStarted();
            return true;
        case SearchPurpose::PurchaseItem:
        case SearchPurpose::SaleItem:
            setTradeItem(m_purpose == SearchPurpose::PurchaseItem ? QStringLiteral("Tbl_Alis")
                                                                  : QStringLiteral("Tbl_Satis"),
                         id);
            return true;
        // Purposes not handled here report that the choice was not used.
        default:
            return false;
    }
}

void Frm_Stok_Arama::startMovement(const QVariant& id) {
    data::RowSet& movements = company().rowSet(QStringLiteral("Tbl_Stok_Hareket"));
    // The movement row set is opened if needed, then a row is appended, filled and posted.
    if (!movements.isOpen()) movements.open();
    movements.append();
    movements.setValue(QStringLiteral("STOK_KART_ID"), id);
    movements.setValue(QStringLiteral("TARIH"), QDate::currentDate());
    movements.setValue(QStringLiteral("ISLEM_YERI"), QStringLiteral("SH"));
    movements.post();
    // Read back by its key: the item's name and code come with it, whichever arrangement of
    // the movements is open, and the movement stays the current row.
    movements.refreshCurrent();
    // Posting ends editing, and the row is put back into editing for the window that continues the
    // movement.
    if (!movements.isEditing()) movements.edit();
    data::RowSet& item = company().rowSet(QStringLiteral("Tbl_Stok_Hareket_Stok"));
    if (!item.isOpen()) return;
    // When the item row set follows the movements, reopening it reads the new movement's item.
    // When neither follows the other, it is refreshed. When the movements follow the item it is
    // left as is.
    if (item.master() == &movements) {
        // Reopening takes the item from the new movement.
        item.close();
        item.open();
    } else if (movements.master() != &item) {
        item.refresh();
    }
}

void Frm_Stok_Arama::setTradeItem(const QString& rowSet, const QVariant& id) {
    data::RowSet& trade = company().rowSet(rowSet);
    // Without an open row set or a current row there is no purchase or sale to set the item on.
    if (!trade.isOpen() || trade.currentRow() < 0) return;
    const bool wasEditing = trade.isEditing();
    trade.setValue(QStringLiteral("STOK_KART_ID"), id);
    // Posted and read back so that the row shows the new item's fields.
    trade.post();
    trade.refreshCurrent();
    // The purchase and sale windows keep their row in editing.
    if (wasEditing && !trade.isEditing()) trade.edit();
}

}  // namespace stock
