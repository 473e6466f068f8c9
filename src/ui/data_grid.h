#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <array>
#include <vector>

#include "ui/grid_arrangement.h"
#include "ui/grid_column.h"
#include "ui/grid_model.h"

class QMenu;
class QScrollBar;
class QGridLayout;

namespace data {
class RowSet;
}

namespace ui {

class GridView;
class GridHeader;
class GridFooter;
class GridGroupBox;
class GridCustomizationBox;

// The list widget of every list window: a RowSet shown through one GridModel, configured by a
// column table (see grid_column.h). Columns sit in three bands; the left and right bands stay
// in place while the middle one scrolls sideways. Under the headers a filter row filters as
// one types; under the rows a footer shows counts, sums and what the footer hook writes.
// Clicking a header sorts (Ctrl+click adds a column to the sort); a header is dragged sideways
// to move its column, into another band, into the customization box to hide the column, or
// into the group box to group the rows by it; its context menu sorts, groups and hides too.
//
// The focused row of the grid is the current row of the row set, both ways: windows work on
// the row set's current row.
//
// Object names, for accessibility and tests: the grid's own name, and below it "<name>_sol",
// "<name>_orta", "<name>_sag" (the band views), "<name>_filtre_<COLUMN>" (filter cells),
// "<name>_alt_<band>" (footers), "<name>_gruplar" (group box).
class DataGrid : public QWidget {
    Q_OBJECT
  public:
    explicit DataGrid(QWidget* parent = nullptr);
    ~DataGrid() override;

    // The designed arrangement: bands, order, visibility, initial sort. Call once, first.
    void setColumns(GridColumns columns);
    void setRowSet(data::RowSet* rowSet);
    data::RowSet* rowSet() const;
    GridModel* model() const { return m_model; }

    // --- columns, by name ---
    bool hasColumn(const QString& name) const;
    const GridColumn& column(const QString& name) const;
    // Every column in the list's order: left band, middle, right, hidden ones in their places.
    QStringList columnOrder() const;
    // The shown columns in the order shown.
    QStringList visibleColumns() const;
    void setCaption(const QString& name, const QString& caption);
    QString caption(const QString& name) const;
    bool isColumnVisible(const QString& name) const;
    void setColumnVisible(const QString& name, bool visible);
    GridBand band(const QString& name) const;
    // Puts the column at a place in a band (-1: at the end), showing it.
    void moveColumn(const QString& name, GridBand band, int position = -1);
    int columnWidth(const QString& name) const;
    void setColumnWidth(const QString& name, int width);

    // --- look and behaviour ---
    void setFilterRowVisible(bool visible);
    bool isFilterRowVisible() const { return m_filterRow; }
    // The text shown in an empty filter row.
    void setFilterRowPrompt(const QString& prompt);
    void setRowIndicatorVisible(bool visible);
    // Cells edited in place (see GridModel::setEditable): a double click, a click on the
    // focused cell or typing opens the cell's editor. Off by default.
    void setCellsEditable(bool on);
    void setGroupBoxVisible(bool visible);
    // Typing in the list moves to the first row whose text in this column starts with what
    // was typed; an empty name switches it off.
    void setIncrementalSearchColumn(const QString& name);
    QString incrementalSearchText() const { return m_searchText; }
    // Shown at a right click on a row, after the row is focused; not owned.
    void setContextMenu(QMenu* menu);
    // The section of the layout file this list's arrangement is kept in; the object name
    // when not set.
    void setViewName(const QString& name) { m_viewName = name; }
    QString viewName() const;

    // --- filter ---
    void setFilterText(const QString& name, const QString& text);
    // Rows whose text in the column equals the value, as picking it from the drop-down does.
    void setFilterValue(const QString& name, const QString& value);
    QString filterText(const QString& name) const;
    void clearFilter();
    bool hasFilter() const;
    // Puts the focus in the filter cell of a column.
    void focusFilter(const QString& name);

    // --- sorting and grouping ---
    struct SortColumn {
        QString name;
        GridSort order = GridSort::Ascending;
        bool operator==(const SortColumn&) const = default;
    };
    void setSorting(const QList<SortColumn>& columns);
    // The list's own order, followed while no column is sorted (after "Sıralama İptal"); the
    // row set's order when empty. Lets a list read its rows in one order and show another.
    void setUnsortedOrder(const QList<SortColumn>& columns);
    QList<SortColumn> sorting() const;
    // What a click on a header does: sort by the column alone, or (add = Ctrl held) add it
    // after the columns sorted already; a column sorted already turns round.
    void sortByClick(const QString& name, bool add);
    // Removes every sorting ("Sıralama İptal"); the rows follow the row set's order, groups
    // stay.
    void clearSorting();
    void setGrouping(const QStringList& names);
    QStringList grouping() const;
    void expandAllGroups();
    void collapseAllGroups();

    // --- rows ---
    int rowCount() const;  // rows that pass the filter
    // Shown lines (rows and group headings) and what they hold.
    int shownLineCount() const;
    int sourceRowOfLine(int line) const;  // -1 for a heading
    QString text(int line, const QString& name) const;
    QString footerText(const QString& name) const;
    // The focused line; -1 when there is none.
    int currentLine() const;
    void setCurrentLine(int line);
    // Called after every recalculation of the footers; see balanceFooter() for the usual one.
    void setFooterHook(GridFooterHook hook);

