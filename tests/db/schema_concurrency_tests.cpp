// Several users writing the same account and item at once, each on an attachment of his own
// (the embedded engine lets one process hold several attachments to one file): no writer
// waits for or conflicts with another, and the cards always show the sums.

#include <QStringList>
#include <atomic>
#include <mutex>
#include <thread>

#include "db/schema_fixture.h"

namespace schematest {
namespace {

// Tests that several attachments to one database file can write the same account card (CARI_KART)
// and item card (STOK_KART) at the same time while the cards' totals stay equal to the sums of
// their movements. The fixture's SetUp creates one account and one item and commits them, and
// every test then works on m_account and m_item. The parameterised test interleaves two
// transactions under four wait/snapshot option sets. The other tests write back stale card
// columns, run writer threads against a snapshot reader, and race a delete against a post. Each
// test ends by asking committedDifferences() for an empty list.
struct OptionsCase {
    const char* name;
    fb::TransactionOptions options;
};

// Google Test calls this to print a parameter, so failure messages show only the case name.
void PrintTo(const OptionsCase& c, std::ostream* out) {
    *out << c.name;
}

class SchemaConcurrencyTest : public SchemaTest {
  protected:
    // The commit makes the new cards visible to transactions on the other attachments that each
    // test opens.
    void SetUp() override {
        m_account = addAccount(tr());
        m_item = addItem(tr());
        tr().commit();
    }

