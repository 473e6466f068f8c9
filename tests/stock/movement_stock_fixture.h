#pragma once

#include <QDate>
#include <QString>

#include "../accounts/movement_fixture.h"
#include "fb/value.h"

namespace stock {
class Frm_Stok_Islem;
}

namespace testsupport {

// Picks "Stok Giriş" ("G"), "Stok Çıkış" ("C") or "-" from the movement window's direction list.
void pickStockDirection(stock::Frm_Stok_Islem& window, const QString& code);

// The account company of MovementTest with an item "Vida M8" (and a second one, "Somun M8"),
// the stock windows registered, the administrator check passing, and helpers that write stock
// movements straight into the database (committed), as other windows would have left them.
class StockMovementTest : public MovementTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // A movement of the item: direction "G", "C" or "-", a quantity, an account (optional).
    qint64 addStockMovement(const QString& direction, int quantity, const fb::Value& account = {},
                            qint64 item = 0);
    // A movement of another origin as the database would have produced it: "CH" with the
    // account movement `owner`, "ALIS" or "SATIS" from a purchase or sale it writes (the
    // owner's key is returned through `owner` then).
    qint64 addProducedMovement(const QString& origin, int quantity, qint64& owner);
    // Rows of STOK_HAREKET as this connection sees them, and as another one (committed only).
    qint64 stockMovementCount();
    qint64 committedStockMovementCount();
    // The item's column (GIREN_MIKTAR, ...) as a plain number, as this connection sees it.
    QString itemTotal(const char* column, qint64 item = 0);

    qint64 m_item = 0;
    qint64 m_otherItem = 0;
};

}  // namespace testsupport
