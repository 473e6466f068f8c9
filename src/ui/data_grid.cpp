/*
 * Shows a row set's data as a grid split into three bands: left fixed, middle and right fixed.
 * Each band is a GridView over the same GridModel, all three share the left band's selection
 * model, and one vertical scroll bar moves them together. Every column sits in every band's header
 * but shows in only one; m_state (band, visibility, width) and m_bandOrder hold this arrangement.
 * syncViews pushes the arrangement into the headers, and the section signals bring user changes
 * back. The focused line and the row set's current row follow each other, with m_followingRowSet
 * and m_movingRowSet stopping the echo. setColumns must be called once, before anything that uses
 * the model.
 */
#include "ui/data_grid.h"

#include <QApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QProgressDialog>
#include <QScrollBar>
#include <stdexcept>

#include "core/dialogs.h"
#include "core/number_format.h"
#include "data/row_set.h"
#include "fb/error.h"
#include "sheet/sheet_error.h"
#include "ui/error_display.h"
#include "ui/grid_export.h"
#include "ui/wait_cursor.h"
#include "ui/grid_group_box.h"
#include "ui/grid_header.h"
#include "ui/grid_view.h"

namespace ui {
namespace {

// Band values index the per-band arrays through at() and also serve as the views' layout columns,
// so this order is the left-to-right order on screen.
constexpr std::array<GridBand, 3> kBands = {GridBand::Left, GridBand::Middle, GridBand::Right};
// Suffixes of the band widgets' object names, in the order of kBands.
const std::array<QString, 3> kBandNames = {QStringLiteral("sol"), QStringLiteral("orta"),
                                           QStringLiteral("sag")};
// Lists longer than this show a progress dialog while they are exported.
constexpr int kProgressRows = 2000;

// The selected filter decides which extension exportWithDialog adds.
const QString kXlsFilter = QStringLiteral("Microsoft Excel Belgesi (*.xls)");
const QString kXlsxFilter = QStringLiteral("Microsoft Excel 2007 Belgesi (*.xlsx)");

size_t at(GridBand b) {
    return size_t(b);
}


}  // namespace

DataGrid::DataGrid(QWidget* parent) : QWidget(parent) {
    m_layout = new QGridLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    // Renaming the grid renames its parts through applyNames and tells listeners that the columns
    // changed.
    connect(this, &QObject::objectNameChanged, this, [this] { emitColumnsChanged(); });
}

DataGrid::~DataGrid() {
    // The customization box is parented to the window, not the grid, so it would outlive the grid.
    // The guarded pointer is null if the window has already deleted the box.
    if (m_customizationBox) delete m_customizationBox;
}

// --- building ---

void DataGrid::setColumns(GridColumns columns) {
    // The model is built from the designed columns before the views, which need it; the designed
    // arrangement is then applied.
    Q_ASSERT(!m_model);  // a grid is configured once
    m_designed = std::move(columns);
    m_model = new GridModel(m_designed, this);
    m_model->setEditable(m_cellsEditable);
    buildViews();
    resetArrangement();
    connect(m_model, &QAbstractItemModel::modelReset, this, &DataGrid::onModelReset);
    connect(m_model, &GridModel::footersChanged, this, [this] {
        for (GridFooter* f : m_footers) {
            // Each footer repaints and exposes its summary text as its accessible description.
            f->update();
            f->setAccessibleDescription(f->summaryText());
        }
        Q_EMIT footersChanged();
    });
    connect(m_model, &GridModel::filterChanged, this, &DataGrid::updateFilterEditors);
    // A re-sort is bracketed by these two calls so the view keeps its place.
    connect(m_model, &GridModel::aboutToResort, this, &DataGrid::rememberScrollAnchor);
    connect(m_model, &GridModel::resorted, this, &DataGrid::restoreScrollAnchor);
    connect(m_model, &GridModel::sortChanged, this, &DataGrid::updateSortIndicators);
    connect(m_model, &GridModel::groupingChanged, this, [this] {
        updateSortIndicators();
        m_groupBox->refresh();
    });
}

void DataGrid::buildViews() {
    // A per-instance id handed to the group box and the headers, and later to the customization
    // box.
    const QString gridId = QString::number(quintptr(this));
    m_groupBox = new GridGroupBox(this, gridId, this);
    m_groupBox->hide();
    // Layout rows: row 0 holds the group box across all columns, and row 1 the views with the
    // vertical bar in column 3. Row 2 holds the footers, and row 3 the horizontal bar under the
    // middle band only, since the fixed bands never scroll sideways.
    m_layout->addWidget(m_groupBox, 0, 0, 1, 4);
    for (GridBand band : kBands) setUpView(band);

    m_vbar = new QScrollBar(Qt::Vertical, this);
    m_hbar = new QScrollBar(Qt::Horizontal, this);
    m_layout->addWidget(m_vbar, 1, 3);
    m_layout->addWidget(m_hbar, 3, 1);
    m_layout->setColumnStretch(1, 1);
    m_layout->setRowStretch(1, 1);

    // One vertical scroll bar moves the three bands together; they have the same height, so
    // the same value shows the same rows. A band's range is updated later than the value can
    // change (views lay out lazily), so each band takes the common value again whenever its
    // range changes.
    GridView* middle = m_views[at(GridBand::Middle)];
    for (GridView* view : m_views) {
        QScrollBar* bar = view->verticalScrollBar();
        // The inequality checks keep the bars from echoing a value back and forth.
        connect(bar, &QScrollBar::valueChanged, this, [this](int value) {
            if (m_vbar->value() != value) m_vbar->setValue(value);
        });
        connect(bar, &QScrollBar::rangeChanged, this, [this, bar] {
            if (bar->value() != m_vbar->value()) bar->setValue(m_vbar->value());
        });
    }
    // The middle band's range stands for all three bands; the common bar hides when there is
    // nothing to scroll.
    connect(middle->verticalScrollBar(), &QScrollBar::rangeChanged, this,
            [this, middle](int min, int max) {
                m_vbar->setRange(min, max);
                m_vbar->setPageStep(middle->verticalScrollBar()->pageStep());
                m_vbar->setSingleStep(middle->verticalScrollBar()->singleStep());
                m_vbar->setVisible(max > min);
            });
    connect(m_vbar, &QScrollBar::valueChanged, this, [this](int value) {
        for (GridView* view : m_views)
            if (view->verticalScrollBar()->value() != value)
                view->verticalScrollBar()->setValue(value);
    });
    connect(middle->horizontalScrollBar(), &QScrollBar::rangeChanged, this,
            [this, middle](int min, int max) {
                m_hbar->setRange(min, max);
                m_hbar->setPageStep(middle->horizontalScrollBar()->pageStep());
                m_hbar->setSingleStep(middle->horizontalScrollBar()->singleStep());
                m_hbar->setVisible(max > min);
            });
    // setValue emits only on a real change, so this two-way link settles.
    connect(middle->horizontalScrollBar(), &QScrollBar::valueChanged, m_hbar,
            &QScrollBar::setValue);
    connect(m_hbar, &QScrollBar::valueChanged, middle->horizontalScrollBar(),
            &QScrollBar::setValue);
    m_vbar->hide();
    m_hbar->hide();

    // Focus given to the grid goes to the middle band.
    setFocusProxy(middle);
    setFocusPolicy(Qt::StrongFocus);
    // All three bands share this selection model, so one connection covers a move in any band.
    connect(middle->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { onCurrentChanged(current); });
    applyNames();
}

namespace {
// No F2: it is "Kaydet" in the entry windows a list may sit in.
constexpr QAbstractItemView::EditTriggers kCellEditTriggers =
    QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked | QAbstractItemView::AnyKeyPressed;
}  // namespace

// Can be called before setColumns: the flag is stored, and the model and views take it when they
// are built. The null check covers views not yet made.
void DataGrid::setCellsEditable(bool on) {
    m_cellsEditable = on;
    if (m_model) m_model->setEditable(on);
    for (GridView* view : m_views)
        if (view) view->setEditTriggers(on ? kCellEditTriggers : QAbstractItemView::NoEditTriggers);
}

// Left is built first, in kBands order, so its selection model exists when the middle and right
// bands take it over.
void DataGrid::setUpView(GridBand band) {
    const QString gridId = QString::number(quintptr(this));
    auto* view = new GridView(band, this);
    m_views[at(band)] = view;
    view->setModel(m_model);
    auto* header = new GridHeader(band, m_model, gridId, view);
    m_headers[at(band)] = header;
    view->setHorizontalHeader(header);
    if (band == GridBand::Left) {
        view->setVerticalHeader(new GridRowIndicator(view));
    } else {
        view->verticalHeader()->hide();
        view->setSelectionModel(m_views[at(GridBand::Left)]->selectionModel());
    }
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(m_cellsEditable ? kCellEditTriggers : QAbstractItemView::NoEditTriggers);
    view->setShowGrid(false);
    view->setWordWrap(false);
    view->setFrameShape(QFrame::NoFrame);
    view->setTabKeyNavigation(false);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Per-item vertical scrolling makes the bar's value a line number; rememberScrollAnchor and
    // restoreScrollAnchor count lines from it.
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    view->setItemDelegate(new GridDelegate(view));
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    view->setHeadingTextShown(band == GridBand::Middle);
    QHeaderView* rows = view->verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    // A fixed height for every row keeps the rows of the three bands level.
    rows->setDefaultSectionSize(fontMetrics().height() + 6);
    header->setStretchLastSection(false);
    header->setMinimumSectionSize(16);
    header->setFilterRowVisible(m_filterRow);
    // Key presses and focus changes of each band pass through eventFilter.
    view->installEventFilter(this);

    // The footer gets its texts from the model by column, plus a callback that singles out numeric
    // columns and columns with a Sum summary.
    auto* footer = new GridFooter(
        header, [this](int c) { return m_model->footerText(c); },
        [this](int c) {
            const GridColumn& col = m_model->column(c);
            return col.isNumeric() || col.summary == GridSummary::Sum;
        },
        this);
    m_footers[at(band)] = footer;
    m_layout->addWidget(view, 1, int(band));
    m_layout->addWidget(footer, 2, int(band));

    connect(header, &QHeaderView::sectionMoved, this, [this, band] { onSectionMoved(band); });
    connect(header, &QHeaderView::sectionResized, this,
            [this](int logical, int, int newSize) { onSectionResized(logical, newSize); });
    connect(header, &GridHeader::sortClicked, this,
            [this](int column, bool add) { sortByClick(m_model->column(column).name, add); });
    connect(header, &GridHeader::filterEdited, this, &DataGrid::onFilterEdited);
    connect(header, &GridHeader::menuRequested, this,
            [this, band](int column, const QPoint& pos) { onHeaderMenu(band, column, pos); });
    connect(header, &GridHeader::columnDropped, this,
            [this, band](const QString& name, int pos) { onColumnDropped(band, name, pos); });
    // Filter editors appear lazily, and each new one is named at once.
    connect(header, &GridHeader::editorCreated, this, [this](QWidget*, int) { applyNames(); });
    connect(view, &QAbstractItemView::doubleClicked, this, &DataGrid::activate);
    connect(view, &GridView::headingArrowClicked, this, &DataGrid::toggleHeading);
    connect(view, &QWidget::customContextMenuRequested, this,
            [this, view](const QPoint& pos) { showContextMenu(view, pos); });
}

// Object and accessible names follow the grid's own, which a window sets after creating it.
void DataGrid::applyNames() {
    // Does nothing before setColumns. With the object name "alisListe" the parts become
    // "alisListe_sol", "alisListe_baslik_orta", "alisListe_alt_sag" and "alisListe_filtre_UNVANI".
    // Without a name the base is "liste", and the accessible title falls back to the base.
    if (!m_model) return;
    const QString base = objectName().isEmpty() ? QStringLiteral("liste") : objectName();
    const QString title = accessibleName().isEmpty() ? base : accessibleName();
    for (GridBand band : kBands) {
        const QString suffix = kBandNames[at(band)];
        GridView* view = m_views[at(band)];
        view->setObjectName(base + u'_' + suffix);
        view->setAccessibleName(band == GridBand::Middle
                                    ? title
                                    : title + (band == GridBand::Left
                                                   ? QStringLiteral(" (sol sabit)")
                                                   : QStringLiteral(" (sağ sabit)")));
        m_headers[at(band)]->setObjectName(base + QStringLiteral("_baslik_") + suffix);
        m_footers[at(band)]->setObjectName(base + QStringLiteral("_alt_") + suffix);
        m_footers[at(band)]->setAccessibleName(title + QStringLiteral(" alt toplamları"));
        for (int c = 0; c < m_model->columnCount(); ++c)
            if (QWidget* editor = m_headers[at(band)]->filterEditor(c))
                editor->setObjectName(base + QStringLiteral("_filtre_") + m_model->column(c).name);
    }
    m_groupBox->setObjectName(base + QStringLiteral("_gruplar"));
    m_vbar->setObjectName(base + QStringLiteral("_dikey"));
    m_hbar->setObjectName(base + QStringLiteral("_yatay"));
}

void DataGrid::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Row heights follow the new font. Stored column widths are kept, and the band widths are
    // recomputed from them.
    if (event->type() == QEvent::FontChange && m_model) {
        for (GridView* view : m_views)
            view->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
        updateBandWidths();
    }
}

