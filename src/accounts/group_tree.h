#pragma once

#include <QTreeWidget>
#include <QVariant>

namespace data {
class RowSet;
}
namespace fb {
class DbError;
}

namespace accounts {

// A tree of groups bound to a row set of parent-child rows (key, parent key, name; a parent of
// -1 or of a missing group puts a group at the top). Within a level groups follow their keys,
// which is the order they were created in. The focused group is the row set's current row,
// both ways, so row sets linked to the group row set follow the tree.
//
// Shared by the account and stock group windows, the accounts page and the transfer window.
class GroupTree : public QTreeWidget {
    Q_OBJECT
  public:
    explicit GroupTree(QWidget* parent = nullptr);

    // Column names; the defaults are those of CARI_GRUP and STOK_GRUP.
    void setColumnNames(const QString& key, const QString& parent, const QString& name);
    void setCaption(const QString& caption);
    // Names editable in place; each confirmed name is written into the row and posted.
    void setNamesEditable(bool editable);
    void setRowSet(data::RowSet* rowSet);
    data::RowSet* rowSet() const { return m_rowSet; }

    // The key of the focused group; a null value when none is focused.
    QVariant currentKey() const;
    bool selectKey(const QVariant& key);
    // Focuses the current row's name and opens its editor.
    void editCurrentName();
    // Confirms the name being typed in place, as leaving the editor does.
    void finishEditing();
    // Closes an open name editor without taking what was typed.
    void abandonEditing();
    QTreeWidgetItem* itemForKey(const QVariant& key) const;

    static constexpr int kKeyRole = Qt::UserRole + 1;

  Q_SIGNALS:
    // A name was confirmed in place and written (or failed to be written).
    void nameEdited(const QVariant& key, const QString& name);

  private:
    void showIcon(QTreeWidgetItem* item);
    void rebuild();
    void followRowSet();
    void onCurrentItemChanged(QTreeWidgetItem* current);
    void onItemChanged(QTreeWidgetItem* item, int column);
    int rowOfKey(const QVariant& key) const;
    QWidget* openEditor() const;

    data::RowSet* m_rowSet = nullptr;
    QString m_key = QStringLiteral("PR_ID");
    QString m_parent = QStringLiteral("PR_PARENT");
    QString m_name = QStringLiteral("PR_NAME");
    bool m_editable = false;
    bool m_building = false;
    QList<QMetaObject::Connection> m_links;
};

}  // namespace accounts
