#pragma once

#include "accounts/card_window.h"

namespace accounts {

// "Cari Hesap Kartı": edits the current card of Tbl_Cari_Kart, which the opener prepared, and
// adds further cards. Each confirmed field is written at once; "Kaydet" commits every card
// written since opening, "Vazgeç" undoes them all.
class Frm_Cari_Kart : public CardWindow {
    Q_OBJECT
  public:
    // newCard: the card was started by the accounts page's "Cari Ekle"; it and the cards
    // added here are filed in the group focused on the page (Tbl_Cari_Grup_Liste).
    // pageShowsGroups: the accounts page shows the group tree, so "Kaydet" also moves the
    // page's group to the card's group.
    Frm_Cari_Kart(data::CompanyData& company, bool newCard, bool pageShowsGroups = true,
                  QWidget* parent = nullptr);
};

}  // namespace accounts
