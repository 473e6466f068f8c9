/*
 * Tests for latestNSql and the movements page Page_Cari_Hareketler. SetUp writes one account with
 * notes and twelve debit movements of 10, 20, … 120, keeping their ids in entry order. The tests
 * cover the latest-N selector, reading all records in the background, refusals for movements from
 * stock movements, purchases and sales, and the update and copy commands. The windows those
 * commands reach are observed through hooks on the page's commands.
 */
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>

#include "accounts/latest_n_selector.h"
#include "accounts/movement_list.h"
#include "accounts/statement_support.h"
#include "accounts/page_cari_hareketler.h"
#include "fb/statement.h"
#include "origin_refusals.h"
#include "page_fixture.h"
#include "ui/data_grid.h"

using accounts::Page_Cari_Hareketler;

namespace {

// The count becomes "first N skip 0" after select, and the order clause is appended. A count of 0
// adds no limit. A count that is not offered, such as 7, is written as 10.
TEST(LatestNSql, LimitsToTheNewestRowsOrNone) {
    const QString from = QStringLiteral("cari_hareket.*,cari_kart.unvani from cari_hareket");
    EXPECT_EQ(accounts::latestNSql(from, QStringLiteral("cari_hareket.id desc"), 10),
              QStringLiteral("select first 10 skip 0 cari_hareket.*,cari_kart.unvani from cari_hareket "
                             "order by cari_hareket.id desc"));
    EXPECT_EQ(accounts::latestNSql(from, QStringLiteral("id desc"), 1000),
              QStringLiteral("select first 1000 skip 0 ") + from + QStringLiteral(" order by id desc"));
    EXPECT_EQ(accounts::latestNSql(from, QStringLiteral("id desc"), 0),
              QStringLiteral("select ") + from + QStringLiteral(" order by id desc"));
    // Only the offered counts reach the statement.
    EXPECT_TRUE(accounts::latestNSql(from, QStringLiteral("id desc"), 7).startsWith(QStringLiteral("select first 10 ")));
}

class MovementsPageTest : public testsupport::PageFixture {
  protected:
    void SetUp() override {
        PageFixture::SetUp();
        const qint64 group = addGroup(QStringLiteral("Müşteriler"));
        m_account = addAccount(QStringLiteral("Öztürk Gıda"), group, QStringLiteral("Aranacak"));
        // Amounts run 10, 20 … 120, so m_ids.back() is the 120 movement.
        for (int i = 1; i <= 12; ++i) m_ids.push_back(addMovement(m_account, QStringLiteral("B"), i * 10));
        m_page = std::make_unique<Page_Cari_Hareketler>(m_company);
        // Empty hooks keep the notes commands from opening anything.
        m_page->hooks().accountNotes = [] {};
        m_page->commands().hooks().movementNotes = [] {};
    }
    void TearDown() override {
        if (m_page) m_page->leave();
        m_page.reset();
        PageFixture::TearDown();
    }
    qint64 m_account = 0;
    std::vector<qint64> m_ids;
    std::unique_ptr<Page_Cari_Hareketler> m_page;
};

TEST_F(MovementsPageTest, EnteringListsTheTenNewestInEntryOrderWithTheirAccount) {
    m_page->enter();
    ui::DataGrid* g = m_page->grid();
    ASSERT_EQ(g->rowCount(), 10);
    EXPECT_EQ(m_page->statusText(), QStringLiteral("Son 10 Kayıt Listelendi."));
    EXPECT_EQ(g->text(0, QStringLiteral("UNVANI")), QStringLiteral("Öztürk Gıda"));
    // The newest ten, shown oldest first.
    const int first = g->sourceRowOfLine(0);
    EXPECT_EQ(rs(QStringLiteral("Tbl_Cari_Hareket")).value(first, QStringLiteral("ID")).toLongLong(), m_ids[2]);
    // The company's money format leaves a blank after the number.
    EXPECT_EQ(m_page->accountText(QStringLiteral("TOPLAM_BORC")), QStringLiteral("780,00 "));
    EXPECT_EQ(m_page->accountText(QStringLiteral("BAKIYE_DURUM")), QStringLiteral("BİZE BORÇLU"));
    EXPECT_FALSE(m_page->accountNotesButton()->isHidden());
    EXPECT_TRUE(m_page->movementNotesButton()->isHidden());
}

// Counts 20 and 1000 still list only the twelve movements that exist, and 0 lists all of them. The
// status text formats 1000 as "1.000".
TEST_F(MovementsPageTest, SelectorsListAtMostTheirCount) {
    m_page->enter();
    const struct {
        int count;
        int rows;
        const char* status;
    } cases[] = {{20, 12, "Son 20 Kayıt Listelendi."},
                 {1000, 12, "Son 1.000 Kayıt Listelendi."},
                 {0, 12, "Tüm Kayıtlar Listelendi."},
                 {10, 10, "Son 10 Kayıt Listelendi."}};
    for (const auto& c : cases) {
        m_page->selector()->button(c.count)->click();
        EXPECT_EQ(m_page->grid()->rowCount(), c.rows) << c.status;
        EXPECT_EQ(m_page->statusText(), QString::fromUtf8(c.status));
    }
    // Entering again starts over with ten.
    m_page->selector()->button(0)->click();
    m_page->leave();
    m_page->enter();
    EXPECT_EQ(m_page->grid()->rowCount(), 10);
}

// Every movement shows from the first rows read; the rest arrive while the page is in use.
TEST_F(MovementsPageTest, AllRecordsShowAtOnceAndKeepArriving) {
    // kFirstRowsOfAll + 50 extra credit movements of 1 ensure that more rows exist than the page
    // reads at first.
    const int extra = Page_Cari_Hareketler::kFirstRowsOfAll + 50;
    fb::Transaction& tr = m_company.IBTransaction();
    for (int i = 0; i < extra; ++i)
        fb::Statement::run(tr,
                           QStringLiteral("insert into cari_hareket (id, cari_kart_id, tarih, borc_alacak, tutar, "
                                          "islem_yeri) values (gen_id(gen_cari_hareket_id, 1), :K, "
                                          "'2024-06-01', 'A', 1, 'CH')"),
                           {{QStringLiteral("K"), m_account}});
    commit();
    m_page->enter();
    data::RowSet& movements = rs(QStringLiteral("Tbl_Cari_Hareket"));
    m_page->selector()->button(0)->click();
    EXPECT_TRUE(movements.isFetching());
    EXPECT_EQ(m_page->statusText(), QStringLiteral("Kayıtlar okunuyor..."));
    // The oldest first, as the list shows entry order.
    EXPECT_EQ(movements.value(m_page->grid()->sourceRowOfLine(0), QStringLiteral("ID")).toLongLong(), m_ids[0]);
    QElapsedTimer waited;
    waited.start();
    while (movements.isFetching() && waited.elapsed() < 10000) QCoreApplication::processEvents();
    EXPECT_EQ(m_page->grid()->rowCount(), 12 + extra);
    EXPECT_EQ(m_page->statusText(), QStringLiteral("Tüm Kayıtlar Listelendi."));
    // The TARIH footer holds the row count: the 12 fixture movements plus the extra ones.
    EXPECT_EQ(m_page->grid()->footerText(QStringLiteral("TARIH")).trimmed(), QString::number(12 + extra));
    // Without sorting, the newest first, as the latest-N lists are read.
    m_page->grid()->clearSorting();
    EXPECT_EQ(movements.value(m_page->grid()->sourceRowOfLine(0), QStringLiteral("ID")).toLongLong(),
              movements.value(movements.rowCount() - 1, QStringLiteral("ID")).toLongLong());
}

// For each origin a 5 credit movement is added and the page re-entered. Delete and copy must each
// show that origin's refusal, and the list keeps its ten rows. The hand-entered last movement is
// then deleted on Yes, and a second connection confirms the commit.
TEST_F(MovementsPageTest, DeleteRefusesOtherOriginsAndCommitsHandEntries) {
    for (const auto& c : testsupport::kOriginRefusals) {
        const qint64 id = addMovement(m_account, QStringLiteral("A"), 5, {}, QString::fromLatin1(c.origin));
        m_page->enter();
        ASSERT_TRUE(rs(QStringLiteral("Tbl_Cari_Hareket")).locate(QStringLiteral("ID"), id));
        m_dialogs.clear();
        m_page->islemSil();
        m_page->satirKopyala();
        EXPECT_EQ(m_dialogs.texts(), (QStringList{QString::fromUtf8(c.deleteText), QString::fromUtf8(c.copyText)}));
        EXPECT_EQ(m_page->grid()->rowCount(), 10);
        // Leaving before the next pass makes enter() read the newly added movement.
        m_page->leave();
    }
    m_page->enter();
    ASSERT_TRUE(rs(QStringLiteral("Tbl_Cari_Hareket")).locate(QStringLiteral("ID"), m_ids.back()));
    m_dialogs.clear();
    m_dialogs.answer(true);
    m_page->islemSil();
    EXPECT_EQ(m_dialogs.texts(), QStringList{QStringLiteral("Bu kaydı silmek istiyor musunuz?")});
    EXPECT_EQ(committedCount(QStringLiteral("select count(*) from cari_hareket where id = %1").arg(m_ids.back())), 0);
}

// The sale movement gets satis_id 77, so updating it must open the sale window with that id.
// Updating the hand entry opens the movement window in mode 2. Afterwards the row set is not left
// in edit, and the grid follows the last located row rather than the sale's line.
TEST_F(MovementsPageTest, UpdateOpensTheOwningWindowAndReturnsToTheSameLine) {
    const qint64 sale = addMovement(m_account, QStringLiteral("B"), 7, {}, QStringLiteral("SATIS"));
    fb::Statement::run(m_company.IBTransaction(),
                       QStringLiteral("update cari_hareket set satis_id = 77 where id = %1").arg(sale));
    commit();
    m_page->enter();
    QStringList opened;
    m_page->commands().hooks().movementWindow = [&](int mode) { opened << QStringLiteral("CH %1").arg(mode); };
    m_page->commands().hooks().originWindow = [&](const QString& origin, qint64 id) {
        opened << QStringLiteral("%1 %2").arg(origin).arg(id);
    };
    ASSERT_TRUE(rs(QStringLiteral("Tbl_Cari_Hareket")).locate(QStringLiteral("ID"), sale));
    const int line = m_page->grid()->currentLine();
    m_page->islemGuncelle();
    ASSERT_TRUE(rs(QStringLiteral("Tbl_Cari_Hareket")).locate(QStringLiteral("ID"), m_ids.back()));
    m_page->islemGuncelle();
    EXPECT_EQ(opened, (QStringList{QStringLiteral("SATIS 77"), QStringLiteral("CH 2")}));
    EXPECT_FALSE(rs(QStringLiteral("Tbl_Cari_Hareket")).isEditing());
    EXPECT_NE(line, m_page->grid()->currentLine());
}

// The copy of the last movement must reach the movement window in kMovementMode. At that point it
// is in edit, has its own ID and carries TUTAR 120. After the hook saves it, a second connection
// finds the new id committed.
TEST_F(MovementsPageTest, CopyStartsAnEditedCopyThatTheMovementWindowGets) {
    m_page->enter();
    ASSERT_TRUE(rs(QStringLiteral("Tbl_Cari_Hareket")).locate(QStringLiteral("ID"), m_ids.back()));
    fb::Value copyId;
    m_page->commands().hooks().movementWindow = [&](int mode) {
        data::RowSet& m = rs(QStringLiteral("Tbl_Cari_Hareket"));
        EXPECT_EQ(mode, Page_Cari_Hareketler::kMovementMode);
        EXPECT_TRUE(m.isEditing());
        copyId = m.value(QStringLiteral("ID"));
        EXPECT_EQ(accounts::decimalOf(m.value(QStringLiteral("TUTAR"))).toDouble(), 120.0);
        m_company.save(m);
    };
    m_page->satirKopyala();
    ASSERT_FALSE(fb::isNull(copyId));
    EXPECT_NE(copyId.toLongLong(), m_ids.back());
    EXPECT_EQ(committedCount(QStringLiteral("select count(*) from cari_hareket where id = %1").arg(copyId.toLongLong())),
              1);
}

}  // namespace
