/*
 * Shows a prepared report in a modal preview window. The current page sits in a scroll area next
 * to an optional side pane of thumbnails and outline, under a toolbar for page, zoom and search;
 * window-wide actions print, export, save, open, send to a raw printer, mail and re-prepare with a
 * new page setup. The current page, zoom mode and search mark are kept on the window: showPage
 * clamps the page and refreshes the controls, and PageView reads currentPage(), scale() and
 * markedItem() back when it lays out and paints. Pages can arrive while preparation is still
 * running: pagesAdded grows the lists, and actions that need the whole report stay disabled until
 * isComplete. replacePages resets the search and the side pane whenever a loaded file or a new
 * page setup swaps the pages.
 */
#include "reports/frm_rapor_onizleme.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStyledItemDelegate>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeWidget>
#include <QDoubleSpinBox>
#include <QMenu>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "core/dialogs.h"
#include "report/exports.h"
#include "report/report_error.h"
#include "reports/report_delivery.h"
#include "ui/grid_text.h"

namespace reports {

namespace {

// scale() works in pixels per millimetre. The natural size is logicalDpiX / 25.4; at 96 dpi that
// is about 3.78 px/mm.
constexpr double kMmPerInch = 25.4;
// Room around the page on the screen, in pixels.
constexpr int kBorder = 12;

// Example: a page sized 297×210 mm becomes a 210×297 portrait page size with Landscape
// orientation. Margins are zero because printing uses the full page.
QPageLayout layoutFor(const report::PreparedPage& page) {
    const bool landscape = page.sizeMm.width() > page.sizeMm.height();
    const QSizeF portrait = landscape ? page.sizeMm.transposed() : page.sizeMm;
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(),
                       QPageLayout::Millimeter, QMarginsF());
}

}  // namespace

// Thumbnails are drawn when the list paints them, so a long report opens as fast as a
// short one.
constexpr int kThumbWidth = 110;

// Draws each list row from the owner's thumbnail(row), which renders and caches a thumbnail the
// first time it is asked for.
class ThumbnailDelegate : public QStyledItemDelegate {
  public:
    ThumbnailDelegate(Frm_Rapor_Onizleme& owner, QObject* parent)
        : QStyledItemDelegate(parent), m_owner(owner) {}

    // Every row is the same size, 126 px wide and 156 px plus a text line plus 14 tall, which is
    // what setUniformItemSizes expects.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        return QSize(kThumbWidth + 16, int(kThumbWidth * 1.42) + option.fontMetrics.height() + 14);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        painter->save();
        if (option.state & QStyle::State_Selected)
            painter->fillRect(option.rect, option.palette.highlight());
        const QImage image = m_owner.thumbnail(index.row());
        const int textHeight = option.fontMetrics.height();
        // Room for the image: 8 px on each side, 4 px at the top, and a text line plus 8 px kept
        // free at the bottom for the page number.
        const QRect room = option.rect.adjusted(8, 4, -8, -textHeight - 8);
        const QSize size = image.size().scaled(room.size(), Qt::KeepAspectRatio);
        // The scaled image is centred horizontally in that room and sits against its top edge.
        const QRect target(room.left() + (room.width() - size.width()) / 2, room.top(),
                           size.width(), size.height());
        painter->drawImage(target, image);
        painter->setPen(option.palette.color(QPalette::Mid));
        painter->drawRect(target.adjusted(0, 0, -1, -1));
        painter->setPen(option.palette.color((option.state & QStyle::State_Selected)
                                                 ? QPalette::HighlightedText
                                                 : QPalette::Text));
        // The row's display text, its 1-based page number, goes just below the image frame.
        painter->drawText(QRect(option.rect.left(), target.bottom() + 3, option.rect.width(),
                                textHeight),
                          Qt::AlignHCenter, index.data(Qt::DisplayRole).toString());
        painter->restore();
    }

  private:
    Frm_Rapor_Onizleme& m_owner;
};

// The page shown, at the dialog's zoom, with the last search match marked.
class PageView : public QWidget {
  public:
    // Created without a parent; setWidget on the scroll area takes it over. Strong focus lets it
    // receive the arrow keys.
    explicit PageView(Frm_Rapor_Onizleme& owner) : QWidget(nullptr), m_owner(owner) {
        setFocusPolicy(Qt::StrongFocus);
        setAutoFillBackground(false);
    }

    // Size = page mm × scale plus the border on each side. Example: A4 at 100% and 96 dpi is
    // 794×1123 px of page, so 818×1147 in all. With no page the view shrinks to 1×1.
    void relayout() {
        const int page = m_owner.currentPage();
        if (page < 0) {
            setFixedSize(1, 1);
        } else {
            const QSizeF mm = m_owner.pages().pageSize(page);
            const double s = m_owner.scale();
            setFixedSize(int(std::lround(mm.width() * s)) + 2 * kBorder,
                         int(std::lround(mm.height() * s)) + 2 * kBorder);
        }
        update();
    }

  protected:
    // The arrows move over a page larger than the window, as the mouse wheel does.
    void keyPressEvent(QKeyEvent* event) override {
        // This finds the window's scroll area. Each step is the larger of the bar's single step
        // and a twentieth of the view's height: for a 1147 px view, 57 px.
        QScrollArea* area = m_owner.findChild<QScrollArea*>();
        QScrollBar* bar = nullptr;
        int direction = 1;
        switch (event->key()) {
            case Qt::Key_Up:
                direction = -1;
                [[fallthrough]];
            case Qt::Key_Down:
                bar = area->verticalScrollBar();
                break;
            case Qt::Key_Left:
                direction = -1;
                [[fallthrough]];
            case Qt::Key_Right:
                bar = area->horizontalScrollBar();
                break;
            default:
                QWidget::keyPressEvent(event);
                return;
        }
        bar->setValue(bar->value() + direction * std::max(bar->singleStep(), height() / 20));
    }

    // Draws the dark surround, the white page, the page content scaled to the zoom, and then the
    // search mark.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Dark));
        const int page = m_owner.currentPage();
        if (page < 0) return;
        const report::PreparedPage p = m_owner.pages().page(page);
        const double s = m_owner.scale();
        painter.translate(kBorder, kBorder);
        painter.fillRect(QRectF(QPointF(0, 0), p.sizeMm * s), Qt::white);
        painter.save();
        // paint() takes a millimetre for what the device's logical resolution says; the
        // zoom scales on top of that.
        const double zoom = s / (logicalDpiX() / kMmPerInch);
        painter.scale(zoom, zoom);
        report::PreparedReport::paint(p, painter);
        painter.restore();
        // The mark is drawn after restore, under the border translation only, so its millimetre
        // rectangle is multiplied by s here.
        const int marked = m_owner.markedItem();
        if (marked >= 0) {
            const QRectF r = p.items.at(marked).rect;
            painter.fillRect(QRectF(r.x() * s, r.y() * s, r.width() * s, r.height() * s),
                             QColor(255, 220, 0, 110));
        }
    }

  private:
    Frm_Rapor_Onizleme& m_owner;
};

