#pragma once

#include <QHash>

#include "accounts/movement_window.h"

namespace stock {

// The stock movement window: edits the current row of Tbl_Stok_Hareket, which the opener has
// written and put in editing, beside the movement's item (Tbl_Stok_Hareket_Stok). Every change
// of direction, quantity, unit price or due date is written and re-read at once, so the item's
// totals move while the user types.
class Frm_Stok_Islem : public accounts::MovementWindow {
    Q_OBJECT
  public:
    // 1: further movements are for the same item; 2: opened from the stock movements page,
    // further movements go through the stock search.
    enum Mode { ForOneItem = 1, FromMovementsPage = 2 };

    Frm_Stok_Islem(data::CompanyData& company, int mode, QWidget* parent = nullptr);
    ~Frm_Stok_Islem() override;

    // Opens the window modally on the prepared row; true when it was closed by "Kaydet".
    static bool showMovement(data::CompanyData& company, int mode, QWidget* parent = nullptr);

    // The item panel as shown ("ADI", "KODU", "GIREN_MIKTAR", "CIKAN_MIKTAR", "KALAN_MIKTAR",
    // "BAKIYE_DURUM", ...).
    QString itemText(const QString& column) const;

  protected:
    ui::PropertyList* createInfoList(QWidget* parent) override;
    ui::PropertyList* createDetailList(QWidget* parent) override;
    QWidget* createPartyPanel() override;
    void showParty() override;
    void searchForNext() override;
    void closing() override;

  private:
    data::RowSet& m_accounts;
    bool m_accountsWereOpen = false;
    QHash<QString, QLabel*> m_itemLabels;
};

}  // namespace stock
