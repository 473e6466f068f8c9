/*
 * Provides the drag-and-drop surfaces around a grid: the grouping box, the box of hidden columns
 * and the list inside it. Every column drag, from a header or from the list, carries
 * "gridId\nname" under kColumnMimeType, and droppedColumn decodes it, so a column from another
 * grid is never accepted. The grouping box rebuilds its buttons from DataGrid::grouping() and
 * changes grouping only through setGrouping; the customization box rebuilds its list on each
 * columnsChanged.
 */
#include "ui/grid_group_box.h"

#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QToolButton>
#include <QVBoxLayout>

#include "ui/data_grid.h"
#include "ui/grid_header.h"

namespace ui {

// Anything but exactly two lines with this grid's id first gives an empty name, which each caller
// treats as a refusal: for grid "cari", "cari\nTARIH" gives "TARIH", "stok\nTARIH" gives nothing.
QString droppedColumn(const QMimeData* mime, const QString& gridId) {
    const QString type = QString::fromLatin1(kColumnMimeType);
    if (!mime || !mime->hasFormat(type)) return {};
    const QStringList parts = QString::fromUtf8(mime->data(type)).split(u'\n');
    if (parts.size() != 2 || parts[0] != gridId) return {};
    return parts[1];
}

// --- GridGroupBox ---

GridGroupBox::GridGroupBox(DataGrid* grid, const QString& gridId, QWidget* parent)
    : QFrame(parent), m_grid(grid), m_gridId(gridId) {
    setFrameShape(QFrame::StyledPanel);
    setAcceptDrops(true);
    setAccessibleName(QStringLiteral("Gruplama"));
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(6, 4, 6, 4);
    m_prompt = new QLabel(
        QStringLiteral("Gruplamak istediğiniz kolonun başlığını buraya sürükleyiniz."), this);
    m_prompt->setEnabled(false);
    m_row->addWidget(m_prompt);
    m_row->addStretch(1);
}

void GridGroupBox::refresh() {
    // Empties the row, spacers included; the prompt label is taken out for reuse, while other
    // widgets go by deleteLater so none is destroyed while one of its own signals may still be
    // running.
    while (m_row->count() > 0) {
        QLayoutItem* item = m_row->takeAt(0);
        if (item->widget() && item->widget() != m_prompt) item->widget()->deleteLater();
        delete item;
    }
    const QStringList names = m_grid->grouping();
    // The prompt shows only while nothing is grouped.
    m_prompt->setVisible(names.isEmpty());
    m_row->addWidget(m_prompt);
    for (const QString& name : names) {
        auto* button = new QToolButton(this);
        button->setObjectName(QStringLiteral("grup_") + name);
        button->setText(m_grid->column(name).title());
        button->setPopupMode(QToolButton::InstantPopup);
        auto* menu = new QMenu(button);
        QAction* remove = menu->addAction(QStringLiteral("Gruplamadan Çıkar"));
        remove->setObjectName(QStringLiteral("gruplamadanCikar"));
        // Reads the grouping afresh at the time of the click rather than the list that existed
        // when the button was made.
        connect(remove, &QAction::triggered, this, [this, name] {
            QStringList rest = m_grid->grouping();
            rest.removeAll(name);
            m_grid->setGrouping(rest);
        });
        button->setMenu(menu);
        m_row->addWidget(button);
    }
    // The trailing stretch keeps the prompt and buttons packed to the left.
    m_row->addStretch(1);
}

void GridGroupBox::dragEnterEvent(QDragEnterEvent* event) {
    if (!droppedColumn(event->mimeData(), m_gridId).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void GridGroupBox::dragMoveEvent(QDragMoveEvent* event) {
    if (!droppedColumn(event->mimeData(), m_gridId).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void GridGroupBox::dropEvent(QDropEvent* event) {
    const QString name = droppedColumn(event->mimeData(), m_gridId);
    if (name.isEmpty()) return event->ignore();
    event->acceptProposedAction();
    QStringList names = m_grid->grouping();
    // Dropping a column that already groups leaves the order unchanged; setGrouping is still
    // called.
    if (!names.contains(name)) names << name;
    m_grid->setGrouping(names);
}

// --- GridColumnList ---

GridColumnList::GridColumnList(const QString& gridId, QWidget* parent)
    : QListWidget(parent), m_gridId(gridId) {
    // The list is both drag source and drop target; its drags carry column payloads built by
    // mimeData().
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(false);
    setDefaultDropAction(Qt::MoveAction);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

QStringList GridColumnList::mimeTypes() const {
    return {QString::fromLatin1(kColumnMimeType)};
}

QMimeData* GridColumnList::mimeData(const QList<QListWidgetItem*>& items) const {
    // With single selection at most one item is dragged, and only the first is used.
    if (items.isEmpty()) return nullptr;
    auto* mime = new QMimeData;
    const QString name = items.first()->data(Qt::UserRole).toString();
    mime->setData(QString::fromLatin1(kColumnMimeType), (m_gridId + u'\n' + name).toUtf8());
    return mime;
}

bool GridColumnList::accepts(const QMimeData* mime, QString* name) const {
    *name = droppedColumn(mime, m_gridId);
    return !name->isEmpty();
}

void GridColumnList::dragEnterEvent(QDragEnterEvent* event) {
    QString name;
    // Drops coming from the list itself are refused, so its items cannot be rearranged by
    // dragging.
    if (accepts(event->mimeData(), &name) && event->source() != this)
        event->acceptProposedAction();
    else
        event->ignore();
}

void GridColumnList::dragMoveEvent(QDragMoveEvent* event) {
    QString name;
    if (accepts(event->mimeData(), &name) && event->source() != this)
        event->acceptProposedAction();
    else
        event->ignore();
}

void GridColumnList::dropEvent(QDropEvent* event) {
    QString name;
    if (!accepts(event->mimeData(), &name) || event->source() == this) return event->ignore();
    event->acceptProposedAction();
    Q_EMIT columnDropped(name);
}

// --- GridCustomizationBox ---

GridCustomizationBox::GridCustomizationBox(DataGrid* grid, const QString& gridId, QWidget* parent)
    : QDialog(parent, Qt::Tool), m_grid(grid) {
    setWindowTitle(QStringLiteral("Sütun Göster/Gizle"));
    setObjectName(QStringLiteral("sutunGosterGizle"));
    auto* layout = new QVBoxLayout(this);
    auto* hint = new QLabel(
        QStringLiteral("Göstermek istediğiniz kolonu listenin başlığına sürükleyiniz; gizlemek "
                       "için başlıktan buraya sürükleyiniz."),
        this);
    hint->setWordWrap(true);
    layout->addWidget(hint);
    auto* list = new GridColumnList(gridId, this);
    m_list = list;
    m_list->setObjectName(QStringLiteral("gizliKolonlar"));
    m_list->setAccessibleName(QStringLiteral("Gizli kolonlar"));
    hint->setBuddy(m_list);
    layout->addWidget(m_list);
    connect(list, &GridColumnList::columnDropped, this, [this](const QString& name) {
        // A column marked not customizable stays shown even when its header is dropped here.
        if (m_grid->column(name).customizable) m_grid->setColumnVisible(name, false);
    });
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        // A double click shows the column, as a drag onto a header would.
        m_grid->setColumnVisible(item->data(Qt::UserRole).toString(), true);
    });
    connect(grid, &DataGrid::columnsChanged, this, &GridCustomizationBox::refresh);
    resize(220, 300);
    refresh();
}

void GridCustomizationBox::refresh() {
    m_list->clear();
    // Keeps the grid's column order and lists only customizable columns that are hidden.
    for (const QString& name : m_grid->columnOrder()) {
        const GridColumn& c = m_grid->column(name);
        if (!c.customizable || m_grid->isColumnVisible(name)) continue;
        auto* item = new QListWidgetItem(c.title(), m_list);
        item->setData(Qt::UserRole, name);
    }
}

}  // namespace ui
