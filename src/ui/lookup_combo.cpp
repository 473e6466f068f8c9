/*
 * Supplies the rows of a lookup drop-down and keeps a stored key apart from the selected row.
 * LookupModel reads either a fixed LookupChoice list or a followed RowSet, giving a key per row
 * and texts per column. LookupCombo puts that model behind a QComboBox with a headerless QTreeView
 * popup and keeps the key in m_value. Whenever the model resets, it re-selects the row holding
 * that key. A user's pick goes through change and emits valueEdited only when the key differs,
 * while setValue only shows the key.
 */
#include "ui/lookup_combo.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QTreeView>

#include "data/row_set.h"
#include "ui/property_list_support.h"

namespace ui {
namespace {

// A misspelt column shows nothing rather than throwing out of a paint event.
QVariant columnValue(const data::RowSet& rowSet, int row, const QString& column) {
    // columnIndex gives a negative number for an unknown column, which becomes an empty QVariant.
    const int c = rowSet.columnIndex(column);
    return c < 0 ? QVariant() : rowSet.value(row, c);
}

}  // namespace

// --- LookupModel ---

LookupModel::LookupModel(QObject* parent) : QAbstractTableModel(parent) {}

void LookupModel::follow(const data::RowSet* rowSet) {
    // Old connections are dropped first, so signals from a row set no longer shown cannot reset
    // this model.
    for (const auto& link : m_links) disconnect(link);
    m_links.clear();
    m_source = rowSet;
    if (!rowSet) return;
    auto resetAll = [this] {
        beginResetModel();
        endResetModel();
    };
    // Rows come and go one by one only through editing, which a lookup's row set does not do;
    // a full reset keeps the model simple and right.
    m_links << connect(rowSet, &data::RowSet::reset, this, resetAll)
            << connect(rowSet, &data::RowSet::rowInserted, this, resetAll)
            << connect(rowSet, &data::RowSet::rowRemoved, this, resetAll)
            << connect(rowSet, &data::RowSet::rowChanged, this,
                       [this](int row) {
                           Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
                       })
            << connect(rowSet, &QObject::destroyed, this, [this] {
                   beginResetModel();
                   m_source = nullptr;
                   endResetModel();
               });
}

void LookupModel::setChoices(const QList<LookupChoice>& choices, int columns) {
    beginResetModel();
    // Unlinking any row set makes m_choices the source; the column count is at least 1, so the
    // combo's column 0 always exists.
    follow(nullptr);
    m_choices = choices;
    m_columns = qMax(1, columns);
    endResetModel();
}

void LookupModel::setSource(const data::RowSet* rowSet, const QString& keyColumn,
                            const QStringList& shownColumns) {
    beginResetModel();
    // The choices are cleared so that key and text read only from the row set.
    m_choices.clear();
    m_keyColumn = keyColumn;
    m_shownColumns = shownColumns;
    m_columns = qMax(1, int(shownColumns.size()));
    follow(rowSet);
    endResetModel();
}

int LookupModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    // A closed row set shows no rows while it is still followed; rows appear after one of the
    // followed signals resets the model.
    if (m_source) return m_source->isOpen() ? m_source->rowCount() : 0;
    return int(m_choices.size());
}

int LookupModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_columns;
}

QVariant LookupModel::key(int row) const {
    if (row < 0 || row >= rowCount()) return {};
    if (m_source) return columnValue(*m_source, row, m_keyColumn);
    return m_choices[row].key;
}

QString LookupModel::text(int row, int column) const {
    if (row < 0 || row >= rowCount() || column < 0 || column >= m_columns) return {};
    if (m_source) return displayText(columnValue(*m_source, row, m_shownColumns[column]));
    return m_choices[row].texts.value(column);
}

int LookupModel::rowOfKey(const QVariant& key) const {
    // An empty key never matches, so an empty value selects row -1 and the box shows nothing;
    // otherwise this is a linear scan that stops at the first match.
    if (isEmptyValue(key)) return -1;
    const int rows = rowCount();
    for (int r = 0; r < rows; ++r)
        if (sameValue(this->key(r), key)) return r;
    return -1;
}

QVariant LookupModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    // Only display, edit and accessible roles carry text; every other role is empty.
    if (role == Qt::DisplayRole || role == Qt::EditRole || role == Qt::AccessibleTextRole)
        return text(index.row(), index.column());
    return {};
}

// --- LookupCombo ---

LookupCombo::LookupCombo(QWidget* parent)
    : QComboBox(parent), m_model(new LookupModel(this)), m_view(new QTreeView(this)) {
    m_view->setObjectName(QStringLiteral("aramaListesi"));
    // Hiding the header and tree decorations turns the popup into a plain multi-column list, with
    // whole rows selected.
    m_view->setHeaderHidden(true);
    m_view->setRootIsDecorated(false);
    m_view->setItemsExpandable(false);
    m_view->setUniformRowHeights(true);
    m_view->setAllColumnsShowFocus(true);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    setModel(m_model);
    setView(m_view);
    setModelColumn(0);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // activated fires only for a user's choice, so only picks go through change and may emit
    // valueEdited.
    connect(this, qOverload<int>(&QComboBox::activated), this,
            [this](int row) { change(m_model->key(row)); });
    // A re-read list keeps showing the stored key.
    connect(m_model, &QAbstractItemModel::modelReset, this, &LookupCombo::display);
}

void LookupCombo::setChoices(const QList<LookupChoice>& choices, int columns) {
    m_model->setChoices(choices, columns);
}

void LookupCombo::setSource(const data::RowSet& rowSet, const QString& keyColumn,
                            const QStringList& shownColumns) {
    m_model->setSource(&rowSet, keyColumn, shownColumns);
}

void LookupCombo::display() {
    // Blocking signals keeps setCurrentIndex from announcing changes that nobody made; an unknown
    // key gives index -1, while m_value still holds it.
    const QSignalBlocker block(this);
    setCurrentIndex(m_model->rowOfKey(m_value));
}

void LookupCombo::setValue(const QVariant& key) {
    m_value = isEmptyValue(key) ? QVariant() : key;
    display();
}

void LookupCombo::change(const QVariant& key) {
    // Equality is checked before normalising, so an empty key compared with a null m_value is
    // judged by sameValue.
    const bool changed = !sameValue(key, m_value);
    m_value = isEmptyValue(key) ? QVariant() : key;
    display();
    if (changed) Q_EMIT valueEdited(m_value);
}

void LookupCombo::clearValue() {
    change(QVariant());
}

void LookupCombo::showPopup() {
    // Wide enough for every column side by side.
    int width = 0;
    // The popup's minimum width is the sum of the content widths plus 24, capped at 900; for
    // example, columns of 200, 150 and 80 give 454.
    for (int c = 0; c < m_model->columnCount(); ++c) {
        m_view->resizeColumnToContents(c);
        width += m_view->columnWidth(c);
    }
    m_view->setMinimumWidth(qMin(width + 24, 900));
    QComboBox::showPopup();
}

void LookupCombo::keyPressEvent(QKeyEvent* event) {
    // Delete empties the value, which may emit valueEdited, and is not passed on to the combo box.
    if (event->key() == Qt::Key_Delete) {
        clearValue();
        return;
    }
    QComboBox::keyPressEvent(event);
}

}  // namespace ui
