/*
 * Fills the purchase and sale openers in trade::links and registers origin openers for purchases
 * and sales. Both origin openers share openRecord, which narrows Tbl_Alis or Tbl_Satis to one
 * record, edits it in its window, then gives the row set back its listing statement.
 */
#include "trade/entry_windows.h"

#include "accounts/origin_dispatch.h"
#include "accounts/statement_support.h"
#include "data/company_data.h"
#include "data/row_set.h"
#include "fb/error.h"
#include "trade/frm_alis.h"
#include "trade/frm_satis.h"
#include "trade/trade_links.h"

namespace trade {

namespace {

// The record with this key alone in its row set (Tbl_Alis, Tbl_Satis), in editing, in its
// window; the row set is closed after, back on the statement it had, for the page that lists
// them to open it again as it needs.
template <class Window>
void openRecord(data::CompanyData& company, const QString& rowSetName, const QString& table,
                qint64 recordId, QWidget* parent) {
    data::RowSet& records = company.rowSet(rowSetName);
    // The listing SQL is saved before anything changes so it can be restored after the window
    // closes, even after an error.
    const QString listed = records.sql();
    try {
        records.close();
        // %1 is the table name wherever it appears: "alis" gives "select alis.*, ... where alis.id
        // = :ID"; the joins add the item's name and the account's title and first phone number.
        records.setSql(QStringLiteral("select %1.*, stok_kart.adi, cari_kart.unvani, cari_kart.tel_no_1 "
                                      "from %1 left outer join stok_kart on (%1.stok_kart_id = stok_kart.id) "
                                      "left outer join cari_kart on (%1.cari_kart_id = cari_kart.id) "
                                      "where %1.id = :ID")
                           .arg(table));
        records.setParam(QStringLiteral("ID"), recordId);
        records.open();
        // A key with no record opens no window.
        if (records.currentRow() >= 0) {
            records.edit();
            // Mode 1 is the same mode that Frm_Alis::showPurchase uses.
            Window window(company, 1, parent);
            window.exec();
        }
    } catch (const fb::DbError& e) {
        accounts::showDbError(e);
    }
    // Reached after a caught error too; the row set is left closed, holding its listing SQL again.
    records.close();
    records.setSql(listed);
}

}  // namespace

void registerEntryWindows() {
    links().purchaseWindow = [](data::CompanyData& company, QWidget* parent) {
        Frm_Alis::showPurchase(company, parent);
    };
    links().saleWindow = [](data::CompanyData& company, QWidget* parent) {
        Frm_Satis::showSale(company, parent);
    };
    // Purchase-origin movements open their record from Tbl_Alis on table alis, and sale-origin
    // movements from Tbl_Satis on table satis.
    accounts::registerOriginOpener(accounts::kOriginPurchase,
                                   [](data::CompanyData& company, qint64 id, QWidget* parent) {
                                       openRecord<Frm_Alis>(company, QStringLiteral("Tbl_Alis"),
                                                            QStringLiteral("alis"), id, parent);
                                   });
    accounts::registerOriginOpener(accounts::kOriginSale,
                                   [](data::CompanyData& company, qint64 id, QWidget* parent) {
                                       openRecord<Frm_Satis>(company, QStringLiteral("Tbl_Satis"),
                                                             QStringLiteral("satis"), id, parent);
                                   });
}

}  // namespace trade
