/*
 * Tests the stock list page over a fixture with two groups, Gıda and Temizlik. The card hook
 * builds the real card window and saves or cancels it according to m_saveCard, counting each
 * opening. The notes hook records the kind it was given. Commands are called directly, and their
 * effects are judged by recorded dialogs, by grid and row-set contents, and by committedCount
 * queries.
 */
#include <QApplication>
#include <QTest>

#include "accounts/group_tree.h"
#include "accounts/statement_support.h"
#include "card_fixture.h"
#include "fb/statement.h"
#include "stock/frm_stok_karti.h"
#include "stock/page_stoklar.h"
#include "stock/stock_links.h"
#include "ui/data_grid.h"

namespace stocktest {
namespace {

using stock::Page_Stoklar;

class StockPageTest : public StockFixture {
  protected:
    // Page creation is kept apart in makePage so that a test can rebuild the page after logging in
    // as another user.
    void SetUp() override {
        StockFixture::SetUp();
        m_food = addGroup(QStringLiteral("Gıda"));
        m_cleaning = addGroup(QStringLiteral("Temizlik"));
        makePage();
    }
    void makePage() {
        m_page = std::make_unique<Page_Stoklar>(m_company, m_registry);
        // The card window runs for real, answered by the test's own choice instead of a person.
        m_page->hooks().card = [this](bool newCard) {
            ++m_cardsOpened;
            // The third argument is true in the grouped view and false in the all-items view,
            // taken from the page at the time the hook runs.
            stock::Frm_Stok_Karti window(m_company, newCard, !m_page->isAllItemsView());
            if (m_saveCard)
                window.save();
            else
                window.cancel();
        };
        m_page->hooks().notes = [this](int kind) { m_notesKind = kind; };
    }
    void TearDown() override {
        if (m_page) m_page->leave();
        m_page.reset();
        // Resetting every link drops lambdas that capture a test's locals before the next test
        // installs its own.
        stock::links() = {};
        StockFixture::TearDown();
    }
    // The ASSERT returns only from this helper, so the calling test goes on after a failed
    // selection.
    void selectGroup(qint64 id) { ASSERT_TRUE(m_page->groupTree()->selectKey(id)); }
    QString footer(const char* column) {
        return m_page->grid()->footerText(QString::fromLatin1(column));
    }
    // The focused item is the current row of the list's row set, not the grid's line.
    qint64 focusedItem() { return rs("Tbl_Stok_Liste").value(QStringLiteral("ID")).toLongLong(); }

