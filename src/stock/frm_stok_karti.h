#pragma once

#include <QDialog>

namespace data {
class CompanyData;
class RowSet;
}  // namespace data
namespace ui {
class PropertyList;
}

namespace stock {

// "Stok Kartı": edits the current card of Tbl_Stok_Kart, which the opener prepared, and adds
// further cards. Each confirmed field is written at once; "Kaydet" commits every card written
// since opening, "Vazgeç" undoes them all.
class Frm_Stok_Karti : public QDialog {
    Q_OBJECT
  public:
    // newCard: the card was started by the stock cards page's "Stok Ekle"; it and the cards
    // added here are filed in the group focused on the page (Tbl_Stok_Grup_Liste).
    // pageShowsGroups: the page shows its group tree, so "Kaydet" also moves the page's group
    // to the card's group, and a new card has a group to be filed in.
    Frm_Stok_Karti(data::CompanyData& company, bool newCard, bool pageShowsGroups = true,
                   QWidget* parent = nullptr);
    ~Frm_Stok_Karti() override;

    ui::PropertyList* properties() const { return m_list; }

    void save();     // "Kaydet" (F2)
    void cancel();   // "Vazgeç" (F3)
    void addCard();  // "Stok Ekle"

    void reject() override;  // Esc is "Vazgeç"

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void writeField();
    void fileInPageGroup();
    void showOnPage();
    void finish();

    data::CompanyData& m_company;
    data::RowSet& m_card;
    bool m_newCard;
    bool m_pageShowsGroups;
    ui::PropertyList* m_list = nullptr;
    bool m_closed = false;
};

}  // namespace stock
