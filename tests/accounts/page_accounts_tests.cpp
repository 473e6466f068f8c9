/*
 * Tests for the accounts list page Page_Cari_Hesaplar, run against a fresh company database that
 * PageFixture builds. Each test first writes groups, accounts and movements through the fixture
 * helpers. It then calls enter() and drives the page's commands, checking grid rows, footers,
 * visible columns, the dialogs recorded in m_dialogs and what another connection sees as
 * committed. Tests that reach other windows assign lambdas to the page's hooks, so they can
 * inspect the row sets at the moment the page calls out. Every page is left before the fixture
 * disconnects.
 */
#include <QIcon>
#include <QImage>
#include <QTreeWidget>

#include "accounts/group_tree.h"
#include "accounts/page_cari_hesaplar.h"
#include "fb/statement.h"
#include "page_fixture.h"
#include "ui/data_grid.h"
#include "ui/grid_model.h"

using accounts::Page_Cari_Hesaplar;

namespace {

// Renders the icon at 16x16 into a QImage, so that two decorations can be compared by their
// pixels; QIcon itself has no equality operator.
QImage picture(const QVariant& decoration) {
    return decoration.value<QIcon>().pixmap(16, 16).toImage();
}

// Gives every test two top-level groups and a page built on the fixture's company data.
// m_customers and m_suppliers hold the group ids that the generator returned.
class AccountsPageTest : public testsupport::PageFixture {
  protected:
    // The groups are written and committed before the page is constructed; the tests also add
    // accounts before calling enter().
    void SetUp() override {
        PageFixture::SetUp();
        m_customers = addGroup(QStringLiteral("Müşteriler"));
        m_suppliers = addGroup(QStringLiteral("Tedarikçiler"));
        m_page = std::make_unique<Page_Cari_Hesaplar>(m_company);
        // The tests open no other windows: the hooks only note that they were called.
        m_page->hooks().notes = [this](int kind) { m_notesKind = kind; };
    }
    // Leaves the page before the base TearDown disconnects the company, so that leave() still runs
    // on an open connection.
    void TearDown() override {
        if (m_page) m_page->leave();
        m_page.reset();
        PageFixture::TearDown();
    }
    // A failed ASSERT inside a helper only returns from the helper, so the calling test carries on
    // after a group that could not be selected.
    void selectGroup(qint64 id) { ASSERT_TRUE(m_page->groupTree()->selectKey(id)); }
    QString footer(const char* column) { return m_page->grid()->footerText(QString::fromLatin1(column)); }