void DataGrid::showEvent(QShowEvent* event) {
    // Names are refreshed before the grid is first shown.
    applyNames();
    QWidget::showEvent(event);
}

void DataGrid::setRowSet(data::RowSet* rowSet) {
    // Only one row set is followed at a time. A null row set detaches the grid, and the focused
    // line then clears.
    if (m_rowSetLink) disconnect(m_rowSetLink);
    m_model->setRowSet(rowSet);
    if (rowSet)
        m_rowSetLink =
            connect(rowSet, &data::RowSet::currentChanged, this, &DataGrid::onRowSetCurrentChanged);
    showRowSetCurrent();
}

data::RowSet* DataGrid::rowSet() const {
    return m_model->rowSet();
}

// --- columns ---

int DataGrid::indexOf(const QString& name) const {
    // -1 before setColumns.
    return m_model ? m_model->columnOf(name) : -1;
}

// Every name-taking member that goes through here throws std::invalid_argument for an unknown
// name; hasColumn is the check that does not throw.
int DataGrid::requireIndex(const QString& name) const {
    const int c = indexOf(name);
    if (c < 0) throw std::invalid_argument("DataGrid: no column " + name.toStdString());
    return c;
}

bool DataGrid::hasColumn(const QString& name) const {
    return indexOf(name) >= 0;
}

