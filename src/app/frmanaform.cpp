/*
 * Sets up the program's main window as a stack of kPageCount pages with a toolbar. Page 0 holds
 * the navigation tree and logo, plus a right-hand area that placeHomeContent() fills; the other
 * pages start as heading placeholders that setPage() replaces. Tree items carry action codes that
 * runAction() maps to pages, administrator windows or help actions. showPage() calls leave() on
 * the old page and enter() on the new one through ui::runShowingErrors. The window is pinned to
 * the primary screen's work area. While it exists, it registers a reconnect callback for the
 * registry and company connections.
 */
#include "app/frmanaform.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "app/caps_lock.h"
#include "app/frmhakkinda.h"
#include "app/frmonlineyardim.h"
#include "app/maker.h"
#include "core/dialogs.h"
#include "core/display_format.h"
#include "core/inifile.h"
#include "core/paths.h"
#include "core/settingsfiles.h"
#include "ui/data_grid.h"
#include "ui/error_display.h"

namespace app {
namespace {

// The object name is read as Latin-1 and the heading as UTF-8.
struct PageInfo {
    const char* objectName;
    const char* heading;
};

// Indexed by page number, which is also the page's stack index and the digit of its Ctrl toolbar
// shortcut.
constexpr PageInfo kPages[FRMANAFORM::kPageCount] = {
    {"anasayfa", "VADESİ GELEN İŞLEMLER"},
    {"carihesaplar", "CARİ HESAPLAR"},
    {"carihareketler", "CARİ HAREKETLER"},
    {"Stoklar", "STOKLAR"},
    {"stokhareketler", "STOK HAREKETLER"},
    {"alislar", "ALIŞLAR"},
    {"satislar", "SATIŞLAR"},
    {"sevkiyat", "SEVKİYAT"},
};

// A page whose subject has not installed its own content: its heading only.
class HeadingPage : public Page {
  public:
    // Takes its object name and heading from the table entry, with a stretch below so the heading
    // stays at the top.
    HeadingPage(const PageInfo& info, QWidget* parent) : Page(parent) {
        setObjectName(QString::fromLatin1(info.objectName));
        auto* l = new QVBoxLayout(this);
        auto* heading = new QLabel(QString::fromUtf8(info.heading), this);
        heading->setObjectName(QStringLiteral("baslik"));
        heading->setStyleSheet(QStringLiteral("font-size: 14pt; font-weight: bold"));
        l->addWidget(heading);
        l->addStretch();
    }
};

// Tree items store their action code under this role; group nodes store -1.
constexpr int kActionRole = Qt::UserRole + 1;

// The home page: the navigation tree and logo, and beside them whatever the home subject puts
// there.
class HomePage : public Page {
  public:
    using Page::Page;
    // Runs whatever placeHomeContent() installed; with nothing installed, entering and leaving do
    // nothing.
    void enter() override {
        if (onEnter) onEnter();
    }
    void leave() override {
        if (onLeave) onLeave();
    }
    std::function<void()> onEnter;
    std::function<void()> onLeave;
};

}  // namespace

// The flags give a title bar with close and minimise buttons but no maximise button.
// WA_DeleteOnClose is off, so the object outlives close() and the creator owns it. The reconnect
// callback adds up the results of reconnect() for whichever of the two connections is currently
// connected.
FRMANAFORM::FRMANAFORM(data::RegistryData& registry, data::CompanyData& company, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint),
      m_registry(registry),
      m_company(company) {
    setObjectName(QStringLiteral("FRMANAFORM"));
    setWindowTitle(QStringLiteral("Zarvo Yazılım - Stok Takip 2.0.1"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    core::applyProcessDisplaySettings();
    // While the main window is there, a broken connection can be mended from any window.
    ui::setReconnect([this] {
        int lost = 0;
        if (m_registry.isConnected()) lost += m_registry.reconnect();
        if (m_company.isConnected()) lost += m_company.reconnect();
        return lost;
    });

    m_stack = new QStackedWidget(this);
    m_stack->setObjectName(QStringLiteral("sayfalar"));
    m_stack->setAccessibleName(QStringLiteral("Sayfalar"));
    setCentralWidget(m_stack);
    // Page n goes in at stack index n; showPage, setPage and the toolbar all rely on that match.
    for (int n = 0; n < kPageCount; ++n) {
        Page* p = n == 0 ? nullptr : new HeadingPage(kPages[n], m_stack);
        if (n == 0) {
            p = new HomePage(m_stack);
            p->setObjectName(QString::fromLatin1(kPages[0].objectName));
            auto* l = new QVBoxLayout(p);
            l->setContentsMargins(0, 0, 0, 0);
            l->addWidget(buildHome());
        }
        m_pages[size_t(n)] = p;
        m_stack->addWidget(p);
    }
    buildToolBar();

    // Esc anywhere in the window asks to leave the program; F5 reads barcodes on the stock page.
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this, this, &FRMANAFORM::exitAction);
    esc->setContext(Qt::WindowShortcut);
    auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), this, this, [this] {
        // Acts only on page 3 and only when m_barcode has been set.
        if (currentPage() == 3 && m_barcode) ui::runShowingErrors(m_barcode);
    });
    f5->setContext(Qt::WindowShortcut);

