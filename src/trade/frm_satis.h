#pragma once

#include "trade/trade_entry_window.h"

class QTabWidget;

namespace trade {

class PlanPage;
class ShipmentPage;

// The sale window: edits the current sale of Tbl_Satis, which the opener has written and put
// in editing, on the page "Satış İşlemi", with its payment plan and its shipments on the two
// other pages. The pages share the window's transaction: "Kaydet" commits the sales, their plan
// movements and their shipments together, "Vazgeç" undoes all of them.
class Frm_Satis : public TradeEntryWindow {
    Q_OBJECT
  public:
    Frm_Satis(data::CompanyData& company, int mode, QWidget* parent = nullptr);
    ~Frm_Satis() override;

    // Opens the window modally (mode 1) on the prepared row; true when closed by "Kaydet".
    static bool showSale(data::CompanyData& company, QWidget* parent = nullptr);

    QTabWidget* pages() const { return m_pages; }
    PlanPage* planPage() const { return m_plan; }
    ShipmentPage* shipmentPage() const { return m_shipments; }

  protected:
    void showEntryPage() override;

  private:
    QTabWidget* m_pages = nullptr;
    PlanPage* m_plan = nullptr;
    ShipmentPage* m_shipments = nullptr;
};

// The sale types (HAREKET_TIPI) in the order they are offered; stored value = shown text.
const QStringList& saleTypes();

}  // namespace trade
