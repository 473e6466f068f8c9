#pragma once

#include <QDialog>
#include <QString>
#include <QVariant>
#include <functional>

#include "ui/grid_column.h"

class QLineEdit;
class QPushButton;

namespace data {
class CompanyData;
class RowSet;
}  // namespace data
namespace ui {
class DataGrid;
}

namespace accounts {

// What sets one search window apart from its twin: its texts, columns and the row sets and
// fields it works on.
struct SearchWindowSpec {
    QString objectName;
    QString title;
    QString searchRowSet;      // the rows found, e.g. Tbl_Cari_Arama
    QString searchLabel;       // caption before the search box
    QString searchAccessible;  // accessible name of the search box
    QString listName;          // object name of the grid
    QString listAccessible;
    ui::GridColumns columns;
    QString addName;  // the add button: object name and caption
    QString addText;
    QString chooseName;  // the choose button: object name, caption and accessible name
    QString chooseText;
    QString chooseAccessible;
    bool boldChoose = false;
    QString openingSql;  // the list shown before anything is typed
    QString table;       // the card table searched by the beginning of titleField
    QString titleField;
    QString groupField;   // the found card's group column
    QString groupRowSet;  // the page's group tree
    QString listRowSet;   // the page's list
    QString cardRowSet;   // where the add button starts a card
};

// A search window: finds a card by the beginning of its title and hands it to the opener.
class SearchWindow : public QDialog {
    Q_OBJECT
  public:
    ~SearchWindow() override;

    // Set by a successful choice for a new movement.
    bool movementStarted() const { return m_movementStarted; }

    QLineEdit* searchBox() const { return m_search; }
    ui::DataGrid* list() const { return m_list; }
    QPushButton* chooseButton() const { return m_choose; }

    void search(const QString& text);
    void choose();   // the choose button
    void addCard();  // the add button

    // Shows the card window for a card just started; tests replace it.
    std::function<void(data::CompanyData&)> openCardWindow;

  protected:
    // pageShowsGroups: the page shows its group tree, so locating also moves the page's group.
    SearchWindow(const SearchWindowSpec& spec, data::CompanyData& company, bool pageShowsGroups,
                 std::function<void(data::CompanyData&)> cardWindow, QWidget* parent);

    // Hands the chosen card (its ID) to the opener; false leaves the window open. A database
    // error thrown here is shown and leaves the window open too.
    virtual bool useChoice(const QVariant& id) = 0;

    // Shows the chosen card on the page.
    void locateOnPage(const QVariant& id);
    void setMovementStarted() { m_movementStarted = true; }
    data::CompanyData& company() const { return m_company; }

    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

  private:
    void openSearch();
    void enableChoice();

    const SearchWindowSpec m_spec;
    data::CompanyData& m_company;
    data::RowSet& m_rows;
    bool m_pageShowsGroups;
    bool m_movementStarted = false;
    bool m_closed = false;
    QLineEdit* m_search = nullptr;
    ui::DataGrid* m_list = nullptr;
    QPushButton* m_choose = nullptr;
};

}  // namespace accounts
