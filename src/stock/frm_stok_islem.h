#pragma once

#include <QDialog>
#include <QHash>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace data {
class CompanyData;
class RowSet;
}  // namespace data
namespace ui {
class PropertyList;
}

namespace stock {

// The stock movement window: edits the current row of Tbl_Stok_Hareket, which the opener has
// written and put in editing, beside the movement's item (Tbl_Stok_Hareket_Stok). Every change
// of direction, quantity, unit price or due date is written and re-read at once, so the item's
// totals move while the user types; everything written while the window is open stays
// uncommitted in IBTransaction until "Kaydet" commits it or "Vazgeç" undoes it.
class Frm_Stok_Islem : public QDialog {
    Q_OBJECT
  public:
    // 1: further movements are for the same item; 2: opened from the stock movements page,
    // further movements go through the stock search.
    enum Mode { ForOneItem = 1, FromMovementsPage = 2 };

    Frm_Stok_Islem(data::CompanyData& company, int mode, QWidget* parent = nullptr);
    ~Frm_Stok_Islem() override;

    // Opens the window modally on the prepared row; true when it was closed by "Kaydet".
    static bool showMovement(data::CompanyData& company, int mode, QWidget* parent = nullptr);

    int mode() const { return m_mode; }

    // The buttons.
    void addMovement();
    void deleteMovement();
    void save();
    void discard();

    ui::PropertyList* infoList() const { return m_info; }
    ui::PropertyList* detailList() const { return m_detail; }
    QPlainTextEdit* notes() const { return m_notes; }
    // The item panel as shown ("ADI", "KODU", "GIREN_MIKTAR", "CIKAN_MIKTAR", "KALAN_MIKTAR",
    // "BAKIYE_DURUM", ...).
    QString itemText(const QString& column) const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;

  private:
    void buildLayout();
    QWidget* buildItemPanel();
    QPushButton* button(const QString& text, const char* name);
    void bindLists();
    void onValueChanged(const QString& name);
    void writeThrough();
    void showItem();
    void showNotes();
    void rereadItem();
    bool commitTyping();
    bool shownAsStored();
    void saveValueLists();

    data::CompanyData& m_company;
    data::RowSet& m_movements;
    data::RowSet& m_item;
    data::RowSet& m_accounts;
    int m_mode;
    bool m_accountsWereOpen = false;
    bool m_finished = false;  // "Kaydet" or "Vazgeç" has run
    bool m_showingNotes = false;

    ui::PropertyList* m_info = nullptr;
    ui::PropertyList* m_detail = nullptr;
    QPlainTextEdit* m_notes = nullptr;
    QHash<QString, QLabel*> m_itemLabels;
    QPushButton* m_add = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_cancel = nullptr;
};

}  // namespace stock