    // --- layout ---
    GridArrangement arrangement() const;
    // Applies the arrangement over the list as it stands now.
    void applyArrangement(const GridArrangement& arrangement);
    // The designed arrangement with the given one applied over it: what a list restored from
    // its layout file shows, whatever it showed before.
    void restoreArrangement(const GridArrangement& arrangement);
    // Back to the designed arrangement (what setColumns() gave).
    void resetArrangement();

    // --- commands ---
    // The list's own box for showing and hiding columns by dragging ("Sütun Göster/Gizle").
    void showCustomizationBox();
    GridCustomizationBox* customizationBox() const;
    // "Excel'e Aktar": asks for a file name, then writes the list there. Messages go through
    // core::Dialogs.
    void exportWithDialog();
    // Writes every row that passes the filter, the shown columns in their order, to an .xls
    // or .xlsx file (chosen by the extension). Throws sheet::SheetError on failure.
    void exportTo(const QString& path);

    GridView* bandView(GridBand band) const { return m_views[size_t(band)]; }
    GridHeader* header(GridBand band) const { return m_headers[size_t(band)]; }
    GridFooter* footer(GridBand band) const { return m_footers[size_t(band)]; }
    GridGroupBox* groupBox() const { return m_groupBox; }

  Q_SIGNALS:
    // Enter or a double click on a row: the row's main command.
    void rowActivated(int sourceRow);
    void contextMenuRequested(const QPoint& globalPos);
    void columnsChanged();  // shown, hidden, moved, resized
    void footersChanged();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void setDesignedState();
    std::vector<GridSortKey> designedSort() const;
    void applyArrangementOver(const GridArrangement& arrangement,
                              std::vector<GridSortKey> currentSortKeys,
                              std::vector<int> currentGroups);
    struct ColumnState {
        GridBand band = GridBand::Middle;
        bool visible = true;
        int width = 0;
    };

    int indexOf(const QString& name) const;
    int requireIndex(const QString& name) const;
    void buildViews();
    void applyNames();
    void setUpView(GridBand band);
    void syncViews();
    void updateBandWidths();
    void onSectionMoved(GridBand band);
    void onSectionResized(int logical, int newSize);
    void onModelReset();
    void onCurrentChanged(const QModelIndex& current);
    void onRowSetCurrentChanged(int row);
    void rememberScrollAnchor();
    void restoreScrollAnchor();
    void showRowSetCurrent();
    void activate(const QModelIndex& index);
    bool handleKey(GridView* view, class QKeyEvent* event);
    bool searchTyped(const QString& text);
    void toggleHeading(int line);
    void onHeaderMenu(GridBand band, int logical, const QPoint& globalPos);
    void onColumnDropped(GridBand band, const QString& name, int visualPosition);
    void onFilterEdited(int column, const QString& text, bool exact);
    void updateFilterEditors();
    void updateSortIndicators();
    void showContextMenu(GridView* view, const QPoint& pos);
    int defaultWidth(const GridColumn& c) const;
    int firstVisibleColumn(GridBand band) const;
    void emitColumnsChanged();

    GridColumns m_designed;
    GridModel* m_model = nullptr;
    std::vector<ColumnState> m_state;
    std::array<std::vector<int>, 3> m_bandOrder;
    std::array<GridView*, 3> m_views{};
    std::array<GridHeader*, 3> m_headers{};
    std::array<GridFooter*, 3> m_footers{};
    QScrollBar* m_vbar = nullptr;
    QScrollBar* m_hbar = nullptr;
    QGridLayout* m_layout = nullptr;
    GridGroupBox* m_groupBox = nullptr;
    QPointer<GridCustomizationBox> m_customizationBox;
    QPointer<QMenu> m_contextMenu;

    bool m_filterRow = true;
    bool m_cellsEditable = false;
    bool m_rowIndicator = true;
    QString m_filterPrompt;
    QString m_viewName;
    int m_searchColumn = -1;
    QString m_searchText;
    bool m_syncing = false;          // arranging the views; their signals are ours
    bool m_followingRowSet = false;  // moving the views to the row set's row
    bool m_movingRowSet = false;     // moving the row set to the views' row
    bool m_searching = false;
    QMetaObject::Connection m_rowSetLink;
    int m_scrollAnchorRow = -1;  // the source row that keeps its place across a re-sort
    int m_scrollAnchorOffset = 0;
};

// The footer hook of the account and stock lists: the balance is the sum of the debit column
// less the sum of the credit column (not the sum of a balance column); it is shown without its
// sign under the balance column, and the state column shows two blanks and a letter: zero for
// 0, positive above 0, negative below. Nothing is changed while the list has no rows.
//
//     grid->setFooterHook(ui::balanceFooter("TOPLAM_BORC", "TOPLAM_ALACAK", "TOPLAM_BAKIYE",
//                                           "BAKIYE_DURUM", {"K", "B", "A"}));
struct StateLetters {
    QString zero, positive, negative;
};
GridFooterHook balanceFooter(const QString& debit, const QString& credit, const QString& balance,
                             const QString& state, const StateLetters& letters,
                             const QString& pattern = QStringLiteral(",0.00"));

}  // namespace ui
