/*
 * Draws a grid's rows, group headings and footers on top of Qt's table view. The model marks
 * heading rows through HeadingRole. The delegate paints nothing in those cells, and the view's
 * paintEvent then fills each visible heading across the whole viewport with an arrow and bold
 * text. A left click inside the arrow zone emits headingArrowClicked instead of selecting. The
 * delegate also picks an editor from the column's format and writes a value back only when it
 * differs. GridFooter paints one text per header section, repainting whenever the header's
 * sections move or resize.
 */
#include "ui/grid_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "core/number_format.h"
#include "ui/code_combo.h"
#include "ui/date_edit.h"
#include "ui/grid_header.h"
#include "ui/grid_model.h"
#include "ui/property_list_editors.h"

namespace ui {
namespace {

// Heading arrows and texts shift right by this much per grouping level.
constexpr int kIndent = 16;  // per grouping level

QColor lineColor(const QPalette& palette) {
    return palette.color(QPalette::Mid).lighter(130);
}

}  // namespace

// --- GridView ---

GridView::GridView(GridBand band, QWidget* parent) : QTableView(parent), m_band(band) {}

void GridView::setHeadingTextShown(bool shown) {
    m_headingText = shown;
    viewport()->update();
}

// Width of the clickable arrow area of a heading: 20 px at level 0, 36 at level 1. Painting starts
// the heading text here and mousePressEvent tests clicks against it, so both agree.
int GridView::arrowZone(int level) const {
    return level * kIndent + kIndent + 4;
}

void GridView::paintEvent(QPaintEvent* event) {
    // The base paints the ordinary rows first, then headings are drawn over it; the delegate left
    // heading cells empty.
    QTableView::paintEvent(event);
    if (!model() || model()->rowCount() == 0) return;
    const int first = rowAt(0);
    if (first < 0) return;
    // rowAt gives -1 when the bottom pixel lies below the last row, so the loop then runs to the
    // model's last row.
    int last = rowAt(viewport()->height() - 1);
    if (last < 0) last = model()->rowCount() - 1;
    QPainter painter(viewport());
    for (int line = first; line <= last; ++line) {
        const QModelIndex index = model()->index(line, 0);
        // Only column 0 is asked, since a heading spans the whole row.
        if (!index.data(GridModel::HeadingRole).toBool()) continue;
        const QRect row(0, rowViewportPosition(line), viewport()->width(), rowHeight(line));
        const bool selected = selectionModel() && selectionModel()->isRowSelected(line, {});
        painter.fillRect(row, selected ? palette().color(QPalette::Highlight)
                                       : palette().color(QPalette::AlternateBase).darker(104));
        painter.setPen(lineColor(palette()));
        painter.drawLine(row.bottomLeft(), row.bottomRight());
        if (!m_headingText) continue;
        const int level = index.data(GridModel::HeadingLevelRole).toInt();
        const bool expanded = index.data(GridModel::ExpandedRole).toBool();
        const QColor ink = palette().color(selected ? QPalette::HighlightedText : QPalette::Text);
        // Arrow centre: at level 1 that is 16 + 8 + 2 = 26 px from the left, inside arrowZone(1) =
        // 36.
        const QPointF c(level * kIndent + kIndent / 2.0 + 2, row.center().y() + 0.5);
        QPainterPath arrow;
        // Expanded headings get a downward triangle, collapsed ones a rightward one.
        if (expanded) {
            arrow.moveTo(c.x() - 4, c.y() - 2);
            arrow.lineTo(c.x() + 4, c.y() - 2);
            arrow.lineTo(c.x(), c.y() + 3);
        } else {
            arrow.moveTo(c.x() - 2, c.y() - 4);
            arrow.lineTo(c.x() + 3, c.y());
            arrow.lineTo(c.x() - 2, c.y() + 4);
        }
        arrow.closeSubpath();
        // save/restore keeps antialiasing to the arrow; the row fill and lines stay sharp.
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(arrow, ink);
        painter.restore();
        QFont bold = font();
        bold.setBold(true);
        painter.setFont(bold);
        painter.setPen(ink);
        painter.drawText(row.adjusted(arrowZone(level), 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft,
                         index.data(GridModel::HeadingTextRole).toString());
        // The bold font is dropped so the next heading's fill and line start from the view font.
        painter.setFont(font());
    }
}

void GridView::mousePressEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    const int line = rowAt(pos.y());
    // With heading texts hidden there is no arrow to hit, so every click goes to the table view.
    if (m_headingText && line >= 0 && event->button() == Qt::LeftButton) {
        const QModelIndex index = model()->index(line, 0);
        if (index.data(GridModel::HeadingRole).toBool() &&
            pos.x() < arrowZone(index.data(GridModel::HeadingLevelRole).toInt())) {
            Q_EMIT headingArrowClicked(line);
            event->accept();
            return;
        }
    }
    QTableView::mousePressEvent(event);
}

// --- GridDelegate ---

void GridDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    // No cell draws a focus frame; selection shows for the whole row instead.
    option->state &= ~QStyle::State_HasFocus;
    // One band has the focus, but the whole row is the selection: every band shows it alike.
    option->state |= QStyle::State_Active;
}

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
    // Heading rows are painted by GridView::paintEvent across all columns.
    if (index.data(GridModel::HeadingRole).toBool()) return;
    const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
    // An icon-only cell with no icon falls through to the normal paint, text included.
    if (index.data(GridModel::IconOnlyRole).toBool() && !icon.isNull()) {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        // Text and icon are cleared so drawControl paints only the background and selection, and
        // the icon is drawn centred below.
        opt.text.clear();
        opt.icon = QIcon();
        opt.features &= ~QStyleOptionViewItem::HasDecoration;
        const QWidget* widget = opt.widget;
        QStyle* style = widget ? widget->style() : nullptr;
        if (style) style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
        const QSize size = opt.decorationSize;
        // Icon centred in the cell: its rect centre minus half the decoration size.
        const QRect target(QPoint(opt.rect.center().x() - size.width() / 2,
                                  opt.rect.center().y() - size.height() / 2),
                           size);
        icon.paint(painter, target);
    } else {
        QStyledItemDelegate::paint(painter, option, index);
    }
    // Both branches end with the same bottom grid line, matching the line under heading rows.
    painter->save();
    painter->setPen(lineColor(option.palette));
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    painter->restore();
}

