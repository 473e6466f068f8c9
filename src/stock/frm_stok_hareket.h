#pragma once

#include <QDialog>

#include "ui/grid_column.h"

class QMenu;
class QPushButton;

namespace accounts {
class AccountMovementCommands;
}
namespace data {
class CompanyData;
class RowSet;
}  // namespace data
namespace ui {
class DataGrid;
}

namespace stock {

class StockBand;

// The statement of one item: every movement of the item in Tbl_Stok_Hareket with a running
// remaining quantity, the item (Tbl_Stok_Hareket_Stok) with its totals and state, and the
// commands that add, change, copy and delete its movements. The opener prepares both row sets
// (prepareItemStatement); movements made from account movements, purchases and sales open in
// their own windows and are neither copied nor deleted here.
class Frm_Stok_Hareket : public QDialog {
    Q_OBJECT
  public:
    explicit Frm_Stok_Hareket(data::CompanyData& company, QWidget* parent = nullptr);
    ~Frm_Stok_Hareket() override;

    // The list's column table.
    static ui::GridColumns columns();
    // The layout file of the list.
    static QString layoutFile() { return QStringLiteral("StokHareket"); }

    // The commands of the buttons and the context menu.
    void addMovement();
    void updateMovement();
    void deleteMovement();
    void copyRow();
    void cancelSorting();
    void cancelFilter();
    void exportList();
    void showItemNotes();
    void showMovementNotes();
    void chooseColumns();

    ui::DataGrid* grid() const { return m_grid; }
    QMenu* contextMenu() const { return m_menu; }
    QPushButton* itemNotesButton() const;
    QPushButton* movementNotesButton() const { return m_movementNotes; }
    // The item band's values as shown ("KODU", "KALAN_MIKTAR", "BAKIYE_DURUM", ...).
    QString itemText(const QString& key) const;
    // The commands on the focused movement, whose hooks tests may replace.
    accounts::AccountMovementCommands& commands() const { return *m_commands; }

  protected:
    void done(int result) override;

  private:
    void buildLayout();
    QWidget* buildTitleBand();
    QWidget* buildButtonBand();
    void buildContextMenu();
    void showItem();
    void showMovementNotesButton();
    void rereadItem();

    data::CompanyData& m_company;
    data::RowSet& m_movements;
    data::RowSet& m_item;
    ui::DataGrid* m_grid = nullptr;
    QMenu* m_menu = nullptr;
    StockBand* m_band = nullptr;
    accounts::AccountMovementCommands* m_commands = nullptr;
    QPushButton* m_movementNotes = nullptr;
    bool m_closed = false;
};

}  // namespace stock