Frm_Rapor_Onizleme::Frm_Rapor_Onizleme(report::PreparedReport pages, const QString& title,
                                       QWidget* parent)
    : QDialog(parent), m_pages(std::move(pages)), m_title(title) {
    setWindowTitle(title.isEmpty() ? QStringLiteral("Önizleme")
                                   : QStringLiteral("Önizleme - %1").arg(title));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* toolbar = new QToolBar(this);
    layout->addWidget(toolbar);

    m_note = new QLabel(this);
    m_note->setWordWrap(true);
    m_note->setMargin(6);
    m_note->setStyleSheet(QStringLiteral("background: #fff4c2; color: black;"));
    m_note->hide();
    layout->addWidget(m_note);

    m_scroll = new QScrollArea(this);
    // With no focus of its own, the scroll area leaves arrow keys to the page view.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_view = new PageView(*this);
    m_scroll->setWidget(m_view);
    // The fitting zooms follow the room the pages get, which the window's own resize does not
    // tell: the layout gives the scroll area its size afterwards (and again when the side pane
    // opens or closes).
    m_scroll->installEventFilter(this);

    m_thumbnails = new QListWidget(this);
    m_thumbnails->setObjectName(QStringLiteral("thumbnails"));
    // The delegate is parented to the list, so it is deleted along with it.
    m_thumbnails->setItemDelegate(new ThumbnailDelegate(*this, m_thumbnails));
    m_thumbnails->setUniformItemSizes(true);
    m_thumbnails->setSelectionMode(QAbstractItemView::SingleSelection);
    m_outline = new QTreeWidget(this);
    m_outline->setObjectName(QStringLiteral("outline"));
    m_outline->setHeaderHidden(true);
    m_outline->setRootIsDecorated(false);
    m_sidePane = new QTabWidget(this);
    m_sidePane->addTab(m_thumbnails, QStringLiteral("Sayfalar"));
    m_sidePane->addTab(m_outline, QStringLiteral("Ana Hat"));
    m_sidePane->setMinimumWidth(kThumbWidth + 40);
    m_sidePane->hide();
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(m_sidePane);
    splitter->addWidget(m_scroll);
    splitter->setStretchFactor(1, 1);
    splitter->setCollapsible(1, false);
    layout->addWidget(splitter, 1);
    // A click, Enter or a double click goes to the page; moving with the arrows only selects.
    const auto toPage = [this](const QModelIndex& index) {
        if (index.isValid()) showPage(index.row());
    };
    connect(m_thumbnails, &QAbstractItemView::clicked, this, toPage);
    connect(m_thumbnails, &QAbstractItemView::activated, this, toPage);
    const auto toOutlinePage = [this](QTreeWidgetItem* item) {
        // Each outline item stores its 0-based target page under Qt::UserRole; fillOutline sets
        // it.
        if (item) showPage(item->data(0, Qt::UserRole).toInt());
    };
    connect(m_outline, &QTreeWidget::itemClicked, this, toOutlinePage);
    connect(m_outline, &QTreeWidget::itemActivated, this, toOutlinePage);

    m_pageBox = new QSpinBox(this);
    m_pageBox->setMinimum(1);
    // The maximum is at least 1, so an empty report still leaves the spin box a valid range.
    m_pageBox->setMaximum(std::max(1, m_pages.pageCount()));
    // valueChanged fires on Enter or when focus leaves, not on every typed digit, so typing "12"
    // does not jump to page 1 first.
    m_pageBox->setKeyboardTracking(false);
    m_pageBox->setToolTip(QStringLiteral("Sayfa numarası (Ctrl+G)"));
    m_pageCount = new QLabel(QStringLiteral(" / %1 ").arg(m_pages.pageCount()), this);

    m_zoomBox = new QComboBox(this);
    m_zoomBox->addItems({QStringLiteral("Tüm Sayfa"), QStringLiteral("Sayfa Genişliği"),
                         QStringLiteral("%50"), QStringLiteral("%75"), QStringLiteral("%100"),
                         QStringLiteral("%150"), QStringLiteral("%200")});
    // Combo index and Zoom value convert into each other both ways, so the items must stay in the
    // enum's order.
    m_zoomBox->setCurrentIndex(int(m_zoom));

    m_searchEdit = new QLineEdit(this);
    m_searchEdit->setPlaceholderText(QStringLiteral("Aranacak metin"));
    m_searchEdit->setClearButtonEnabled(true);
    m_searchEdit->setMaximumWidth(220);

    buildActions();
    // Depends on the order in buildActions: first and previous before the page number, next and
    // last after it.
    toolbar->addActions(actions().mid(0, 2));
    toolbar->addWidget(m_pageBox);
    toolbar->addWidget(m_pageCount);
    toolbar->addActions(actions().mid(2, 2));
    toolbar->addSeparator();
    auto* zoomLabel = new QLabel(QStringLiteral(" &Yakınlaştırma: "), this);
    zoomLabel->setBuddy(m_zoomBox);
    toolbar->addWidget(zoomLabel);
    toolbar->addWidget(m_zoomBox);
    toolbar->addSeparator();
    auto* searchLabel = new QLabel(QStringLiteral(" &Ara: "), this);
    searchLabel->setBuddy(m_searchEdit);
    toolbar->addWidget(searchLabel);
    toolbar->addWidget(m_searchEdit);
    // The export action gets a button whose menu opens on a click. The export_* and key-only
    // actions carry the "hidden" property and stay off the toolbar.
    for (QAction* a : actions().mid(4)) {
        if (a->objectName() == QLatin1String("export")) {
            auto* button = new QToolButton(this);
            button->setDefaultAction(a);
            button->setPopupMode(QToolButton::InstantPopup);
            toolbar->addWidget(button);
        } else if (!a->property("hidden").toBool()) {
            toolbar->addAction(a);
        }
    }

    // The spin box counts from 1 and showPage counts from 0.
    connect(m_pageBox, &QSpinBox::valueChanged, this, [this](int v) { showPage(v - 1); });
    connect(m_zoomBox, &QComboBox::currentIndexChanged, this, [this](int i) { setZoom(Zoom(i)); });
    connect(m_searchEdit, &QLineEdit::returnPressed, this,
            [this] { findNext(m_searchEdit->text()); });

    resize(900, 760);
    // The thumbnails have to match the page count before showPage, or updatePageControls does not
    // select the current row.
    rebuildSidePane();
    showPage(m_pages.pageCount() > 0 ? 0 : -1);
    m_view->setFocus();
}