// --- GridFooter ---

GridFooter::GridFooter(GridHeader* header, TextOf textOf, Numeric numeric, QWidget* parent)
    : QWidget(parent),
      m_header(header),
      m_textOf(std::move(textOf)),
      m_numeric(std::move(numeric)) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Each footer cell follows its header section, so any change to section geometry repaints the
    // footer.
    connect(header, &QHeaderView::sectionResized, this, [this] { update(); });
    connect(header, &QHeaderView::sectionMoved, this, [this] { update(); });
    connect(header, &QHeaderView::geometriesChanged, this, [this] { update(); });
}

QSize GridFooter::sizeHint() const {
    // Height of one text line plus 8 px of padding. Width 0 leaves the width to the layout.
    return {0, fontMetrics().height() + 8};
}

QString GridFooter::summaryText() const {
    QStringList parts;
    // Walks visual order so the summary reads as the columns appear. Hidden sections and empty
    // texts are skipped, and each text is prefixed with the accessible caption when there is one.
    for (int visual = 0; visual < m_header->count(); ++visual) {
        const int column = m_header->logicalIndex(visual);
        if (m_header->isSectionHidden(column)) continue;
        const QString text = m_textOf(column).trimmed();
        if (text.isEmpty()) continue;
        const QString caption = m_header->model()
                                    ->headerData(column, Qt::Horizontal, Qt::AccessibleTextRole)
                                    .toString();
        parts << (caption.isEmpty() ? text : caption + QStringLiteral(": ") + text);
    }
    return parts.join(QStringLiteral("; "));
}

