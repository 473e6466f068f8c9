#pragma once

#include "accounts/card_window.h"

namespace stock {

// "Stok Kartı": edits the current card of Tbl_Stok_Kart, which the opener prepared, and adds
// further cards. Each confirmed field is written at once; "Kaydet" commits every card written
// since opening, "Vazgeç" undoes them all.
class Frm_Stok_Karti : public accounts::CardWindow {
    Q_OBJECT
  public:
    // newCard: the card was started by the stock cards page's "Stok Ekle"; it and the cards
    // added here are filed in the group focused on the page (Tbl_Stok_Grup_Liste).
    // pageShowsGroups: the page shows its group tree, so "Kaydet" also moves the page's group
    // to the card's group, and a new card has a group to be filed in.
    Frm_Stok_Karti(data::CompanyData& company, bool newCard, bool pageShowsGroups = true,
                   QWidget* parent = nullptr);
};

}  // namespace stock
