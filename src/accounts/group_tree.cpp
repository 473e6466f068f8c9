/*
 * Shows a row set of parent-child group rows as a tree and keeps the focused item and the row
 * set's current row in step. rebuild recreates every item from the rows whenever the row set
 * signals any change. followRowSet carries the current row into the tree, and onCurrentItemChanged
 * carries the focused item back to the row set. onItemChanged writes names edited in place into
 * the row set and posts them. m_building and signal blockers stop these paths from triggering one
 * another. The editing helpers find the open in-place editor to confirm or drop what was typed.
 */
#include "accounts/group_tree.h"

#include <QApplication>
#include <QHeaderView>
#include <algorithm>
#include <map>

#include "accounts/statement_support.h"
#include "core/dialogs.h"
#include "data/row_set.h"
#include "fb/database.h"
#include "ui/pictures.h"

namespace accounts {

GroupTree::GroupTree(QWidget* parent) : QTreeWidget(parent) {
    setColumnCount(1);
    setRootIsDecorated(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    header()->setStretchLastSection(true);
    // The lambda forwards only the new current item and ignores the previous one.
    connect(this, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current) { onCurrentItemChanged(current); });
    connect(this, &QTreeWidget::itemChanged, this, &GroupTree::onItemChanged);
    connect(this, &QTreeWidget::itemExpanded, this, &GroupTree::showIcon);
    connect(this, &QTreeWidget::itemCollapsed, this, &GroupTree::showIcon);
}

// The folder tells the depth of a group by its colour, and whether its subgroups are shown.
void GroupTree::showIcon(QTreeWidgetItem* item) {
    // The level is the number of ancestors: 0 for a top group, 1 for its children.
    int level = 0;
    for (QTreeWidgetItem* up = item->parent(); up; up = up->parent()) ++level;
    // A changed picture is no changed name.
    const QSignalBlocker block(this);
    // The open picture is used only for an expanded item that has children.
    item->setIcon(0, ui::groupIcon(level, item->childCount() > 0 && item->isExpanded()));
}

// The tree is rebuilt at once so the new column names take effect.
void GroupTree::setColumnNames(const QString& key, const QString& parent, const QString& name) {
    m_key = key;
    m_parent = parent;
    m_name = name;
    rebuild();
}

void GroupTree::setCaption(const QString& caption) {
    setHeaderLabels({caption});
    setAccessibleName(caption);
}

void GroupTree::setNamesEditable(bool editable) {
    m_editable = editable;
    // rebuild is needed so the items gain or lose Qt::ItemIsEditable to match the new triggers.
    setEditTriggers(editable
                        ? (QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::SelectedClicked)
                        : QAbstractItemView::NoEditTriggers);
    rebuild();
}

void GroupTree::setRowSet(data::RowSet* rowSet) {
    // Dropping the old connections stops a previously bound row set from driving this tree.
    for (const auto& link : m_links) disconnect(link);
    m_links.clear();
    m_rowSet = rowSet;
    if (rowSet) {
        // Any insert, remove, change or reset rebuilds the whole tree. A change of current row
        // only moves the focus.
        m_links << connect(rowSet, &data::RowSet::reset, this, &GroupTree::rebuild)
                << connect(rowSet, &data::RowSet::rowInserted, this, &GroupTree::rebuild)
                << connect(rowSet, &data::RowSet::rowRemoved, this, &GroupTree::rebuild)
                << connect(rowSet, &data::RowSet::rowChanged, this, &GroupTree::rebuild)
                << connect(rowSet, &data::RowSet::currentChanged, this, &GroupTree::followRowSet);
    }
    rebuild();
}

int GroupTree::rowOfKey(const QVariant& key) const {
    // A linear scan comparing keys as 64-bit integers. It gives -1 with no row set, a closed row
    // set, a null key or no match.
    if (!m_rowSet || !m_rowSet->isOpen() || key.isNull()) return -1;
    for (int r = 0; r < m_rowSet->rowCount(); ++r)
        if (m_rowSet->value(r, m_key).toLongLong() == key.toLongLong()) return r;
    return -1;
}

QTreeWidgetItem* GroupTree::itemForKey(const QVariant& key) const {
    if (key.isNull()) return nullptr;
    // The iterator needs a non-const tree. It walks every item, children included.
    QTreeWidgetItemIterator it(const_cast<GroupTree*>(this));
    for (; *it; ++it)
        if ((*it)->data(0, kKeyRole).toLongLong() == key.toLongLong()) return *it;
    return nullptr;
}

void GroupTree::rebuild() {
    // Re-entered while a row is being edited in place would close the editor under the user.
    if (m_building || state() == QAbstractItemView::EditingState) return;
    m_building = true;
    // Blocked so clearing and filling the tree emit no itemChanged or currentItemChanged that
    // would write back into the row set.
    QSignalBlocker block(this);
    clear();
    // Without the key column the tree stays empty.
    if (m_rowSet && m_rowSet->isOpen() && m_rowSet->columnIndex(m_key) >= 0) {
        std::map<qint64, int> rowsByKey;  // keys ascending: creation order within a level
        for (int r = 0; r < m_rowSet->rowCount(); ++r)
            rowsByKey.emplace(m_rowSet->value(r, m_key).toLongLong(), r);
        std::map<qint64, QTreeWidgetItem*> items;
        // All items are made before any is attached, so a child can hang under a parent with a
        // larger key, for example key 5 under parent 9.
        for (const auto& [key, row] : rowsByKey) {
            auto* item = new QTreeWidgetItem({m_rowSet->value(row, m_name).toString()});
            item->setData(0, kKeyRole, key);
            if (m_editable) item->setFlags(item->flags() | Qt::ItemIsEditable);
            items.emplace(key, item);
        }
        for (const auto& [key, row] : rowsByKey) {
            const QVariant parentValue = m_rowSet->value(row, m_parent);
            const auto parent =
                parentValue.isNull() ? items.end() : items.find(parentValue.toLongLong());
            // A group that names itself or a missing group as parent is shown at the top
            // rather than lost or looped.
            if (parent == items.end() || parent->first == key)
                addTopLevelItem(items[key]);
            else
                parent->second->addChild(items[key]);
        }
        // expandAll's itemExpanded signals are blocked here, which is why the icons are set by the
        // loop that follows.
        expandAll();
        QTreeWidgetItemIterator it(this);
        for (; *it; ++it) showIcon(*it);
    }
    // Cleared before followRowSet, which returns at once while m_building is set.
    m_building = false;
    followRowSet();
}

void GroupTree::followRowSet() {
    if (m_building || !m_rowSet) return;
    const int row = m_rowSet->currentRow();
    QTreeWidgetItem* item = row >= 0 ? itemForKey(m_rowSet->value(row, m_key)) : nullptr;
    if (item == currentItem()) return;
    // Blocked so this focus change does not reach onCurrentItemChanged and move the row set again.
    QSignalBlocker block(this);
    setCurrentItem(item);
}

void GroupTree::onCurrentItemChanged(QTreeWidgetItem* current) {
    if (m_building || !m_rowSet || !current) return;
    const int row = rowOfKey(current->data(0, kKeyRole));
    // No move is made when the row set is already on that row.
    if (row < 0 || row == m_rowSet->currentRow()) return;
    try {
        m_rowSet->moveTo(row);
    } catch (const fb::DbError& e) {
        showDbError(e);
    }
}

void GroupTree::onItemChanged(QTreeWidgetItem* item, int column) {
    if (m_building || !m_rowSet || column != 0) return;
    const QVariant key = item->data(0, kKeyRole);
    const int row = rowOfKey(key);
    if (row < 0) return;
    const QString name = item->text(0);
    // Skips writing only when the name is unchanged and nothing is pending. A pending insertion is
    // posted even if its name stays the same.
    if (m_rowSet->value(row, m_name).toString() == name && !m_rowSet->isEditing()) return;
    try {
        // Moves first so setValue and post act on the edited group's row.
        if (m_rowSet->currentRow() != row) m_rowSet->moveTo(row);
        m_rowSet->setValue(m_name, name);
        m_rowSet->post();
    } catch (const fb::DbError& e) {
        showDbError(e);
    }
    // Emitted after the try, so it also fires when the write failed.
    Q_EMIT nameEdited(key, name);
}

QVariant GroupTree::currentKey() const {
    QTreeWidgetItem* item = currentItem();
    return item ? item->data(0, kKeyRole) : QVariant();
}

bool GroupTree::selectKey(const QVariant& key) {
    QTreeWidgetItem* item = itemForKey(key);
    if (!item) return false;
    setCurrentItem(item);
    return true;
}

void GroupTree::editCurrentName() {
    setFocus();
    if (QTreeWidgetItem* item = currentItem()) {
        scrollToItem(item);
        editItem(item, 0);
    }
}

QWidget* GroupTree::openEditor() const {
    if (state() != QAbstractItemView::EditingState) return nullptr;
    QWidget* focused = QApplication::focusWidget();
    // The editor usually holds the focus inside the viewport.
    if (focused && viewport()->isAncestorOf(focused)) return focused;
    // Offscreen or in another window the editor may not hold the focus; it is the one child
    // of the viewport that is a line edit.
    const auto editors = viewport()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* w : editors)
        if (w->inherits("QLineEdit")) return w;
    return nullptr;
}

void GroupTree::finishEditing() {
    if (QWidget* editor = openEditor()) {
        // commitData puts the text into the item, which raises itemChanged and so onItemChanged
        // writes and posts it.
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void GroupTree::abandonEditing() {
    if (QWidget* editor = openEditor())
        closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
}

}  // namespace accounts