    // Placed before the first show. The frame thickness is not known yet, so showEvent() fits the
    // size again.
    placeOverWorkArea();
    switchCapsLockOn();
}

// Clears the callback so nothing can call into a destroyed window.
FRMANAFORM::~FRMANAFORM() {
    ui::setReconnect({});
}

// Builds the splitter: the logo and tree on the left, and on the right a placeholder heading and
// stretch that placeHomeContent() later swaps out. The stretch factors 1:3 give the right side
// three quarters of any extra width.
QWidget* FRMANAFORM::buildHome() {
    auto* split = new QSplitter(Qt::Horizontal);
    split->setObjectName(QStringLiteral("anasayfaBolme"));
    auto* left = new QWidget(split);
    auto* ll = new QVBoxLayout(left);
    // The "#" link makes QLabel emit linkActivated, which opens the web page. The maker's name is
    // HTML-escaped before it goes into the markup.
    auto* logo =
        new QLabel(QStringLiteral("<a href=\"#\" style=\"text-decoration:none\"><b>%1</b></a>")
                       .arg(maker().name.toHtmlEscaped()),
                   left);
    logo->setObjectName(QStringLiteral("logo"));
    logo->setAccessibleName(maker().name);
    logo->setAlignment(Qt::AlignCenter);
    logo->setStyleSheet(QStringLiteral("font-size: 16pt; padding: 12px"));
    connect(logo, &QLabel::linkActivated, this, [] { openMakerWeb(); });
    ll->addWidget(logo);
    // The tree is built without a parent and reparented into the left column.
    buildTree();
    m_tree->setParent(left);
    ll->addWidget(m_tree, 1);

    auto* right = new QWidget(split);
    m_homeRight = right;
    right->setObjectName(QStringLiteral("vadeListesiAlani"));
    auto* rl = new QVBoxLayout(right);
    auto* heading = new QLabel(QString::fromUtf8(kPages[0].heading), right);
    heading->setObjectName(QStringLiteral("baslik"));
    heading->setStyleSheet(QStringLiteral("font-size: 14pt; font-weight: bold"));
    rl->addWidget(heading);
    rl->addStretch();
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 3);
    return split;
}

