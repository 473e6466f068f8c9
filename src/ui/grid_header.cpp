/*
 * Draws and drives the header of one band of a grid: captions with sort marks, an optional filter
 * row of editors laid over the sections, and column dragging. Filter editors are made lazily by
 * ensureEditor, kept per logical column in m_editors, positioned by placeEditors whenever sections
 * resize, move or change in number, and hidden while the prompt stands across an empty row. A
 * press on a caption that leaves the header vertically becomes a column drag carrying
 * "gridId\nname". Sorting, filtering, drops and menus are only reported by signals;
 * GridRowIndicator marks the current row.
 */
#include "ui/grid_header.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDrag>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionHeader>

#include "ui/grid_group_box.h"
#include "ui/grid_model.h"

namespace ui {
namespace {

// A filter cell that offers the values present in its column.
class GridFilterCombo : public QComboBox {
  public:
    // Editable so a value can be typed as well as picked; NoInsert keeps typed text out of the
    // item list.
    GridFilterCombo(std::function<QStringList()> values, QWidget* parent)
        : QComboBox(parent), m_values(std::move(values)) {
        setEditable(true);
        setInsertPolicy(QComboBox::NoInsert);
    }

    void showPopup() override {
        // The values are read only when asked for: a list of a million rows has no need of
        // them until someone opens the drop-down.
        const QString typed = currentText();
        // Signals are blocked while the items are rebuilt, and the typed text is put back since
        // clear() empties it; the blank first item lets the user pick no value.
        const QSignalBlocker blocker(this);
        clear();
        addItem(QString());
        addItems(m_values());
        setEditText(typed);
        QComboBox::showPopup();
    }

  private:
    std::function<QStringList()> m_values;
};

// For a value-list combo the text lives in its line edit; any other widget has none.
QLineEdit* lineEditOf(QWidget* editor) {
    if (auto* line = qobject_cast<QLineEdit*>(editor)) return line;
    if (auto* combo = qobject_cast<QComboBox*>(editor)) return combo->lineEdit();
    return nullptr;
}

constexpr int kDragDistance = 12;  // beyond the header's edge, a column drag begins
// Presses within this many pixels of a section's edge are left to resizing and never start a
// column drag.
constexpr int kResizeMargin = 5;

}  // namespace

GridHeader::GridHeader(GridBand band, GridModel* model, const QString& gridId, QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent), m_band(band), m_model(model), m_gridId(gridId) {
    // Sections stay movable by the base class; the built-in sort indicator is off because
    // paintSection draws the marks from m_marks.
    setSectionsClickable(true);
    setSectionsMovable(true);
    setHighlightSections(false);
    setSortIndicatorShown(false);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setContextMenuPolicy(Qt::DefaultContextMenu);
    connect(this, &QHeaderView::sectionClicked, this, [this](int column) {
        // The Ctrl state comes from the release that produced the click, saved in
        // mouseReleaseEvent before the base class handles it; clicks from the synthetic release
        // that ends a column drag are dropped.
        if (!m_suppressClick) Q_EMIT sortClicked(column, m_releaseModifiers & Qt::ControlModifier);
    });
    // Editors follow their sections on every resize, move and change of count.
    connect(this, &QHeaderView::sectionResized, this, [this] { placeEditors(); });
    connect(this, &QHeaderView::sectionMoved, this, [this] { placeEditors(); });
    connect(this, &QHeaderView::sectionCountChanged, this, [this] { placeEditors(); });
}

// QHeaderView's own size hint measures the shown sections and is cached, so it reads 0 for a
// band whose columns are all hidden at that moment; the caption row is measured here instead.
int GridHeader::captionHeight() const {
    QStyleOptionHeader option;
    initStyleOption(&option);
    // A fixed sample text, so the height does not depend on which captions happen to be shown.
    option.text = QStringLiteral("Çğ");
    return style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), this).height();
}

int GridHeader::filterRowHeight() const {
    // The font height plus 8 pixels of padding; 0 while the row is off.
    return m_filterRow ? fontMetrics().height() + 8 : 0;
}

