#pragma once

#include <QStyledItemDelegate>
#include <QTableView>
#include <functional>

#include "ui/grid_column.h"

namespace ui {

class GridHeader;

// The rows of one band. Group headings are drawn across the whole row by the view itself
// (the cells of a heading draw nothing), with the heading's text in the view that is told to
// show it; a click on a heading's arrow opens or closes the group.
class GridView : public QTableView {
    Q_OBJECT
  public:
    GridView(GridBand band, QWidget* parent);
    GridBand band() const { return m_band; }
    void setHeadingTextShown(bool shown);
    // The grid searches by itself, in its chosen column and over its keys; the view's own
    // search would ask every one of a million rows for its text at each key.
    void keyboardSearch(const QString&) override {}

  Q_SIGNALS:
    void headingArrowClicked(int line);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    int arrowZone(int level) const;
    GridBand m_band;
    bool m_headingText = false;
};

// Cells: the text (or only the picture of a coded column), no focus frame, and the
// horizontal line under each row.
class GridDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    // Cells edited in place get the editor of their column's kind: dates, company money and
    // quantities, codes from the column's value texts, plain text otherwise.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;

  protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

// The footer cells of one band, placed under the header's sections.
class GridFooter : public QWidget {
    Q_OBJECT
  public:
    using TextOf = std::function<QString(int column)>;
    using Numeric = std::function<bool(int column)>;
    GridFooter(GridHeader* header, TextOf textOf, Numeric numeric, QWidget* parent);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    // The texts as one line, for assistive tools: "Caption: text; ...".
    QString summaryText() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    GridHeader* m_header;
    TextOf m_textOf;
    Numeric m_numeric;
};

}  // namespace ui
