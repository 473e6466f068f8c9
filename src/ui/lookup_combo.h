#pragma once

#include <QAbstractTableModel>
#include <QComboBox>
#include <QPointer>
#include <QStringList>
#include <QVariant>

#include "data/row_set.h"

class QTreeView;

namespace ui {

// One row a lookup offers: the key stored and the texts shown for it.
struct LookupChoice {
    QVariant key;
    QStringList texts;
};

// The rows of a lookup: a fixed list, or the rows of a read-only row set (a key column and the
// columns shown), followed as the row set is opened, re-read or closed.
class LookupModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    explicit LookupModel(QObject* parent = nullptr);

    void setChoices(const QList<LookupChoice>& choices, int columns = 1);
    // The row set must stay alive while the model shows it, or be removed by another set call.
    void setSource(const data::RowSet* rowSet, const QString& keyColumn,
                   const QStringList& shownColumns);

    QVariant key(int row) const;
    QString text(int row, int column) const;
    // The first row with this key; -1 when none has it.
    int rowOfKey(const QVariant& key) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

  private:
    void follow(const data::RowSet* rowSet);

    QList<LookupChoice> m_choices;
    int m_columns = 1;
    QPointer<const data::RowSet> m_source;
    QString m_keyColumn;
    QStringList m_shownColumns;
    QList<QMetaObject::Connection> m_links;
};

// A drop-down that shows names and stores a key: the list of one column (groups), or a lookup
// of several columns without a header (accounts by title and code, items by name and code).
// The box shows the first column. Typing letters jumps to the first row that starts with them;
// Delete empties the field. A stored key that is not in the list shows an empty box and is kept
// until the user picks another.
class LookupCombo : public QComboBox {
    Q_OBJECT
  public:
    explicit LookupCombo(QWidget* parent = nullptr);

    LookupModel* lookupModel() const { return m_model; }
    void setChoices(const QList<LookupChoice>& choices, int columns = 1);
    void setSource(const data::RowSet& rowSet, const QString& keyColumn,
                   const QStringList& shownColumns);

    QVariant value() const { return m_value; }
    void setValue(const QVariant& key);  // shows a key; emits nothing
    void commit() {}
    void clearValue();

    void showPopup() override;
    QTreeView* popupView() const { return m_view; }

  Q_SIGNALS:
    void valueEdited(const QVariant& key);

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void display();
    void change(const QVariant& key);

    LookupModel* m_model;
    QTreeView* m_view;
    QVariant m_value;
};

}  // namespace ui