Frm_Rapor_Onizleme::~Frm_Rapor_Onizleme() = default;

// Every action goes on the window with a window-wide shortcut. Its object name is what
// updatePageControls matches to enable or disable it.
void Frm_Rapor_Onizleme::buildActions() {
    const auto add = [this](const QString& text, const QList<QKeySequence>& keys, auto slot,
                            const char* name = "") {
        auto* a = new QAction(text, this);
        a->setShortcuts(keys);
        a->setShortcutContext(Qt::WindowShortcut);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, slot);
        addAction(a);
        return a;
    };
    // Order matters: the toolbar takes the first four around the page number.
    add(
        QStringLiteral("İlk Sayfa"),
        {QKeySequence(Qt::Key_Home), QKeySequence(Qt::CTRL | Qt::Key_Home)},
        [this] { showPage(0); }, "first");
    // With no page shown m_page is -1, which gives 0 here; showPage clamps it anyway.
    add(
        QStringLiteral("Önceki Sayfa"), {QKeySequence(Qt::Key_PageUp)},
        [this] { showPage(std::max(0, m_page - 1)); }, "previous");
    // On an empty report this asks for page -1, and showPage turns that into "no page".
    add(
        QStringLiteral("Sonraki Sayfa"), {QKeySequence(Qt::Key_PageDown)},
        [this] { showPage(std::min(m_pages.pageCount() - 1, m_page + 1)); }, "next");
    add(
        QStringLiteral("Son Sayfa"),
        {QKeySequence(Qt::Key_End), QKeySequence(Qt::CTRL | Qt::Key_End)},
        [this] { showPage(m_pages.pageCount() - 1); }, "last");
    add(
        QStringLiteral("Sonrakini Bul"), {QKeySequence(Qt::Key_F3)},
        [this] {
            // If the search field is empty, F3 puts the cursor there instead of searching.
            if (m_searchEdit->text().isEmpty())
                m_searchEdit->setFocus();
            else
                findNext(m_searchEdit->text());
        },
        "findNext");
    add(
        QStringLiteral("Yazdır..."), {QKeySequence(Qt::CTRL | Qt::Key_P)},
        [this] { printWithDialog(); }, "print");

    auto* exportAction = new QAction(QStringLiteral("Dışa Aktar"), this);
    exportAction->setObjectName(QStringLiteral("export"));
    auto* menu = new QMenu(this);
    // Each export entry is also added to the window so its shortcut works while the menu is
    // closed, and it is marked hidden so the toolbar loop skips it.
    const auto addExport = [&](const QString& text, const QKeySequence& key, const QString& kind) {
        QAction* a = menu->addAction(text);
        a->setShortcut(key);
        a->setShortcutContext(Qt::WindowShortcut);
        a->setObjectName(QStringLiteral("export_") + kind);
        connect(a, &QAction::triggered, this, [this, kind] { exportWithDialog(kind); });
        addAction(a);
        a->setProperty("hidden", true);
    };
    exportAction->setMenu(menu);
    addAction(exportAction);
    // The toolbar takes no focus: the menu key (or a right click) on the page offers every
    // export, so the keyboard reaches those without a key of their own.
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu opens at the clicked point, mapped from view coordinates to the screen.
    connect(m_view, &QWidget::customContextMenuRequested, menu,
            [this, menu](const QPoint& at) { menu->popup(m_view->mapToGlobal(at)); });
    addExport(QStringLiteral("PDF Dosyası..."), QKeySequence(Qt::CTRL | Qt::Key_S),
              QStringLiteral("pdf"));
    addExport(QStringLiteral("PNG Resimleri..."), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P),
              QStringLiteral("png"));
    addExport(QStringLiteral("JPEG Resimleri..."), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_J),
              QStringLiteral("jpg"));
    addExport(QStringLiteral("TIFF Resimleri..."), {}, QStringLiteral("tif"));
    addExport(QStringLiteral("BMP Resimleri..."), {}, QStringLiteral("bmp"));
    menu->addSeparator();
    addExport(QStringLiteral("HTML Dosyası..."), {}, QStringLiteral("html"));
    addExport(QStringLiteral("Excel Dosyası (.xlsx)..."), {}, QStringLiteral("xlsx"));
    addExport(QStringLiteral("Noktalı Virgülle Ayrılmış Değerler (CSV)..."), {},
              QStringLiteral("csv"));
    addExport(QStringLiteral("RTF Belgesi..."), {}, QStringLiteral("rtf"));
    addExport(QStringLiteral("XML Dosyası..."), {}, QStringLiteral("xml"));
    menu->addSeparator();
    addExport(QStringLiteral("Düz Metin..."), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T),
              QStringLiteral("txt"));
    addExport(QStringLiteral("Basit Metin (Nokta Vuruşlu Yazıcı İçin)..."), {},
              QStringLiteral("prn"));
    menu->addSeparator();
    // These entries are named export_*, so updatePageControls enables them under the same rule as
    // the exports.
    const auto addMenu = [&](const QString& text, const QKeySequence& key, auto slot,
                             const char* name) {
        QAction* a = menu->addAction(text);
        a->setShortcut(key);
        a->setShortcutContext(Qt::WindowShortcut);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, slot);
        addAction(a);
        a->setProperty("hidden", true);
    };
    addMenu(QStringLiteral("Nokta Vuruşlu Yazıcıya Gönder..."), {},
            [this] { printRawWithDialog(); }, "export_raw");
    addMenu(QStringLiteral("E-posta ile Gönder..."), QKeySequence(Qt::CTRL | Qt::Key_M),
            [this] { mailWithDialog(); }, "export_mail");

    // The prepared report itself, to show again later without its data.
    add(
        QStringLiteral("Aç..."), {QKeySequence(Qt::CTRL | Qt::Key_O)}, [this] { openWithDialog(); },
        "open");
    add(
        QStringLiteral("Kaydet..."), {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
        [this] { saveWithDialog(); }, "save");

    // triggered passes the new checked state, which opens or closes the pane.
    QAction* side = add(
        QStringLiteral("Sayfalar ve Ana Hat"), {QKeySequence(Qt::CTRL | Qt::Key_L)},
        [this](bool checked) { setSidePaneVisible(checked); }, "sidePane");
    side->setCheckable(true);
    add(
        QStringLiteral("Sayfa Yapısı..."), {QKeySequence(Qt::CTRL | Qt::Key_U)},
        [this] { pageSetupWithDialog(); }, "pageSetup");

    // Alt+F4 is bound explicitly and goes through reject.
    add(
        QStringLiteral("Kapat"), {QKeySequence(Qt::ALT | Qt::Key_F4)}, [this] { reject(); },
        "close");

    // Reached by keys only.
    const auto hidden = [](QAction* a) { a->setProperty("hidden", true); };
    hidden(add(
        QStringLiteral("Sayfa Numarası"), {QKeySequence(Qt::CTRL | Qt::Key_G)},
        [this] {
            m_pageBox->setFocus();
            m_pageBox->selectAll();
        },
        "goTo"));
    hidden(add(
        QStringLiteral("Ara"), {QKeySequence::Find},
        [this] {
            m_searchEdit->setFocus();
            m_searchEdit->selectAll();
        },
        "find"));
    // Ctrl+= also zooms in, so the shortcut works without Shift on layouts where + needs Shift.
    hidden(add(
        QStringLiteral("Büyüt"), {QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)},
        [this] { stepZoom(1); }, "zoomIn"));
    hidden(add(
        QStringLiteral("Küçült"), {QKeySequence::ZoomOut}, [this] { stepZoom(-1); }, "zoomOut"));
    hidden(add(
        QStringLiteral("Tüm Sayfa"), {QKeySequence(Qt::CTRL | Qt::Key_1)},
        [this] { setZoom(Zoom::WholePage); }, "wholePage"));
    hidden(add(
        QStringLiteral("Sayfa Genişliği"), {QKeySequence(Qt::CTRL | Qt::Key_2)},
        [this] { setZoom(Zoom::PageWidth); }, "pageWidth"));
    hidden(add(
        QStringLiteral("Sayfaya Dön"), {QKeySequence(Qt::CTRL | Qt::Key_Return)},
        [this] { m_view->setFocus(); }, "toPage"));
}

