#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <functional>

#include "accounts/movement_list.h"
#include "ui/grid_column.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace data {
class CompanyData;
class RowSet;
}  // namespace data

namespace stock {

// Pieces shared by the stock movement window, the stock statement and the stock movements
// page.

inline const QString kMovements = QStringLiteral("Tbl_Stok_Hareket");
inline const QString kMovementItem = QStringLiteral("Tbl_Stok_Hareket_Stok");
// The columns and joins of every list of stock movements (after "select "): the movement with
// its item's name and code and its account's title.
inline const QString kMovementsFrom = QStringLiteral(
    "stok_hareket.*,stok_kart.adi,stok_kart.kodu,cari_kart.unvani from stok_hareket left outer "
    "join stok_kart on (stok_hareket.stok_kart_id = stok_kart.id) left outer join cari_kart on "
    "(stok_hareket.cari_kart_id = cari_kart.id)");

// The administrator check of the commands that change stock data: true when the logged-in
// user may, otherwise "Giriş Yetkiniz Yok !" (caption "Uyarı", warning icon) has been shown.
// The program installs the registry's check at start; until one is installed every such
// command is refused, so that a window opened without it never lets anyone change data.
void setAdministratorCheck(std::function<bool()> check);
bool checkAdministrator();

// The ten movement types (HAREKET_TIPI) in the order they are offered; the stored value is
// the shown text.
const QStringList& stockMovementTypes();
// BAKIYE_DURUM of an item as shown: "STOK YOK", "STOK MEVCUT", "STOK EKSİDE"; any other value
// as stored.
QString stockStateText(const QString& code);
// A quantity in the company quantity format; an empty value shows as 0.
QString quantityText(const QVariant& value);
// An item column's value as the item bands show it: the state as text, the *_MIKTAR totals in
// the quantity format, anything else as stored; blank when no item is shown.
QString itemFieldText(const data::RowSet& item, const QString& column);

// Tbl_Stok_Hareket as a movement list's side: "SH" movements of STOK_KART_ID; a movement made
// from an account movement, purchase or sale is owned by CARI_HAREKET_ID, ALIS_ID or SATIS_ID;
// notes of kind 5.
const accounts::MovementSide& stockMovementSide();
// Opens the window that owns a stock movement of another origin: the account movement window
// for "CH", the purchase or sale window (through accounts::openByOrigin) for "ALIS" and
// "SATIS"; nothing for any other origin or without an opener.
void openStockMovementOwner(data::CompanyData& company, const QString& origin, qint64 recordId,
                            QWidget* parent);
// Makes a stock movement list's commands stock ones: the movement window Frm_Stok_Islem, the
// owners' windows by openStockMovementOwner and the administrator check; afterChange as given.
void useStockMovementWindows(accounts::AccountMovementCommands& commands,
                             data::CompanyData& company, QWidget* window,
                             std::function<void()> afterChange);

enum class StockMovementList {
    Statement,  // one item's movements, with the running remaining quantity
    AllItems,   // every item's movements, with the item's name and code
};
ui::GridColumns stockMovementColumns(StockMovementList list);

// The item-led arrangement of the statement: Tbl_Stok_Hareket_Stok on the one item (an empty
// key: no item), standing on its own, and Tbl_Stok_Hareket on the item's movements following
// it, both open. The movements are read in entry order, the first ones at once and the rest
// while the window is in use, so a long statement shows at once with its running quantities
// right.
void prepareItemStatement(data::CompanyData& company, const QVariant& itemId);
inline constexpr int kStatementFirstRows = 200;

// The item band of the statement and the movements page: code and name in bold grey letters,
// producer and special codes, the totals and the state as read-only fields, " Notu Var !"
// while the item has notes, and a status line at the right end.
class StockBand : public accounts::PartyBand {
    Q_OBJECT
  public:
    explicit StockBand(QWidget* parent = nullptr);

    void showItem(const data::RowSet& item);
    void showRow(const data::RowSet& party) override { showItem(party); }
};

}  // namespace stock
