#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <functional>

#include "ui/data_grid.h"

class QAction;
class QBoxLayout;
class QMenu;
class QToolButton;
class QPushButton;

namespace data {
class CompanyData;
class RowSet;
}  // namespace data

namespace accounts {

class AccountMovementCommands;
class PartyBand;

// What sets one statement window apart from its twin.
struct StatementWindowSpec {
    QString objectName;
    QString heading;
    QString titlePrefix;  // window title, followed by the party's titleColumn
    QString titleColumn;
    QString layoutFile;
    QString listName;  // the list's object and accessible names
    QString listCaption;
    QString menuName;
    QString movementsRowSet;
    QString partyRowSet;
    QString captionsGroup;
    QString movementNotesCaption;  // the movement notes button
    QString movementNotesName;
    ui::GridColumns columns;
    QList<ui::DataGrid::SortColumn> unsortedOrder;  // how the list stands while not sorted
    int partyNotesKind = 0;
    bool boldClose = false;
    // A database error while opening is shown here; otherwise it reaches the opener.
    bool showsOpenErrors = false;
};

// The statement of one party: every movement of it with a running total, the party's band
// with its totals and state, and the commands that add, change, copy and delete its
// movements. The opener prepares both row sets. The subclass creates the band, calls build(),
// creates the commands and calls finish().
class StatementWindow : public QDialog {
    Q_OBJECT
  public:
    ~StatementWindow() override;

    // The commands of the buttons and the context menu.
    void addMovement();
    void updateMovement();
    void deleteMovement();
    void copyRow();
    void cancelSorting();
    void cancelFilter();
    void exportList();
    void showPartyNotes();
    void showMovementNotes();
    void chooseColumns();

    ui::DataGrid* grid() const { return m_grid; }
    QMenu* contextMenu() const { return m_menu; }
    QPushButton* movementNotesButton() const { return m_movementNotes; }
    // The commands on the focused movement, whose hooks tests and the stock side may replace.
    AccountMovementCommands& commands() const { return *m_commands; }

  protected:
    StatementWindow(const StatementWindowSpec& spec, data::CompanyData& company, QWidget* parent);

    // Lays out the window around the band and opens the list.
    void build(PartyBand* band);
    // Connects the rows to what shows them, after the commands are made.
    void finish();
    void showParty();
    // Re-reads the party after a change of its movements or notes.
    void rereadParty();
    // A command of one side only: a button before "Kolon Gizle/Göster" and a menu entry, with
    // a separator, before "Kapat". Called after build().
    QPushButton* addSideCommand(const QString& caption, const QString& name, const QString& menuName,
                                std::function<void()> run);

    // A drop-down button in the title band, just before "Excel'e Aktar" (before) or just
    // after it. Called after build().
    QToolButton* addTitleMenu(const QString& caption, const QString& name, QMenu* menu,
                              bool before);

    void done(int result) override;

    const StatementWindowSpec m_spec;
    data::CompanyData& m_company;
    data::RowSet& m_movements;
    data::RowSet& m_party;
    AccountMovementCommands* m_commands = nullptr;
    PartyBand* m_band = nullptr;

  private:
    QWidget* buildTitleBand();
    QWidget* buildButtonBand();
    void buildContextMenu();
    void showMovementNotesButton();

    ui::DataGrid* m_grid = nullptr;
    QMenu* m_menu = nullptr;
    QAction* m_closeAction = nullptr;
    QBoxLayout* m_buttons = nullptr;
    QBoxLayout* m_title = nullptr;
    QWidget* m_export = nullptr;
    QPushButton* m_movementNotes = nullptr;
    bool m_closed = false;
};

}  // namespace accounts