    qint64 m_account = 0;
    qint64 m_item = 0;
};

class SchemaInterleavedTest : public SchemaConcurrencyTest,
                              public ::testing::WithParamInterface<OptionsCase> {};

TEST_P(SchemaInterleavedTest, TwoAttachmentsWriteTheSameCardsAndBothCommit) {
    const fb::TransactionOptions options = GetParam().options;
    fb::Database dbA = attach();
    fb::Database dbB = attach();
    // Both transactions use the same options, so each parameter case tests one isolation and
    // lock-wait mode on both sides.
    Transaction a(dbA, options), b(dbB, options);
    // Base fields shared by the sale and the purchase: both point to the same account and item,
    // with STOK_ISLE and CARI_ISLE set to 1.
    const Fields sameCards{{"CARI_KART_ID", m_account},
                           {"STOK_KART_ID", m_item},
                           {"TARIH", date(2024, 10, 1)},
                           {"STOK_ISLE", 1},
                           {"CARI_ISLE", 1}};
    // Copies the shared fields, adds quantity and unit price, inserts into the given table and
    // returns the new row's id.
    auto trade = [&](Transaction& t, const char* table, const char* quantity, const char* price) {
        Fields f = sameCards;
        f.push_back({"MIKTAR", dec(quantity)});
        f.push_back({"BIRIM_FIYAT", dec(price)});
        return insertRow(t, table, std::move(f));
    };

    qint64 movementA = 0, saleB = 0;
    auto steps = [&] {
        movementA = addAccountMovement(a, m_account, "B", "10");
        addAccountMovement(b, m_account, "B", "20");
        addStockMovement(a, m_item, "G", "5", "2", {{"CARI_KART_ID", m_account}});
        saleB = trade(b, "SATIS", "3", "4");
        trade(a, "ALIS", "7", "1");
        addStockMovement(b, m_item, "C", "1", "1");
    };
    // The six writes alternate between a and b on the same two cards; the test stops unless
    // errorOf reports no error for any of them.
    ASSERT_EQ(errorOf(steps), QString());

    // Each sees its own work and nothing of the other's that is not committed.
    EXPECT_EQ(accountTotals(a, m_account), totals("10", "17", "A"));
    EXPECT_EQ(accountTotals(b, m_account), totals("32", "0", "B"));
    EXPECT_EQ(stockTotals(a, m_item), totals("12", "0", "G"));
    EXPECT_EQ(stockTotals(b, m_item), totals("0", "4", "C"));

    auto more = [&] {
        // commitRetaining publishes each side's work and keeps the transaction open for the
        // updates below.
        b.commitRetaining();
        a.commitRetaining();
        updateRow(a, "CARI_HAREKET", movementA, {{"TUTAR", dec("11")}});
        updateRow(b, "SATIS", saleB, {{"MIKTAR", dec("4")}});
        addAccountMovement(a, m_account, "A", "0.5");
        a.commit();
        b.commit();
    };
    EXPECT_EQ(errorOf(more), QString());

    // Account: 11 + 20 + sale 4 x 4 = 47 in; 10 + 7 + 0.5 = 17.5 out. Stock: 12 in; 4 + 1 = 5 out.
    EXPECT_EQ(accountTotals(tr(), m_account), totals("47", "17.5", "B"));
    EXPECT_EQ(stockTotals(tr(), m_item), totals("12", "5", "G"));
    EXPECT_EQ(committedDifferences(), QStringList());
}

// The four combinations of the wait and snapshot options; the lambda turns each case's name into
// the test-name suffix.
INSTANTIATE_TEST_SUITE_P(
    Options, SchemaInterleavedTest,
    ::testing::Values(OptionsCase{"ReadCommittedNoWait", {}},
                      OptionsCase{"ReadCommittedWait", {.wait = true}},
                      OptionsCase{"SnapshotWait", {.wait = true, .snapshot = true}},
                      OptionsCase{"SnapshotNoWait", {.snapshot = true}}),
    [](const ::testing::TestParamInfo<OptionsCase>& info) { return std::string(info.param.name); });

// The card's stored columns, as a card window reads and later writes them back.
Fields storedColumns(Transaction& t, const QString& table, qint64 id) {
    // Reads the table's column names from the system tables in position order, leaving out ID and
    // computed columns (these cannot be written). It then fetches each column's current value for
    // the row, giving the full stored row as read at that moment.
    fb::Statement names(t,
                        "SELECT TRIM(RF.RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS RF "
                        "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                        "WHERE RF.RDB$RELATION_NAME = :T AND F.RDB$COMPUTED_BLR IS NULL "
                        "AND RF.RDB$FIELD_NAME <> 'ID' ORDER BY RF.RDB$FIELD_POSITION");
    names.set("T", table);
    names.execute();
    Fields columns;
    while (names.next()) {
        const QString column = names.value(0).toString();
        columns.push_back({column, field(t, table, id, column)});
    }
    return columns;
}

TEST_F(SchemaConcurrencyTest, CardWrittenBackWithStaleValuesKeepsTheTotals) {
    // Committed baseline: 100 in on the account, 5 in on the item, and a note that the write-back
    // must keep.
    addAccountMovement(tr(), m_account, "B", "100");
    addStockMovement(tr(), m_item, "G", "5", "1");
    updateRow(tr(), "CARI_KART", m_account, {{"NOTLAR", "eski not"}});
    tr().commit();

    fb::Database windowDb = attach();
    Transaction window(windowDb);
    // The window's snapshot of both cards, stored total columns included, which goes stale once
    // the other user posts.
    Fields account = storedColumns(window, "CARI_KART", m_account);
    Fields item = storedColumns(window, "STOK_KART", m_item);
    // Guards against an empty column list, which would make the write-back below a no-op.
    ASSERT_GT(account.size(), 20u);
    ASSERT_EQ(accountTotals(window, m_account), totals("100", "0", "B"));

    // Another user posts to the same cards meanwhile; the first write comes while his
    // transaction is still open, the second after he committed.
    fb::Database otherDb = attach();
    Transaction other(otherDb);
    addAccountMovement(other, m_account, "A", "30");
    // Because it carries CARI_KART_ID, this stock movement also debits the account by 2 x 1 = 2.
    addStockMovement(other, m_item, "C", "2", "1", {{"CARI_KART_ID", m_account}});
    // Only the title changes; every other column, totals included, keeps the value read before the
    // other user's posts.
    for (auto& [column, value] : account)
        if (column == "UNVANI") value = QStringLiteral("YENİ UNVAN");
    EXPECT_EQ(errorOf([&] { updateRow(window, "CARI_KART", m_account, account); }), QString());
    other.commit();
    EXPECT_EQ(errorOf([&] { updateRow(window, "STOK_KART", m_item, item); }), QString());
    window.commit();

    // The totals count both of the other user's posts (100 + 2 in, 30 out) and not the stale
    // values the window wrote back.
    EXPECT_EQ(accountTotals(tr(), m_account), totals("102", "30", "B"));
    EXPECT_EQ(stockTotals(tr(), m_item), totals("5", "2", "G"));
    EXPECT_EQ(rowText(tr(), "CARI_KART", m_account, "UNVANI, NOTLAR"), "YENİ UNVAN/eski not");
    EXPECT_EQ(committedDifferences(), QStringList());
}

TEST_F(SchemaConcurrencyTest, WriterThreadsOnTheirOwnAttachmentsNeverCollide) {
    constexpr int kWriters = 3;
    constexpr int kRounds = 25;
    std::mutex lock;
    QStringList errors;
    auto report = [&](const QString& what) {
        std::lock_guard<std::mutex> g(lock);
        // Only the first five messages are kept, under the mutex because every thread can report.
        if (errors.size() < 5) errors << what;
    };
    // Each writer decrements this as it exits, even after an error, so the reader's loop ends.
    std::atomic<int> writersLeft{kWriters};
    // What the committed rounds added, to compare with the cards afterwards.
    std::atomic<qint64> debitCents{0}, creditCents{0}, stockIn{0}, stockOut{0};

    auto writer = [&](int seed) {
        try {
            fb::Database own = attach();
            Transaction t(own);
            for (int round = 0; round < kRounds; ++round) {
                const bool debit = round % 2 == 1;
                // Seeds are 1000 apart, so amounts differ across writers; seed 1000, round 3 gives
                // 100325 cents, "1003.25", posted as "B" because round 3 is odd.
                const qint64 cents = 100 * (seed + round) + 25;
                addAccountMovement(t, m_account, debit ? "B" : "A",
                                   core::Decimal(cents, 2).toString().toLatin1().constData());
                // Quantities cycle 1 to 5; the update below raises each sale's quantity by one
                // before it commits.
                const qint64 quantity = round % 5 + 1;
                const qint64 sale = insertRow(t, "SATIS",
                                              {{"TARIH", date(2024, 10, 1)},
                                               {"CARI_KART_ID", m_account},
                                               {"STOK_KART_ID", m_item},
                                               {"MIKTAR", quantity},
                                               {"BIRIM_FIYAT", dec("3.5")},
                                               {"STOK_ISLE", 1},
                                               {"CARI_ISLE", 1}});
                updateRow(t, "SATIS", sale, {{"MIKTAR", quantity + 1}});
                addStockMovement(t, m_item, "G", "2", "1.5", {{"CARI_KART_ID", m_account}});
                // Rounds 0, 7, 14 and 21 roll back, so 21 of 25 rounds per writer commit; only
                // committed rounds are added to the expected sums.
                if (round % 7 == 0) {
                    t.rollback();
                    continue;
                }
                t.commit();
                // sale: debit 3.5 x (quantity + 1); stock movement "G" 2 x 1.5 credits 3
                (debit ? debitCents : creditCents) += cents;
                // Sale 3.5 x (quantity + 1) as cents; with quantity 2 this adds 1050.
                debitCents += 350 * (quantity + 1);
                creditCents += 300;
                stockOut += quantity + 1;
                stockIn += 2;
            }
        } catch (const fb::DbError& e) {
            report(e.text());
        } catch (const std::exception& e) {
            report(QString::fromStdString(e.what()));
        }
        --writersLeft;
    };

    // A reader sees, in each snapshot, card totals equal to the sums of the movements.
    auto reader = [&] {
        try {
            fb::Database own = attach();
            // Each pass opens a fresh read-only snapshot and counts the account if its
            // TOPLAM_BAKIYE differs from the sum of BORC_TUTAR - ALACAK_TUTAR over its movements.
            // COALESCE makes an account with no movements compare against 0.
            while (writersLeft > 0) {
                Transaction snapshot(own,
                                     fb::TransactionOptions{.readOnly = true, .snapshot = true});
                const qint64 off =
                    scalarInt(snapshot,
                              "SELECT COUNT(*) FROM CARI_KART K WHERE K.ID = :ID AND "
                              "K.TOPLAM_BAKIYE IS DISTINCT FROM (SELECT COALESCE(SUM(BORC_TUTAR - "
                              "ALACAK_TUTAR), 0) FROM CARI_HAREKET H WHERE H.CARI_KART_ID = K.ID)",
                              {{"ID", m_account}});
                if (off != 0) report("a snapshot saw totals different from the sums");
            }
        } catch (const fb::DbError& e) {
            report(e.text());
        } catch (const std::exception& e) {
            report(QString::fromStdString(e.what()));
        }
    };

    std::vector<std::thread> threads;
    for (int k = 0; k < kWriters; ++k) threads.emplace_back(writer, 1000 * (k + 1));
    // Three writers plus one reader; all are joined before the totals are checked.
    threads.emplace_back(reader);
    for (auto& th : threads) th.join();

    EXPECT_EQ(errors, QStringList());
    const Totals account = accountTotals(tr(), m_account);
    // The accumulated cents are turned back into two-decimal amounts to compare with the card's in
    // and out totals.
    EXPECT_EQ(account.in, core::Decimal(debitCents, 2));
    EXPECT_EQ(account.out, core::Decimal(creditCents, 2));
    EXPECT_EQ(stockTotals(tr(), m_item).in, core::Decimal(stockIn, 0));
    EXPECT_EQ(stockTotals(tr(), m_item).out, core::Decimal(stockOut, 0));
    EXPECT_EQ(committedDifferences(), QStringList());
}

// A card deleted while another user posts to it: one of the two is refused in words, and no
// movement is ever left pointing to nothing.
TEST_F(SchemaConcurrencyTest, ADeleteRacingAPostLeavesNoOrphan) {
    fb::Database dbA = attach();
    fb::Database dbB = attach();
    {
        Transaction a(dbA), b(dbB);
        // A holds an uncommitted movement on the card while B tries to delete it.
        addAccountMovement(a, m_account, "B", "10");  // posted, not yet committed
        try {
            fb::Statement::run(b, "DELETE FROM CARI_KART WHERE ID = :ID", {{"ID", m_account}});
            ADD_FAILURE() << "the card went while a movement was being posted to it";
        } catch (const fb::DbError& e) {
            // Either a lock conflict or the schema's own message is accepted; any other error
            // fails with its text.
            EXPECT_TRUE(e.isConflict() || e.text().startsWith(QStringLiteral("Bu kayda bağlı"))) << e.text().toStdString();
        }
        a.commit();
    }
    {
        Transaction b(dbB);
        try {
            // The movement is now committed, so the delete must be refused by the dependency
            // check.
            fb::Statement::run(b, "DELETE FROM CARI_KART WHERE ID = :ID", {{"ID", m_account}});
            ADD_FAILURE() << "a card with movements was deleted";
        } catch (const fb::DbError& e) {
            EXPECT_TRUE(e.text().startsWith(QStringLiteral("Bu kayda bağlı hareketler"))) << e.text().toStdString();
            // The user-facing text must not mention the foreign key, while the error detail must
            // still carry it.
            EXPECT_FALSE(e.text().contains(QStringLiteral("FOREIGN KEY"), Qt::CaseInsensitive))
                << e.text().toStdString();
            EXPECT_TRUE(e.detail().contains(QStringLiteral("FOREIGN KEY"), Qt::CaseInsensitive))
                << e.detail().toStdString();
        }
    }
    {
        // A fresh account with no movements, so B's delete succeeds and is committed before A
        // posts.
        const qint64 other = addAccount(tr());
        tr().commit();
        Transaction b(dbB);
        fb::Statement::run(b, "DELETE FROM CARI_KART WHERE ID = :ID", {{"ID", other}});
        b.commit();
        Transaction a(dbA);
        try {
            // Posting to the deleted card must fail with the schema's message rather than a raw
            // constraint error.
            addAccountMovement(a, other, "B", "10");
            ADD_FAILURE() << "a movement was posted to a deleted card";
        } catch (const fb::DbError& e) {
            EXPECT_TRUE(e.text().startsWith(QStringLiteral("Bağlı olduğu kart"))) << e.text().toStdString();
            EXPECT_FALSE(e.text().contains(QStringLiteral("FOREIGN KEY"), Qt::CaseInsensitive))
                << e.text().toStdString();
        }
    }
    EXPECT_EQ(committedDifferences(), QStringList());
}

}  // namespace
}  // namespace schematest