// Codes 0 and 1 show pages 1 and 2, 20 to 24 show pages 3 to 7, 2, 3 and 10 open administrator
// windows, 4 to 9 run help and exit actions, and -1 marks groups. Expand-on-double-click is off
// because run() toggles groups itself; leaving it on would toggle them twice.
void FRMANAFORM::buildTree() {
    m_tree = new QTreeWidget;
    m_tree->setObjectName(QStringLiteral("agac"));
    m_tree->setAccessibleName(QStringLiteral("Gezinti"));
    m_tree->setHeaderHidden(true);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setExpandsOnDoubleClick(false);
    QStyle* st = style();
    auto node = [&](QTreeWidgetItem* parent, const QString& text, int action,
                    QStyle::StandardPixmap icon) {
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
        item->setText(0, text);
        item->setIcon(0, st->standardIcon(icon));
        item->setData(0, kActionRole, action);
        return item;
    };
    QTreeWidgetItem* root =
        node(nullptr, QStringLiteral("Zarvo Stok Takip 2.0.1"), -1, QStyle::SP_ComputerIcon);
    m_cariHesaplarNode = node(root, QStringLiteral("Cari Hesaplar"), 0, QStyle::SP_DirIcon);
    node(root, QStringLiteral("Cari Hareketler"), 1, QStyle::SP_FileDialogDetailedView);
    node(root, QStringLiteral("Stoklar"), 20, QStyle::SP_DirIcon);
    node(root, QStringLiteral("Stok Hareket"), 21, QStyle::SP_FileDialogDetailedView);
    node(root, QStringLiteral("Alışlar"), 22, QStyle::SP_ArrowDown);
    node(root, QStringLiteral("Satışlar"), 23, QStyle::SP_ArrowUp);
    node(root, QStringLiteral("Sevkiyat"), 24, QStyle::SP_ArrowRight);
    QTreeWidgetItem* settings =
        node(root, QStringLiteral("Ayarlar"), -1, QStyle::SP_FileDialogListView);
    node(settings, QStringLiteral("Firma Bilgisi"), 2, QStyle::SP_FileDialogInfoView);
    node(settings, QStringLiteral("Kullanıcılar"), 3, QStyle::SP_DialogApplyButton);
    node(settings, QStringLiteral("Tanımlar"), 10, QStyle::SP_FileDialogContentsView);
    QTreeWidgetItem* help = node(root, QStringLiteral("Yardım"), -1, QStyle::SP_DialogHelpButton);
    node(help, QStringLiteral("Zarvo Yazılım Web Sayfası ..."), 4, QStyle::SP_DriveNetIcon);
    node(help, QStringLiteral("Zarvo Yazılım'a E-Mail Gönder ..."), 5,
         QStyle::SP_MessageBoxInformation);
    node(help, QStringLiteral("Online Yardım İste ..."), 6, QStyle::SP_MessageBoxQuestion);
    node(help, QStringLiteral("Zarvo Yazılım Stok Hakkında"), 7, QStyle::SP_MessageBoxInformation);
    node(help, QStringLiteral("Programın Çalıştığı Klasör"), 8, QStyle::SP_DirOpenIcon);
    node(help, QStringLiteral("Programdan Çıkış"), 9, QStyle::SP_DialogCloseButton);
    m_tree->expandAll();
    // Every label whole: the home page's splitter gives the tree no less than its widest line.
    const QAbstractItemView* view = m_tree;
    // The minimum width is the widest label plus both frame edges plus room for a vertical scroll
    // bar.
    m_tree->setMinimumWidth(view->sizeHintForColumn(0) + 2 * m_tree->frameWidth() +
                            m_tree->style()->pixelMetric(QStyle::PM_ScrollBarExtent));

    // Without an item there is nothing to do. Group nodes only toggle; every other code goes to
    // runAction().
    auto run = [this](QTreeWidgetItem* item) {
        if (!item) return;
        const int action = item->data(0, kActionRole).toInt();
        if (action < 0) {
            item->setExpanded(!item->isExpanded());  // group nodes only open or close
            return;
        }
        runAction(action);
    };
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this,
            [run](QTreeWidgetItem* item, int) { run(item); });
    connect(m_tree, &QTreeWidget::itemActivated, this, [this, run](QTreeWidgetItem* item, int) {
        // itemActivated also fires on double click on some styles; Enter is what counts here.
        if (QApplication::mouseButtons() == Qt::NoButton) run(item);
    });
}

