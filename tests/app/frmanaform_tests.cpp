/*
 * Tests the main window after a real login into a temporary installation holding one company and
 * two users. open() connects the registry, logs in through data::login and then builds and shows
 * the window on the fixture's registry and company data. node() finds tree items by their exact
 * text at any depth. The tests cover switching pages from the toolbar, the tree and Ctrl with a
 * digit; the fixed frame; row sets that open only on their own page; actions kept for
 * administrators; Esc and F5; and the program-folder message.
 */
#include <QApplication>
#include <gtest/gtest.h>

#include <QScreen>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

#include "accounts/page_vade_listesi.h"
#include "app/application.h"
#include "app/frmanaform.h"
#include "core/inifile.h"
#include "data/login.h"
#include "data/password.h"
#include "stock/stock_links.h"
#include "ui/data_grid.h"
#include "support/fb_fixture.h"
#include "support/recording_dialogs.h"
#include "support/temp_installation.h"

using app::FRMANAFORM;

namespace {

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_inst.addCompany(QStringLiteral("DEMO"), QStringLiteral("2024_10_00_00"));
        // The two users differ in the third argument; the tests below expect patron's
        // administrator actions to open and kasiyer's to be refused.
        m_inst.addUser(QStringLiteral("patron"), data::hashPassword(QStringLiteral("p")), QStringLiteral("True"));
        m_inst.addUser(QStringLiteral("kasiyer"), data::hashPassword(QStringLiteral("k")), QStringLiteral("False"));
    }
    void TearDown() override {
        // The window is built on the registry and company data, so it is destroyed before they are
        // disconnected.
        m_main.reset();
        m_company.disconnect();
        m_registry.disconnect();
    }
    FRMANAFORM& open(const QString& user) {
        m_registry.connectTo(testsupport::embedded(m_inst.registryPath()));
        // The empty last member means no main-window callback runs; this test builds the window
        // itself below.
        data::LoginContext ctx{m_registry, m_company, m_inst.databaseFolder(),
                               m_inst.settingsFile(QStringLiteral("Acilis.ini")),
                               m_inst.settingsFile(QStringLiteral("Db_Ayar.ini")), m_store, {}};
        // Each password is the user name's first letter: "patron" gives "p" and "kasiyer" gives
        // "k", the plain texts hashed in SetUp.
        EXPECT_EQ(data::login(ctx, {QStringLiteral("DEMO"), user, user.left(1), false}), data::LoginResult::LoggedIn);
        m_main = std::make_unique<FRMANAFORM>(m_registry, m_company);
        m_main->show();
        m_main->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_main.get()));
        return *m_main;
    }
    QTreeWidgetItem* node(const QString& text) {
        // MatchRecursive is needed because most items sit under group nodes; the first match is
        // returned and null when there is none.
        const auto found = m_main->tree()->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }

    testsupport::TempInstallation m_inst;
    testsupport::RecordingDialogs m_dialogs;
    data::CredentialStore m_store{QStringLiteral("Zarvo Stok test")};
    data::RegistryData m_registry;
    data::CompanyData m_company;
    std::unique_ptr<FRMANAFORM> m_main;
};

TEST_F(MainWindowTest, StartsOnTheHomePageWithCariHesaplarSelected) {
    FRMANAFORM& w = open(QStringLiteral("patron"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Zarvo Yazılım - Stok Takip 2.0.1"));
    EXPECT_EQ(w.currentPage(), 0);
    ASSERT_NE(w.tree()->currentItem(), nullptr);
    EXPECT_EQ(w.tree()->currentItem()->text(0), QStringLiteral("Cari Hesaplar"));
    // The group holding the exit item is expected to be expanded at start.
    EXPECT_TRUE(node(QStringLiteral("Programdan Çıkış"))->parent()->isExpanded());
    // No label is cut short.
    const QAbstractItemView* tree = w.tree();
    // A viewport at least as wide as the widest label means no tree label is elided.
    EXPECT_GE(tree->viewport()->width(), tree->sizeHintForColumn(0));
}

// The frame, title bar included, covers the work area (plus one) from its corner; its size is
// fixed and the window stays where it was placed. Offscreen there is no frame to measure; under
// a window manager (-platform xcb) the same test measures the real one.
TEST_F(MainWindowTest, TheFrameCoversTheWorkAreaAndNeitherMovesNorResizes) {
    FRMANAFORM& w = open(QStringLiteral("patron"));
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // Expected frame: the work area grown by one pixel each way. For an area of 1920x1040 at
    // (0,40), that is (0,40) with size 1921x1041.
    const QRect placed(area.topLeft(), area.size() + QSize(1, 1));
    EXPECT_EQ(w.frameGeometry(), placed);
    // Equal minimum and maximum sizes make the window unresizable.
    EXPECT_EQ(w.minimumSize(), w.maximumSize());
    const Qt::WindowFlags flags = w.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));

    // The move and resize are each given 50 ms for the window system to act; afterwards the frame
    // must be where it was placed.
    w.move(area.topLeft() + QPoint(40, 30));
    QTest::qWait(50);
    w.resize(area.width() / 2, area.height() / 2);
    QTest::qWait(50);
    EXPECT_EQ(w.frameGeometry(), placed);
}

