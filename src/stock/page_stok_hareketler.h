#pragma once

#include <functional>

#include "accounts/movements_page.h"

namespace stock {

// The stock movements page of the main window, "stokhareketler": the newest stock movements
// of all items (the latest-N selector chooses how many), with the focused movement's item and
// its totals.
class Page_Stok_Hareketler : public accounts::MovementsPage {
    Q_OBJECT
  public:
    struct Hooks {
        // Notes of the focused movement's item (kind 6); Frm_Notlar by default.
        std::function<void()> itemNotes;
        std::function<void()> columnChooser;  // Frm_Kolon_Ayarla by default
    };

    explicit Page_Stok_Hareketler(data::CompanyData& company, QWidget* parent = nullptr);
    ~Page_Stok_Hareketler() override;

    Hooks& hooks() { return m_hooks; }

    void stokHareketNotu() { movementNotes(); }

    QPushButton* itemNotesButton() const;
    // The item band's text for a column of Tbl_Stok_Hareket_Stok.
    QString itemText(const QString& column) const;

  protected:
    accounts::PartyBand* createBand() override;
    bool mayAdd() override;
    bool searchForNewMovement() override;
    void chooseColumns() override;

  private:
    Hooks m_hooks;
};

}  // namespace stock