    qint64 m_food = 0, m_cleaning = 0;
    int m_cardsOpened = 0;
    int m_notesKind = 0;
    bool m_saveCard = false;
    std::unique_ptr<Page_Stoklar> m_page;
};

// Entries are 10 + 4 = 14 and exits 3 + 15 = 18. The remaining footer shows their difference of 4
// without a sign, and the state footer carries "C". Şeker alone has 4 − 15, so its row shows "Ç".
// The notes footer counts the 2 rows.
TEST_F(StockPageTest, FootersSumInAndOutAndShowWhatRemainsWithItsState) {
    const qint64 a = addItem(QStringLiteral("Çay"), m_food);
    const qint64 b = addItem(QStringLiteral("Şeker"), m_food);
    addMovement(a, QStringLiteral("G"), 10);
    addMovement(a, QStringLiteral("C"), 3);
    addMovement(b, QStringLiteral("G"), 4);
    addMovement(b, QStringLiteral("C"), 15);
    m_page->enter();
    selectGroup(m_food);
    m_page->kalanlar();
    ASSERT_EQ(m_page->grid()->rowCount(), 2);
    EXPECT_EQ(footer("GIREN_MIKTAR"), QStringLiteral("14,00"));
    EXPECT_EQ(footer("CIKAN_MIKTAR"), QStringLiteral("18,00"));
    EXPECT_EQ(footer("KALAN_MIKTAR"), QStringLiteral("4,00"));
    EXPECT_EQ(footer("BAKIYE_DURUM"), QStringLiteral("  C"));
    EXPECT_EQ(footer("NOT_GOSTER").trimmed(), QStringLiteral("2"));
    EXPECT_EQ(m_page->grid()->text(1, QStringLiteral("BAKIYE_DURUM")), QStringLiteral("Ç"));
}

// kalanlar toggles the three quantity columns. fiyatlar hides the quantities, shows the two prices
// and hides the state column; hiding the prices brings the state column back.
TEST_F(StockPageTest, KalanlarAndFiyatlarToggleTheirColumns) {
    m_page->enter();
    ui::DataGrid* g = m_page->grid();
    const QStringList quantities = {QStringLiteral("GIREN_MIKTAR"), QStringLiteral("CIKAN_MIKTAR"),
                                    QStringLiteral("KALAN_MIKTAR")};
    const QStringList prices = {QStringLiteral("ALIS_FIYATI"), QStringLiteral("SATIS_FIYATI")};
    auto shown = [g](const QStringList& cols) {
        int n = 0;
        for (const QString& c : cols) n += g->isColumnVisible(c) ? 1 : 0;
        return n;
    };
    const QString state = QStringLiteral("BAKIYE_DURUM");
    ASSERT_EQ(shown(quantities), 0);
    ASSERT_EQ(shown(prices), 0);
    ASSERT_TRUE(g->isColumnVisible(state));

    m_page->kalanlar();
    EXPECT_EQ(shown(quantities), 3);
    m_page->kalanlar();  // twice: back as before
    EXPECT_EQ(shown(quantities), 0);
    EXPECT_TRUE(g->isColumnVisible(state));

    m_page->kalanlar();
    m_page->fiyatlar();
    EXPECT_EQ(shown(quantities), 0);
    EXPECT_EQ(shown(prices), 2);
    EXPECT_FALSE(g->isColumnVisible(state));
    m_page->fiyatlar();
    EXPECT_EQ(shown(prices), 0);
    EXPECT_TRUE(g->isColumnVisible(state));
}

// Selecting a group lists only its own items, not those of its subgroup. The all-items view hides
// the tree, closes the group row set, relabels the action and lists all 3 items by ID, so
// Deterjan, added first, comes first.
TEST_F(StockPageTest, ListFollowsTheTreeAndAllItemsViewListsEveryGroupByID) {
    const qint64 first = addItem(QStringLiteral("Deterjan"), m_cleaning);
    addItem(QStringLiteral("Çay"), m_food);
    const qint64 sub = addGroup(QStringLiteral("İçecek"), m_food);
    addItem(QStringLiteral("Ayran"), sub);
    m_page->enter();
    selectGroup(m_food);
    ASSERT_EQ(m_page->grid()->rowCount(), 1);  // not the subgroup's items
    EXPECT_EQ(m_page->grid()->text(0, QStringLiteral("ADI")), QStringLiteral("Çay"));

    m_page->tumunuGoster();
    EXPECT_TRUE(m_page->isAllItemsView());
    EXPECT_TRUE(m_page->groupTree()->isHidden());
    EXPECT_FALSE(rs("Tbl_Stok_Grup_Liste").isOpen());
    EXPECT_EQ(m_page->tumunuGosterAction()->text(), QStringLiteral("Gruplandır"));
    data::RowSet& list = rs("Tbl_Stok_Liste");
    ASSERT_EQ(list.rowCount(), 3);
    EXPECT_EQ(list.value(0, QStringLiteral("ID")).toLongLong(), first);

    // Leaving and entering keeps the all-items view; a second tumunuGoster returns to the tree,
    // and its selection filters the list again.
    m_page->leave();  // the view is kept across leaving and entering
    m_page->enter();
    EXPECT_EQ(list.rowCount(), 3);

    m_page->tumunuGoster();
    EXPECT_FALSE(m_page->isAllItemsView());
    EXPECT_FALSE(m_page->groupTree()->isHidden());
    EXPECT_EQ(m_page->tumunuGosterAction()->text(), QStringLiteral("Tümünü Göster"));
    EXPECT_TRUE(rs("Tbl_Stok_Grup_Liste").isOpen());
    selectGroup(m_cleaning);
    EXPECT_EQ(list.rowCount(), 1);
}

// Tab stays within the list's cells, so F6 carries the keys between the tree and the list; the
// hidden tree of the all-items view is passed over.
TEST_F(StockPageTest, F6MovesTheKeysBetweenTreeAndList) {
    // Key clicks reach focus only in a shown, active window, so the test waits for activation
    // before sending F6.
    m_page->enter();
    m_page->show();
    m_page->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_page.get()));
    // Focus counts as inside a pane when the focus widget is the pane itself or any of its
    // children.
    const auto inside = [](QWidget* pane) {
        QWidget* focus = QApplication::focusWidget();
        return focus && (focus == pane || pane->isAncestorOf(focus));
    };
    m_page->grid()->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
    EXPECT_TRUE(inside(m_page->groupTree()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
    EXPECT_TRUE(inside(m_page->grid()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6, Qt::ShiftModifier);
    EXPECT_TRUE(inside(m_page->groupTree()));

    m_page->tumunuGoster();
    m_page->grid()->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
    EXPECT_TRUE(inside(m_page->grid()));
}

// The item with a movement gets one "Bilgi" dialog and its card stays committed. The unused item
// is confirmed with yes and deleted at once, so committedCount is 0 and the grid keeps one row.
TEST_F(StockPageTest, ItemWithMovementsIsNotDeletedAndOneWithoutIsDeletedAtOnce) {
    const qint64 used = addItem(QStringLiteral("Çay"), m_food);
    const qint64 unused = addItem(QStringLiteral("Şeker"), m_food);
    addMovement(used, QStringLiteral("G"), 1);
    m_page->enter();
    selectGroup(m_food);
    ASSERT_TRUE(rs("Tbl_Stok_Liste").locate(QStringLiteral("ID"), used));
    m_page->stokSil();
    ASSERT_EQ(m_dialogs.shown().size(), 1);
    EXPECT_EQ(m_dialogs.shown()[0].text, QStringLiteral("Hareket gören kayıt silinemez !"));
    EXPECT_EQ(m_dialogs.shown()[0].caption, QStringLiteral("Bilgi"));
    EXPECT_EQ(
        committedCount(QStringLiteral("select count(*) from STOK_KART where ID = %1").arg(used)),
        1);

    m_dialogs.clear();
    ASSERT_TRUE(rs("Tbl_Stok_Liste").locate(QStringLiteral("ID"), unused));
    m_dialogs.answer(true);
    m_page->stokSil();
    EXPECT_EQ(m_dialogs.texts(), QStringList{QStringLiteral("Bu kaydı silmek istiyor musunuz ?")});
    EXPECT_EQ(
        committedCount(QStringLiteral("select count(*) from STOK_KART where ID = %1").arg(unused)),
        0);
    EXPECT_EQ(m_page->grid()->rowCount(), 1);
}

// Each command on the empty Temizlik group shows only its own text, which the test compares
// exactly. No card opens and no notes kind is recorded.
TEST_F(StockPageTest, EmptyListCommandsSayThereIsNothing) {
    m_page->enter();
    selectGroup(m_cleaning);
    struct Case {
        void (Page_Stoklar::*run)();
        const char* text;
    };
    for (const Case& c : {Case{&Page_Stoklar::stokGuncelle, "Değiştirilecek kayıt bulunumadı !"},
                          Case{&Page_Stoklar::stokSil, "Silinecek kayıt bulunumadı !"},
                          Case{&Page_Stoklar::satirKopyala, "Kayıt bulunamadı."},
                          Case{&Page_Stoklar::notlar, "Kayıt bulunamadı !"}}) {
        m_dialogs.clear();
        (m_page.get()->*c.run)();
        EXPECT_EQ(m_dialogs.texts(), QStringList{QString::fromUtf8(c.text)});
    }
    EXPECT_EQ(m_cardsOpened, 0);
    EXPECT_EQ(m_notesKind, 0);
}

// A cancelled copy adds no card, either on this connection or committed, and the focus stays on
// the original. A saved copy has the same name, code and group but a new ID and GIREN_MIKTAR 0, so
// the original's movement of 7 is not carried over; the focus moves to the copy.
TEST_F(StockPageTest, CopiedItemIsSavedWithItsFieldsOrGoneAfterVazgec) {
    const qint64 original = addItem(QStringLiteral("Çay"), m_food, QStringLiteral("ÇAY-1"));
    addMovement(original, QStringLiteral("G"), 7);
    m_page->enter();
    selectGroup(m_food);

    m_saveCard = false;
    m_page->satirKopyala();
    EXPECT_EQ(m_cardsOpened, 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from STOK_KART")), 1);
    EXPECT_EQ(committedCount(QStringLiteral("select count(*) from STOK_KART")), 1);
    EXPECT_EQ(m_page->grid()->rowCount(), 1);
    EXPECT_EQ(focusedItem(), original);

    m_saveCard = true;
    m_page->satirKopyala();
    EXPECT_EQ(committedCount(
                  QStringLiteral(
                      "select count(*) from STOK_KART where ADI = 'Çay' and KODU = 'ÇAY-1' and "
                      "STOK_GRUP_ID = %1 and ID <> %2 and GIREN_MIKTAR = 0")
                      .arg(m_food)
                      .arg(original)),
              1);
    EXPECT_EQ(m_page->grid()->rowCount(), 2);
    EXPECT_NE(focusedItem(), original);
}

// The new card is saved with the selected group, Temizlik, and the list is read again to show it.
TEST_F(StockPageTest, NewItemGoesIntoTheFocusedGroupAndIsShown) {
    m_page->enter();
    selectGroup(m_cleaning);
    m_saveCard = true;
    m_page->stokEkle();
    EXPECT_EQ(m_cardsOpened, 1);
    EXPECT_EQ(
        committedCount(QStringLiteral("select count(*) from STOK_KART where STOK_GRUP_ID = %1")
                           .arg(m_cleaning)),
        1);
    EXPECT_EQ(m_page->grid()->rowCount(), 1);
}

// The statement link writes an entry of 5 for Şeker, as the statement window would. After
// stokIslemler the list is read again, so GIREN_MIKTAR shows 5 and the focus stays on Şeker.
TEST_F(StockPageTest, OtherWindowsOpenThroughTheLinksAndTheListIsReadAgain) {
    const qint64 a = addItem(QStringLiteral("Çay"), m_food);
    const qint64 b = addItem(QStringLiteral("Şeker"), m_food);
    QVariant statementOf;
    QList<stock::BarcodeMode> modes;
    int imports = 0;
    stock::links().statement = [&](data::CompanyData&, const QVariant& id, QWidget*) {
        statementOf = id;
        addMovement(b, QStringLiteral("G"), 5);  // what the statement window leaves behind
    };
    stock::links().barcode = [&](data::CompanyData&, stock::BarcodeMode mode, QWidget*) {
        modes << mode;
    };
    stock::links().import = [&](data::CompanyData&, QWidget*) { ++imports; };
    m_page->enter();
    selectGroup(m_food);
    ASSERT_TRUE(rs("Tbl_Stok_Liste").locate(QStringLiteral("ID"), b));
    m_page->stokIslemler();
    EXPECT_EQ(statementOf.toLongLong(), b);
    EXPECT_EQ(focusedItem(), b);
    EXPECT_EQ(accounts::decimalOf(rs("Tbl_Stok_Liste").value(QStringLiteral("GIREN_MIKTAR"))),
              core::Decimal::fromInteger(5));
    Q_UNUSED(a);

    // The four barcode commands reach the barcode link with Locate, Entry, Exit and Count in that
    // order, import is called once, and no dialog appears.
    m_page->barkodOkut();
    m_page->barkodluGiris();
    m_page->barkodluCikis();
    m_page->sayim();
    m_page->exceldenAktar();
    EXPECT_EQ(modes,
              (QList<stock::BarcodeMode>{stock::BarcodeMode::Locate, stock::BarcodeMode::Entry,
                                         stock::BarcodeMode::Exit, stock::BarcodeMode::Count}));
    EXPECT_EQ(imports, 1);
    EXPECT_TRUE(m_dialogs.shown().isEmpty()) << m_dialogs.texts().join('\n').toStdString();
}

// The card hook moves Sabun to Temizlik and saves it. The page then selects Temizlik, which holds
// only the moved item, and keeps the focus on it.
TEST_F(StockPageTest, CardMovedToAnotherGroupIsShownThereAfterKaydet) {
    addItem(QStringLiteral("Çay"), m_food);
    const qint64 moved = addItem(QStringLiteral("Sabun"), m_food);
    m_page->hooks().card = [this](bool newCard) {
        stock::Frm_Stok_Karti window(m_company, newCard);
        data::RowSet& card = rs("Tbl_Stok_Kart");
        card.setValue(QStringLiteral("STOK_GRUP_ID"), m_cleaning);
        card.post();
        window.save();
    };
    m_page->enter();
    selectGroup(m_food);
    ASSERT_TRUE(rs("Tbl_Stok_Liste").locate(QStringLiteral("ID"), moved));
    m_page->stokGuncelle();
    EXPECT_TRUE(m_dialogs.shown().isEmpty()) << m_dialogs.texts().join('\n').toStdString();
    EXPECT_EQ(m_page->groupTree()->currentKey().toLongLong(), m_cleaning);
    EXPECT_EQ(m_page->grid()->rowCount(), 1);
    EXPECT_EQ(focusedItem(), moved);
}

TEST_F(StockPageTest, StatementOfAnEmptyGroupOpensForNoItem) {
    bool opened = false;
    // Starting from a non-null value lets the null check prove that the link received an empty id
    // for the empty group.
    QVariant statementOf = 1;
    stock::links().statement = [&](data::CompanyData&, const QVariant& id, QWidget*) {
        opened = true;
        statementOf = id;
    };
    m_page->enter();
    selectGroup(m_cleaning);
    m_page->stokIslemler();
    EXPECT_TRUE(opened);
    EXPECT_TRUE(statementOf.isNull());
    EXPECT_TRUE(m_dialogs.shown().isEmpty());
}

// After logging in as "kasiyer" the page is rebuilt. Each of the ten commands then shows exactly
// one "Uyarı" refusal, no link, group hook or card runs, and the single card stays committed.
TEST_F(StockPageTest, ClerkIsRefusedEveryCommandThatChangesData) {
    addItem(QStringLiteral("Çay"), m_food);
    m_page.reset();
    logIn(QStringLiteral("kasiyer"));
    makePage();
    int opened = 0;
    stock::links().barcode = [&](data::CompanyData&, stock::BarcodeMode, QWidget*) { ++opened; };
    stock::links().import = [&](data::CompanyData&, QWidget*) { ++opened; };
    m_page->hooks().groups = [&] { ++opened; };
    m_page->enter();
    selectGroup(m_food);
    for (auto run :
         {&Page_Stoklar::stokEkle, &Page_Stoklar::stokGuncelle, &Page_Stoklar::stokSil,
          &Page_Stoklar::satirKopyala, &Page_Stoklar::stokGrupIslemler,
          &Page_Stoklar::exceldenAktar, &Page_Stoklar::barkodOkut, &Page_Stoklar::barkodluGiris,
          &Page_Stoklar::barkodluCikis, &Page_Stoklar::sayim}) {
        m_dialogs.clear();
        (m_page.get()->*run)();
        ASSERT_EQ(m_dialogs.shown().size(), 1);
        EXPECT_EQ(m_dialogs.shown()[0].text, QStringLiteral("Giriş Yetkiniz Yok !"));
        EXPECT_EQ(m_dialogs.shown()[0].caption, QStringLiteral("Uyarı"));
    }
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(m_cardsOpened, 0);
    EXPECT_EQ(committedCount(QStringLiteral("select count(*) from STOK_KART")), 1);
}

}  // namespace
}  // namespace stocktest