// The toolbar cannot be moved, floated or hidden: its view action is disabled and its context menu
// blocked. Buttons show text under 32-pixel icons.
void FRMANAFORM::buildToolBar() {
    m_toolBar = addToolBar(QStringLiteral("Araç Çubuğu"));
    m_toolBar->setObjectName(QStringLiteral("aracCubugu"));
    m_toolBar->setMovable(false);
    m_toolBar->setFloatable(false);
    m_toolBar->toggleViewAction()->setEnabled(false);
    m_toolBar->setContextMenuPolicy(Qt::PreventContextMenu);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_toolBar->setIconSize(QSize(32, 32));
    QStyle* st = style();
    auto add = [&](const QString& caption, const char* name, QStyle::StandardPixmap icon,
                   std::function<void()> f) {
        QAction* a = m_toolBar->addAction(st->standardIcon(icon), caption);
        a->setObjectName(QString::fromLatin1(name));
        a->setToolTip(caption);
        connect(a, &QAction::triggered, this, std::move(f));
        return a;
    };
    // Toolbar buttons take no focus, so the keyboard reaches the pages through Ctrl and the
    // page's place on the toolbar (Ctrl+0 the home page, Ctrl+1 to Ctrl+7 the others).
    auto page = [&](const QString& caption, const char* name, QStyle::StandardPixmap icon, int n) {
        // Key_0 to Key_9 are consecutive, so Key_0 + n gives Ctrl+0 to Ctrl+7 for pages 0 to 7.
        // Page 0 goes through homeAction() so the tree also gets focus.
        QAction* a = add(caption, name, icon, [this, n] { n == 0 ? homeAction() : showPage(n); });
        a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_0 + n)));
        a->setShortcutContext(Qt::WindowShortcut);
    };
    page(QStringLiteral("Ana Sayfa"), "anaSayfa", QStyle::SP_DirHomeIcon, 0);
    m_toolBar->addSeparator();
    page(QStringLiteral("Cari Hesaplar"), "cariHesaplar", QStyle::SP_DirIcon, 1);
    page(QStringLiteral("Cari Hareketler"), "cariHareketler", QStyle::SP_FileDialogDetailedView, 2);
    m_toolBar->addSeparator();
    page(QStringLiteral("Stoklar"), "stoklar", QStyle::SP_DirIcon, 3);
    page(QStringLiteral("Stok Hareketler"), "stokHareketler", QStyle::SP_FileDialogDetailedView, 4);
    m_toolBar->addSeparator();
    page(QStringLiteral("Alışlar"), "alislar", QStyle::SP_ArrowDown, 5);
    page(QStringLiteral("Satışlar"), "satislar", QStyle::SP_ArrowUp, 6);
    page(QStringLiteral("Sevkiyat"), "sevkiyat", QStyle::SP_ArrowRight, 7);
    m_toolBar->addSeparator();
    // An expanding spacer pushes the exit button to the far end of the toolbar.
    auto* spacer = new QWidget(m_toolBar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_toolBar->addWidget(spacer);
    add(QStringLiteral("Programdan Çıkış"), "programdanCikis", QStyle::SP_DialogCloseButton,
        [this] { exitAction(); });
}

// Needs the home page built by the constructor. Every existing item is taken out: placeholder
// widgets are deleted, and spacer items have no widget to delete. The new callbacks replace any
// earlier ones.
void FRMANAFORM::placeHomeContent(QWidget* content, std::function<void()> enter,
                                  std::function<void()> leave) {
    // The placeholder heading and stretch give way to the content, which brings its own.
    QLayout* layout = m_homeRight->layout();
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    auto* home = static_cast<HomePage*>(m_pages[0]);
    home->onEnter = std::move(enter);
    home->onLeave = std::move(leave);
}