const GridColumn& DataGrid::column(const QString& name) const {
    return m_model->column(requireIndex(name));
}

// Left, middle, then right, hidden columns included.
QStringList DataGrid::columnOrder() const {
    QStringList names;
    for (GridBand band : kBands)
        for (int c : m_bandOrder[at(band)]) names << m_model->column(c).name;
    return names;
}

QStringList DataGrid::visibleColumns() const {
    QStringList names;
    for (GridBand band : kBands)
        for (int c : m_bandOrder[at(band)])
            if (m_state[size_t(c)].visible) names << m_model->column(c).name;
    return names;
}

void DataGrid::setCaption(const QString& name, const QString& caption) {
    m_model->setCaption(requireIndex(name), caption);
    emitColumnsChanged();
}

QString DataGrid::caption(const QString& name) const {
    return column(name).caption;
}

bool DataGrid::isColumnVisible(const QString& name) const {
    return m_state[size_t(requireIndex(name))].visible;
}

void DataGrid::setColumnVisible(const QString& name, bool visible) {
    ColumnState& s = m_state[size_t(requireIndex(name))];
    // An unchanged visibility is left alone, so no columnsChanged is sent.
    if (s.visible == visible) return;
    s.visible = visible;
    syncViews();
    emitColumnsChanged();
}

GridBand DataGrid::band(const QString& name) const {
    return m_state[size_t(requireIndex(name))].band;
}

// The column is first removed from every band. An out-of-range position, such as -1 or one past
// the end, appends it. A moved column is always made visible.
void DataGrid::moveColumn(const QString& name, GridBand band, int position) {
    const int c = requireIndex(name);
    for (auto& order : m_bandOrder)
        order.erase(std::remove(order.begin(), order.end(), c), order.end());
    std::vector<int>& order = m_bandOrder[at(band)];
    if (position < 0 || position > int(order.size())) position = int(order.size());
    order.insert(order.begin() + position, c);
    m_state[size_t(c)].band = band;
    m_state[size_t(c)].visible = true;
    syncViews();
    emitColumnsChanged();
}

int DataGrid::columnWidth(const QString& name) const {
    return m_state[size_t(requireIndex(name))].width;
}

void DataGrid::setColumnWidth(const QString& name, int width) {
    // Non-positive widths are ignored.
    if (width <= 0) return;
    m_state[size_t(requireIndex(name))].width = width;
    syncViews();
    emitColumnsChanged();
}

// A designed width wins. Otherwise the width is the wider of two: the caption plus room for the
// sort mark, and a sample of the content. A date column whose caption is 40 px and whose sample is
// 60 px takes max(68, 74) = 74.
int DataGrid::defaultWidth(const GridColumn& c) const {
    if (c.width > 0) return c.width;
    const QFontMetrics fm = fontMetrics();
    const int caption = fm.horizontalAdvance(c.caption) + 28;  // room for the sort mark
    int content = 110;
    if (c.iconOnly)
        content = 28;
    else if (c.format.kind == GridFormat::Kind::Date)
        content = fm.horizontalAdvance(QStringLiteral("00.00.0000")) + 14;
    else if (c.format.kind == GridFormat::Kind::Time)
        content = fm.horizontalAdvance(QStringLiteral("00:00:00")) + 14;
    else if (c.format.kind == GridFormat::Kind::DateTime)
        content = fm.horizontalAdvance(QStringLiteral("00.00.0000 00:00:00")) + 14;
    else if (c.isNumeric())
        content = fm.horizontalAdvance(QStringLiteral("999.999.999,99 ")) + 14;
    return std::max(caption, content);
}

// -1 when no column of the band is visible.
int DataGrid::firstVisibleColumn(GridBand band) const {
    for (int c : m_bandOrder[at(band)])
        if (m_state[size_t(c)].visible) return c;
    return -1;
}

