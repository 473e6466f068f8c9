#pragma once

#include <QColor>
#include <QIcon>
#include <QList>
#include <QString>
#include <vector>

namespace ui {

// Where a column sits: the left and right bands stay in place while the middle one scrolls
// sideways.
enum class GridBand { Left = 0, Middle = 1, Right = 2 };

enum class GridSort { None, Ascending, Descending };

// What the footer under a column shows, over the rows that pass the filter.
enum class GridSummary {
    None,
    Count,   // the number of rows
    Sum,     // the sum of the column's numbers; an empty value counts as 0
    Custom,  // whatever the grid's footer hook writes there
};

// How a column's values become the texts of its cells.
struct GridFormat {
    enum class Kind {
        Auto,      // by the value: texts as they are, integers plain, numbers with their scale
        Money,     // the company money format (core::moneyFormat())
        Quantity,  // the company quantity format (core::quantityFormat())
        Pattern,   // core::formatByPattern with `pattern`, e.g. ",0.00" for two fixed decimals
        Date,      // dd.MM.yyyy
        Time,      // HH:mm:ss
        DateTime,  // dd.MM.yyyy HH:mm:ss
    };
    Kind kind = Kind::Auto;
    QString pattern;
    // The text of an empty (null) value, e.g. "0" for an amount that was never set.
    QString emptyText;
};

// A fixed text (and picture) for one stored value of a coded column, e.g. "Satış" for "SATIS".
struct GridValueText {
    QString value;
    QString text;
    QIcon icon;
};

// One term of a running value: the column's number times the sign (+1 or -1).
struct RunningTerm {
    QString field;
    int sign = 1;
};

// One entry of a list's column table. Every list of the program is described by a table of
// these, which drives the grid, its layout file, the column chooser and the spreadsheet
// export. Columns are always addressed by `name`.
//
//     ui::GridColumn::forField("TARIH", "Tarih").inBand(ui::GridBand::Left).asDate()
//         .withFooter(ui::GridSummary::Count, ",0")
struct GridColumn {
    QString name;     // unique within the list; the row set column unless computed
    QString field;    // the row set column shown; empty for a running value
    QString caption;  // header text
    // What the column is called where its caption is blank (a picture column): in the column
    // chooser, the customization box and for assistive tools. The name when empty.
    QString description;
    GridBand band = GridBand::Middle;
    GridFormat format;
    QList<GridValueText> valueTexts;
    QColor colour;          // of the values; invalid: the list's text colour
    bool iconOnly = false;  // a coded column that shows its picture only (the text stays
                            // its tooltip and accessible text)
    bool visible = true;    // shown at first
    bool filterable = true;
    bool valueListFilter = false;  // the filter cell offers the values present in a drop-down
    bool sortable = true;
    bool customizable = true;  // offered for showing and hiding to the user
    int width = 0;             // 0: taken from the caption and the format
    GridSort initialSort = GridSort::None;
    GridSummary summary = GridSummary::None;
    QString summaryPattern;  // e.g. ",0", ",0.00", "Kayıt Sayısı : ,0"; empty: the column's format
    // Not empty: the column shows, for each row, the sum of these terms over that row and
    // every row above it in the order shown (restarting under each group heading).
    QList<RunningTerm> runningTerms;

    static GridColumn forField(const QString& field, const QString& caption);
    // A running value column named `name`, e.g. BORC_TUTAR minus ALACAK_TUTAR.
    static GridColumn running(const QString& name, const QString& caption,
                              const QList<RunningTerm>& terms, const QString& pattern = {});

    GridColumn& inBand(GridBand b);
    GridColumn& asMoney();
    GridColumn& asQuantity();
    GridColumn& asPattern(const QString& pattern);
    GridColumn& asDate();
    GridColumn& asTime();
    GridColumn& emptyAs(const QString& text);
    GridColumn& withValueText(const QString& value, const QString& text, const QIcon& icon = {});
    GridColumn& showingIconOnly();
    GridColumn& hidden();
    GridColumn& notFilterable();
    GridColumn& withValueListFilter();
    GridColumn& notSortable();
    GridColumn& notCustomizable();
    GridColumn& withWidth(int pixels);
    GridColumn& sortedAtFirst(GridSort order);
    GridColumn& withFooter(GridSummary summary, const QString& pattern = {});
    GridColumn& describedAs(const QString& text);
    GridColumn& inColour(const QColor& c);

    // The caption, or for a blank caption the description (or the name).
    QString title() const;

    bool isRunning() const { return !runningTerms.isEmpty(); }
    bool isNumeric() const;
};

using GridColumns = std::vector<GridColumn>;

}  // namespace ui