    // Both stay 0 until SetUp stores the generated group ids.
    qint64 m_customers = 0, m_suppliers = 0;
    // Stays 0 unless the notes hook runs; CommandsOnAnEmptyListSayWhy relies on this to show that
    // notlar never reached it.
    int m_notesKind = 0;
    std::unique_ptr<Page_Cari_Hesaplar> m_page;
};

// debit is the single "B" amount on one account and credit the single "A" amount on another;
// balance and state are the footer texts the test expects.
struct FooterCase {
    int debit, credit;
    const char* balance;
    const char* state;
};

class AccountsPageFooter : public AccountsPageTest, public ::testing::WithParamInterface<FooterCase> {};

// Worked cases: 100 debit against 150 credit gives 100 - 150 = -50, shown as "50,00" with no sign
// and the state "  A". Equal sums give "0,00" and "  K". 1200 - 150 = 1050 is shown as "1.050,00"
// with state "  B". bakiyeler is called first so that the balance columns are shown.
TEST_P(AccountsPageFooter, BalanceIsDebitSumLessCreditSumWithoutSign) {
    const FooterCase c = GetParam();
    addMovement(addAccount(QStringLiteral("Öztürk Gıda"), m_customers), QStringLiteral("B"), c.debit);
    addMovement(addAccount(QStringLiteral("Çağlar İnşaat"), m_customers), QStringLiteral("A"), c.credit);
    m_page->enter();
    m_page->bakiyeler();
    EXPECT_EQ(m_page->grid()->rowCount(), 2);
    EXPECT_EQ(footer("TOPLAM_BAKIYE"), QString::fromUtf8(c.balance));
    EXPECT_EQ(footer("BAKIYE_DURUM"), QString::fromUtf8(c.state));
}

INSTANTIATE_TEST_SUITE_P(Cases, AccountsPageFooter,
                         ::testing::Values(FooterCase{100, 150, "50,00", "  A"}, FooterCase{150, 150, "0,00", "  K"},
                                           FooterCase{1200, 150, "1.050,00", "  B"}));

// Both accounts belong to different top-level groups, so selecting a group must narrow the list to
// that group's single account.
TEST_F(AccountsPageTest, ListFollowsTheGroupTreeAndAllAccountsViewListsEveryGroup) {
    addAccount(QStringLiteral("Öztürk Gıda"), m_customers);
    addAccount(QStringLiteral("İpek Tekstil"), m_suppliers);
    m_page->enter();
    ASSERT_EQ(m_page->groupTree()->topLevelItemCount(), 2);
    selectGroup(m_customers);
    ASSERT_EQ(m_page->grid()->rowCount(), 1);
    EXPECT_EQ(m_page->grid()->text(0, QStringLiteral("UNVANI")), QStringLiteral("Öztürk Gıda"));
    selectGroup(m_suppliers);
    ASSERT_EQ(m_page->grid()->rowCount(), 1);
    EXPECT_EQ(m_page->grid()->text(0, QStringLiteral("UNVANI")), QStringLiteral("İpek Tekstil"));

    // The all-accounts view lists both groups' accounts. It hides the tree, either itself or
    // through a parent that is not visible, closes the group list row set and relabels the action.
    m_page->tumunuGoster();
    EXPECT_TRUE(m_page->isAllAccountsView());
    EXPECT_EQ(m_page->grid()->rowCount(), 2);
    EXPECT_TRUE(m_page->groupTree()->isHidden() || !m_page->groupTree()->parentWidget()->isVisibleTo(m_page.get()));
    EXPECT_FALSE(rs(QStringLiteral("Tbl_Cari_Grup_Liste")).isOpen());
    EXPECT_EQ(m_page->tumunuGosterAction()->text(), QStringLiteral("Gruplandır"));

    // The view is kept across leaving and entering again.
    m_page->leave();
    m_page->enter();
    EXPECT_EQ(m_page->grid()->rowCount(), 2);

    // A second tumunuGoster switches back: the label is restored, the group list is reopened and
    // the grid again holds one group's single account.
    m_page->tumunuGoster();
    EXPECT_EQ(m_page->tumunuGosterAction()->text(), QStringLiteral("Tümünü Göster"));
    EXPECT_TRUE(rs(QStringLiteral("Tbl_Cari_Grup_Liste")).isOpen());
    EXPECT_EQ(m_page->grid()->rowCount(), 1);
}

// Both inserted journal rows carry 5000000000000 as debit, so the account's debit sum is
// 10000000000000. The page must still list the account, leaving its debit and balance cells blank
// while credit reads "0,00". The footer counts only the other account's 100, and no dialog may
// appear.
TEST_F(AccountsPageTest, AnAccountWhoseTotalsAreBeyondRangeStaysListed) {
    addMovement(addAccount(QStringLiteral("Çağlar İnşaat"), m_customers), QStringLiteral("B"),
                100);
    const qint64 broken = addAccount(QStringLiteral("Öztürk Gıda"), m_customers);
    // A journal as an older database can hold it: two rows within range, their sum beyond.
    for (int slot : {1000, 1001})
        fb::Statement::run(
            m_company.IBTransaction(),
            QStringLiteral("insert into cari_toplam (cari_kart_id, yuva, borc, alacak) "
                           "values (:K, :Y, 5000000000000, 0)"),
            {{QStringLiteral("K"), broken}, {QStringLiteral("Y"), qint64(slot)}});
    // Commits the raw inserts, as the fixture helpers do, before the page reads them.
    commit();
    m_page->enter();
    m_page->bakiyeler();
    selectGroup(m_customers);
    ui::DataGrid* g = m_page->grid();
    ASSERT_EQ(g->rowCount(), 2);
    // The test does not rely on row order; it searches for the account's title and fails if the
    // title is missing.
    int row = 0;
    while (row < g->rowCount() &&
           g->text(row, QStringLiteral("UNVANI")) != QStringLiteral("Öztürk Gıda"))
        ++row;
    ASSERT_LT(row, g->rowCount());
    EXPECT_EQ(g->text(row, QStringLiteral("TOPLAM_BORC")).trimmed(), QString());
    EXPECT_EQ(g->text(row, QStringLiteral("TOPLAM_ALACAK")).trimmed(), QStringLiteral("0,00"));
    EXPECT_EQ(g->text(row, QStringLiteral("TOPLAM_BAKIYE")).trimmed(), QString());
    EXPECT_EQ(footer("TOPLAM_BAKIYE"), QStringLiteral("100,00"));
    // On failure, the recorded dialog texts are printed to show what the page reported.
    EXPECT_TRUE(m_dialogs.texts().isEmpty()) << m_dialogs.texts().join('\n').toStdString();
}

// At the start the phone columns are hidden and BAKIYE_DURUM is shown. telefonlar shows the four
// phone columns and hides the balance columns and BAKIYE_DURUM; a second call undoes this.
// bakiyeler after telefonlar hides the phones again and shows the three balance columns. A second
// bakiyeler hides them.
TEST_F(AccountsPageTest, TelefonlarAndBakiyelerToggleTheirColumns) {
    m_page->enter();
    ui::DataGrid* g = m_page->grid();
    const QStringList phones = {QStringLiteral("TEL_NO_1"), QStringLiteral("TEL_NO_2"), QStringLiteral("FAKS_NO"),
                                QStringLiteral("GSM_NO")};
    const QStringList balances = {QStringLiteral("TOPLAM_BORC"), QStringLiteral("TOPLAM_ALACAK"),
                                  QStringLiteral("TOPLAM_BAKIYE")};
    // Counts how many of the named columns are visible, so one assertion covers a whole set.
    auto shown = [g](const QStringList& cols) {
        int n = 0;
        for (const QString& c : cols) n += g->isColumnVisible(c) ? 1 : 0;
        return n;
    };
    ASSERT_EQ(shown(phones), 0);
    ASSERT_TRUE(g->isColumnVisible(QStringLiteral("BAKIYE_DURUM")));

    m_page->telefonlar();
    EXPECT_EQ(shown(phones), 4);
    EXPECT_EQ(shown(balances), 0);
    EXPECT_FALSE(g->isColumnVisible(QStringLiteral("BAKIYE_DURUM")));
    m_page->telefonlar();
    EXPECT_EQ(shown(phones), 0);
    EXPECT_TRUE(g->isColumnVisible(QStringLiteral("BAKIYE_DURUM")));

    m_page->telefonlar();
    m_page->bakiyeler();
    EXPECT_EQ(shown(phones), 0);
    EXPECT_EQ(shown(balances), 3);
    EXPECT_TRUE(g->isColumnVisible(QStringLiteral("BAKIYE_DURUM")));
    m_page->bakiyeler();
    EXPECT_EQ(shown(balances), 0);
}

// An account that has a movement is refused with a message and stays listed. For the unused
// account, a No answer keeps both rows. A Yes answer removes the row, and the count from a second
// connection proves that the delete was committed.
TEST_F(AccountsPageTest, AccountWithMovementsIsNotDeletedOtherIsDeletedAndCommitted) {
    const qint64 used = addAccount(QStringLiteral("Öztürk Gıda"), m_customers);
    const qint64 unused = addAccount(QStringLiteral("Şahin Ltd"), m_customers);
    addMovement(used, QStringLiteral("B"), 10);
    m_page->enter();
    // The test locates the account in the list row set so that cariSil works on that record.
    ASSERT_TRUE(rs(QStringLiteral("Tbl_Cari_Liste")).locate(QStringLiteral("ID"), used));
    m_page->cariSil();
    EXPECT_EQ(m_dialogs.texts(), QStringList{QStringLiteral("Hareket gören kayıt silinemez !")});
    EXPECT_EQ(m_page->grid()->rowCount(), 2);

    m_dialogs.clear();
    ASSERT_TRUE(rs(QStringLiteral("Tbl_Cari_Liste")).locate(QStringLiteral("ID"), unused));
    // Makes the next confirmation dialog answer No.
    m_dialogs.answer(false);
    m_page->cariSil();
    EXPECT_EQ(m_page->grid()->rowCount(), 2);
    m_dialogs.answer(true);
    m_page->cariSil();
    EXPECT_EQ(m_dialogs.texts().last(), QStringLiteral("Bu kaydı silmek istiyor musunuz ?"));
    EXPECT_EQ(m_page->grid()->rowCount(), 1);
    EXPECT_EQ(committedCount(QStringLiteral("select count(*) from cari_kart where id = %1").arg(unused)), 0);
}

// The empty list is built with no accounts at all. Each command is called through a member pointer
// and must show exactly one dialog with the listed text and caption.
TEST_F(AccountsPageTest, CommandsOnAnEmptyListSayWhy) {
    m_page->enter();
    struct Case {
        void (Page_Cari_Hesaplar::*run)();
        const char* text;
        const char* caption;
    };
    const Case cases[] = {
        {&Page_Cari_Hesaplar::cariGuncelle, "Değiştirilecek kayıt bulunumadı !", "Bilgi"},
        {&Page_Cari_Hesaplar::cariSil, "Silinecek kayıt bulunumadı !", "Bilgi"},
        {&Page_Cari_Hesaplar::notlar, "Kayıt bulunamadı !", "Uyarı"},
        {&Page_Cari_Hesaplar::satirKopyala, "Kayıt bulunamadı.", "Bilgi"},
    };
    for (const Case& c : cases) {
        m_dialogs.clear();
        (m_page.get()->*c.run)();
        ASSERT_EQ(m_dialogs.shown().size(), 1) << c.text;
        EXPECT_EQ(m_dialogs.shown()[0].text, QString::fromUtf8(c.text));
        EXPECT_EQ(m_dialogs.shown()[0].caption, QString::fromUtf8(c.caption));
    }
    // The notes hook was never called, so notlar stopped at its message.
    EXPECT_EQ(m_notesKind, 0);
}

// The second account's movements are 100 debit and 30 credit. The hook sees both movements and
// that account's title, then commits a further 5 debit. After return the list is still on that
// account, and its balance is 100 - 30 + 5 = 75,00.
TEST_F(AccountsPageTest, StatementOpensOnTheFocusedAccountAndReturnsToIt) {
    addAccount(QStringLiteral("Öztürk Gıda"), m_customers);
    const qint64 second = addAccount(QStringLiteral("Şahin Ltd"), m_customers);
    addMovement(second, QStringLiteral("B"), 100);
    addMovement(second, QStringLiteral("A"), 30);
    m_page->enter();
    ASSERT_TRUE(rs(QStringLiteral("Tbl_Cari_Liste")).locate(QStringLiteral("ID"), second));
    // Starts at -1, so that a hook which never runs cannot pass as a count.
    int movementsSeen = -1;
    QString titleSeen;
    m_page->hooks().statement = [&] {
        movementsSeen = rs(QStringLiteral("Tbl_Cari_Hareket")).rowCount();
        titleSeen = rs(QStringLiteral("Tbl_Cari_Hareket_Cari")).value(QStringLiteral("UNVANI")).toString();
        // The statement window adds a movement and commits it.
        addMovement(second, QStringLiteral("B"), 5);
    };
    emit m_page->grid()->rowActivated(1);
    EXPECT_EQ(movementsSeen, 2);
    EXPECT_EQ(titleSeen, QStringLiteral("Şahin Ltd"));
    EXPECT_EQ(rs(QStringLiteral("Tbl_Cari_Liste")).value(QStringLiteral("ID")).toLongLong(), second);
    m_page->bakiyeler();
    EXPECT_EQ(m_page->grid()->text(1, QStringLiteral("TOPLAM_BAKIYE")).trimmed(), QStringLiteral("75,00"));
}

// satirKopyala must call the card hook with isNew false, while the card row set is in edit with
// the original's title and group but a new ID. Once the hook saves it, the list holds two rows,
// and the copy's debit total is null or zero even though the original has a debit of 100.
TEST_F(AccountsPageTest, CopyWritesANewCardWithTheSameFieldsButNoTotals) {
    const qint64 original = addAccount(QStringLiteral("Öztürk Gıda"), m_customers);
    addMovement(original, QStringLiteral("B"), 100);
    m_page->enter();
    // Starts true, so that only a call passing false can make the later check pass.
    bool newCard = true;
    fb::Value copyId;
    m_page->hooks().card = [&](bool isNew) {
        newCard = isNew;
        data::RowSet& card = rs(QStringLiteral("Tbl_Cari_Kart"));
        copyId = card.value(QStringLiteral("ID"));
        EXPECT_TRUE(card.isEditing());
        EXPECT_EQ(card.value(QStringLiteral("UNVANI")).toString(), QStringLiteral("Öztürk Gıda"));
        EXPECT_EQ(card.value(QStringLiteral("CARI_GRUP_ID")).toLongLong(), m_customers);
        // Saves the edited card, as the card window would on confirm.
        m_company.save(card);
    };
    m_page->satirKopyala();
    EXPECT_FALSE(newCard);
    ASSERT_NE(copyId.toLongLong(), original);
    ASSERT_EQ(m_page->grid()->rowCount(), 2);
    ASSERT_TRUE(rs(QStringLiteral("Tbl_Cari_Liste")).locate(QStringLiteral("ID"), copyId));
    const fb::Value debit = rs(QStringLiteral("Tbl_Cari_Liste")).value(QStringLiteral("TOPLAM_BORC"));
    EXPECT_TRUE(fb::isNull(debit) || debit.toString().toDouble() == 0.0);
}

}  // namespace