// Inserting at n pushes the old page to n+1, and removing it brings the new page back to index n.
// deleteLater() keeps the old page alive until control returns to the event loop. Removing the
// current widget changes the current index, so a visible page is made current again.
void FRMANAFORM::setPage(int n, Page* page) {
    Page* old = m_pages[size_t(n)];
    const bool visible = currentPage() == n;
    page->setObjectName(QString::fromLatin1(kPages[n].objectName));
    m_stack->insertWidget(n, page);
    m_stack->removeWidget(old);
    old->deleteLater();
    m_pages[size_t(n)] = page;
    if (visible) m_stack->setCurrentIndex(n);
}

// This is -1 while the stack is empty.
int FRMANAFORM::currentPage() const {
    return m_stack->currentIndex();
}

// Out-of-range numbers are ignored. Asking again for the page already shown returns only when its
// last enter() succeeded, so a failed page can be retried. The old page is left only after the
// first show. A leave() or enter() that throws shows its error, and m_pageEntered records whether
// entry succeeded.
void FRMANAFORM::showPage(int n) {
    if (n < 0 || n >= kPageCount) return;
    const int old = currentPage();
    // Asking again for a page that could not be entered tries again (after a reconnection).
    if (old == n && m_shownOnce && m_pageEntered) return;
    // A page that cannot reach the database says so and stays empty; the program goes on.
    if (old >= 0 && old != n && m_shownOnce)
        ui::runShowingErrors([&] { m_pages[size_t(old)]->leave(); });
    m_stack->setCurrentIndex(n);
    m_pageEntered = ui::runShowingErrors([&] { m_pages[size_t(n)]->enter(); });
    // Hiding the old page hands the keys to whatever comes next in the focus chain (a button of
    // the new page's title band); a person who chose a page means to work in its list.
    if (n != 0)
        if (auto* list = m_pages[size_t(n)]->findChild<ui::DataGrid*>()) list->setFocus();
}

// Shows the home page, then selects the first subject's node and focuses the tree, as on a first
// show to home.
void FRMANAFORM::homeAction() {
    showPage(0);
    m_tree->expandAll();
    m_tree->setCurrentItem(m_cariHesaplarNode);
    m_tree->setFocus();
}

// Each action code has at most one opener; setting it again replaces the earlier one.
void FRMANAFORM::setAdminWindow(int action, std::function<void(QWidget*)> open) {
    m_adminWindows[action] = std::move(open);
}

// Page codes map directly, for example 22 - 17 = page 5. Codes 2, 3 and 10 open only after the
// registry confirms an administrator, and only if an opener was registered. Any error is shown
// rather than passed on. Unknown codes do nothing.
void FRMANAFORM::runAction(int action) {
    switch (action) {
        case 0:
            return showPage(1);
        case 1:
            return showPage(2);
        case 20:
        case 21:
        case 22:
        case 23:
        case 24:
            return showPage(action - 17);
        case 2:
        case 3:
        case 10:
            ui::runShowingErrors([&] {
                if (!m_registry.checkAdministrator()) return;
                const auto it = m_adminWindows.find(action);
                if (it != m_adminWindows.end()) it->second(this);
            });
            return;
        case 4:
            return openMakerWeb();
        case 5:
            openMail(QStringLiteral("Zarvo Yazilim Cari 1.0.9 hakkinda..."), QString());
            return;
        case 6: {
            // Both help windows are modal and live only for the duration of exec().
            FrmOnlineYardim w(this);
            w.exec();
            return;
        }
        case 7: {
            FRMHAKKINDA w(this);
            w.exec();
            return;
        }
        case 8:
            return showProgramFolder();
        case 9:
            return exitAction();
        default:
            return;
    }
}