void Frm_Rapor_Onizleme::setNote(const QString& text) {
    m_note->setText(text);
    // An empty text hides the note bar completely.
    m_note->setVisible(!text.isEmpty());
}

// Example: asking for page 12 of 10 shows index 9. Any request on an empty report gives -1. The
// view returns to the top of the page.
void Frm_Rapor_Onizleme::showPage(int index) {
    if (m_pages.pageCount() == 0)
        index = -1;
    else
        index = std::clamp(index, 0, m_pages.pageCount() - 1);
    m_page = index;
    updatePageControls();
    m_view->relayout();
    m_scroll->verticalScrollBar()->setValue(0);
}

void Frm_Rapor_Onizleme::updatePageControls() {
    const bool any = m_pages.pageCount() > 0;
    m_pageBox->setEnabled(any);
    // Blocks valueChanged so setting the value does not call showPage again.
    const QSignalBlocker block(m_pageBox);
    m_pageBox->setValue(m_page + 1);
    // The row is selected only once the list has exactly one item per page; until then the rows do
    // not line up with pages.
    if (m_page >= 0 && m_thumbnails->count() == m_pages.pageCount()) {
        const QSignalBlocker blockList(m_thumbnails);
        m_thumbnails->setCurrentRow(m_page);
        m_thumbnails->scrollToItem(m_thumbnails->item(m_page));
    }
    // Search, find, open, print, save, export and page setup stay disabled while pages are still
    // arriving.
    const bool complete = m_pages.isComplete();
    m_searchEdit->setEnabled(complete);
    for (QAction* a : actions()) {
        const QString n = a->objectName();
        if (n == QLatin1String("first") || n == QLatin1String("previous"))
            a->setEnabled(any && m_page > 0);
        else if (n == QLatin1String("next") || n == QLatin1String("last"))
            a->setEnabled(any && m_page < m_pages.pageCount() - 1);
        else if (n == QLatin1String("pageSetup"))
            a->setEnabled(complete && canSetUpPage());
        else if (n == QLatin1String("print") || n == QLatin1String("save") ||
                 n.startsWith(QLatin1String("export")))
            a->setEnabled(complete && any);
        else if (n == QLatin1String("find") || n == QLatin1String("findNext") ||
                 n == QLatin1String("open"))
            a->setEnabled(complete);
    }
}

void Frm_Rapor_Onizleme::setZoom(Zoom zoom) {
    m_zoom = zoom;
    // Blocks currentIndexChanged so updating the combo does not call setZoom again.
    const QSignalBlocker block(m_zoomBox);
    m_zoomBox->setCurrentIndex(int(zoom));
    m_view->relayout();
}

// Example: a fitted page shown at 62% steps in to 75% and out to 50%. At 200%, stepping in finds
// nothing and the zoom stays. The 1e-6 margin makes an exact 100% step to 150% or 75%.
void Frm_Rapor_Onizleme::stepZoom(int direction) {
    // From a fitting zoom, the next percentage beyond the size shown.
    const double now = scale() / (m_view->logicalDpiX() / kMmPerInch);
    const std::pair<Zoom, double> steps[] = {{Zoom::Percent50, 0.5},
                                             {Zoom::Percent75, 0.75},
                                             {Zoom::Percent100, 1},
                                             {Zoom::Percent150, 1.5},
                                             {Zoom::Percent200, 2}};
    if (direction > 0) {
        for (const auto& [zoom, factor] : steps)
            if (factor > now + 1e-6) return setZoom(zoom);
    } else {
        for (auto it = std::rbegin(steps); it != std::rend(steps); ++it)
            if (it->second < now - 1e-6) return setZoom(it->first);
    }
}

// Returns pixels per millimetre. Fixed percentages multiply the natural value; the two fitting
// modes are worked out from the scroll area's viewport and the current page size.
double Frm_Rapor_Onizleme::scale() const {
    const double natural = m_view->logicalDpiX() / kMmPerInch;
    switch (m_zoom) {
        case Zoom::Percent50:
            return natural * 0.5;
        case Zoom::Percent75:
            return natural * 0.75;
        case Zoom::Percent100:
            return natural;
        case Zoom::Percent150:
            return natural * 1.5;
        case Zoom::Percent200:
            return natural * 2;
        case Zoom::WholePage:
        case Zoom::PageWidth:
            break;
    }
    if (m_page < 0) return natural;
    const QSizeF mm = m_pages.page(m_page).sizeMm;
    // maximumViewportSize is the room without scroll bars, less the border around the page.
    const QSize room = m_scroll->maximumViewportSize() - QSize(2 * kBorder, 2 * kBorder);
    // Page width leaves room for the vertical scroll bar it brings.
    const double byWidth =
        (room.width() -
         (m_zoom == Zoom::PageWidth ? m_scroll->verticalScrollBar()->sizeHint().width() : 0)) /
        mm.width();
    // Not allowed below 0.1 px/mm, so a collapsed viewport cannot give a zero or negative page
    // size.
    if (m_zoom == Zoom::PageWidth) return std::max(0.1, byWidth);
    // Example: room 800×600 and an A4 page give 3.81 by width and 2.02 by height, so the whole
    // page is shown at 2.02 px/mm.
    return std::max(0.1, std::min(byWidth, room.height() / mm.height()));
}