namespace {

// The pictures of the list: notes, balance state; and of the group tree: level and state.
TEST_F(AccountsPageTest, ListAndTreeShowTheirPictures) {
    // The subgroup gives the customers tree item a child, while the suppliers item has none.
    const qint64 wholesale = addGroup(QStringLiteral("Toptan"), m_customers);
    // Only this account carries notes. Its 100 debit, the next account's 50 credit and the third
    // account's lack of movements give three different balance states.
    const qint64 owes = addAccount(QStringLiteral("Öztürk Gıda"), m_customers, QStringLiteral("Ara"));
    const qint64 owed = addAccount(QStringLiteral("Çağlar İnşaat"), m_customers);
    addAccount(QStringLiteral("İpek Tekstil"), m_customers);
    addMovement(owes, QStringLiteral("B"), 100);
    addMovement(owed, QStringLiteral("A"), 50);
    m_page->enter();
    selectGroup(m_customers);
    ui::DataGrid* g = m_page->grid();
    ASSERT_EQ(g->rowCount(), 3);
    const ui::GridModel* model = g->model();
    // Reads a model cell by column name and item role, independent of the column's position.
    auto cell = [&](int line, const char* column, int role) {
        return model->index(line, model->columnOf(QString::fromLatin1(column))).data(role);
    };
    // Maps each displayed state letter to its picture; three distinct keys show that every state
    // appeared once.
    QHash<QString, QImage> states;
    for (int line = 0; line < 3; ++line) {
        const QString title = g->text(line, QStringLiteral("UNVANI"));
        const bool hasNotes = title == QStringLiteral("Öztürk Gıda");
        // Only the account with notes shows the "Notu Var !" text and an icon in the notes column.
        EXPECT_EQ(cell(line, "NOT_GOSTER", Qt::DisplayRole).toString(),
                  hasNotes ? QStringLiteral("Notu Var !") : QString());
        EXPECT_EQ(cell(line, "NOT_GOSTER", Qt::DecorationRole).value<QIcon>().isNull(), !hasNotes)
            << title.toStdString();
        const QVariant state = cell(line, "BAKIYE_DURUM", Qt::DecorationRole);
        ASSERT_FALSE(state.value<QIcon>().isNull()) << title.toStdString();
        states.insert(cell(line, "BAKIYE_DURUM", Qt::DisplayRole).toString(), picture(state));
    }
    // The three state pictures must differ pairwise.
    ASSERT_EQ(states.keys().size(), 3);
    EXPECT_NE(states[QStringLiteral("B")], states[QStringLiteral("A")]);
    EXPECT_NE(states[QStringLiteral("B")], states[QStringLiteral("K")]);
    EXPECT_NE(states[QStringLiteral("A")], states[QStringLiteral("K")]);

    QTreeWidget* tree = m_page->groupTree();
    // Walks every tree item, nested ones included, and returns the first whose key role matches;
    // it returns nullptr if none does.
    auto item = [&](qint64 key) {
        QTreeWidgetItemIterator it(tree);
        for (; *it; ++it)
            if ((*it)->data(0, accounts::GroupTree::kKeyRole).toLongLong() == key) return *it;
        return static_cast<QTreeWidgetItem*>(nullptr);
    };
    QTreeWidgetItem* customers = item(m_customers);
    QTreeWidgetItem* suppliers = item(m_suppliers);
    QTreeWidgetItem* sub = item(wholesale);
    ASSERT_TRUE(customers && suppliers && sub);
    auto icon = [](QTreeWidgetItem* i) { return i->icon(0).pixmap(16, 16).toImage(); };
    ASSERT_FALSE(icon(customers).isNull());
    const QImage openTop = icon(customers);
    EXPECT_NE(openTop, icon(suppliers));  // open with its subgroup, against closed without
    EXPECT_NE(icon(sub), icon(suppliers));  // another level, another colour
    // The top-level picture follows the expansion state: a collapsed item with children draws like
    // the childless suppliers item, and expanding it brings back the open picture.
    customers->setExpanded(false);
    EXPECT_EQ(icon(customers), icon(suppliers));
    customers->setExpanded(true);
    EXPECT_EQ(icon(customers), openTop);
}

}  // namespace
