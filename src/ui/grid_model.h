#pragma once

#include <QAbstractTableModel>
#include <QPointer>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "core/decimal.h"
#include "ui/grid_column.h"

class QTimer;

namespace data {
class RowSet;
}

namespace ui {

class GridModel;

// What a footer hook sees after every recalculation of the footers: the counts and sums over
// the rows that pass the filter, and the footer texts, which it may replace.
class GridFooterValues {
  public:
    int rowCount() const;
    // The sum of a column's numbers over the rows that pass the filter (empty values count
    // as 0), whatever the column's own footer shows.
    core::Decimal sum(const QString& column) const;
    QString text(const QString& column) const;
    void setText(const QString& column, const QString& text);

  private:
    friend class GridModel;
    explicit GridFooterValues(GridModel& model) : m_model(model) {}
    GridModel& m_model;
};

using GridFooterHook = std::function<void(GridFooterValues&)>;

struct GridSortKey {
    int column = -1;
    GridSort order = GridSort::Ascending;
    bool operator==(const GridSortKey&) const = default;
};

// The one table model through which a grid shows a RowSet: the columns are those of the
// column table, in table order (the views arrange them); the rows are the rows that pass the
// filter, in the order shown, with a heading row before each group when the list is grouped.
//
// Sorting, filtering, grouping, footers and running values never go through data(): each
// column the list sorts, filters or sums by is read from the row set once into a vector of
// keys (numbers as integers at one scale, texts as an id per distinct text, ranked in the
// Turkish order), and the shown order is an index permutation over those vectors. The keys
// stay until the row set changes: a changed, inserted or removed row updates its own entries.
// data() reads one value of one row, so drawing a cell costs the same in a list of ten rows
// as in one of a million.
//
// Rows that a row set reads in the background (RowSet::setIncremental) extend the keys as they
// arrive. When they come after every shown row in the order shown (no sorting, or sorted the
// way the statement reads them), they are inserted at the end of the list as they are; else
// they wait at the end until a re-sort, which runs at most every half second while rows
// arrive (less often when a re-sort takes long) and once when the last one is in. Footers
// are recalculated at most every half second while rows arrive and are exact at the end.
class GridModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    enum Role {
        SourceRowRole = Qt::UserRole + 1,  // the row set's row; -1 for a heading
        HeadingRole,                       // true on a group heading
        HeadingTextRole,                   // "Caption : value (count)"
        HeadingLevelRole,
        ExpandedRole,
        IconOnlyRole,
    };

    explicit GridModel(GridColumns columns, QObject* parent = nullptr);
    ~GridModel() override;

    const GridColumns& columns() const { return m_columns; }
    const GridColumn& column(int c) const { return m_columns[size_t(c)]; }
    // The column's place in the table; -1 for an unknown name.
    int columnOf(const QString& name) const;
    void setCaption(int column, const QString& caption);

    void setRowSet(data::RowSet* rowSet);
    data::RowSet* rowSet() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    void multiData(const QModelIndex& index, QModelRoleDataSpan roleDataSpan) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Cells edited in place (off by default): on data rows, the columns that the row set
    // writes. A confirmed cell moves the row set to its row, sets the value and posts the row
    // at once; a database error is shown and the row stays in editing.
    void setEditable(bool on) { m_editable = on; }
    bool isEditable() const { return m_editable; }
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // --- shown rows ("items": data rows and group headings, in the order shown) ---
    bool isHeading(int item) const;
    int sourceRow(int item) const;       // -1 for a heading or out of range
    int itemOfSourceRow(int row) const;  // -1 when the row is filtered out or collapsed
    int filteredRowCount() const;        // data rows that pass the filter
    int filteredSourceRow(int i) const;  // the i-th of them in the order shown
    QString displayText(int item, int column) const;
    // The value behind a cell: the row set's value, or the running value as a Decimal.
    QVariant cellValue(int item, int column) const;
    QString displayTextOfValue(int column, const QVariant& value) const;

    // --- filter: Turkish case-insensitive "contains", or equality for a value picked from
    // the drop-down of present values ---
    struct Filter {
        QString text;
        bool exact = false;
    };
    void setFilter(int column, const Filter& filter);
    Filter filter(int column) const { return m_filters[size_t(column)]; }
    bool hasFilter() const;
    void clearFilter();
    // The distinct display texts of a column, in the Turkish order.
    QStringList presentValues(int column);

    // --- sorting: by several columns; ties keep the row set's order ---
    void setSort(const std::vector<GridSortKey>& keys);
    const std::vector<GridSortKey>& sort() const { return m_sort; }
    // The order of the rows while the list is not sorted; the row set's order when empty.
    // It shows no sort marks: it is the list's own order, not a sorting the user chose.
    void setUnsortedOrder(const std::vector<GridSortKey>& keys);

