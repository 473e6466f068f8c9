#pragma once

#include "accounts/search_window.h"

namespace accounts {

// "Cari Hesap Arama": finds an account by the beginning of its title, then shows it on the
// accounts page or starts a movement for it.
class Frm_Cari_Arama : public SearchWindow {
    Q_OBJECT
  public:
    enum class Purpose { Locate, NewMovement };

    // pageShowsGroups: the accounts page shows its group tree, so locating also moves the
    // page's group.
    Frm_Cari_Arama(data::CompanyData& company, Purpose purpose, bool pageShowsGroups = true,
                   QWidget* parent = nullptr);

    // movementStarted(): set by a successful "Cari Seç" for a new movement: Tbl_Cari_Hareket
    // holds the movement. choose() is "Cari Seç", addCard() "Cari Ekle".

  protected:
    bool useChoice(const QVariant& id) override;

  private:
    void startMovement(const QVariant& id);

    Purpose m_purpose;
};

}  // namespace accounts
