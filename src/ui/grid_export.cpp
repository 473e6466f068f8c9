/*
 * Turns the lines of a grid's model into spreadsheet cells and streams them to a sheet writer.
 * exportGrid walks the model's lines in shown order, and exportCell picks each cell's kind from
 * the column's format and the value's type, using formatDecimals and decimalOf so money and
 * quantities carry the decimals the list shows. Collapsed groups are expanded for the walk and
 * collapsed again when it ends, however it ends.
 */
#include "ui/grid_export.h"

#include <cmath>

#include "core/number_format.h"
#include "data/row_set.h"
#include "ui/data_grid.h"
#include "ui/grid_model.h"

namespace ui {
namespace {

using core::Decimal;

bool isEmptyValue(const QVariant& v) {
    return !v.isValid() || v.isNull() ||
           (v.typeId() == QMetaType::QString && v.toString().isEmpty());
}

// Counts the zeros straight after the point in the pattern's first section (before any ';'):
// ",0.00" gives 2, ",0" gives 0, ",0.0#" gives 1.
int patternDecimals(const QString& pattern) {
    const QString first = pattern.section(u';', 0, 0);
    const qsizetype point = first.indexOf(u'.');
    if (point < 0) return 0;
    int n = 0;
    for (qsizetype i = point + 1; i < first.size() && first[i] == u'0'; ++i) ++n;
    return n;
}

// A Decimal keeps its own scale; a double is scaled to six places and rounded, so 2.5 becomes
// 2500000 with scale 6; a string is read as a Turkish-formatted number, an unreadable one giving a
// default Decimal; anything else goes through toLongLong with scale 0.
Decimal decimalOf(const QVariant& v) {
    if (v.metaType() == QMetaType::fromType<Decimal>()) return v.value<Decimal>();
    if (v.typeId() == QMetaType::Double) return Decimal(std::llround(v.toDouble() * 1e6), 6);
    if (v.typeId() == QMetaType::QString)
        return core::parseTurkishNumber(v.toString()).value_or(Decimal());
    return Decimal(v.toLongLong(), 0);
}

// Decimals shown by a numeric format; -1 when the column is not a formatted number.
int formatDecimals(const GridColumn& c) {
    switch (c.format.kind) {
        case GridFormat::Kind::Money:
            return core::moneyFormat().decimals();
        case GridFormat::Kind::Quantity:
            return core::quantityFormat().decimals();
        case GridFormat::Kind::Pattern:
            return patternDecimals(c.format.pattern);
        default:
            return -1;
    }
}

// A non-negative count gives a fixed-decimals number format, -1 the general one.
sheet::Cell numberCell(const Decimal& d, int decimals) {
    return sheet::Cell::number(d.toDouble(), decimals >= 0 ? sheet::NumberFormat::fixed(decimals)
                                                           : sheet::NumberFormat::general());
}

// Used for Auto-format columns: the value's own type decides, a date-time goes out as its shown
// text, and a Decimal keeps its own scale.
sheet::Cell autoCell(const QVariant& v, const QString& text) {
    switch (v.typeId()) {
        case QMetaType::QDate:
            return sheet::Cell::date(v.toDate());
        case QMetaType::QTime:
            return sheet::Cell::time(v.toTime());
        case QMetaType::LongLong:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
            return sheet::Cell::number(double(v.toLongLong()));
        case QMetaType::Double:
            return sheet::Cell::number(v.toDouble());
        case QMetaType::QString:
        case QMetaType::QDateTime:
            return sheet::Cell::text(text);
        default:
            break;
    }
    if (v.metaType() == QMetaType::fromType<Decimal>()) {
        const Decimal d = v.value<Decimal>();
        return numberCell(d, d.scale());
    }
    return sheet::Cell::text(text);
}

sheet::Cell exportCell(const GridModel& model, int line, int column) {
    const GridColumn& c = model.column(column);
    const QVariant v = model.cellValue(line, column);
    const QString text = model.displayTextOfValue(column, v);
    // A coded column writes the text its value maps to, not the stored code; an empty text gives
    // an empty cell.
    if (!c.valueTexts.isEmpty() && !isEmptyValue(v))
        return text.isEmpty() ? sheet::Cell() : sheet::Cell::text(text);
    const int decimals = formatDecimals(c);
    // An empty value is written as its emptyAs() text, or as nothing when it has none.
    if (isEmptyValue(v)) {
        if (text.isEmpty()) return {};
        // An empty amount shown as "0" is written as the number it shows.
        if (decimals >= 0)
            if (const auto n = core::parseTurkishNumber(text)) return numberCell(*n, decimals);
        return sheet::Cell::text(text);
    }
    if (decimals >= 0) {
        // A numeric column whose value is a string keeps the list's text rather than being parsed.
        if (v.typeId() == QMetaType::QString) return sheet::Cell::text(text);
        return numberCell(decimalOf(v), decimals);
    }
    // Date and time columns become typed cells, while a date-time goes out as its shown text.
    switch (c.format.kind) {
        case GridFormat::Kind::Date:
            return sheet::Cell::date(v.toDate());
        case GridFormat::Kind::Time:
            return sheet::Cell::time(v.toTime());
        case GridFormat::Kind::DateTime:
            return sheet::Cell::text(text);
        default:
            return autoCell(v, text);
    }
}

}  // namespace

bool exportGrid(DataGrid& grid, const QString& path, sheet::FileFormat format,
                const std::function<bool(int, int)>& progress) {
    GridModel& model = *grid.model();
    // The file holds the whole list, rows still being read included.
    if (data::RowSet* rows = model.rowSet(); rows && rows->isFetching()) rows->fetchAll();
    std::vector<int> columns;
    QStringList headers;
    // Only the shown columns, in the order shown: columns holds model indices, headers the
    // captions the grid shows.
    for (const QString& name : grid.visibleColumns()) {
        columns.push_back(model.columnOf(name));
        headers << grid.caption(name);
    }
    // Collapsed groups are written expanded; the list is closed again afterwards.
    const auto collapsed = model.collapsedGroups();
    if (!collapsed.empty()) model.setAllExpanded(true);
    // The destructor runs whichever way the function leaves, a stopped export or an exception
    // included, so the user's collapsed groups come back.
    struct Restore {
        GridModel& model;
        const std::set<std::vector<qint64>>& collapsed;
        ~Restore() {
            if (!collapsed.empty()) model.setCollapsedGroups(collapsed);
        }
    } restore{model, collapsed};

    // Counted after expanding, so every line of every group is included.
    const int lines = model.rowCount();
    sheet::Writer::checkFits(path, format, lines, int(columns.size()));
    auto writer = sheet::Writer::create(path, format, headers);
    std::vector<sheet::Cell> cells(columns.size());
    for (int line = 0; line < lines; ++line) {
        // A group heading takes one line: its text in the first cell, the others blank.
        if (model.isHeading(line)) {
            std::fill(cells.begin(), cells.end(), sheet::Cell());
            if (!cells.empty())
                cells[0] = sheet::Cell::text(
                    model.data(model.index(line, 0), GridModel::HeadingTextRole).toString());
        } else {
            for (size_t i = 0; i < columns.size(); ++i)
                cells[i] = exportCell(model, line, columns[i]);
        }
        writer->addRow(cells);
        if (progress && (line % 500 == 0) && !progress(line, lines)) return false;
    }
    writer->finish();
    // The answer to the final report is ignored, the file being complete.
    if (progress) progress(lines, lines);
    return true;
}

}  // namespace ui