TEST_F(MainWindowTest, StartPageSettingTrueOpensTheAccountsPage) {
    // With CARI set to "True" in the ACILIS section, the window is expected to open on page 1
    // instead of the home page.
    ASSERT_TRUE(core::IniFile::write(m_inst.settingsFile(QStringLiteral("OzelAlanlar.ini")), QStringLiteral("ACILIS"),
                                     QStringLiteral("CARI"), QStringLiteral("True")));
    EXPECT_EQ(open(QStringLiteral("patron")).currentPage(), 1);
}

TEST_F(MainWindowTest, ToolbarAndTreeSwitchPages) {
    FRMANAFORM& w = open(QStringLiteral("patron"));
    // The toolbar captions in order; actions with empty text, such as separators, are skipped when
    // collecting.
    const QStringList captions = {QStringLiteral("Ana Sayfa"), QStringLiteral("Cari Hesaplar"),
                                  QStringLiteral("Cari Hareketler"), QStringLiteral("Stoklar"),
                                  QStringLiteral("Stok Hareketler"), QStringLiteral("Alışlar"),
                                  QStringLiteral("Satışlar"), QStringLiteral("Sevkiyat"),
                                  QStringLiteral("Programdan Çıkış")};
    QStringList seen;
    for (QAction* a : w.toolBar()->actions())
        if (!a->text().isEmpty()) seen << a->text();
    EXPECT_EQ(seen, captions);
    for (QAction* a : w.toolBar()->actions()) {
        if (!a->text().isEmpty()) {
            EXPECT_EQ(a->toolTip(), a->text());
        }
    }
    // Each switch starts from home, so the page change can only come from the action triggered.
    for (int page = 1; page <= 7; ++page) {
        w.toolBar()->actions()[0]->trigger();  // home
        EXPECT_EQ(w.currentPage(), 0);
        for (QAction* a : w.toolBar()->actions())
            if (a->text() == captions[page]) a->trigger();
        EXPECT_EQ(w.currentPage(), page) << captions[page].toStdString();
    }
    // The tree's text for page 4 is "Stok Hareket", shorter than the toolbar caption.
    const std::pair<const char*, int> tree[] = {{"Cari Hesaplar", 1}, {"Cari Hareketler", 2}, {"Stoklar", 3},
                                                {"Stok Hareket", 4},  {"Alışlar", 5},         {"Satışlar", 6},
                                                {"Sevkiyat", 7}};
    for (const auto& [text, page] : tree) {
        w.homeAction();
        QTreeWidgetItem* item = node(QString::fromUtf8(text));
        w.tree()->setCurrentItem(item);
        QTest::keyClick(w.tree(), Qt::Key_Return);
        EXPECT_EQ(w.currentPage(), page) << text;
    }
    // Ctrl and the page's place reach every page from wherever the focus is.
    w.show();
    // Making the window active lets the Ctrl shortcuts below reach it whichever widget has focus.
    QApplication::setActiveWindow(&w);
    for (int page : {6, 3, 7, 0, 5, 1, 2, 4}) {
        QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : &w;
        // Qt::Key_0 plus the page number gives that digit's key; for page 6 it is Qt::Key_6. The
        // shuffled order makes each switch start from a different page.
        QTest::keyClick(focus, Qt::Key(Qt::Key_0 + page), Qt::ControlModifier);
        EXPECT_EQ(w.currentPage(), page) << "Ctrl+" << page;
    }
    // Group nodes and the root run nothing.
    w.homeAction();
    // Group nodes and the root must leave the home page showing.
    for (const char* text : {"Ayarlar", "Yardım", "Zarvo Stok Takip 2.0.1"}) {
        w.tree()->setCurrentItem(node(QString::fromUtf8(text)));
        QTest::keyClick(w.tree(), Qt::Key_Return);
        EXPECT_EQ(w.currentPage(), 0);
    }
    EXPECT_TRUE(m_dialogs.shown().isEmpty());
}