QSize GridHeader::sizeHint() const {
    return {QHeaderView::sizeHint().width(), captionHeight() + filterRowHeight()};
}

void GridHeader::setFilterRowVisible(bool visible) {
    m_filterRow = visible;
    updateGeometry();
    placeEditors();
    viewport()->update();
}

void GridHeader::setPrompt(const QString& prompt) {
    m_prompt = prompt;
    viewport()->update();
}

// The prompt stands across an empty filter row until the row is clicked or given the focus;
// the cells take its place while one of them has the focus or any holds a text.
bool GridHeader::promptShown() const {
    if (m_prompt.isEmpty() || !m_filterRow || m_editing) return false;
    // One editor holding text is enough to keep the prompt away, even with no focus in the row.
    for (const auto& [column, editor] : m_editors) {
        const QLineEdit* line = editor ? lineEditOf(editor) : nullptr;
        if (line && !line->text().isEmpty()) return false;
    }
    return true;
}

void GridHeader::beginEditing() {
    if (m_editing) return;
    m_editing = true;
    placeEditors();
    viewport()->update();
}

void GridHeader::endEditingIfIdle() {
    if (!m_editing) return;
    const QWidget* focus = QApplication::focusWidget();
    // Editing goes on while focus is in any editor or inside one, such as a combo's line edit.
    for (const auto& [column, editor] : m_editors)
        if (editor && focus && (focus == editor || editor->isAncestorOf(focus))) return;
    m_editing = false;
    placeEditors();
    viewport()->update();
}

void GridHeader::paintEvent(QPaintEvent* event) {
    QHeaderView::paintEvent(event);
    if (!promptShown()) return;
    QPainter painter(viewport());
    // The prompt sits in the filter row below the captions, inset 4 pixels at each side.
    const QRect row(4, captionHeight(), viewport()->width() - 8, filterRowHeight());
    painter.setPen(palette().color(QPalette::PlaceholderText));
    painter.drawText(row, Qt::AlignVCenter | Qt::AlignLeft, m_prompt);
}

bool GridHeader::eventFilter(QObject* watched, QEvent* event) {
    // While focus moves, the widget that is losing it is told first, the new one is already
    // the application's focus widget.
    if (event->type() == QEvent::FocusOut) endEditingIfIdle();
    return QHeaderView::eventFilter(watched, event);
}

void GridHeader::setSortMarks(std::map<int, SortMark> marks) {
    m_marks = std::move(marks);
    viewport()->update();
}

QWidget* GridHeader::filterEditor(int column) const {
    const auto it = m_editors.find(column);
    return it == m_editors.end() ? nullptr : it->second.data();
}

QWidget* GridHeader::ensureEditor(int column) {
    // Editors are made only when first needed and then kept, hidden when unwanted.
    if (QWidget* e = filterEditor(column)) return e;
    const GridColumn& c = m_model->column(column);
    QWidget* editor = nullptr;
    if (c.valueListFilter) {
        // The combo reads presentValues only when its drop-down opens.
        auto* combo = new GridFilterCombo([this, column] { return m_model->presentValues(column); },
                                          viewport());
        connect(combo->lineEdit(), &QLineEdit::textEdited, this,
                [this, column](const QString& t) { Q_EMIT filterEdited(column, t, false); });
        connect(combo, &QComboBox::activated, this, [this, column, combo](int i) {
            const QString t = combo->itemText(i);
            Q_EMIT filterEdited(column, t, !t.isEmpty());
        });
        editor = combo;
    } else {
        auto* line = new QLineEdit(viewport());
        connect(line, &QLineEdit::textEdited, this,
                [this, column](const QString& t) { Q_EMIT filterEdited(column, t, false); });
        editor = line;
    }
    if (QLineEdit* line = lineEditOf(editor)) {
        // Frameless and see-through: the header draws the cells and, while every cell is
        // empty, the prompt across the row.
        line->setFrame(false);
        QPalette clear = line->palette();
        clear.setColor(QPalette::Base, Qt::transparent);
        line->setPalette(clear);
        // Lets the header see the editor lose focus, which may end editing.
        line->installEventFilter(this);
        // A text appearing or vanishing can show or hide the prompt, so the editors are placed
        // again unless the row is being edited.
        connect(line, &QLineEdit::textChanged, viewport(), [this] {
            if (!m_editing) placeEditors();
            viewport()->update();
        });
    }
    if (auto* combo = qobject_cast<QComboBox*>(editor)) combo->setFrame(false);
    // E.g. "Tarih filtresi" for a column titled "Tarih".
    editor->setAccessibleName(QStringLiteral("%1 filtresi").arg(c.title().trimmed()));
    // Registered before the text is set, since setText fires textChanged and the placing and
    // prompt checks it leads to look editors up in m_editors.
    m_editors[column] = editor;
    if (m_textOf)
        if (QLineEdit* line = lineEditOf(editor)) line->setText(m_textOf(column));
    Q_EMIT editorCreated(editor, column);
    return editor;
}

