#pragma once

#include <QDialog>
#include <functional>

#include "stock/stock_links.h"

class QLineEdit;
class QPushButton;

namespace data {
class CompanyData;
class RowSet;
}  // namespace data
namespace ui {
class DataGrid;
}

namespace stock {

// "Stok Arama": finds a stock item by the beginning of its name and hands it to the opener:
// shown on the stock cards page, as the item of a new stock movement, or as the item of the
// purchase or sale being edited.
class Frm_Stok_Arama : public QDialog {
    Q_OBJECT
  public:
    // pageShowsGroups: the stock cards page shows its group tree, so locating also moves the
    // page's group.
    Frm_Stok_Arama(data::CompanyData& company, SearchPurpose purpose, bool pageShowsGroups = true,
                   QWidget* parent = nullptr);
    ~Frm_Stok_Arama() override;

    // Set by a successful "Stok Seç" for a new movement: Tbl_Stok_Hareket holds the movement,
    // written and in editing.
    bool movementStarted() const { return m_movementStarted; }

    QLineEdit* searchBox() const { return m_search; }
    ui::DataGrid* list() const { return m_list; }
    QPushButton* chooseButton() const { return m_choose; }

    void search(const QString& text);
    void choose();   // "Stok Seç"
    void addCard();  // "Stok Ekle"

    // Shows the card window for a card just started; tests replace it.
    std::function<void(data::CompanyData&)> openCardWindow;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

  private:
    void openSearch();
    void locateOnPage(const QVariant& id, const QVariant& group);
    void startMovement(const QVariant& id);
    void setTradeItem(const QString& rowSet, const QVariant& id);
    void enableChoice();

    data::CompanyData& m_company;
    data::RowSet& m_rows;
    SearchPurpose m_purpose;
    bool m_pageShowsGroups;
    bool m_movementStarted = false;
    bool m_closed = false;
    QLineEdit* m_search = nullptr;
    ui::DataGrid* m_list = nullptr;
    QPushButton* m_choose = nullptr;
};

}  // namespace stock