void GridFooter::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    // The header sits right of the row indicator, if the band has one.
    const int offset = m_header->x();
    // The clip keeps cells scrolled left of the header from painting over the row indicator area.
    painter.setClipRect(QRect(offset, 0, width() - offset, height()));
    for (int visual = 0; visual < m_header->count(); ++visual) {
        const int column = m_header->logicalIndex(visual);
        if (m_header->isSectionHidden(column)) continue;
        // sectionViewportPosition goes negative when the header is scrolled, so cells wholly
        // outside the widget are skipped next.
        const QRect cell(offset + m_header->sectionViewportPosition(column), 2,
                         m_header->sectionSize(column), height() - 4);
        if (cell.right() < 0 || cell.left() > width()) continue;
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawRect(cell.adjusted(1, 0, -2, -1));
        const QString text = m_textOf(column);
        if (text.isEmpty()) continue;
        painter.setPen(palette().color(QPalette::ButtonText));
        const Qt::Alignment align =
            (m_numeric(column) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
        // The elide width cell.width() − 9 equals the 4 + 5 px taken off by the adjusted rect.
        painter.drawText(cell.adjusted(4, 0, -5, 0), int(align),
                         fontMetrics().elidedText(text, Qt::ElideRight, cell.width() - 9));
    }
}

}  // namespace ui

namespace ui {

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                    const QModelIndex& index) const {
    // Editors come only from a GridModel's column format; any other model gets none.
    const auto* model = qobject_cast<const GridModel*>(index.model());
    if (!model) return nullptr;
    const GridColumn& c = model->column(index.column());
    QWidget* editor = nullptr;
    switch (c.format.kind) {
        case GridFormat::Kind::Date:
            editor = new DateEdit(parent);
            break;
        case GridFormat::Kind::Money:
            editor = new NumberEdit(core::moneyFormat(), parent);
            break;
        case GridFormat::Kind::Quantity:
            editor = new NumberEdit(core::quantityFormat(), parent);
            break;
        default:
            // Columns of other kinds with value texts get a code combo built from those values;
            // without them, a plain line edit.
            if (!c.valueTexts.isEmpty()) {
                auto* combo = new CodeCombo(parent);
                QList<CodeItem> codes;
                for (const GridValueText& v : c.valueTexts) codes.append({v.value, v.text, v.icon});
                combo->setCodes(codes);
                editor = combo;
            } else {
                editor = new QLineEdit(parent);
            }
    }
    // The editor carries the column title for assistive tools.
    editor->setAccessibleName(c.title());
    return editor;
}

void GridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    const QVariant v = index.data(Qt::EditRole);
    if (auto* date = qobject_cast<DateEdit*>(editor))
        date->setValue(v);
    else if (auto* number = qobject_cast<NumberEdit*>(editor))
        number->setValue(v);
    else if (auto* combo = qobject_cast<CodeCombo*>(editor))
        combo->setValue(v);
    else if (auto* line = qobject_cast<QLineEdit*>(editor))
        line->setText(v.toString());
}

void GridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                const QModelIndex& index) const {
    // A typed value the editor refuses (an impossible date, a number out of range) changes
    // nothing; the editor has told the user.
    QVariant value;
    // Each editor type matches its branch in createEditor; the order of the casts mirrors
    // setEditorData.
    if (auto* date = qobject_cast<DateEdit*>(editor)) {
        if (!date->commit()) return;
        value = date->value();
    } else if (auto* number = qobject_cast<NumberEdit*>(editor)) {
        if (!number->commit()) return;
        value = number->value();
    } else if (auto* combo = qobject_cast<CodeCombo*>(editor)) {
        value = combo->value();
    } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        // An emptied line edit leaves the value invalid, so clearing a text cell writes a null
        // rather than an empty string.
        if (!line->text().isEmpty()) value = line->text();
    }
    // An unchanged value skips setData, so confirming an untouched cell neither moves the row set
    // nor posts a row.
    if (index.data(Qt::EditRole) == value) return;
    model->setData(index, value, Qt::EditRole);
}

}  // namespace ui
