#pragma once

#include "accounts/search_window.h"
#include "stock/stock_links.h"

namespace stock {

// "Stok Arama": finds a stock item by the beginning of its name and hands it to the opener:
// shown on the stock cards page, as the item of a new stock movement, or as the item of the
// purchase or sale being edited.
class Frm_Stok_Arama : public accounts::SearchWindow {
    Q_OBJECT
  public:
    // pageShowsGroups: the stock cards page shows its group tree, so locating also moves the
    // page's group.
    Frm_Stok_Arama(data::CompanyData& company, SearchPurpose purpose, bool pageShowsGroups = true,
                   QWidget* parent = nullptr);

    // movementStarted(): set by a successful "Stok Seç" for a new movement: Tbl_Stok_Hareket
    // holds the movement, written and in editing. choose() is "Stok Seç", addCard()
    // "Stok Ekle".

  protected:
    bool useChoice(const QVariant& id) override;

  private:
    void startMovement(const QVariant& id);
    void setTradeItem(const QString& rowSet, const QVariant& id);

    SearchPurpose m_purpose;
};

}  // namespace stock