    // --- grouping: by one or more columns, outermost first ---
    void setGrouping(const std::vector<int>& columns);
    const std::vector<int>& grouping() const { return m_grouping; }
    void setExpanded(int item, bool expanded);
    void setAllExpanded(bool expanded);
    // The group key paths of the collapsed headings, to put back after a passing change.
    using CollapsedGroups = std::set<std::vector<qint64>>;
    const CollapsedGroups& collapsedGroups() const { return m_collapsed; }
    void setCollapsedGroups(const CollapsedGroups& groups);

    // --- footers ---
    QString footerText(int column) const { return m_footerTexts[size_t(column)]; }
    void setFooterHook(GridFooterHook hook);
    core::Decimal sumOf(int column);

    // The first data row at or after `fromItem` (wrapping round unless told not to) whose
    // text in the column starts with the prefix, Turkish case-insensitively; -1 when none
    // does.
    int findPrefix(int column, const QString& prefix, int fromItem, bool wrap = true);

  Q_SIGNALS:
    void footersChanged();
    void filterChanged();
    void sortChanged();
    void groupingChanged();
    // Around a re-sort of rows that arrived out of order while the row set reads in the
    // background (a model reset in between): views keep their place by the source rows.
    void aboutToResort();
    void resorted();

  private:
    friend class GridFooterValues;
    struct ColumnData;
    struct Heading;
    enum class Stage { Order, Filter, Items, Running };

    void connectRowSet();
    void completeBeforeReordering();
    void onReset();
    void onRowChanged(int row);
    void onRowInserted(int row);
    void onRowRemoved(int row);
    void onRowsAppended(int first, int count);
    void onFetchFinished();
    bool appendRowEntries(int first, int count);
    bool rowsFollowOrder(int first, int count);
    std::vector<int> passingRows(int first, int count);
    void appendItems(const std::vector<int>& rows);
    void scheduleResort();
    void resort();

    void resolveFields();
    ColumnData& load(int column);
    ColumnData& fill(ColumnData& d);
    ColumnData& termData(int field);
    std::vector<ColumnData*> loadedData() const;
    ColumnData& loadIds(int column);
    ColumnData& loadDisplay(int column);
    ColumnData& loadFolded(int column);
    ColumnData& loadSortKeys(int column);
    void readRow(ColumnData& d, int row);
    void insertRowEntries(int row);
    void eraseRowEntries(int row);
    bool rowEntriesChanged(int row);

    void rebuild(Stage from);
    void computeOrder();
    void computePass();
    void computeItems();
    void computeRunning();
    void computeFooters();
    std::vector<GridSortKey> effectiveSort() const;
    std::vector<int> activeGrouping() const;
    const std::vector<char>& passTable(int column);
    struct RunningTerms;
    RunningTerms runningTerms(int column);
    void extendRunning(size_t fromItem);
    QString headingText(const Heading& h) const;
    QVariant headingRole(int item, int role) const;
    struct LazyValue;
    QVariant cellRole(int item, int column, int role, const LazyValue& value) const;
    QVariant value(int row, int column) const;

    GridColumns m_columns;
    // Caption and description of each column as designed, before any company caption.
    std::vector<std::pair<QString, QString>> m_designedNames;
    QPointer<data::RowSet> m_rowSet;
    std::vector<QMetaObject::Connection> m_links;
    std::vector<int> m_fields;  // row set column of each table column; -1 when missing
    std::vector<std::unique_ptr<ColumnData>> m_data;   // per table column, read on demand
    std::vector<std::unique_ptr<ColumnData>> m_extra;  // running terms that no column shows

    std::vector<Filter> m_filters;
    std::vector<GridSortKey> m_sort;
    std::vector<GridSortKey> m_unsorted;
    std::vector<int> m_grouping;
    std::set<std::vector<qint64>> m_collapsed;  // group key paths of collapsed headings

    std::vector<int> m_order;  // every source row, in the order shown
    std::vector<int> m_pass;   // the rows of m_order that pass the filter
    std::vector<int> m_items;  // >= 0: source row; < 0: heading -(index + 1)
    std::vector<Heading> m_headings;
    std::vector<int> m_levels;     // the grouping columns in effect
    std::vector<int> m_itemOfRow;  // per source row; -1 when not shown
    // Per running column: the value of each item, at the scale m_runningScale.
    std::vector<std::vector<qint64>> m_running;
    std::vector<int> m_runningScale;

    std::vector<QString> m_footerTexts;
    GridFooterHook m_footerHook;

    // Per filtered column: whether each distinct value passes, for the filter text it was
    // made for; rows arriving in the background extend it by their new values only.
    struct PassCache {
        QString text;
        bool exact = false;
        std::vector<char> pass;
    };
    std::vector<PassCache> m_passCache;
    // Rows arrived out of the order shown wait at the end of m_order until the next re-sort.
    bool m_orderStale = false;
    bool m_editable = false;
    QTimer* m_resortTimer = nullptr;
    QTimer* m_footerTimer = nullptr;
};

}  // namespace ui