// With the program's windows installed, each page reads its rows while it is shown and lets them
// go when another page is shown.
TEST_F(MainWindowTest, PagesOpenTheirRowsOnlyWhileShown) {
    FRMANAFORM& w = open(QStringLiteral("patron"));
    // installWindows puts the program's real pages in place; after that, page 0 holds the due-date
    // list.
    app::installWindows(w, m_registry, m_company);
    const auto isOpen = [this](const char* rowSet) {
        return m_company.rowSet(QString::fromLatin1(rowSet)).isOpen();
    };
    ASSERT_NE(w.page(0)->findChild<accounts::Page_Vade_Listesi*>(), nullptr);
    const struct {
        int page;
        const char* opened;
    } pages[] = {{1, "Tbl_Cari_Liste"}, {2, "Tbl_Cari_Hareket"}, {3, "Tbl_Stok_Liste"},
                 {4, "Tbl_Stok_Hareket"}, {5, nullptr}, {0, "Tbl_Vade_Listesi"}};
    for (const auto& p : pages) {
        w.showPage(p.page);
        for (const char* rowSet : {"Tbl_Cari_Liste", "Tbl_Cari_Hareket", "Tbl_Stok_Liste",
                                   "Tbl_Stok_Hareket", "Tbl_Vade_Listesi"})
            EXPECT_EQ(isOpen(rowSet), p.opened && qstrcmp(rowSet, p.opened) == 0)
                << "page " << p.page << ", " << rowSet;
    }
    EXPECT_TRUE(m_dialogs.shown().isEmpty());
}

TEST_F(MainWindowTest, AdministratorActionsAreRefusedToOthers) {
    FRMANAFORM& w = open(QStringLiteral("kasiyer"));
    int opened = 0;
    // Each action gets a handler that counts openings, so a refusal is seen as the count staying
    // at zero.
    for (int action : {2, 3, 10}) w.setAdminWindow(action, [&](QWidget*) { ++opened; });
    for (int action : {2, 3, 10}) w.runAction(action);
    EXPECT_EQ(opened, 0);
    // Each refused action shows the same message once, three in all.
    EXPECT_EQ(m_dialogs.texts(), (QStringList(3, QStringLiteral("Giriş Yetkiniz Yok !"))));
    EXPECT_EQ(w.currentPage(), 0);
}

TEST_F(MainWindowTest, AdministratorsOpenTheWindows) {
    FRMANAFORM& w = open(QStringLiteral("patron"));
    QList<int> opened;
    // action is captured by value, so each handler records its own number.
    for (int action : {2, 3, 10}) w.setAdminWindow(action, [&opened, action](QWidget*) { opened << action; });
    for (int action : {2, 3, 10}) w.runAction(action);
    EXPECT_EQ(opened, (QList<int>{2, 3, 10}));
    EXPECT_TRUE(m_dialogs.shown().isEmpty());
}

TEST_F(MainWindowTest, EscAsksBeforeLeavingAndF5OnlyWorksOnTheStockPage) {
    FRMANAFORM& w = open(QStringLiteral("patron"));
    int barcode = 0;
    w.setBarcodeAction([&] { ++barcode; });
    // F5 while the home page is showing must do nothing; on page 3 the same key counts once.
    QTest::keyClick(w.tree(), Qt::Key_F5);
    w.showPage(3);
    QTest::keyClick(&w, Qt::Key_F5);
    EXPECT_EQ(barcode, 1);

    // The recording dialogs answer No to the exit question, so the window stays open and the
    // company stays connected.
    m_dialogs.answer(false);
    QTest::keyClick(w.tree(), Qt::Key_Escape);
    EXPECT_EQ(m_dialogs.texts(), QStringList{QStringLiteral("Programdan çıkmak istiyor musunuz ?")});
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(m_company.isConnected());

    m_dialogs.answer(true);
    // With Yes as the answer, leaving hides the window and disconnects the company.
    w.exitAction();
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(m_company.isConnected());
}

// Choosing the stock page gives its list the keys; F5 there is the page's "Barkod Okut": the
// barcode window in its locate mode.
TEST_F(MainWindowTest, TheStockPageTakesTheKeysAndF5OpensTheBarcodeWindowToLocate) {
    FRMANAFORM& w = open(QStringLiteral("patron"));
    app::installWindows(w, m_registry, m_company);
    QList<stock::BarcodeMode> opened;
    stock::links().barcode = [&](data::CompanyData&, stock::BarcodeMode mode, QWidget*) {
        opened << mode;
    };
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.showPage(3);
    // The page's list has the keys, not the first button of its title band.
    auto* list = w.page(3)->findChild<ui::DataGrid*>();
    ASSERT_NE(list, nullptr);
    // The focus is either the grid itself or a widget inside it.
    EXPECT_TRUE(list->isAncestorOf(QApplication::focusWidget()) ||
                QApplication::focusWidget() == list);
    QTest::keyClick(&w, Qt::Key_F5);
    EXPECT_EQ(opened, QList<stock::BarcodeMode>{stock::BarcodeMode::Locate});
    stock::links().barcode = nullptr;
}

TEST_F(MainWindowTest, ProgramFolderIsShown) {
    FRMANAFORM& w = open(QStringLiteral("patron"));
    // Action 8 shows the program folder: the label followed by the installation's folder, with the
    // caption "Bilgi".
    w.runAction(8);
    ASSERT_EQ(m_dialogs.shown().size(), 1);
    EXPECT_EQ(m_dialogs.shown()[0].text, QStringLiteral("Programın Çalıştığı Klasör :\n") + m_inst.dir());
    EXPECT_EQ(m_dialogs.shown()[0].caption, QStringLiteral("Bilgi"));
}

}  // namespace