void GridHeader::setFilterTexts(const std::function<QString(int)>& textOf) {
    m_textOf = textOf;
    // Editors are made for shown, filterable columns that have a filter text, so those texts keep
    // the prompt away before the row is ever clicked.
    for (int column = 0; column < count(); ++column)
        if (!textOf(column).isEmpty() && m_model->column(column).filterable &&
            !isSectionHidden(column))
            ensureEditor(column);
    for (auto& [column, editor] : m_editors) {
        QLineEdit* line = editor ? lineEditOf(editor) : nullptr;
        if (!line) continue;
        const QString t = textOf(column);
        if (line->text() != t) {
            // Blocked so neither the per-editor placing nor anything else reacts to each change;
            // the editors are placed once afterwards.
            const QSignalBlocker blocker(line);
            line->setText(t);
        }
    }
    placeEditors();
    viewport()->update();
}

void GridHeader::placeEditors() {
    if (!m_model) return;
    const int top = captionHeight();
    const int height = filterRowHeight();
    const bool prompt = promptShown();
    for (int column = 0; column < count(); ++column) {
        // An editor is wanted only in a shown filter row without the prompt, over a shown,
        // filterable section; editors not wanted are hidden, never deleted.
        const bool wanted = m_filterRow && !prompt && !isSectionHidden(column) &&
                            m_model->column(column).filterable;
        QWidget* editor = wanted ? ensureEditor(column) : filterEditor(column);
        if (!editor) continue;
        if (!wanted) {
            editor->hide();
            continue;
        }
        // Editors are children of the viewport and sit in the band below the captions, as wide as
        // their section.
        editor->setGeometry(sectionViewportPosition(column), top, sectionSize(column), height);
        editor->show();
    }
}

void GridHeader::updateGeometries() {
    QHeaderView::updateGeometries();
    placeEditors();
}

// Counts the shown sections, in visual order, whose middle lies left of x: with shown sections
// spanning 0–100 and 100–180, x = 130 passes the middle 50 but not 140, giving place 1.
int GridHeader::dropPosition(int x) const {
    int place = 0;
    for (int visual = 0; visual < count(); ++visual) {
        const int column = logicalIndex(visual);
        if (isSectionHidden(column)) continue;
        if (sectionViewportPosition(column) + sectionSize(column) / 2 < x) ++place;
    }
    return place;
}

void GridHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    QRect caption = rect;
    // With the filter row on, the base class draws the caption in the top part only; the rest is
    // the filter cell.
    if (m_filterRow) caption.setHeight(captionHeight());
    painter->save();
    QHeaderView::paintSection(painter, caption, logicalIndex);
    painter->restore();

    const auto mark = m_marks.find(logicalIndex);
    if (mark != m_marks.end() && mark->second.order != GridSort::None) {
        // A small triangle at the right end, pointing up for ascending, and the column's
        // place in the sort when several columns are sorted.
        const int size = 7;
        // The arrow is centred 8 pixels in from the caption's right edge.
        const int cx = caption.right() - 8, cy = caption.center().y();
        QPainterPath arrow;
        if (mark->second.order == GridSort::Ascending) {
            arrow.moveTo(cx - size / 2.0, cy + size / 4.0);
            arrow.lineTo(cx + size / 2.0, cy + size / 4.0);
            arrow.lineTo(cx, cy - size / 2.0);
        } else {
            arrow.moveTo(cx - size / 2.0, cy - size / 4.0);
            arrow.lineTo(cx + size / 2.0, cy - size / 4.0);
            arrow.lineTo(cx, cy + size / 2.0);
        }
        arrow.closeSubpath();
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->fillPath(arrow, palette().color(QPalette::ButtonText));
        // Places are drawn only with more than one sort column, right-aligned in a 14-pixel box
        // just left of the arrow, at three quarters of the font size.
        if (m_marks.size() > 1) {
            QFont f = painter->font();
            f.setPointSizeF(f.pointSizeF() * 0.75);
            painter->setFont(f);
            painter->drawText(QRect(cx - 22, caption.top(), 14, caption.height()),
                              Qt::AlignRight | Qt::AlignVCenter,
                              QString::number(mark->second.place));
        }
        painter->restore();
    }

    if (m_filterRow) {
        // The filter cell fills the section below the caption; the editors above it are
        // transparent, so this background and its right and bottom lines show through.
        const QRect cell(rect.left(), caption.bottom() + 1, rect.width(),
                         rect.bottom() - caption.bottom());
        painter->fillRect(cell, palette().color(QPalette::Base));
        painter->setPen(palette().color(QPalette::Mid));
        painter->drawLine(cell.topRight(), cell.bottomRight());
        painter->drawLine(cell.bottomLeft(), cell.bottomRight());
    }
}

void GridHeader::mousePressEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    // Presses in the filter row never reach the base class, so they neither select, move nor sort.
    m_pressInFilterRow = m_filterRow && pos.y() >= captionHeight();
    if (m_pressInFilterRow) {  // the filter row is not part of the section
        // The first press on the prompt starts editing, which makes the editors, and focuses the
        // one under the pointer or else that of the first shown section having one.
        if (promptShown()) {
            beginEditing();
            const int column = logicalIndexAt(pos);
            QWidget* editor = column >= 0 ? filterEditor(column) : nullptr;
            for (int visual = 0; !editor && visual < count(); ++visual)
                if (!isSectionHidden(logicalIndex(visual)))
                    editor = filterEditor(logicalIndex(visual));
            if (editor) editor->setFocus(Qt::MouseFocusReason);
        }
        return;
    }
    m_pressPos = pos;
    m_pressed = logicalIndexAt(pos);
    if (m_pressed >= 0) {
        // The press is kept for a column drag only away from a section's edges, within
        // kResizeMargin of which the base class resizes.
        const int offset = pos.x() - sectionViewportPosition(m_pressed);
        if (offset < kResizeMargin || offset > sectionSize(m_pressed) - kResizeMargin)
            m_pressed = -1;
    }
    QHeaderView::mousePressEvent(event);
}

void GridHeader::mouseMoveEvent(QMouseEvent* event) {
    if (m_pressInFilterRow) return;
    const QPoint pos = event->position().toPoint();
    // A column drag starts only when the pointer leaves the header above or below by more than 12
    // pixels; sideways moves stay the base class's section moves.
    if ((event->buttons() & Qt::LeftButton) && m_pressed >= 0 &&
        (pos.y() < -kDragDistance || pos.y() > height() + kDragDistance)) {
        const int column = m_pressed;
        m_pressed = -1;
        // End the header's own move first, where it began, so that it neither moves the
        // section nor counts the press as a click.
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(m_pressPos),
                            event->globalPosition(), Qt::LeftButton, Qt::NoButton,
                            event->modifiers());
        m_suppressClick = true;
        QHeaderView::mouseReleaseEvent(&release);
        m_suppressClick = false;
        startColumnDrag(column);
        return;
    }
    QHeaderView::mouseMoveEvent(event);
}

