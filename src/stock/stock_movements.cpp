/*
 * Fills the statement and movement-window openers in stock::links and registers the opener for
 * stock-origin movements. The statement opener prepares the item-led row sets, runs
 * Frm_Stok_Hareket, then closes both row sets. The origin opener loads a single movement with its
 * item following it, shows Frm_Stok_Islem on it, then closes and detaches both.
 */
#include "stock/stock_movements.h"

#include "accounts/origin_dispatch.h"
#include "accounts/statement_support.h"
#include "data/company_data.h"
#include "data/row_set.h"
#include "fb/error.h"
#include "stock/frm_stok_hareket.h"
#include "stock/frm_stok_islem.h"
#include "stock/stock_links.h"
#include "stock/stock_movement_support.h"

namespace stock {

namespace {

// The stock movement with this key alone in Tbl_Stok_Hareket, in editing, with its item
// following it, in the movement window for one item; both row sets closed after.
void openStockMovement(data::CompanyData& company, qint64 movementId, QWidget* parent) {
    data::RowSet& movements = company.rowSet(kMovements);
    data::RowSet& item = company.rowSet(kMovementItem);
    try {
        movements.close();
        item.close();
        item.setMaster(nullptr, {});
        movements.setMaster(nullptr, {});
        // Incremental reading is turned off because the query matches one key.
        movements.setIncremental(0);
        movements.setSql(QStringLiteral("select ") + kMovementsFrom +
                         QStringLiteral(" where stok_hareket.id = :ID"));
        movements.setParam(QStringLiteral("ID"), movementId);
        movements.open();
        item.setSql(QStringLiteral("SELECT * FROM Stok_KART \n WHERE \nID=:stok_kart_id "));
        // The item follows the movement, with its :stok_kart_id fed from the movement's
        // STOK_KART_ID, so it is opened only after the movements.
        item.setMaster(&movements, QStringLiteral("STOK_KART_ID"), QStringLiteral("stok_kart_id"));
        item.open();
        // A key that matches no movement shows no window.
        if (movements.currentRow() >= 0) {
            movements.edit();
            Frm_Stok_Islem::showMovement(company, Frm_Stok_Islem::ForOneItem, parent);
        }
    } catch (const fb::DbError& e) {
        accounts::showDbError(e);
    }
    // Cleanup runs whether or not a database error was caught, and the item is detached from the
    // movements it followed.
    item.close();
    movements.close();
    item.setMaster(nullptr, {});
}

}  // namespace

void registerStockMovementWindows() {
    links().statement = [](data::CompanyData& company, const QVariant& itemId, QWidget* parent) {
        try {
            // An error is shown, but the window still opens below.
            prepareItemStatement(company, itemId);
        } catch (const fb::DbError& e) {
            accounts::showDbError(e);
        }
        {
            // Scoped so that the window is destroyed before the row sets it reads are closed.
            Frm_Stok_Hareket window(company, parent);
            window.exec();
        }
        company.rowSet(kMovements).close();
        company.rowSet(kMovementItem).close();
    };
    links().movementWindow = [](data::CompanyData& company, int entryMode, QWidget* parent) {
        Frm_Stok_Islem::showMovement(company, entryMode, parent);
    };
    accounts::registerOriginOpener(accounts::kOriginStock, &openStockMovement);
}

}  // namespace stock
