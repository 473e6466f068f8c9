#pragma once

#include "trade/trade_page.h"

namespace trade {

// Page 5 of the main window, "alislar": every purchase, opening the purchase window on them.
class Page_Alislar : public TradePage {
    Q_OBJECT
  public:
    explicit Page_Alislar(data::CompanyData& company, QWidget* parent = nullptr);

    void alisEkle() { ekle(); }
    void alisGuncelle() { guncelle(); }
    void alisSil() { sil(); }
};

}  // namespace trade
