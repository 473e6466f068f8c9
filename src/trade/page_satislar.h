#pragma once

#include "trade/trade_page.h"

namespace trade {

// Page 6 of the main window, "satislar": every sale, opening the sale window on them.
class Page_Satislar : public TradePage {
    Q_OBJECT
  public:
    explicit Page_Satislar(data::CompanyData& company, QWidget* parent = nullptr);

    void satisEkle() { ekle(); }
    void satisGuncelle() { guncelle(); }
    void satisSil() { sil(); }
};

}  // namespace trade
