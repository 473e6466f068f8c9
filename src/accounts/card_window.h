#pragma once

#include <QDialog>
#include <QList>
#include <QSize>
#include <QString>

#include "ui/property_list.h"

namespace data {
class CompanyData;
class RowSet;
}  // namespace data

namespace accounts {

// What sets one card window apart from its twin: its texts, rows and the row sets it works on.
struct CardWindowSpec {
    QString objectName;  // the window's object name
    QString title;       // window title, also the property list's accessible name
    QList<ui::PropertyRow> rows;
    QString captionsGroup;   // group of the company's own field captions
    QString cardRowSet;      // the card being edited, e.g. Tbl_Cari_Kart
    QString listRowSet;      // the page's list the saved card is brought back to
    QString groupRowSet;     // the page's group tree, also the card's group choices
    QString groupField;      // the card's group column
    QString firstRow;        // focused on showing and after each added card
    QString saveFocusRow;    // focused before "Kaydet" checks the card
    QString addName;         // object name of the add button
    QString addText;         // caption of the add button
    QString noGroupMessage;  // warning of "Kaydet" on a card without a group
    QSize size;
    // A new card is filed in the page's group only while the page shows its group tree.
    bool fileOnlyWhenGroupsShown = false;
};

// A card window: edits the current card of its card row set, which the opener prepared, and
// adds further cards. Each confirmed field is written at once; "Kaydet" commits every card
// written since opening, "Vazgeç" undoes them all.
class CardWindow : public QDialog {
    Q_OBJECT
  public:
    ~CardWindow() override;

    ui::PropertyList* properties() const { return m_list; }

    void save();     // "Kaydet" (F2)
    void cancel();   // "Vazgeç" (F3)
    void addCard();  // the add button

    void reject() override;  // Esc is "Vazgeç"

  protected:
    // newCard: the card was started by the page's add button; it and the cards added here
    // are filed in the group focused on the page. pageShowsGroups: the page shows its group
    // tree, so "Kaydet" also moves the page's group to the card's group.
    CardWindow(const CardWindowSpec& spec, data::CompanyData& company, bool newCard,
               bool pageShowsGroups, QWidget* parent);

    void showEvent(QShowEvent* event) override;

  private:
    void writeField();
    void fileInPageGroup();
    void showOnPage();
    void finish();

    const CardWindowSpec m_spec;
    data::CompanyData& m_company;
    data::RowSet& m_card;
    bool m_newCard;
    bool m_pageShowsGroups;
    ui::PropertyList* m_list = nullptr;
    bool m_closed = false;
};

}  // namespace accounts