bool Frm_Rapor_Onizleme::eventFilter(QObject* watched, QEvent* event) {
    // Only the fitting zooms depend on the viewport's size, so only those are laid out again when
    // it changes.
    if (watched == m_scroll && event->type() == QEvent::Resize &&
        (m_zoom == Zoom::WholePage || m_zoom == Zoom::PageWidth))
        m_view->relayout();
    return QDialog::eventFilter(watched, event);
}

// Both the searched text and each page text pass through ui::gridtext::fold before contains, so
// they are compared in the same form.
bool Frm_Rapor_Onizleme::findNext(const QString& text) {
    if (text.isEmpty() || m_pages.pageCount() == 0) return false;
    // F3 goes on with the search last made, however it was started.
    if (m_searchEdit->text() != text) m_searchEdit->setText(text);
    const QString wanted = ui::gridtext::fold(text);
    int page = std::max(0, m_page), item = 0;
    // Repeating the same search continues from the item after the last match; a new text starts at
    // the top of the current page.
    if (wanted == m_search && m_markPage >= 0) {
        page = m_markPage;
        item = m_markItem + 1;
    }
    m_search = wanted;
    // Round once through every page, ending on the match shown (found again when alone).
    const int pages = m_pages.pageCount();
    // Visits pages + 1 times, so the starting page is searched again from item 0. Example: 3 pages
    // with the mark on page 1, item 5: page 1 from item 6, then 2, then 0, then 1 from item 0. A
    // lone match is found again.
    for (int steps = 0; steps <= pages; ++steps) {
        const report::PreparedPage p = m_pages.page(page);
        for (; item < int(p.items.size()); ++item) {
            const report::DisplayItem& d = p.items[item];
            if (d.kind != report::DisplayItem::Kind::Text ||
                !ui::gridtext::fold(d.text).contains(wanted))
                continue;
            m_markPage = page;
            m_markItem = item;
            // showPage scrolls back to the top, so ensureVisible below is what brings the match
            // into view.
            if (page != m_page)
                showPage(page);
            else
                m_view->update();
            // Bring the match into sight.
            const double s = scale();
            // Page millimetres times s, plus the border, are the view's pixel coordinates, which
            // ensureVisible expects.
            m_scroll->ensureVisible(int(d.rect.center().x() * s) + kBorder,
                                    int(d.rect.center().y() * s) + kBorder, 50, 50);
            return true;
        }
        item = 0;
        page = (page + 1) % pages;
    }
    // When nothing matches, the old mark is cleared so the next search starts fresh.
    m_markPage = m_markItem = -1;
    m_view->update();
    core::Dialogs::current().message(QStringLiteral("Bilgi"),
                                     QStringLiteral("\"%1\" bulunamadı.").arg(text),
                                     core::Dialogs::Icon::Information);
    return false;
}

QImage Frm_Rapor_Onizleme::renderPage(int index, int dotsPerInch) const {
    return report::renderPage(m_pages, index, dotsPerInch);
}

void Frm_Rapor_Onizleme::exportPdf(const QString& path) const {
    m_pages.exportPdf(path);
}

QStringList Frm_Rapor_Onizleme::exportImages(const QString& path, int dotsPerInch) const {
    return report::exportImages(m_pages, path, dotsPerInch);
}

QString Frm_Rapor_Onizleme::pageText(int index) const {
    return report::pageText(m_pages, index);
}

void Frm_Rapor_Onizleme::exportText(const QString& path) const {
    report::exportText(m_pages, path);
}

// Image kinds return every file written; other kinds return the given path. An unknown kind throws
// ReportError. Without a window title, "Rapor" is used as the title.
QStringList Frm_Rapor_Onizleme::exportAs(const QString& kind, const QString& path,
                                         int dotsPerInch, int simpleTextColumns) const {
    const QString title = m_title.isEmpty() ? QStringLiteral("Rapor") : m_title;
    if (kind == QLatin1String("pdf"))
        exportPdf(path);
    else if (kind == QLatin1String("png") || kind == QLatin1String("jpg") ||
             kind == QLatin1String("tif") || kind == QLatin1String("bmp"))
        return exportImages(path, dotsPerInch);
    else if (kind == QLatin1String("html"))
        report::exportHtml(m_pages, path, title);
    else if (kind == QLatin1String("txt"))
        exportText(path);
    else if (kind == QLatin1String("csv"))
        report::exportCsv(m_pages, path);
    else if (kind == QLatin1String("xlsx"))
        report::exportXlsx(m_pages, path);
    else if (kind == QLatin1String("rtf"))
        report::exportRtf(m_pages, path);
    else if (kind == QLatin1String("xml"))
        report::exportXml(m_pages, path, title);
    else if (kind == QLatin1String("prn"))
        report::exportSimpleText(m_pages, path, simpleTextColumns);
    else
        throw report::ReportError(QStringLiteral("Bilinmeyen dışa aktarma biçimi: %1").arg(kind));
    return {path};
}

void Frm_Rapor_Onizleme::savePrepared(const QString& path) const {
    report::PreparedReport copy = m_pages;
    // The title is stored in the saved file together with the pages.
    copy.setTitle(m_title);
    copy.saveFile(path);
}

void Frm_Rapor_Onizleme::loadPrepared(const QString& path) {
    report::PreparedReport loaded = report::PreparedReport::loadFile(path);
    // A file without a title is named after the file, for example "rapor.v2.zrp" gives "rapor.v2".
    m_title = loaded.title().isEmpty() ? QFileInfo(path).completeBaseName() : loaded.title();
    setWindowTitle(QStringLiteral("Önizleme - %1").arg(m_title));
    // The file holds pages, not the template and data they came from.
    m_reprepare = nullptr;
    replacePages(std::move(loaded), 0);
}

// The search and the mark are cleared because their page and item indices belong to the old pages.
// page is clamped by showPage.
void Frm_Rapor_Onizleme::replacePages(report::PreparedReport pages, int page) {
    m_pages = std::move(pages);
    m_search.clear();
    m_markPage = m_markItem = -1;
    m_pageBox->setMaximum(std::max(1, m_pages.pageCount()));
    m_pageCount->setText(QStringLiteral(" / %1 ").arg(m_pages.pageCount()));
    rebuildSidePane();
    showPage(m_pages.pageCount() > 0 ? page : -1);
}

