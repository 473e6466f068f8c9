#pragma once

#include "trade/trade_entry_window.h"

namespace trade {

// The purchase window: edits the current purchase of Tbl_Alis, which the opener has written and
// put in editing, beside its item and account; further purchases can be started or the shown
// one deleted before everything is saved or undone at once.
class Frm_Alis : public TradeEntryWindow {
    Q_OBJECT
  public:
    Frm_Alis(data::CompanyData& company, int mode, QWidget* parent = nullptr);
    ~Frm_Alis() override;

    // Opens the window modally (mode 1) on the prepared row; true when closed by "Kaydet".
    static bool showPurchase(data::CompanyData& company, QWidget* parent = nullptr);
};

// The purchase types (HAREKET_TIPI) in the order they are offered; stored value = shown text.
const QStringList& purchaseTypes();

}  // namespace trade
