#pragma once

#include <QDialog>
#include <QFrame>
#include <QListWidget>

class QHBoxLayout;
class QLabel;

namespace ui {

class DataGrid;

// The box above a list into which a column is dragged to group the rows by it. Each grouping
// column shows as a button whose menu takes it out again.
class GridGroupBox : public QFrame {
    Q_OBJECT
  public:
    GridGroupBox(DataGrid* grid, const QString& gridId, QWidget* parent);
    // Shows the grid's grouping columns.
    void refresh();

  protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    DataGrid* m_grid;
    QString m_gridId;
    QHBoxLayout* m_row;
    QLabel* m_prompt;
};

// The list's own box for showing and hiding columns ("Sütun Göster/Gizle"): it lists the hidden
// columns; one is shown by dragging it onto a header (or by a double click), and a header
// dragged into the box hides its column.
class GridCustomizationBox : public QDialog {
    Q_OBJECT
  public:
    GridCustomizationBox(DataGrid* grid, const QString& gridId, QWidget* parent);
    QListWidget* list() const { return m_list; }
    void refresh();

  private:
    DataGrid* m_grid;
    QListWidget* m_list;
};

// A column list that drags its entries as columns and takes columns dropped on it.
class GridColumnList : public QListWidget {
    Q_OBJECT
  public:
    GridColumnList(const QString& gridId, QWidget* parent);

  Q_SIGNALS:
    void columnDropped(const QString& name);

  protected:
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override;
    QStringList mimeTypes() const override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    bool accepts(const QMimeData* mime, QString* name) const;
    QString m_gridId;
};

// The column name carried by a column drag of the grid gridId; empty when it is none.
QString droppedColumn(const class QMimeData* mime, const QString& gridId);

}  // namespace ui
