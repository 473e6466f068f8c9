#pragma once

#include <QHeaderView>
#include <QPointer>
#include <functional>
#include <map>

#include "ui/grid_column.h"

class QLineEdit;

namespace ui {

class GridModel;

// The MIME type of a column dragged out of a header, the customization box or the group box:
// "<grid id>\n<column name>", so that a column never lands in another list.
inline constexpr char kColumnMimeType[] = "application/x-zarvo-grid-column";

// The header of one band: captions, the sort marks of every sorted column (with its place
// when several are sorted), and below them the filter row with a cell for each filterable
// column. A section dragged sideways moves within the band; dragged up or down out of the
// header it becomes a drag that the group box, the customization box or another band takes.
class GridHeader : public QHeaderView {
    Q_OBJECT
  public:
    GridHeader(GridBand band, GridModel* model, const QString& gridId, QWidget* parent);

    GridBand band() const { return m_band; }
    void setFilterRowVisible(bool visible);
    bool isFilterRowVisible() const { return m_filterRow; }
    int captionHeight() const;
    int filterRowHeight() const;
    // The prompt shows across the filter row while every filter cell is empty and unfocused.
    void setPrompt(const QString& prompt);
    // Shows the filter cells in place of the prompt, before one of them takes the focus.
    void beginEditing();

    // Sort marks: per column, its direction and place (1-based) among the sorted columns.
    struct SortMark {
        GridSort order = GridSort::None;
        int place = 0;
    };
    void setSortMarks(std::map<int, SortMark> marks);

    // The filter cell of a column (created when the column is shown); nullptr when there is
    // none.
    QWidget* filterEditor(int column) const;
    void setFilterTexts(const std::function<QString(int)>& textOf);
    void placeEditors();
    // The place among the band's visual sections at which a drop at x lands.
    int dropPosition(int x) const;

    QSize sizeHint() const override;

  Q_SIGNALS:
    void sortClicked(int column, bool add);
    void filterEdited(int column, const QString& text, bool exact);
    void menuRequested(int column, const QPoint& globalPos);
    void columnDropped(const QString& name, int visualPosition);
    // The editors' name prefix is set by the grid: "<grid>_filtre_".
    void editorCreated(QWidget* editor, int column);

  protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void updateGeometries() override;

  private:
    bool acceptsColumn(const QMimeData* mime, QString* name) const;
    bool promptShown() const;
    void endEditingIfIdle();
    QWidget* ensureEditor(int column);
    void startColumnDrag(int column);

    GridBand m_band;
    GridModel* m_model;
    QString m_gridId;
    bool m_filterRow = true;
    QString m_prompt;
    bool m_editing = false;  // the filter cells stand in place of the prompt
    std::map<int, SortMark> m_marks;
    std::map<int, QPointer<QWidget>> m_editors;
    std::function<QString(int)> m_textOf;
    QPoint m_pressPos;
    int m_pressed = -1;
    bool m_pressInFilterRow = false;
    bool m_suppressClick = false;
    Qt::KeyboardModifiers m_releaseModifiers;
};

// The row indicator: a mark beside the focused row.
class GridRowIndicator : public QHeaderView {
    Q_OBJECT
  public:
    explicit GridRowIndicator(QWidget* parent);
    QSize sizeHint() const override;

  protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
};

}  // namespace ui