// Puts the arrangement (m_state, m_bandOrder) into the three views.
void DataGrid::syncViews() {
    // While this is set, the moved and resized signals the headers send for the calls below are
    // not taken for user changes.
    m_syncing = true;
    for (GridBand band : kBands) {
        GridHeader* header = m_headers[at(band)];
        // Every header holds every column, but shows only the visible ones of its own band.
        for (int c = 0; c < m_model->columnCount(); ++c)
            header->setSectionHidden(
                c, !(m_state[size_t(c)].band == band && m_state[size_t(c)].visible));
        const std::vector<int>& order = m_bandOrder[at(band)];
        // The band's columns are placed at visual 0, 1, ... in turn; hidden columns of other bands
        // stay wherever the moves leave them.
        for (int i = 0; i < int(order.size()); ++i) {
            const int from = header->visualIndex(order[size_t(i)]);
            if (from != i) header->moveSection(from, i);
        }
        for (int c : order)
            if (m_state[size_t(c)].visible) header->resizeSection(c, m_state[size_t(c)].width);
        header->placeEditors();
    }
    m_syncing = false;
    // Visibility may have changed which band shows a filter cell, so the prompt is placed again.
    if (!m_filterPrompt.isEmpty()) setFilterRowPrompt(m_filterPrompt);
    updateBandWidths();
    updateSortIndicators();
}

// The fixed bands are as wide as their columns; the middle one takes the rest.
void DataGrid::updateBandWidths() {
    bool footers = false;
    // Footers show at all only when some column has a summary.
    for (const GridColumn& c : m_model->columns())
        footers = footers || c.summary != GridSummary::None;
    for (GridBand band : kBands) {
        GridView* view = m_views[at(band)];
        int width = 0;
        if (band == GridBand::Left && m_rowIndicator)
            width += view->verticalHeader()->sizeHint().width();
        for (int c : m_bandOrder[at(band)])
            if (m_state[size_t(c)].visible) width += m_state[size_t(c)].width;
        // The fixed bands are sized exactly and hide when they are empty; the middle band takes
        // the layout's stretch.
        if (band != GridBand::Middle) {
            view->setFixedWidth(width);
            m_footers[at(band)]->setFixedWidth(width);
            view->setVisible(width > 0);
        }
        m_footers[at(band)]->setVisible(footers && (band == GridBand::Middle || width > 0));
        m_footers[at(band)]->update();
    }
    m_views[at(GridBand::Left)]->verticalHeader()->setVisible(m_rowIndicator);
}

void DataGrid::onSectionMoved(GridBand band) {
    if (m_syncing) return;
    GridHeader* header = m_headers[at(band)];
    std::vector<int>& order = m_bandOrder[at(band)];
    // After a user drag, the band's order is re-read from the header's visual positions.
    std::stable_sort(order.begin(), order.end(), [header](int a, int b) {
        return header->visualIndex(a) < header->visualIndex(b);
    });
    emitColumnsChanged();
}

void DataGrid::onSectionResized(int logical, int newSize) {
    // Non-positive sizes are not stored, so a width survives a section shrinking to nothing.
    if (m_syncing || newSize <= 0) return;
    m_state[size_t(logical)].width = newSize;
    updateBandWidths();
    emitColumnsChanged();
}

void DataGrid::emitColumnsChanged() {
    applyNames();
    Q_EMIT columnsChanged();
}

// --- look and behaviour ---

void DataGrid::setFilterRowVisible(bool visible) {
    m_filterRow = visible;
    for (GridHeader* h : m_headers) h->setFilterRowVisible(visible);
}

void DataGrid::setFilterRowPrompt(const QString& prompt) {
    // The prompt is first cleared everywhere, then given to one header: the middle band's if it
    // has a visible filterable column, else the left's, else the right's. With none, no header
    // shows it.
    m_filterPrompt = prompt;
    for (GridHeader* h : m_headers) h->setPrompt({});
    // The prompt runs across the widest band that shows a filter cell.
    for (GridBand band : {GridBand::Middle, GridBand::Left, GridBand::Right}) {
        for (int c : m_bandOrder[at(band)])
            if (m_state[size_t(c)].visible && m_model->column(c).filterable) {
                m_headers[at(band)]->setPrompt(prompt);
                return;
            }
    }
}

void DataGrid::setRowIndicatorVisible(bool visible) {
    m_rowIndicator = visible;
    updateBandWidths();
}

void DataGrid::setGroupBoxVisible(bool visible) {
    m_groupBox->setVisible(visible);
    m_groupBox->refresh();
}

void DataGrid::setIncrementalSearchColumn(const QString& name) {
    // An empty name turns incremental search off; an unknown name throws.
    m_searchColumn = name.isEmpty() ? -1 : requireIndex(name);
    m_searchText.clear();
}

void DataGrid::setContextMenu(QMenu* menu) {
    m_contextMenu = menu;
}

// An explicit view name comes first, else the object name, else "Liste".
QString DataGrid::viewName() const {
    if (!m_viewName.isEmpty()) return m_viewName;
    return objectName().isEmpty() ? QStringLiteral("Liste") : objectName();
}

// --- filter ---

void DataGrid::setFilterText(const QString& name, const QString& text) {
    // Text filters are never exact. setFilterValue marks a non-empty value exact and passes an
    // empty one as non-exact.
    m_model->setFilter(requireIndex(name), {text, false});
}

void DataGrid::setFilterValue(const QString& name, const QString& value) {
    m_model->setFilter(requireIndex(name), {value, !value.isEmpty()});
}

QString DataGrid::filterText(const QString& name) const {
    return m_model->filter(requireIndex(name)).text;
}

void DataGrid::clearFilter() {
    m_model->clearFilter();
}

bool DataGrid::hasFilter() const {
    return m_model->hasFilter();
}

void DataGrid::focusFilter(const QString& name) {
    // Shows the filter row if it is hidden. For a hidden column nothing more happens; otherwise
    // that band's header starts editing and the column's cell takes focus.
    const int c = requireIndex(name);
    if (!m_filterRow) setFilterRowVisible(true);
    const ColumnState& s = m_state[size_t(c)];
    if (!s.visible) return;
    GridHeader* header = m_headers[at(s.band)];
    header->beginEditing();
    if (QWidget* editor = header->filterEditor(c)) editor->setFocus(Qt::OtherFocusReason);
}

void DataGrid::onFilterEdited(int column, const QString& text, bool exact) {
    m_model->setFilter(column, {text, exact});
}

void DataGrid::updateFilterEditors() {
    // The model holds the filters, and the editors are rewritten from it after any change,
    // clearFilter included.
    for (GridHeader* h : m_headers)
        h->setFilterTexts([this](int c) { return m_model->filter(c).text; });
}

// --- sorting and grouping ---

void DataGrid::setSorting(const QList<SortColumn>& columns) {
    std::vector<GridSortKey> keys;
    // The keys keep the list's order; an unknown name throws before the model is touched.
    for (const SortColumn& s : columns) keys.push_back({requireIndex(s.name), s.order});
    m_model->setSort(keys);
}

