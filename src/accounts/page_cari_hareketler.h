#pragma once

#include <functional>

#include "accounts/movements_page.h"

namespace accounts {

// Page 2 of the main window, "carihareketler": the newest account movements of all accounts
// (the latest-N selector chooses how many), with the focused movement's account and totals.
class Page_Cari_Hareketler : public MovementsPage {
    Q_OBJECT
  public:
    struct Hooks {
        // The account search with purpose "new movement"; true when it started a movement
        // on Tbl_Cari_Hareket.
        std::function<bool()> searchForNewMovement;
        // Notes of the focused movement's account (kind 3); Frm_Notlar by default.
        std::function<void()> accountNotes;
        std::function<void()> columnChooser;  // Frm_Kolon_Ayarla by default
    };

    explicit Page_Cari_Hareketler(data::CompanyData& company, QWidget* parent = nullptr);
    ~Page_Cari_Hareketler() override;

    Hooks& hooks() { return m_hooks; }

    void cariHareketNotu() { movementNotes(); }

    QPushButton* accountNotesButton() const;
    // The account band's text for a column of Tbl_Cari_Hareket_Cari.
    QString accountText(const QString& column) const;

  protected:
    PartyBand* createBand() override;
    bool searchForNewMovement() override;
    void chooseColumns() override;

  private:
    Hooks m_hooks;
};

}  // namespace accounts
