#pragma once

#include "accounts/statement_window.h"

namespace stock {

class StockBand;

// The statement of one item: every movement of the item in Tbl_Stok_Hareket with a running
// remaining quantity, the item (Tbl_Stok_Hareket_Stok) with its totals and state, and the
// commands that add, change, copy and delete its movements. The opener prepares both row sets
// (prepareItemStatement); movements made from account movements, purchases and sales open in
// their own windows and are neither copied nor deleted here.
class Frm_Stok_Hareket : public accounts::StatementWindow {
    Q_OBJECT
  public:
    explicit Frm_Stok_Hareket(data::CompanyData& company, QWidget* parent = nullptr);
    ~Frm_Stok_Hareket() override;

    // The list's column table.
    static ui::GridColumns columns();
    // The layout file of the list.
    static QString layoutFile() { return QStringLiteral("StokHareket"); }

    void showItemNotes() { showPartyNotes(); }
    QPushButton* itemNotesButton() const;
    // The item band's values as shown ("KODU", "KALAN_MIKTAR", "BAKIYE_DURUM", ...).
    QString itemText(const QString& key) const;
};

}  // namespace stock