void DataGrid::setUnsortedOrder(const QList<SortColumn>& columns) {
    std::vector<GridSortKey> keys;
    for (const SortColumn& s : columns) keys.push_back({requireIndex(s.name), s.order});
    m_model->setUnsortedOrder(keys);
}

QList<DataGrid::SortColumn> DataGrid::sorting() const {
    QList<SortColumn> out;
    for (const GridSortKey& k : m_model->sort())
        out.append({m_model->column(k.column).name, k.order});
    return out;
}

// Take keys [A ascending, B descending]. A plain click on B gives [B ascending], and one on C
// gives [C ascending]. With add, a click on C appends it to give [A asc, B desc, C asc], and one
// on B turns it in place to give [A asc, B asc]. Clicks on columns that are not sortable are
// ignored.
void DataGrid::sortByClick(const QString& name, bool add) {
    const int c = requireIndex(name);
    if (!m_model->column(c).sortable) return;
    std::vector<GridSortKey> keys = m_model->sort();
    auto found =
        std::find_if(keys.begin(), keys.end(), [c](const GridSortKey& k) { return k.column == c; });
    const auto turned = [](GridSort s) {
        return s == GridSort::Ascending ? GridSort::Descending : GridSort::Ascending;
    };
    if (add) {
        if (found != keys.end())
            found->order = turned(found->order);
        else
            keys.push_back({c, GridSort::Ascending});
    } else {
        const GridSort order = found != keys.end() ? turned(found->order) : GridSort::Ascending;
        keys = {{c, order}};
    }
    m_model->setSort(keys);
}

void DataGrid::clearSorting() {
    m_model->setSort({});
}

void DataGrid::setGrouping(const QStringList& names) {
    std::vector<int> columns;
    for (const QString& n : names) columns.push_back(requireIndex(n));
    m_model->setGrouping(columns);
}

QStringList DataGrid::grouping() const {
    QStringList names;
    for (int c : m_model->grouping()) names << m_model->column(c).name;
    return names;
}

void DataGrid::expandAllGroups() {
    m_model->setAllExpanded(true);
}

void DataGrid::collapseAllGroups() {
    m_model->setAllExpanded(false);
}

void DataGrid::updateSortIndicators() {
    // Marks are numbered from 1 by position in the sort list.
    std::map<int, GridHeader::SortMark> marks;
    int place = 1;
    for (const GridSortKey& k : m_model->sort()) marks[k.column] = {k.order, place++};
    for (GridHeader* h : m_headers) h->setSortMarks(marks);
}

// --- rows ---

int DataGrid::rowCount() const {
    // Counts data rows after filtering; shownLineCount counts the model's lines, which include
    // group headings.
    return m_model->filteredRowCount();
}

int DataGrid::shownLineCount() const {
    return m_model->rowCount();
}

// May be negative; activate and onCurrentChanged check it before use.
int DataGrid::sourceRowOfLine(int line) const {
    return m_model->sourceRow(line);
}

QString DataGrid::text(int line, const QString& name) const {
    const int c = requireIndex(name);
    // A heading line answers with its heading text.
    if (m_model->isHeading(line))
        return m_model->data(m_model->index(line, c), GridModel::HeadingTextRole).toString();
    return m_model->displayText(line, c);
}

QString DataGrid::footerText(const QString& name) const {
    return m_model->footerText(requireIndex(name));
}

void DataGrid::setFooterHook(GridFooterHook hook) {
    m_model->setFooterHook(std::move(hook));
}

int DataGrid::currentLine() const {
    // The middle band's selection model is the shared one.
    const QModelIndex current = m_views[at(GridBand::Middle)]->selectionModel()->currentIndex();
    return current.isValid() ? current.row() : -1;
}

