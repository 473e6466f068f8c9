// The totals journal: one slot per attachment, a slot of its own for a transaction that
// collides with another of the same attachment, and the merge at connect.

#include <chrono>
#include <future>

#include "db/schema_fixture.h"

namespace schematest {
namespace {

class SchemaJournalTest : public SchemaTest {
  protected:
    qint64 slotRows(Transaction& t, qint64 account, const char* condition = "1 = 1") {
        return scalarInt(t,
                         QStringLiteral("SELECT COUNT(*) FROM CARI_TOPLAM WHERE CARI_KART_ID = :ID "
                                        "AND YUVA > 0 AND %1")
                             .arg(QLatin1String(condition)),
                         {{"ID", account}});
    }
};

TEST_F(SchemaJournalTest, AnAttachmentKeepsOneSlotPerCardAcrossCommits) {
    const qint64 account = addAccount(tr());
    const qint64 item = addItem(tr());
    for (int i = 0; i < 3; ++i) {
        addAccountMovement(tr(), account, "B", "1");
        addStockMovement(tr(), item, "G", "1", "1", {{"CARI_KART_ID", account}});
        tr().commit();
    }
    EXPECT_EQ(slotRows(tr(), account), 1);
    EXPECT_EQ(scalarInt(tr(), "SELECT COUNT(*) FROM STOK_TOPLAM WHERE STOK_KART_ID = :ID",
                        {{"ID", item}}),
              1);
    EXPECT_EQ(accountTotals(tr(), account), totals("3", "3", "K"));
}

TEST_F(SchemaJournalTest, SecondTransactionOfAnAttachmentTakesASlotOfItsOwn) {
    // The program's transactions never wait. (A transaction that waits gets its slot only
    // after the lock manager's deadlock scan, some ten seconds.)
    const fb::TransactionOptions options[] = {{}, {.snapshot = true}};
    for (const auto& o : options) {
        SCOPED_TRACE(o.snapshot ? "snapshot" : "read committed");
        const qint64 account = addAccount(tr());
        tr().commit();
        Transaction first(db(), o), second(db(), o);
        addAccountMovement(first, account, "B", "1");
        EXPECT_EQ(errorOf([&] { addAccountMovement(second, account, "B", "10"); }), QString());
        EXPECT_EQ(errorOf([&] { addAccountMovement(first, account, "A", "2"); }), QString());
        EXPECT_EQ(errorOf([&] { second.commit(); }), QString());
        EXPECT_EQ(errorOf([&] { first.commit(); }), QString());
        EXPECT_EQ(slotRows(tr(), account), 2);
        EXPECT_EQ(accountTotals(tr(), account), totals("11", "2", "B"));

        // Later transactions are back on the attachment's slot: no row per commit.
        addAccountMovement(tr(), account, "B", "5");
        tr().commit();
        EXPECT_EQ(slotRows(tr(), account), 2);
        EXPECT_EQ(accountTotals(tr(), account), totals("16", "2", "B"));
    }
    EXPECT_EQ(committedDifferences(), QStringList());
}

TEST_F(SchemaJournalTest, ConnectMergesRowsOfEndedAttachmentsOnly) {
    const qint64 account = addAccount(tr());
    const qint64 item = addItem(tr());
    const qint64 running = scalarInt(tr(), "SELECT CURRENT_CONNECTION FROM RDB$DATABASE");
    tr().commit();
    {
        fb::Database ended = attach();
        Transaction t(ended);
        addAccountMovement(t, account, "B", "7");
        addStockMovement(t, item, "G", "2", "1", {{"CARI_KART_ID", account}});
        t.commit();
    }
    addAccountMovement(tr(), account, "B", "16");
    tr().commit();
    EXPECT_EQ(slotRows(tr(), account), 2);

    fb::Database next = attach();  // merges at connect
    Transaction t(next);
    EXPECT_EQ(slotRows(t, account), 1);
    const QByteArray ofRunning = "BAGLANTI = " + QByteArray::number(running);
    EXPECT_EQ(slotRows(t, account, ofRunning.constData()), 1);
    EXPECT_EQ(scalarInt(t, "SELECT COUNT(*) FROM STOK_TOPLAM WHERE YUVA > 0"), 0);
    EXPECT_EQ(scalarInt(t, "SELECT COUNT(*) FROM CARI_TOPLAM WHERE YUVA = 0 AND CARI_KART_ID = :ID",
                        {{"ID", account}}),
              1);
    EXPECT_EQ(accountTotals(t, account), totals("23", "2", "B"));
    EXPECT_EQ(stockTotals(t, item), totals("2", "0", "G"));

    // A merge run by hand finds nothing of running attachments to merge.
    EXPECT_EQ(scalarInt(t, "SELECT BIRLESEN FROM TOPLAMLARI_BIRLESTIR"), 0);
    t.commit();
    EXPECT_EQ(slotRows(tr(), account), 1);
    EXPECT_EQ(accountTotals(tr(), account), totals("23", "2", "B"));
}

TEST_F(SchemaJournalTest, ConnectLeavesACardBeyondRangeUnmergedAndMergesTheOthers) {
    const qint64 broken = addAccount(tr());
    const qint64 account = addAccount(tr());
    tr().commit();
    {
        fb::Database ended = attach();
        Transaction t(ended);
        addAccountMovement(t, account, "B", "7");
        t.commit();
    }
    // As an older database can hold it: the merged row and a row of an ended attachment,
    // each within range, their sum beyond.
    for (const qint64 slot : {0, 999999})
        fb::Statement::run(tr(),
                           "INSERT INTO CARI_TOPLAM (CARI_KART_ID, YUVA, BAGLANTI, KULLANICI, "
                           "BORC, ALACAK) VALUES (:ID, :YUVA, 999999, CURRENT_USER, "
                           "5000000000000, 0)",
                           {{"ID", broken}, {"YUVA", slot}});
    tr().commit();

    fb::Database next = attach();  // merges at connect
    Transaction t(next);
    EXPECT_EQ(slotRows(t, account), 0);
    EXPECT_EQ(accountTotals(t, account), totals("7", "0", "B"));
    EXPECT_EQ(slotRows(t, broken), 1);
    EXPECT_EQ(rowText(t, "CARI_KART", broken, "TOPLAM_BORC, TOPLAM_ALACAK"), "(null)/0.000000");
}

TEST_F(SchemaJournalTest, ConnectDoesNotWaitForAnotherAttachmentsOpenWork) {
    const qint64 account = addAccount(tr());
    tr().commit();
    {
        fb::Database ended = attach();
        Transaction t(ended);
        addAccountMovement(t, account, "B", "7");
        t.commit();
    }
    // Open, uncommitted work on the same card, with the wait option that would block.
    Transaction open(db(), fb::TransactionOptions{.wait = true});
    addAccountMovement(open, account, "B", "5");

    auto connecting = std::async(std::launch::async, [&] {
        fb::Database other = attach();
        Transaction t(other);
        return std::pair{slotRows(t, account), accountTotals(t, account)};
    });
    // A connect that waited would wait until the open transaction ends: end it then, so that
    // the test reports the fault instead of hanging.
    if (connecting.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
        ADD_FAILURE() << "the connect waited for another attachment's open transaction";
        open.rollback();
    }
    const auto [rows, seen] = connecting.get();
    // The ended attachment's row is merged; the open one is not yet visible to others.
    EXPECT_EQ(rows, 0);
    EXPECT_EQ(seen, totals("7", "0", "B"));
    open.commit();
    EXPECT_EQ(slotRows(tr(), account), 1);
    EXPECT_EQ(accountTotals(tr(), account), totals("12", "0", "B"));
    EXPECT_EQ(committedDifferences(), QStringList());
}

}  // namespace
}  // namespace schematest