// Shows the folder path in a message first, then asks the desktop to open it.
void FRMANAFORM::showProgramFolder() {
    const QString folder = core::ProgramFolder::path();
    core::Dialogs::current().message(
        QStringLiteral("Bilgi"), QStringLiteral("Programın Çalıştığı Klasör :") + u'\n' + folder,
        core::Dialogs::Icon::Information);
    QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

// close() runs closeEvent(), which leaves the current page and disconnects.
void FRMANAFORM::exitAction() {
    if (!core::Dialogs::current().ask(QStringLiteral("Uyarı"), kExitQuestion,
                                      core::Dialogs::Icon::Information))
        return;
    close();
}

// Each show refits the size now that the window manager has framed the window. The rest runs once.
// The company's formats are applied first. An opening setting of exactly "True" starts on page 1;
// anything else, including a missing value, starts at home with the tree focused. Setting
// m_shownOnce last keeps showPage from calling leave() before any page was entered.
void FRMANAFORM::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    fitFrameToWorkArea();
    if (m_shownOnce) return;
    const QString start =
        core::IniFile::read(core::ProgramFolder::settingsFile(core::settingsfiles::kOzelAlanlar),
                            QStringLiteral("ACILIS"), QStringLiteral("CARI"));
    ui::runShowingErrors([this] { m_company.applyFormats(); });
    if (start == QLatin1String("True")) {
        m_stack->setCurrentIndex(1);
        ui::runShowingErrors([this] { m_pages[1]->enter(); });
    } else {
        m_stack->setCurrentIndex(0);
        ui::runShowingErrors([this] { m_pages[0]->enter(); });
        m_tree->expandAll();
        m_tree->setCurrentItem(m_cariHesaplarNode);
        m_tree->setFocus();
    }
    m_shownOnce = true;
}

// Errors from leaving the current page or disconnecting are shown. The close is always accepted.
void FRMANAFORM::closeEvent(QCloseEvent* e) {
    // Closing offers no reconnection: it ends, telling a broken connection once.
    ui::setReconnect({});
    if (m_shownOnce && currentPage() >= 0)
        ui::runShowingErrors([this] { m_pages[size_t(currentPage())]->leave(); });
    ui::runShowingErrors([this] { m_company.disconnect(); });
    e->accept();
}

// Without a primary screen, m_workArea stays null and fitFrameToWorkArea() does nothing.
void FRMANAFORM::placeOverWorkArea() {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    m_workArea = screen->availableGeometry();
    // move() places a window's frame, title bar included, where setGeometry() would put the
    // client area and leave the title bar above the screen.
    m_fixedPosition = m_workArea.topLeft();
    move(m_fixedPosition);
    fitFrameToWorkArea();
    m_positionFixed = true;
}

// For a 1920x1040 work area and a frame that adds 16x39, the client size is 1905x1002. Before
// framing the difference is 0, which gives 1921x1041 until the window is shown. setFixedSize is
// called only when the size or the fixed state is off, so repeated calls settle.
void FRMANAFORM::fitFrameToWorkArea() {
    if (m_workArea.isNull()) return;
    // The frame, not the client area, is the work area's size plus one. Its thickness is known
    // only once the window manager has framed the window (none before, none offscreen): the
    // client size is made again when it shows.
    const QSize frame = frameGeometry().size() - geometry().size();
    const QSize client = m_workArea.size() + QSize(1, 1) - frame;
    if (client != size() || minimumSize() != maximumSize()) setFixedSize(client);
}

// Nothing happens before placement or while hidden. Moving back raises one more move event, which
// finds the frame in place and stops.
void FRMANAFORM::moveEvent(QMoveEvent* e) {
    QMainWindow::moveEvent(e);
    if (!m_positionFixed || !isVisible()) return;
    fitFrameToWorkArea();
    // The window stays where it was placed.
    if (frameGeometry().topLeft() != m_fixedPosition) move(m_fixedPosition);
}

// The explicit app:: qualifier calls the free function; an unqualified name here would find this
// member and call itself.
void FRMANAFORM::switchCapsLockOn() {
    app::switchCapsLockOn();
}

}  // namespace app
