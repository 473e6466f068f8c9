#pragma once

#include <QDialog>
#include <QList>
#include <QSize>
#include <QStringList>
#include <functional>

#include "data/registry_data.h"
#include "ui/grid_column.h"
#include "ui/property_list.h"

class QBoxLayout;
class QPushButton;
class QTabWidget;

namespace ui {
class DataGrid;
}  // namespace ui

namespace admin {

// What tells one registry window from another: its row set, names, texts, list and rows.
struct RegistryWindowShape {
    using RowSetOf = data::RowSet& (data::RegistryData::*)();
    // A button under the list.
    struct Command {
        QString caption;
        const char* name;
        std::function<void()> run;
    };

    const char* objectName;
    QString title;
    QSize size;
    // The registry's row set the window edits, and the login's read-only list of the same
    // rows, which stands on the logged-in one.
    RowSetOf rowSet;
    RowSetOf loginRowSet;

    // Object names of the list and of the rows; each page is named after them + "Sayfasi".
    // The caption is the tab's and what assistive tools announce.
    const char* listName;
    QString listCaption;
    ui::GridColumns columns;
    QList<Command> listCommands;
    const char* definitionsName;
    QString definitionsCaption;
    QList<ui::PropertyRow> definitions;
    // The row every edit starts on.
    QString firstRow;
    // Rows bound to no column (a typed password): emptied at every start and end of an edit,
    // so nothing typed there outlives it.
    QStringList unboundRows;
    // A warning that stands above the rows, beside "Kaydet" and "Vazgeç"; without one the
    // buttons follow the rows.
    QString note;
    // Told when "change" finds no row.
    QString nothingToChange;
};

// The frame of the registry windows: a list tab, a definitions tab and "Kapat", with the
// browse / add / change modes of the registry's row sets.
//
// A new row is written to the registry at once, empty, and committed only by "Kaydet"
// ("Vazgeç" rolls it back). While a row is being edited the list tab is out of reach and
// "Kapat" is disabled; Escape and closing the window go the way of "Kapat", which asks whether
// to save the row being edited, and "Evet" saves it exactly as "Kaydet" does.
class RegistryEditWindow : public QDialog {
    Q_OBJECT
  public:
    enum Mode { Browsing = 0, Adding = 1, Changing = 2 };

    RegistryEditWindow(data::RegistryData& registry, RegistryWindowShape shape, QWidget* parent);
    ~RegistryEditWindow() override;

    Mode mode() const { return m_mode; }

    // True when the row was saved (or nothing was being edited).
    bool kaydet();
    void vazgec();
    void kapat();

  protected:
    // Starts a new row (see fillNewRow) and edits it.
    void addRow();
    // Edits the current row; tells the user when there is none.
    void changeRow();

    data::RegistryData& registry() const { return m_registry; }
    // The registry's row set; throws fb::DbError when the registry is not connected.
    data::RowSet& rowSet() const;
    // The listed row set while it is open, null otherwise.
    data::RowSet* listedRows() const;
    bool hasListedRows() const;
    ui::PropertyList* rowsEditor() const { return m_rows; }

    // False, with a warning and the row focused, when the current row's field is empty or
    // blanks: a text of blanks cannot be told from none in the list or at the login.
    bool isFilled(const QString& field, const QString& message);
    static void showError(const QString& text);
    static void warn(const QString& text);
    static void inform(const QString& text);

    // Runs once, before the window first takes the focus.
    virtual void prepareFirstShow() {}
    // Fills a new row's defaults before it is first written.
    virtual void fillNewRow(data::RowSet&) {}
    // Checks the row being edited before it is saved; tells the user what is wrong.
    virtual bool isReadyToSave() = 0;
    // Completes the row just before it is written (may throw fb::DbError or
    // std::runtime_error: nothing is saved then); undoPreparedSave takes back what it did
    // outside the row when the writing fails afterwards.
    virtual void prepareSave(data::RowSet&) {}
    virtual void undoPreparedSave(data::RowSet&) {}
    // Asked once the edit is settled; false keeps the window open.
    virtual bool mayClose() { return true; }

    void showEvent(QShowEvent* e) override;
    void reject() override;

  private:
    void buildList(QTabWidget* tabs);
    void buildDefinitions(QTabWidget* tabs);
    QBoxLayout* editButtons(QWidget* page);
    void openRowSet();
    void closeRowSet();
    void beginEditing(Mode mode);
    void endEditing();
    void clearUnboundRows();
    void refreshLoginList();

    data::RegistryData& m_registry;
    const RegistryWindowShape m_shape;
    Mode m_mode = Browsing;
    bool m_shown = false;

    QTabWidget* m_tabs = nullptr;
    ui::DataGrid* m_list = nullptr;
    ui::PropertyList* m_rows = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_discard = nullptr;
    QPushButton* m_close = nullptr;
};

}  // namespace admin
