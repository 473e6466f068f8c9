/*
 * Builds the column descriptions used by every list: two factories start a column, and each
 * chained setter changes one or two fields and returns the same column, so a whole description is
 * one expression. title() and isNumeric() derive what the rest of the grid asks of a finished
 * column.
 */
#include "ui/grid_column.h"

namespace ui {

GridColumn GridColumn::forField(const QString& field, const QString& caption) {
    GridColumn c;
    // The name is the field itself, so a plain column is addressed by its row-set column.
    c.name = field;
    c.field = field;
    c.caption = caption;
    return c;
}

GridColumn GridColumn::running(const QString& name, const QString& caption,
                               const QList<RunningTerm>& terms, const QString& pattern) {
    GridColumn c;
    c.name = name;
    c.caption = caption;
    c.runningTerms = terms;
    c.format.kind = GridFormat::Kind::Pattern;
    // With no pattern given, a running value uses ",0.00", two fixed decimals.
    c.format.pattern = pattern.isEmpty() ? QStringLiteral(",0.00") : pattern;
    // A running value has no meaning of its own to filter or sort by.
    c.filterable = false;
    c.sortable = false;
    return c;
}

GridColumn& GridColumn::inBand(GridBand b) {
    band = b;
    return *this;
}

// Setters apply in call order, so a later asX() replaces the format kind chosen by an earlier one.
GridColumn& GridColumn::asMoney() {
    format.kind = GridFormat::Kind::Money;
    return *this;
}

GridColumn& GridColumn::asQuantity() {
    format.kind = GridFormat::Kind::Quantity;
    return *this;
}

GridColumn& GridColumn::asPattern(const QString& p) {
    format.kind = GridFormat::Kind::Pattern;
    format.pattern = p;
    return *this;
}

GridColumn& GridColumn::asDate() {
    format.kind = GridFormat::Kind::Date;
    return *this;
}

GridColumn& GridColumn::asTime() {
    format.kind = GridFormat::Kind::Time;
    return *this;
}

GridColumn& GridColumn::emptyAs(const QString& text) {
    format.emptyText = text;
    return *this;
}

// Appends: each call adds one more coded value, and a value given twice is kept twice.
GridColumn& GridColumn::withValueText(const QString& value, const QString& text,
                                      const QIcon& icon) {
    valueTexts.append({value, text, icon});
    return *this;
}

GridColumn& GridColumn::showingIconOnly() {
    iconOnly = true;
    return *this;
}

GridColumn& GridColumn::hidden() {
    visible = false;
    return *this;
}

GridColumn& GridColumn::notFilterable() {
    filterable = false;
    return *this;
}

GridColumn& GridColumn::withValueListFilter() {
    valueListFilter = true;
    return *this;
}

GridColumn& GridColumn::notSortable() {
    sortable = false;
    return *this;
}

GridColumn& GridColumn::notCustomizable() {
    customizable = false;
    return *this;
}

GridColumn& GridColumn::withWidth(int pixels) {
    width = pixels;
    return *this;
}

GridColumn& GridColumn::sortedAtFirst(GridSort order) {
    initialSort = order;
    return *this;
}

GridColumn& GridColumn::withFooter(GridSummary s, const QString& pattern) {
    summary = s;
    summaryPattern = pattern;
    return *this;
}

GridColumn& GridColumn::describedAs(const QString& text) {
    description = text;
    return *this;
}

GridColumn& GridColumn::inColour(const QColor& c) {
    colour = c;
    return *this;
}

// A caption of spaces only counts as blank, but a non-blank caption is returned untrimmed: caption
// " ", an empty description and name "DURUM" give "DURUM".
QString GridColumn::title() const {
    if (!caption.trimmed().isEmpty()) return caption;
    return description.isEmpty() ? name : description;
}

// Date, time and Auto formats are not numeric, except that a running column always is, whatever
// format later setters give it.
bool GridColumn::isNumeric() const {
    switch (format.kind) {
        case GridFormat::Kind::Money:
        case GridFormat::Kind::Quantity:
        case GridFormat::Kind::Pattern:
            return true;
        default:
            return isRunning();
    }
}

}  // namespace ui
