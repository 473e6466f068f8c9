// Incremental reading of a row set: the first rows at once, the rest from the event loop.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <functional>

#include "core/decimal.h"
#include "data/row_set.h"
#include "fb/statement.h"
#include "support/fb_fixture.h"
#include "support/recording_dialogs.h"

using data::RowSet;

namespace {

// Number of movements in the shared suite database; the expected counts and indexes below follow
// from it, e.g. the last row is 2999 and an appended one 3000.
constexpr int kMovements = 3000;
// Rows read at open when reading incrementally, so the first background slice starts at index 100.
constexpr int kFirstRows = 100;

// The outer join keeps every movement even without a matching account, and ordering by id fixes
// row positions, so description "Hareket n" is found at index n - 1.
const QString kMovementSql = QStringLiteral(
    "select cari_hareket.*, cari_kart.unvani from cari_hareket left outer join cari_kart on "
    "(cari_hareket.cari_kart_id = cari_kart.id) order by cari_hareket.id");

// One company database with kMovements movements of one account, built once for the suite.
class IncrementalRowSetTest : public ::testing::Test {
  protected:
    // Builds the database once per suite: one account and 3000 movements inserted in one
    // transaction, committed at the end so each test's own connection sees them.
    static void SetUpTestSuite() {
        s_dir = new testsupport::TempDir;
        const QString path = s_dir->file(QStringLiteral("firma.fdb"));
        testsupport::createFromScript(path, QStringLiteral("company.sql"));
        fb::Database db = fb::Database::attach(testsupport::embedded(path));
        fb::Transaction tr(db);
        const qint64 account = fb::nextValue(tr, QStringLiteral("GEN_CARI_KART_ID"));
        fb::Statement::run(tr,
                           QStringLiteral("INSERT INTO CARI_KART (ID, UNVANI, CARI_GRUP_ID) "
                                          "VALUES (:ID, 'Hesap Bir', -1)"),
                           {{QStringLiteral("ID"), account}});
        fb::Statement insert(
            tr, QStringLiteral("INSERT INTO CARI_HAREKET (ID, CARI_KART_ID, TARIH, ACIKLAMA, "
                               "EVRAK_NO, BORC_ALACAK, TUTAR, ISLEM_YERI) VALUES (:ID, :CARI, "
                               ":TARIH, :ACIKLAMA, :NO, :BA, :TUTAR, 'CH')"));
        // The insert is prepared once and only its parameters change per row; each id is taken
        // from the generator before its row is written.
        for (int i = 1; i <= kMovements; ++i) {
            insert.set(QStringLiteral("ID"),
                       fb::nextValue(tr, QStringLiteral("GEN_CARI_HAREKET_ID")));
            insert.set(QStringLiteral("CARI"), account);
            // Dates repeat every 300 movements and document numbers every 97, so rows are not all
            // alike.
            insert.set(QStringLiteral("TARIH"), QDate(2024, 1, 1).addDays(i % 300));
            insert.set(QStringLiteral("ACIKLAMA"), QStringLiteral("Hareket %1").arg(i));
            insert.set(QStringLiteral("NO"), QStringLiteral("E-%1").arg(i % 97));
            // Every third movement (i = 3, 6, ...) is A, giving 1000 A and 2000 B.
            insert.set(QStringLiteral("BA"), i % 3 ? QStringLiteral("B") : QStringLiteral("A"));
            insert.set(QStringLiteral("TUTAR"), QVariant::fromValue(core::Decimal(i * 125, 2)));
            insert.execute();
        }
        tr.commit();
    }
    static void TearDownTestSuite() {
        delete s_dir;
        s_dir = nullptr;
    }

    // Each test attaches its own connection and transaction to the shared file; row sets read
    // through m_tr.
    void SetUp() override {
        m_db =
            fb::Database::attach(testsupport::embedded(s_dir->file(QStringLiteral("firma.fdb"))));
        m_tr = std::make_unique<fb::Transaction>(m_db);
    }
    void TearDown() override {
        m_tr.reset();
        m_db.close();
    }

    // Builds a fresh row set on m_tr each call; key and generator serve new rows, and only the
    // listed columns are written back, ACIKLAMA among them.
    std::unique_ptr<RowSet> movements(int firstRows, const QString& sql = kMovementSql) {
        data::RowSetDef def;
        def.name = QStringLiteral("Tbl_Cari_Hareket");
        def.sql = sql;
        def.table = QStringLiteral("CARI_HAREKET");
        def.key = QStringLiteral("ID");
        def.generator = QStringLiteral("GEN_CARI_HAREKET_ID");
        def.written = {QStringLiteral("CARI_KART_ID"), QStringLiteral("TARIH"),
                       QStringLiteral("ACIKLAMA"),     QStringLiteral("BORC_ALACAK"),
                       QStringLiteral("TUTAR"),        QStringLiteral("ISLEM_YERI")};
        auto rows = std::make_unique<RowSet>(*m_tr, def);
        // As the first test checks, firstRows 0 reads everything at open; a count above the total
        // also reads everything but starts no background read.
        rows->setIncremental(firstRows);
        return rows;
    }