// A line out of range clears the selection. Otherwise the current column is kept if it is visible.
// If not, the first visible column of the middle, left, then right band is taken, falling back to
// column 0. The band holding that column scrolls it into view.
void DataGrid::setCurrentLine(int line) {
    QItemSelectionModel* selection = m_views[at(GridBand::Middle)]->selectionModel();
    if (line < 0 || line >= m_model->rowCount()) {
        selection->clear();
        return;
    }
    QModelIndex current = selection->currentIndex();
    int column = current.isValid() ? current.column() : -1;
    if (column < 0 || !m_state[size_t(column)].visible) {
        for (GridBand band : {GridBand::Middle, GridBand::Left, GridBand::Right})
            if ((column = firstVisibleColumn(band)) >= 0) break;
    }
    if (column < 0) column = 0;
    const QModelIndex index = m_model->index(line, column);
    selection->setCurrentIndex(index,
                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_views[at(m_state[size_t(column)].band)]->scrollTo(index);
}

// The focused line follows the row set's current row.
void DataGrid::showRowSetCurrent() {
    // m_followingRowSet keeps onCurrentChanged from moving the row set back; the row indicator
    // repaints to mark the new row.
    data::RowSet* r = rowSet();
    const int line = r ? m_model->itemOfSourceRow(r->currentRow()) : -1;
    m_followingRowSet = true;
    setCurrentLine(line);
    m_followingRowSet = false;
    m_views[at(GridBand::Left)]->verticalHeader()->viewport()->update();
}

void DataGrid::onModelReset() {
    showRowSetCurrent();
    // With the focused row filtered out or folded away, the list starts from its top.
    if (currentLine() < 0) m_vbar->setValue(0);
}

// A re-sort while rows arrive must not move what the user looks at: the focused row keeps its
// line on the screen when it is shown, else the top row stays on top.
void DataGrid::rememberScrollAnchor() {
    const int top = m_vbar->value();
    const int current = currentLine();
    const int shown =
        m_views[at(GridBand::Middle)]->viewport()->height() /
        std::max(1, m_views[at(GridBand::Middle)]->verticalHeader()->defaultSectionSize());
    const bool currentShown = current >= top && current < top + std::max(shown, 1);
    const int anchorLine = currentShown ? current : top;
    m_scrollAnchorRow = m_model->sourceRow(anchorLine);
    m_scrollAnchorOffset = anchorLine - top;
}

void DataGrid::restoreScrollAnchor() {
    const int line = m_model->itemOfSourceRow(m_scrollAnchorRow);
    m_scrollAnchorRow = -1;
    if (line < 0) return;
    const int top = std::max(0, line - m_scrollAnchorOffset);
    // The views lay out lazily: the range of the new row count may not be there yet.
    if (m_vbar->maximum() < top) m_vbar->setMaximum(top);
    m_vbar->setValue(top);
}

void DataGrid::onRowSetCurrentChanged(int) {
    // Moves the grid made itself are already shown.
    if (!m_movingRowSet) showRowSetCurrent();
}

void DataGrid::onCurrentChanged(const QModelIndex& current) {
    m_views[at(GridBand::Left)]->verticalHeader()->viewport()->update();
    // Any move not made by the incremental search starts a new search text.
    if (!m_searching) m_searchText.clear();
    if (m_followingRowSet || !current.isValid()) return;
    data::RowSet* r = rowSet();
    const int row = m_model->sourceRow(current.row());
    // Nothing is done without a row set, on a line without a source row, or when the row is
    // already current.
    if (!r || row < 0 || r->currentRow() == row) return;
    m_movingRowSet = true;
    try {
        r->moveTo(row);
    } catch (const fb::DbError& e) {
        // Leaving a row that could not be saved: it stays the current one.
        m_movingRowSet = false;
        // The flag is lowered first. showRowSetCurrent then sets the focus back under
        // m_followingRowSet, so no second move is tried.
        showDatabaseError(e);
        showRowSetCurrent();
        return;
    }
    m_movingRowSet = false;
}

void DataGrid::activate(const QModelIndex& index) {
    if (!index.isValid()) return;
    // A heading line folds or unfolds instead of being activated.
    if (m_model->isHeading(index.row())) {
        toggleHeading(index.row());
        return;
    }
    const int row = m_model->sourceRow(index.row());
    if (row >= 0) Q_EMIT rowActivated(row);
}

void DataGrid::toggleHeading(int line) {
    if (!m_model->isHeading(line)) return;
    const bool expanded = m_model->data(m_model->index(line, 0), GridModel::ExpandedRole).toBool();
    m_model->setExpanded(line, !expanded);
    // The focus stays on the heading after it folds.
    setCurrentLine(line);
}

// --- keys ---

bool DataGrid::eventFilter(QObject* watched, QEvent* event) {
    auto* view = qobject_cast<GridView*>(watched);
    if (!view) return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) return handleKey(view, static_cast<QKeyEvent*>(event));
    if (event->type() == QEvent::FocusIn) {
        // Keyboard moves in the focused band: its current cell must be one of its columns.
        const QModelIndex current = view->selectionModel()->currentIndex();
        const int column = firstVisibleColumn(view->band());
        if (current.isValid() && column >= 0 &&
            m_state[size_t(current.column())].band != view->band()) {
            // Under m_followingRowSet and with NoUpdate only the column changes: the row set is
            // not moved and the selection stays.
            m_followingRowSet = true;
            view->selectionModel()->setCurrentIndex(m_model->index(current.row(), column),
                                                    QItemSelectionModel::NoUpdate);
            m_followingRowSet = false;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool DataGrid::handleKey(GridView*, QKeyEvent* event) {
    const int line = currentLine();
    const bool heading = m_model->isHeading(line);
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter with no focused line is passed on.
            if (line < 0) return false;
            activate(m_model->index(line, 0));
            return true;
        case Qt::Key_Plus:
        case Qt::Key_Right:
            // On data rows these keys fall through to the view's own handling.
            if (!heading) break;
            m_model->setExpanded(line, true);
            setCurrentLine(line);
            return true;
        case Qt::Key_Minus:
        case Qt::Key_Left:
            if (!heading) break;
            m_model->setExpanded(line, false);
            setCurrentLine(line);
            return true;
        case Qt::Key_Backspace:
            if (m_searchText.isEmpty()) break;
            m_searchText.chop(1);
            for (GridView* v : m_views) v->viewport()->update();
            return true;
        case Qt::Key_Escape:
            // Without a search text, Escape is passed on.
            if (m_searchText.isEmpty()) return false;
            m_searchText.clear();
            return true;
        default:
            break;
    }
    const QString text = event->text();
    // Printable keys pressed without Ctrl, Alt or Meta go to the search only when a search column
    // is set; other keys are left to the view.
    const bool typing =
        !text.isEmpty() && text[0].isPrint() &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (typing && m_searchColumn >= 0) return searchTyped(text);
    return false;
}

// Incremental search: the typed text grows while a row starts with it; a key that would find
// nothing is refused.
bool DataGrid::searchTyped(const QString& text) {
    // With "AK" typed, pressing "S" makes the wanted text "AKS". While rows are still arriving the
    // first search does not wrap; only when it fails are all rows fetched and the search repeated
    // from the focused line. A key that finds nothing beeps, is consumed, and leaves the text as
    // it was.
    const QString wanted = m_searchText + text;
    int line = -1;
    // Going round to the top passes the rows still being read: they are read first.
    data::RowSet* rows = rowSet();
    if (rows && rows->isFetching()) {
        line = m_model->findPrefix(m_searchColumn, wanted, std::max(currentLine(), 0), false);
        if (line < 0) rows->fetchAll();
    }
    if (line < 0) line = m_model->findPrefix(m_searchColumn, wanted, std::max(currentLine(), 0));
    if (line < 0) {
        QApplication::beep();
        return true;
    }
    m_searchText = wanted;
    // Keeps onCurrentChanged from clearing the text being built.
    m_searching = true;
    setCurrentLine(line);
    m_searching = false;
    return true;
}

// --- menus ---

void DataGrid::showContextMenu(GridView* view, const QPoint& pos) {
    const QModelIndex index = view->indexAt(pos);
    // The line under the cursor becomes current first, so commands run from the menu act on the
    // clicked row.
    if (index.isValid()) setCurrentLine(index.row());
    const QPoint global = view->viewport()->mapToGlobal(pos);
    Q_EMIT contextMenuRequested(global);
    if (m_contextMenu) m_contextMenu->popup(global);
}

void DataGrid::onHeaderMenu(GridBand, int logical, const QPoint& globalPos) {
    // A local menu, run modally; each action's lambda holds the column name by value. With no
    // column under the cursor only the general entries are offered, and grouping is offered only
    // for columns bound to a field.
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("baslikMenusu"));
    auto add = [&menu](const QString& text, const char* name, auto slot) {
        QAction* a = menu.addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        QObject::connect(a, &QAction::triggered, slot);
        return a;
    };
    if (logical >= 0) {
        const GridColumn& c = m_model->column(logical);
        const QString name = c.name;
        if (c.sortable) {
            add(QStringLiteral("Artan Sırala"), "artanSirala", [this, name] {
                setSorting({{name, GridSort::Ascending}});
            });
            add(QStringLiteral("Azalan Sırala"), "azalanSirala", [this, name] {
                setSorting({{name, GridSort::Descending}});
            });
            menu.addSeparator();
        }
        if (m_model->column(logical).field.size() > 0) {
            if (grouping().contains(name)) {
                add(QStringLiteral("Gruplamadan Çıkar"), "gruplamadanCikar", [this, name] {
                    QStringList g = grouping();
                    g.removeAll(name);
                    setGrouping(g);
                });
            } else {
                add(QStringLiteral("Bu Kolona Göre Grupla"), "kolonaGoreGrupla", [this, name] {
                    setGrouping(grouping() << name);
                    setGroupBoxVisible(true);
                });
            }
        }
        if (c.customizable)
            add(QStringLiteral("Kolonu Gizle"), "kolonuGizle",
                [this, name] { setColumnVisible(name, false); });
        menu.addSeparator();
    }
    add(QStringLiteral("Sıralama İptal"), "siralamaIptal", [this] { clearSorting(); });
    add(QStringLiteral("Filtreleme İptal"), "filtrelemeIptal", [this] { clearFilter(); });
    menu.addSeparator();
    // triggered(bool) hands the new check state to setGroupBoxVisible.
    QAction* box = add(QStringLiteral("Gruplama Kutusu"), "gruplamaKutusu",
                       [this](bool on) { setGroupBoxVisible(on); });
    box->setCheckable(true);
    box->setChecked(m_groupBox->isVisible());
    if (!m_model->grouping().empty()) {
        add(QStringLiteral("Tüm Grupları Aç"), "gruplariAc", [this] { expandAllGroups(); });
        add(QStringLiteral("Tüm Grupları Kapat"), "gruplariKapat", [this] { collapseAllGroups(); });
    }
    add(QStringLiteral("Sütun Göster/Gizle"), "sutunGosterGizle",
        [this] { showCustomizationBox(); });
    menu.exec(globalPos);
}

void DataGrid::onColumnDropped(GridBand band, const QString& name, int visualPosition) {
    const int c = requireIndex(name);
    // The drop lands before the shown column at that place; hidden columns keep their places.
    int position = 0, shown = 0;
    for (int other : m_bandOrder[at(band)]) {
        if (other == c) continue;
        if (shown == visualPosition) break;
        if (m_state[size_t(other)].visible) ++shown;
        ++position;
    }
    moveColumn(name, band, position);
}

GridCustomizationBox* DataGrid::customizationBox() const {
    return m_customizationBox.data();
}

void DataGrid::showCustomizationBox() {
    // Made once, on first use, and refreshed each time it is shown.
    if (!m_customizationBox)
        m_customizationBox =
            new GridCustomizationBox(this, QString::number(quintptr(this)), window());
    m_customizationBox->refresh();
    m_customizationBox->show();
    m_customizationBox->raise();
}

// --- layout ---

GridArrangement DataGrid::arrangement() const {
    // One entry per column, in band order left, middle, right. Position counts hidden columns too,
    // and -1 marks a column without a sort place or group place.
    GridArrangement out;
    std::vector<int> sortPlace(m_model->columnCount(), -1), groupPlace(m_model->columnCount(), -1);
    std::vector<GridSort> sortOrder(m_model->columnCount(), GridSort::None);
    int place = 0;
    for (const GridSortKey& k : m_model->sort()) {
        sortPlace[size_t(k.column)] = place++;
        sortOrder[size_t(k.column)] = k.order;
    }
    place = 0;
    for (int c : m_model->grouping()) groupPlace[size_t(c)] = place++;
    for (GridBand band : kBands) {
        int position = 0;
        for (int c : m_bandOrder[at(band)]) {
            const ColumnState& s = m_state[size_t(c)];
            out.push_back({m_model->column(c).name, band, position++, s.width, s.visible,
                           sortOrder[size_t(c)], sortPlace[size_t(c)], groupPlace[size_t(c)]});
        }
    }
    return out;
}

void DataGrid::applyArrangement(const GridArrangement& arrangement) {
    // Columns the arrangement leaves out keep the current sort and grouping.
    applyArrangementOver(arrangement, m_model->sort(), m_model->grouping());
}

// The designed arrangement is the base: a restored layout must not depend on what the user
// did to the list earlier in the run.
void DataGrid::restoreArrangement(const GridArrangement& arrangement) {
    // Unmentioned columns fall back to their designed state and sort, and to no grouping.
    setDesignedState();
    applyArrangementOver(arrangement, designedSort(), {});
}

// Columns the arrangement mentions take their band, place, width, visibility, sort and group
// from it; the others keep their place within their band, and their sort and grouping from
// currentSort and currentGroups.
void DataGrid::applyArrangementOver(const GridArrangement& arrangement,
                                    std::vector<GridSortKey> currentSortKeys,
                                    std::vector<int> currentGroups) {
    std::vector<const GridColumnArrangement*> of(m_model->columnCount(), nullptr);
    for (const GridColumnArrangement& a : arrangement) {
        const int c = indexOf(a.name);
        // The first entry for a name wins; unknown names are skipped.
        if (c >= 0 && !of[size_t(c)]) of[size_t(c)] = &a;
    }
    std::array<std::vector<int>, 3> orders;
    // Mentioned columns go first, by saved position; the rest are inserted at their old index,
    // capped by the list's length. With current [A, B, C] and C saved at 0 and A at 1, the
    // mentioned order is [C, A]; B, at old index 1, then makes [C, B, A].
    for (GridBand band : kBands) {
        std::vector<std::pair<int, int>> mentioned;  // (position, column)
        for (int c = 0; c < m_model->columnCount(); ++c)
            if (of[size_t(c)] && of[size_t(c)]->band == band)
                mentioned.push_back({of[size_t(c)]->position, c});
        std::stable_sort(mentioned.begin(), mentioned.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<int>& order = orders[at(band)];
        for (const auto& m : mentioned) order.push_back(m.second);
        const std::vector<int>& current = m_bandOrder[at(band)];
        for (int i = 0; i < int(current.size()); ++i) {
            const int c = current[size_t(i)];
            if (of[size_t(c)]) continue;
            order.insert(order.begin() + std::min(i, int(order.size())), c);
        }
    }
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const GridColumnArrangement* a = of[size_t(c)];
        if (!a) continue;
        ColumnState& s = m_state[size_t(c)];
        s.band = a->band;
        s.visible = a->visible;
        // A saved non-positive width keeps the present one.
        if (a->width > 0) s.width = a->width;
    }
    m_bandOrder = orders;

    // Lists mentioned columns with a place of 0 or more, by place, then unmentioned columns from
    // current in their order. A mentioned column without a place drops out even when it is sorted
    // or grouped now.
    auto ranked = [&](auto placeOf, auto current) {
        std::vector<std::pair<int, int>> placed;  // (place, column)
        for (int c = 0; c < m_model->columnCount(); ++c)
            if (of[size_t(c)] && placeOf(*of[size_t(c)]) >= 0)
                placed.push_back({placeOf(*of[size_t(c)]), c});
        std::stable_sort(placed.begin(), placed.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<int> columns;
        for (const auto& p : placed) columns.push_back(p.second);
        for (int c : current)
            if (!of[size_t(c)]) columns.push_back(c);
        return columns;
    };
    std::vector<int> currentSort;
    for (const GridSortKey& k : currentSortKeys) currentSort.push_back(k.column);
    const std::vector<int> sortColumns = ranked(
        [](const GridColumnArrangement& a) { return a.sort == GridSort::None ? -1 : a.sortIndex; },
        currentSort);
    std::vector<GridSortKey> keys;
    for (int c : sortColumns) {
        // Mentioned columns take their saved order; the others keep their current order.
        GridSort order = of[size_t(c)] ? of[size_t(c)]->sort : GridSort::Ascending;
        for (const GridSortKey& k : currentSortKeys)
            if (k.column == c && !of[size_t(c)]) order = k.order;
        keys.push_back({c, order});
    }
    const std::vector<int> groups =
        ranked([](const GridColumnArrangement& a) { return a.groupIndex; }, currentGroups);

    // The headers are set before the model regroups and re-sorts.
    syncViews();
    m_model->setGrouping(groups);
    m_model->setSort(keys);
    emitColumnsChanged();
}

void DataGrid::setDesignedState() {
    const size_t n = m_designed.size();
    // Every column returns to its designed band, visibility and default width, and band order
    // equals design order.
    m_state.assign(n, {});
    for (auto& order : m_bandOrder) order.clear();
    for (size_t c = 0; c < n; ++c) {
        const GridColumn& col = m_designed[c];
        m_state[c] = {col.band, col.visible, defaultWidth(col)};
        m_bandOrder[at(col.band)].push_back(int(c));
    }
}

std::vector<GridSortKey> DataGrid::designedSort() const {
    std::vector<GridSortKey> keys;
    // The keys follow column order, not any priority.
    for (size_t c = 0; c < m_designed.size(); ++c)
        if (m_designed[c].initialSort != GridSort::None)
            keys.push_back({int(c), m_designed[c].initialSort});
    return keys;
}

void DataGrid::resetArrangement() {
    setDesignedState();
    syncViews();
    m_model->setGrouping({});
    m_model->setSort(designedSort());
    emitColumnsChanged();
}

// --- export ---

void DataGrid::exportTo(const QString& path) {
    // The format follows the extension; a file with an unknown extension is written as Xls.
    const auto format = sheet::fileFormatFor(path);
    exportGrid(*this, path, format.value_or(sheet::FileFormat::Xls));
}

void DataGrid::exportWithDialog() {
    QFileDialog dialog(window(), QStringLiteral("Excel'e Aktar"));
    dialog.setObjectName(QStringLiteral("excelKaydet"));
    // The non-native dialog can be found by its object name.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({kXlsFilter, kXlsxFilter});
    dialog.setDefaultSuffix(QStringLiteral("xls"));
    connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
        dialog.setDefaultSuffix(filter == kXlsxFilter ? QStringLiteral("xlsx")
                                                      : QStringLiteral("xls"));
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    QString path = dialog.selectedFiles().first();
    // A name without a known extension gets the extension of the selected filter, so "liste" under
    // the 2007 filter becomes "liste.xlsx".
    if (!sheet::fileFormatFor(path))
        path += dialog.selectedNameFilter() == kXlsxFilter ? QStringLiteral(".xlsx")
                                                           : QStringLiteral(".xls");
    const sheet::FileFormat format = *sheet::fileFormatFor(path);

    ui::WaitCursor wait;
    std::unique_ptr<QProgressDialog> progress;
    // Long lists get a window-modal progress dialog that appears after 300 ms. The callback
    // reports whether to go on, and returns false once the export is cancelled.
    if (m_model->rowCount() > kProgressRows) {
        progress = std::make_unique<QProgressDialog>(
            QStringLiteral("Liste Excel dosyasına aktarılıyor..."), QStringLiteral("Vazgeç"), 0,
            m_model->rowCount(), window());
        progress->setObjectName(QStringLiteral("aktarimIlerleme"));
        progress->setWindowModality(Qt::WindowModal);
        progress->setMinimumDuration(300);
    }
    try {
        exportGrid(*this, path, format, [&progress](int done, int) {
            if (!progress) return true;
            progress->setValue(done);
            return !progress->wasCanceled();
        });
    } catch (const sheet::SheetError& e) {
        // Sheet errors close the progress dialog and show a warning; other exceptions pass on.
        progress.reset();
        core::Dialogs::current().message(QStringLiteral("Uyarı"), e.text(),
                                         core::Dialogs::Icon::Warning);
    }
}

// --- footer hook of the account and stock lists ---

GridFooterHook balanceFooter(const QString& debit, const QString& credit, const QString& balance,
                             const QString& state, const StateLetters& letters,
                             const QString& pattern) {
    // An empty list leaves the footer as it is. Debits of 1500 and credits of 2000 give -500: the
    // state column shows two spaces and letters.negative, and the balance column shows 500
    // formatted by the pattern, so the letter alone carries the sign.
    return [=](GridFooterValues& footer) {
        if (footer.rowCount() == 0) return;
        const core::Decimal value = footer.sum(debit) - footer.sum(credit);
        const QString letter = value.isZero()     ? letters.zero
                               : value.sign() > 0 ? letters.positive
                                                  : letters.negative;
        footer.setText(state, QStringLiteral("  ") + letter);
        footer.setText(balance, core::formatByPattern(value.sign() < 0 ? -value : value, pattern));
    };
}

}  // namespace ui