void Frm_Rapor_Onizleme::rebuildSidePane() {
    // One null image per page; thumbnail() renders each one the first time it is painted.
    m_thumbnailCache.assign(size_t(m_pages.pageCount()), QImage());
    m_thumbnails->clear();
    for (int i = 0; i < m_pages.pageCount(); ++i) m_thumbnails->addItem(QString::number(i + 1));
    m_outline->clear();
    m_outlineStale = true;
    // The outline is only marked stale here and is filled when the pane is visible or outline() is
    // called.
    if (m_sidePane->isVisible()) fillOutline();
}

QTreeWidget* Frm_Rapor_Onizleme::outline() const {
    // Fills the outline if it is stale, so callers get it up to date even while the pane is
    // closed.
    fillOutline();
    return m_outline;
}

// Reading every page's first text costs a pass over the whole report, which only the outline
// needs; it waits until the outline is looked at, and for the report to be complete.
void Frm_Rapor_Onizleme::fillOutline() const {
    // A const method that changes the outline and its stale flag. It does nothing while pages are
    // still being prepared.
    if (!m_outlineStale || !m_pages.isComplete()) return;
    m_outlineStale = false;
    m_outline->clear();
    if (!m_pages.outline().empty()) {
        // The headings nested by their level; a level that skips one hangs under the nearest.
        m_outline->setRootIsDecorated(true);
        std::vector<QTreeWidgetItem*> open;
        for (const report::OutlineEntry& e : m_pages.outline()) {
            // Example: levels 0, 2, 1. The first entry is a root. The 2 is clamped to 1 and hangs
            // under it. The next 1 cuts the open chain back to one item and also hangs under the
            // first.
            const int level = std::clamp(e.level, 0, int(open.size()));
            open.resize(size_t(level));
            auto* item = level == 0 ? new QTreeWidgetItem(m_outline)
                                    : new QTreeWidgetItem(open.back());
            item->setText(0, e.text);
            item->setData(0, Qt::UserRole, e.page);
            open.push_back(item);
        }
        m_outline->expandAll();
        return;
    }
    m_outline->setRootIsDecorated(false);
    for (int i = 0; i < m_pages.pageCount(); ++i) {
        // Fallback without headings: each page is listed by the first line of its text, cut to 39
        // characters plus an ellipsis when it is longer than 40.
        QString first = pageText(i).section(u'\n', 0, 0).simplified();
        if (first.size() > 40) first = first.left(39) + QChar(0x2026);
        auto* item = new QTreeWidgetItem(
            m_outline, {first.isEmpty() ? QStringLiteral("Sayfa %1").arg(i + 1)
                                        : QStringLiteral("Sayfa %1: %2").arg(i + 1).arg(first)});
        item->setData(0, Qt::UserRole, i);
    }
}

void Frm_Rapor_Onizleme::pagesAdded() {
    const int count = m_pages.pageCount();
    const bool complete = m_pages.isComplete();
    // The "preparing" property is true while pages are still coming in.
    setProperty("preparing", !complete);
    m_pageBox->setMaximum(std::max(1, count));
    m_pageCount->setText(complete ? QStringLiteral(" / %1 ").arg(count)
                                  : QStringLiteral(" / %1… ").arg(count));
    if (complete) {
        // The page totals are known now: what was drawn with a mark in their place goes.
        rebuildSidePane();
        m_view->update();
    } else {
        // Thumbnails already drawn are kept; only new rows are added.
        m_thumbnailCache.resize(size_t(count));
        for (int i = m_thumbnails->count(); i < count; ++i)
            m_thumbnails->addItem(QString::number(i + 1));
    }
    // The first page appears as soon as one arrives; after that only the controls are refreshed,
    // so the reader's place is kept.
    if (m_page < 0 && count > 0)
        showPage(0);
    else
        updatePageControls();
}

void Frm_Rapor_Onizleme::setSidePaneVisible(bool visible) {
    m_sidePane->setVisible(visible);
    for (QAction* a : actions())
        if (a->objectName() == QLatin1String("sidePane")) {
            // Blocks the action's signals so checking it does not call this method again.
            const QSignalBlocker block(a);
            a->setChecked(visible);
        }
    if (visible) {
        fillOutline();
        updatePageControls();
        m_thumbnails->setFocus();
    } else {
        m_view->setFocus();
    }
    // Opening or closing the pane changes the scroll area's width, so the fitting zooms need a new
    // layout.
    if (m_zoom == Zoom::WholePage || m_zoom == Zoom::PageWidth) m_view->relayout();
}

bool Frm_Rapor_Onizleme::sidePaneVisible() const {
    return m_sidePane->isVisible();
}

QImage Frm_Rapor_Onizleme::thumbnail(int index) const {
    if (index < 0 || index >= int(m_thumbnailCache.size())) return {};
    QImage& cached = m_thumbnailCache[size_t(index)];
    if (cached.isNull()) {
        const QSizeF mm = m_pages.pageSize(index);
        // The long side of the page fits the thumbnail's height room.
        const double perMm = std::min(kThumbWidth / mm.width(), kThumbWidth * 1.42 / mm.height());
        cached = QImage(std::max(1, int(mm.width() * perMm)), std::max(1, int(mm.height() * perMm)),
                        QImage::Format_RGB32);
        cached.fill(Qt::white);
        QPainter painter(&cached);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Same conversion as PageView: the page paints in millimetres at the image's logical
        // resolution, scaled down to perMm.
        const double zoom = perMm / (cached.logicalDpiX() / kMmPerInch);
        painter.scale(zoom, zoom);
        m_pages.paintPage(index, painter);
    }
    return cached;
}

void Frm_Rapor_Onizleme::setPageSetup(const report::Page& page, Reprepare reprepare) {
    m_pageSetup = page;
    // Only the page settings are kept; the bands are cleared, both here and in applyPageSetup.
    m_pageSetup.bands.clear();
    // A set callback is what lets pageSetupWithDialog and applyPageSetup re-prepare the report.
    m_reprepare = std::move(reprepare);
    updatePageControls();
}

bool Frm_Rapor_Onizleme::applyPageSetup(const report::Page& page) {
    if (!m_reprepare) return false;
    report::Page setup = page;
    setup.bands.clear();
    // An empty result means preparation failed; the current pages and settings stay as they were.
    std::optional<report::PreparedReport> pages = m_reprepare(setup);
    if (!pages) return false;
    m_pageSetup = setup;
    pages->setTitle(m_pages.title());
    // The window stays on its current page, clamped if the new layout has fewer pages.
    replacePages(std::move(*pages), std::max(0, m_page));
    return true;
}