void GridHeader::mouseReleaseEvent(QMouseEvent* event) {
    // Saved before the base class emits sectionClicked, whose handler reads it.
    m_releaseModifiers = event->modifiers();
    if (m_pressInFilterRow) {
        // The release of a filter-row press is swallowed as its press was.
        m_pressInFilterRow = false;
        return;
    }
    QHeaderView::mouseReleaseEvent(event);
    m_pressed = -1;
}

void GridHeader::contextMenuEvent(QContextMenuEvent* event) {
    // A menu asked for in the filter row reports column -1, as does one outside any section.
    const int column = event->pos().y() < captionHeight() ? logicalIndexAt(event->pos()) : -1;
    Q_EMIT menuRequested(column, event->globalPos());
}

void GridHeader::startColumnDrag(int column) {
    const GridColumn& c = m_model->column(column);
    auto* mime = new QMimeData;
    mime->setData(QString::fromLatin1(kColumnMimeType), (m_gridId + u'\n' + c.name).toUtf8());
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    // The drag picture is the section's width, at least 40 pixels, by the caption row's height.
    QPixmap picture(std::max(sectionSize(column), 40), captionHeight());
    picture.fill(palette().color(QPalette::Button));
    {
        QPainter p(&picture);
        p.setPen(palette().color(QPalette::ButtonText));
        p.drawRect(picture.rect().adjusted(0, 0, -1, -1));
        p.drawText(picture.rect().adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft,
                   c.caption);
    }
    drag->setPixmap(picture);
    // Blocks until the drop is made or abandoned; what happens to the column is left to the drop
    // target.
    drag->exec(Qt::MoveAction);
}

bool GridHeader::acceptsColumn(const QMimeData* mime, QString* name) const {
    *name = droppedColumn(mime, m_gridId);
    return !name->isEmpty();
}

void GridHeader::dragEnterEvent(QDragEnterEvent* event) {
    QString name;
    if (acceptsColumn(event->mimeData(), &name))
        event->acceptProposedAction();
    else
        event->ignore();
}

void GridHeader::dragMoveEvent(QDragMoveEvent* event) {
    QString name;
    if (acceptsColumn(event->mimeData(), &name))
        event->acceptProposedAction();
    else
        event->ignore();
}

void GridHeader::dropEvent(QDropEvent* event) {
    QString name;
    if (!acceptsColumn(event->mimeData(), &name)) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // Drops from this grid's own headers are accepted too; the place counts shown sections only.
    Q_EMIT columnDropped(name, dropPosition(event->position().toPoint().x()));
}

// --- GridRowIndicator ---

GridRowIndicator::GridRowIndicator(QWidget* parent) : QHeaderView(Qt::Vertical, parent) {
    setHighlightSections(false);
    setSectionsClickable(false);
    setSectionResizeMode(QHeaderView::Fixed);
}

QSize GridRowIndicator::sizeHint() const {
    QSize s = QHeaderView::sizeHint();
    s.setWidth(14);
    return s;
}

void GridRowIndicator::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    painter->fillRect(rect, palette().color(QPalette::Button));
    painter->setPen(palette().color(QPalette::Mid));
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    // Every row gets the button face and grid lines; only the current row also gets an arrow
    // pointing right.
    if (!selectionModel() || selectionModel()->currentIndex().row() != logicalIndex) return;
    const QPointF c = QRectF(rect).center();
    QPainterPath arrow;
    arrow.moveTo(c.x() - 2.5, c.y() - 4);
    arrow.lineTo(c.x() + 2.5, c.y());
    arrow.lineTo(c.x() - 2.5, c.y() + 4);
    arrow.closeSubpath();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(arrow, palette().color(QPalette::ButtonText));
    painter->restore();
}

}  // namespace ui