    // Lets the event loop run the background read to its end.
    static void waitUntilRead(RowSet& rows) {
        // Polls every 5 ms for up to 60 s, so a read that never ends fails the assertion instead
        // of hanging the test.
        QElapsedTimer clock;
        clock.start();
        while (rows.isFetching() && clock.elapsed() < 60000) QTest::qWait(5);
        ASSERT_FALSE(rows.isFetching());
    }

    // Compares column names and every cell, naming the first differing row and column; proves a
    // sliced read equals a single full read.
    static void expectSameRows(const RowSet& a, const RowSet& b) {
        ASSERT_EQ(a.rowCount(), b.rowCount());
        ASSERT_EQ(a.columns(), b.columns());
        for (int r = 0; r < a.rowCount(); ++r)
            for (int c = 0; c < a.columnCount(); ++c)
                ASSERT_EQ(a.value(r, c), b.value(r, c))
                    << "row " << r << " " << a.columns()[c].toStdString();
    }

    static testsupport::TempDir* s_dir;
    fb::Database m_db;
    std::unique_ptr<fb::Transaction> m_tr;
};

// Created in SetUpTestSuite and deleted in TearDownTestSuite, so the file lives across all tests
// of the suite.
testsupport::TempDir* IncrementalRowSetTest::s_dir = nullptr;

// The full read at open is the reference; the incremental one must end with the same 3000 rows.
TEST_F(IncrementalRowSetTest, OpensWithTheFirstRowsAndReadsTheRestInTheBackground) {
    auto full = movements(0);
    full->open();
    EXPECT_FALSE(full->isFetching());
    ASSERT_EQ(full->rowCount(), kMovements);

    auto rows = movements(kFirstRows);
    QSignalSpy appended(rows.get(), &RowSet::rowsAppended);
    QSignalSpy finished(rows.get(), &RowSet::fetchFinished);
    rows->open();
    // open returns with exactly 100 rows and the first one current, while the read goes on.
    EXPECT_EQ(rows->rowCount(), kFirstRows);
    EXPECT_TRUE(rows->isFetching());
    EXPECT_EQ(rows->currentRow(), 0);
    waitUntilRead(*rows);

    EXPECT_EQ(finished.count(), 1);
    // Each rowsAppended carries the first new index and the count: the first slice must start at
    // 100, and the counts must add up to 3000.
    int next = kFirstRows;  // each slice goes on where the one before it ended
    for (const QList<QVariant>& slice : appended) {
        EXPECT_EQ(slice[0].toInt(), next);
        next += slice[1].toInt();
    }
    EXPECT_EQ(next, kMovements);
    expectSameRows(*rows, *full);
}

TEST_F(IncrementalRowSetTest, ReadsOnlyWhatIsThereWhenTheFirstRowsAreAll) {
    // 3010 first rows exceed the 3000 that exist, so open reads them all; the 20 ms wait gives a
    // stray fetchFinished time to arrive, and none may.
    auto rows = movements(kMovements + 10);
    QSignalSpy finished(rows.get(), &RowSet::fetchFinished);
    rows->open();
    EXPECT_EQ(rows->rowCount(), kMovements);
    EXPECT_FALSE(rows->isFetching());
    QTest::qWait(20);
    EXPECT_EQ(finished.count(), 0);
}

// What needs every row reads the rest first, while the rows read stay where they were.
TEST_F(IncrementalRowSetTest, WhatNeedsEveryRowReadsTheRestFirst) {
    struct Case {
        const char* name;
        std::function<void(RowSet&)> act;
        int rowCount;
        int currentRow;
    };
    // Each case reads the rest synchronously: "Hareket 2500" ends at index 2499, last at 2999,
    // append adds index 3000 for 3001 rows, and fetchAll keeps row 0 current; fetchFinished still
    // fires once.
    const Case cases[] = {
        {"locate a late row",
         [](RowSet& r) {
             ASSERT_TRUE(r.locate(QStringLiteral("ACIKLAMA"), QStringLiteral("Hareket 2500")));
         },
         kMovements, 2499},
        {"last", [](RowSet& r) { ASSERT_TRUE(r.last()); }, kMovements, kMovements - 1},
        {"append", [](RowSet& r) { r.append(); }, kMovements + 1, kMovements},
        {"fetchAll", [](RowSet& r) { r.fetchAll(); }, kMovements, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto rows = movements(kFirstRows);
        QSignalSpy finished(rows.get(), &RowSet::fetchFinished);
        rows->open();
        c.act(*rows);
        EXPECT_FALSE(rows->isFetching());
        EXPECT_EQ(rows->rowCount(), c.rowCount);
        EXPECT_EQ(rows->currentRow(), c.currentRow);
        EXPECT_EQ(finished.count(), 1);
        // append leaves its new row in editing; cancel drops it before the row set is destroyed.
        if (rows->isEditing()) rows->cancel();
    }
}

TEST_F(IncrementalRowSetTest, LocatingARowAlreadyReadLeavesTheRestInTheBackground) {
    auto rows = movements(kFirstRows);
    rows->open();
    ASSERT_TRUE(rows->locate(QStringLiteral("ACIKLAMA"), QStringLiteral("Hareket 50")));
    // "Hareket 50" is index 49, inside the first 100 rows, so locate needs no further read and the
    // background read continues.
    EXPECT_EQ(rows->currentRow(), 49);
    EXPECT_TRUE(rows->isFetching());
    waitUntilRead(*rows);
    EXPECT_EQ(rows->rowCount(), kMovements);
}

// Closing, replacing the statement or destroying the row set ends the read: no slice runs
// after it and nothing crashes.
TEST_F(IncrementalRowSetTest, StoppingWhileReadingEndsTheRead) {
    struct Case {
        const char* name;
        std::function<void(std::unique_ptr<RowSet>&)> stop;
    };
    const Case cases[] = {
        {"close", [](std::unique_ptr<RowSet>& r) { r->close(); }},
        {"setSql", [](std::unique_ptr<RowSet>& r) { r->setSql(kMovementSql); }},
        {"destroy", [](std::unique_ptr<RowSet>& r) { r.reset(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto rows = movements(kFirstRows);
        int appended = 0;
        QObject::connect(rows.get(), &RowSet::rowsAppended, [&](int, int n) { appended += n; });
        rows->open();
        // The 1 ms wait lets the event loop run, so a slice may arrive before the stop; only
        // slices after it count against the test.
        QTest::qWait(1);
        const int before = appended;
        c.stop(rows);
        // 50 ms leaves time for any queued slice; the appended total must not have moved.
        QTest::qWait(50);
        EXPECT_EQ(appended, before);
        // The destroy case leaves the pointer null; after close or setSql the row set is empty and
        // must reopen with 100 rows and read on to 3000.
        if (rows) {
            EXPECT_FALSE(rows->isFetching());
            EXPECT_EQ(rows->rowCount(), 0);
            // The row set opens again from the start.
            rows->open();
            EXPECT_EQ(rows->rowCount(), kFirstRows);
            waitUntilRead(*rows);
            EXPECT_EQ(rows->rowCount(), kMovements);
        }
    }
}

// "Kaydet" and "Vazgeç" commit and roll back retaining: the cursor goes on.
TEST_F(IncrementalRowSetTest, RetainingCommitsAndRollbacksKeepTheReadGoing) {
    auto full = movements(0);
    full->open();
    auto rows = movements(kFirstRows);
    rows->open();
    // Between slices the transaction commits and rolls back retaining; the cursor must survive
    // both and the rows still equal the full read.
    m_tr->commitRetaining();
    QTest::qWait(1);
    m_tr->rollbackRetaining();
    waitUntilRead(*rows);
    expectSameRows(*rows, *full);
}

// A transaction that really ends, or a connection that closes, takes the cursor with it: the
// read stops quietly with the rows read so far.
TEST_F(IncrementalRowSetTest, AnEndedTransactionOrConnectionStopsTheReadQuietly) {
    struct Case {
        const char* name;
        std::function<void(fb::Database&, fb::Transaction&)> end;
    };
    const Case cases[] = {
        {"commit", [](fb::Database&, fb::Transaction& tr) { tr.commit(); }},
        {"rollback", [](fb::Database&, fb::Transaction& tr) { tr.rollback(); }},
        {"commit and a new transaction",
         [](fb::Database&, fb::Transaction& tr) {
             tr.commit();
             fb::Statement::scalar(tr, QStringLiteral("select count(*) from cari_kart"));
         }},
        {"disconnect",
         [](fb::Database& db, fb::Transaction& tr) {
             tr.commit();  // as the data module ends a connection
             db.close();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the disconnect case closes m_db; SetUp then attaches again and starts a new
        // transaction for the case that follows.
        if (!m_db.isOpen()) SetUp();
        testsupport::RecordingDialogs dialogs;
        auto rows = movements(kFirstRows);
        QSignalSpy finished(rows.get(), &RowSet::fetchFinished);
        rows->open();
        // The transaction or connection ends right after open, while the rest of the rows are
        // still pending.
        c.end(m_db, *m_tr);
        waitUntilRead(*rows);
        EXPECT_EQ(finished.count(), 1);
        // The rows read stay: at least the 100 read at open, and fewer than 3000 since the cursor
        // ended before the read finished.
        EXPECT_GE(rows->rowCount(), kFirstRows);
        EXPECT_LT(rows->rowCount(), kMovements);
        // Only a transaction that was started again may show the cursor's own error.
        if (QByteArray(c.name) != "commit and a new transaction") {
            EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'\n').toStdString();
        }
        rows.reset();
    }
}

// A database error in a background slice: the rows read so far stay, the read ends and the
// error reaches the user with the database's text.
TEST_F(IncrementalRowSetTest, AnErrorWhileReadingStopsTheReadAndIsShown) {
    testsupport::RecordingDialogs dialogs;
    // No ORDER BY: rows are computed as they are fetched, so row 2000 fails only when read.
    auto rows = movements(
        kFirstRows,
        QStringLiteral("select id, 100 / (id - 2000) as q from cari_hareket where id > 0"));
    QSignalSpy finished(rows.get(), &RowSet::fetchFinished);
    rows->open();
    waitUntilRead(*rows);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_GE(rows->rowCount(), kFirstRows);
    EXPECT_LT(rows->rowCount(), kMovements);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].caption, QStringLiteral("Hata"));
    EXPECT_EQ(dialogs.shown()[0].icon, core::Dialogs::Icon::Error);
    // Only one word of the database's message is checked, divide or zero, so the exact wording may
    // vary.
    EXPECT_TRUE(dialogs.shown()[0].text.contains(QStringLiteral("divide"), Qt::CaseInsensitive) ||
                dialogs.shown()[0].text.contains(QStringLiteral("zero"), Qt::CaseInsensitive))
        << dialogs.shown()[0].text.toStdString();
}

// Removing and changing rows already read while the rest arrive keeps every index in step.
TEST_F(IncrementalRowSetTest, EditingReadRowsWhileTheRestArrive) {
    auto full = movements(0);
    full->open();
    auto rows = movements(kFirstRows);
    QSignalSpy appended(rows.get(), &RowSet::rowsAppended);
    rows->open();
    // Row 9 lies within the first 100 rows, so it is removed before the background slices arrive;
    // row 20 is then changed and posted.
    ASSERT_TRUE(rows->moveTo(9));
    const fb::Value removedKey = rows->value(QStringLiteral("ID"));
    rows->remove();
    ASSERT_TRUE(rows->moveTo(20));
    rows->setValue(QStringLiteral("ACIKLAMA"), QStringLiteral("Değişti"));
    rows->post();
    waitUntilRead(*rows);

    ASSERT_EQ(rows->rowCount(), kMovements - 1);
    // The removal shifts later rows down by one, so the first slice starts at 99 and the slices
    // add up to 2999.
    int next = kFirstRows - 1;
    for (const QList<QVariant>& slice : appended) {
        EXPECT_EQ(slice[0].toInt(), next);
        next += slice[1].toInt();
    }
    EXPECT_EQ(next, kMovements - 1);
    for (int r = 0; r < rows->rowCount(); ++r) {
        // Rows below 9 match the full read at the same index; from 9 on, each matches the next
        // full row, e.g. row 9 here is full row 10.
        const int f = r < 9 ? r : r + 1;
        ASSERT_EQ(rows->value(r, QStringLiteral("ID")), full->value(f, QStringLiteral("ID")));
    }
    // The removed key must not come back at index 9 from a later slice.
    EXPECT_NE(rows->value(9, QStringLiteral("ID")), removedKey);
    EXPECT_EQ(rows->value(20, QStringLiteral("ACIKLAMA")).toString(), QStringLiteral("Değişti"));
    // Undoes the removal and the changed description, so the shared database keeps its 3000
    // movements for the tests that read it later.
    m_tr->rollbackRetaining();
}

// Re-reading keeps the current row on its key, even one beyond the first rows.
TEST_F(IncrementalRowSetTest, RefreshRestartsTheReadAndKeepsTheCurrentRow) {
    auto rows = movements(kFirstRows);
    rows->open();
    ASSERT_TRUE(rows->locate(QStringLiteral("ACIKLAMA"), QStringLiteral("Hareket 1500")));
    const fb::Value key = rows->value(QStringLiteral("ID"));
    QSignalSpy reset(rows.get(), &RowSet::reset);
    rows->refresh();
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(rows->value(QStringLiteral("ID")), key);
    // "Hareket 1500" is index 1499, beyond the first 100 rows, so refresh must read up to it again
    // to keep the current row, yet leave the rest to the background.
    EXPECT_EQ(rows->currentRow(), 1499);
    EXPECT_TRUE(rows->isFetching());
    EXPECT_LT(rows->rowCount(), kMovements);
    waitUntilRead(*rows);
    EXPECT_EQ(rows->rowCount(), kMovements);
}

}  // namespace