void Frm_Rapor_Onizleme::pageSetupWithDialog() {
    if (!m_reprepare) return;
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("pageSetupDialog"));
    dialog.setWindowTitle(QStringLiteral("Sayfa Yapısı"));
    auto* form = new QFormLayout(&dialog);
    auto* paper = new QComboBox(&dialog);
    paper->setObjectName(QStringLiteral("paper"));
    paper->addItems({QStringLiteral("A4 (210 × 297 mm)"), QStringLiteral("A5 (148 × 210 mm)"),
                     QStringLiteral("DL Zarf (110 × 220 mm)"), QStringLiteral("Özel")});
    // The combo index converts straight to PaperSize, so the items must follow the enum's order;
    // the same holds for orientation below.
    paper->setCurrentIndex(int(m_pageSetup.paper));
    auto* orientation = new QComboBox(&dialog);
    orientation->setObjectName(QStringLiteral("orientation"));
    orientation->addItems({QStringLiteral("Dikey"), QStringLiteral("Yatay")});
    orientation->setCurrentIndex(int(m_pageSetup.orientation));
    // Values run from 0 to max in 0.1 mm steps; width and height are then given a 10 mm minimum.
    const auto length = [&dialog](const char* name, double value, double max) {
        auto* box = new QDoubleSpinBox(&dialog);
        box->setObjectName(QLatin1String(name));
        box->setDecimals(1);
        box->setRange(0, max);
        box->setSuffix(QStringLiteral(" mm"));
        box->setValue(value);
        return box;
    };
    QDoubleSpinBox* width = length("width", m_pageSetup.customWidth, 2000);
    QDoubleSpinBox* height = length("height", m_pageSetup.customHeight, 2000);
    width->setMinimum(10);
    height->setMinimum(10);
    QDoubleSpinBox* left = length("left", m_pageSetup.margins.left, 500);
    QDoubleSpinBox* top = length("top", m_pageSetup.margins.top, 500);
    QDoubleSpinBox* right = length("right", m_pageSetup.margins.right, 500);
    QDoubleSpinBox* bottom = length("bottom", m_pageSetup.margins.bottom, 500);
    // Width and height can only be edited when the paper is Custom.
    const auto customOnly = [=](int index) {
        width->setEnabled(index == int(report::PaperSize::Custom));
        height->setEnabled(index == int(report::PaperSize::Custom));
    };
    customOnly(paper->currentIndex());
    connect(paper, &QComboBox::currentIndexChanged, &dialog, customOnly);
    form->addRow(QStringLiteral("&Kağıt:"), paper);
    form->addRow(QStringLiteral("&Yön:"), orientation);
    form->addRow(QStringLiteral("&Genişlik:"), width);
    form->addRow(QStringLiteral("Yü&kseklik:"), height);
    form->addRow(QStringLiteral("&Sol kenar boşluğu:"), left);
    form->addRow(QStringLiteral("Üs&t kenar boşluğu:"), top);
    form->addRow(QStringLiteral("Sa&ğ kenar boşluğu:"), right);
    form->addRow(QStringLiteral("&Alt kenar boşluğu:"), bottom);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Tamam"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Vazgeç"));
    form->addRow(buttons);
    // Captures by reference, which holds because exec() blocks until the dialog closes.
    connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        report::Page page = m_pageSetup;
        page.paper = report::PaperSize(paper->currentIndex());
        page.orientation = report::Orientation(orientation->currentIndex());
        page.customWidth = width->value();
        page.customHeight = height->value();
        page.margins = {left->value(), top->value(), right->value(), bottom->value()};
        // A failed preparation has shown why; the dialog stays for another try.
        if (applyPageSetup(page)) dialog.accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    paper->setFocus();
    dialog.exec();
}

// The range is clamped to existing pages, and nothing prints when it ends up empty. Each page gets
// its own layout before newPage, so portrait and landscape pages can be mixed.
void Frm_Rapor_Onizleme::print(QPrinter& printer, int fromPage, int toPage) const {
    fromPage = std::max(0, fromPage);
    toPage = std::min(m_pages.pageCount() - 1, toPage);
    if (fromPage > toPage) return;
    printer.setFullPage(true);
    printer.setPageLayout(layoutFor(m_pages.page(fromPage)));
    QPainter painter;
    // A printer that cannot be opened throws ReportError, which the callers show as a message.
    if (!painter.begin(&printer))
        throw report::ReportError(QStringLiteral("Yazıcıya yazdırılamadı."));
    for (int i = fromPage; i <= toPage; ++i) {
        if (i > fromPage) {
            printer.setPageLayout(layoutFor(m_pages.page(i)));
            printer.newPage();
        }
        m_pages.paintPage(i, painter);
    }
    painter.end();
}

void Frm_Rapor_Onizleme::printWithDialog() {
    if (m_pages.pageCount() == 0) return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(m_title);
    printer.setFullPage(true);
    printer.setPageLayout(layoutFor(m_pages.page(0)));
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Yazdır"));
    dialog.setMinMax(1, m_pages.pageCount());
    dialog.setOption(QAbstractPrintDialog::PrintPageRange);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage);
    if (dialog.exec() != QDialog::Accepted) return;
    int from = 0, to = m_pages.pageCount() - 1;
    if (printer.printRange() == QPrinter::PageRange) {
        // The dialog's page numbers count from 1 and the print range counts from 0.
        from = printer.fromPage() - 1;
        to = printer.toPage() - 1;
    } else if (printer.printRange() == QPrinter::CurrentPage) {
        // "Current page" prints only the page on screen.
        from = to = m_page;
    }
    try {
        print(printer, from, to);
    } catch (const report::ReportError& e) {
        showError(e.message());
    }
}

QString Frm_Rapor_Onizleme::suggestedPath(const QString& extension) const {
    QString base = m_title.isEmpty() ? QStringLiteral("Rapor") : m_title;
    // A report's name may hold characters no file name takes.
    for (const QChar c : QStringLiteral("/\\:*?\"<>|")) base.replace(c, QLatin1Char('_'));
    return base + QLatin1Char('.') + extension;
}

void Frm_Rapor_Onizleme::exportWithDialog(const QString& kind) {
    if (m_pages.pageCount() == 0) return;
    struct Format {
        const char* kind;
        const char* caption;
        const char* filter;
    };
    static const Format formats[] = {
        {"pdf", "PDF Olarak Kaydet", "PDF dosyası (*.pdf)"},
        {"png", "PNG Resmi Olarak Kaydet", "PNG resmi (*.png)"},
        {"jpg", "JPEG Resmi Olarak Kaydet", "JPEG resmi (*.jpg *.jpeg)"},
        {"tif", "TIFF Resmi Olarak Kaydet", "TIFF resmi (*.tif *.tiff)"},
        {"bmp", "BMP Resmi Olarak Kaydet", "BMP resmi (*.bmp)"},
        {"html", "HTML Olarak Kaydet", "HTML dosyası (*.html *.htm)"},
        {"xlsx", "Excel Dosyası Olarak Kaydet", "Excel dosyası (*.xlsx)"},
        {"csv", "CSV Olarak Kaydet", "Noktalı virgülle ayrılmış değerler (*.csv)"},
        {"rtf", "RTF Olarak Kaydet", "RTF belgesi (*.rtf)"},
        {"xml", "XML Olarak Kaydet", "XML dosyası (*.xml)"},
        {"txt", "Düz Metin Olarak Kaydet", "Metin dosyası (*.txt)"},
        {"prn", "Basit Metin Olarak Kaydet", "Basit metin (*.prn *.txt)"},
    };
    const Format* format = nullptr;
    for (const Format& f : formats)
        if (kind == QLatin1String(f.kind)) format = &f;
    if (!format) return;
    QString path = QFileDialog::getSaveFileName(this, QString::fromUtf8(format->caption),
                                                suggestedPath(kind),
                                                QString::fromUtf8(format->filter));
    if (path.isEmpty()) return;
    // A name typed without an extension gets the kind's, so "rapor" becomes "rapor.pdf" and
    // "resim" becomes "resim.jpg".
    if (QFileInfo(path).suffix().isEmpty()) path += QLatin1Char('.') + kind;
    int dpi = 150, columns = 80;
    if (kind == QLatin1String("png") || kind == QLatin1String("jpg") ||
        kind == QLatin1String("tif") || kind == QLatin1String("bmp")) {
        bool ok = false;
        // Resolution from 50 to 600 dpi in steps of 50, starting at 150. Cancel stops the export.
        dpi = QInputDialog::getInt(this, QStringLiteral("Çözünürlük"),
                                   QStringLiteral("Nokta/inç (DPI):"), 150, 50, 600, 50, &ok);
        if (!ok) return;
    } else if (kind == QLatin1String("prn")) {
        bool ok = false;
        const QString choice = QInputDialog::getItem(
            this, QStringLiteral("Basit Metin"), QStringLiteral("Satır genişliği (karakter):"),
            {QStringLiteral("80"), QStringLiteral("136")}, 0, false, &ok);
        if (!ok) return;
        // Plain text for dot-matrix printers is written 80 or 136 characters wide.
        columns = choice.toInt();
    }
    try {
        exportAs(kind, path, dpi, columns);
    } catch (const report::ReportError& e) {
        showError(e.message());
    }
}

void Frm_Rapor_Onizleme::saveWithDialog() {
    if (m_pages.pageCount() == 0) return;
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Hazır Raporu Kaydet"),
                                                suggestedPath(QStringLiteral("zrp")),
                                                QStringLiteral("Hazır rapor (*.zrp)"));
    if (path.isEmpty()) return;
    // Saved reports get the .zrp extension when none is typed.
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".zrp");
    try {
        savePrepared(path);
    } catch (const report::ReportError& e) {
        showError(e.message());
    }
}

void Frm_Rapor_Onizleme::openWithDialog() {
    const QString path = QFileDialog::getOpenFileName(
        this, QStringLiteral("Hazır Rapor Aç"), QString(),
        QStringLiteral("Hazır rapor (*.zrp);;Tüm dosyalar (*)"));
    // Cancelling the open dialog leaves the current report as it is; a load error is shown and the
    // window keeps its pages.
    if (path.isEmpty()) return;
    try {
        loadPrepared(path);
    } catch (const report::ReportError& e) {
        showError(e.message());
    }
}

void Frm_Rapor_Onizleme::printRawWithDialog() {
    if (m_pages.pageCount() == 0) return;
    try {
        const QStringList queues = delivery::printerQueues();
        // With no printer queue there is nothing to choose, so only an error is shown.
        if (queues.isEmpty()) {
            showError(QStringLiteral("Tanımlı yazıcı bulunamadı."));
            return;
        }
        QDialog dialog(this);
        dialog.setWindowTitle(QStringLiteral("Nokta Vuruşlu Yazıcıya Gönder"));
        auto* form = new QFormLayout(&dialog);
        auto* queueBox = new QComboBox(&dialog);
        queueBox->setObjectName(QStringLiteral("queue"));
        queueBox->addItems(queues);
        auto* columnsBox = new QComboBox(&dialog);
        columnsBox->setObjectName(QStringLiteral("columns"));
        columnsBox->addItems({QStringLiteral("80"), QStringLiteral("136")});
        auto* codeBox = new QComboBox(&dialog);
        codeBox->setObjectName(QStringLiteral("codePage"));
        // Each entry carries its PrinterEncoding value as item data, which is read back when
        // sending.
        codeBox->addItem(QStringLiteral("PC857 (DOS Türkçe)"), int(report::PrinterEncoding::Cp857));
        codeBox->addItem(QStringLiteral("Windows-1254"), int(report::PrinterEncoding::Windows1254));
        codeBox->addItem(QStringLiteral("UTF-8"), int(report::PrinterEncoding::Utf8));
        form->addRow(QStringLiteral("&Yazıcı:"), queueBox);
        form->addRow(QStringLiteral("&Satır genişliği (karakter):"), columnsBox);
        form->addRow(QStringLiteral("&Kod sayfası:"), codeBox);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel,
                                             &dialog);
        buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Gönder"));
        buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Vazgeç"));
        connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
        form->addRow(buttons);
        if (dialog.exec() != QDialog::Accepted) return;
        delivery::printSimpleText(m_pages, queueBox->currentText(),
                                  columnsBox->currentText().toInt(),
                                  report::PrinterEncoding(codeBox->currentData().toInt()),
                                  m_title);
    } catch (const report::ReportError& e) {
        showError(e.message());
    }
}

void Frm_Rapor_Onizleme::mailWithDialog() {
    if (m_pages.pageCount() == 0) return;
    try {
        // Without a title the mail is sent under the name "Rapor".
        delivery::mailPdf(m_pages, m_title.isEmpty() ? QStringLiteral("Rapor") : m_title);
    } catch (const report::ReportError& e) {
        showError(e.message());
    }
}

// Every error in this window is reported through the application's current dialog service.
void Frm_Rapor_Onizleme::showError(const QString& text) {
    core::Dialogs::current().message(QStringLiteral("Hata"), text, core::Dialogs::Icon::Error);
}

}  // namespace reports
