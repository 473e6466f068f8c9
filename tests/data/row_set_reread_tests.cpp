// A re-read of a row set that the database refuses: the rows of the last good read stay.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "data/row_set.h"
#include "fb/error.h"
#include "fb/statement.h"
#include "support/fb_fixture.h"
#include "support/recording_dialogs.h"

using data::RowSet;

namespace {

// A table whose select divides by one of its columns: a row planted with 0 there makes
// every read that reaches it fail in the database, as a broken row would.
class RowSetRereadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        {
            fb::Transaction tr(m_db.db());
            fb::Statement::run(tr, QStringLiteral("create table parca (id integer not null primary "
                                                  "key, ad varchar(20), bolen integer)"));
            tr.commit();
        }
        fb::Transaction tr(m_db.db());
        fb::Statement insert(tr, QStringLiteral("insert into parca values (:ID, :AD, 1)"));
        for (int id = 1; id <= kRows; ++id) {
            insert.set(QStringLiteral("ID"), id);
            insert.set(QStringLiteral("AD"), QStringLiteral("Parça %1").arg(id));
            insert.execute();
        }
        tr.commit();
        m_tr = std::make_unique<fb::Transaction>(m_db.db());
    }
    void TearDown() override { m_tr.reset(); }

    std::unique_ptr<RowSet> parts(int firstRows = 0) {
        data::RowSetDef def;
        def.name = QStringLiteral("Tbl_Parca");
        def.sql = QStringLiteral("select id, ad, 10 / bolen as oran from parca order by id");
        def.table = QStringLiteral("PARCA");
        def.key = QStringLiteral("ID");
        def.written = {QStringLiteral("AD")};
        def.refreshSql = QStringLiteral("select id, ad, 10 / bolen as oran from parca where id = :ID");
        auto rows = std::make_unique<RowSet>(*m_tr, def);
        rows->setIncremental(firstRows);
        return rows;
    }

    // What another user does and commits.
    void byAnotherUser(const QString& sql) {
        fb::Database other = fb::Database::attach(m_db.params());
        fb::Transaction tr(other);
        fb::Statement::run(tr, sql);
        tr.commit();
    }

    static QStringList names(const RowSet& rows) {
        QStringList out;
        for (int r = 0; r < rows.rowCount(); ++r) out << rows.value(r, 1).toString();
        return out;
    }

    static constexpr int kRows = 600;
    testsupport::EmptyDatabase m_db;
    std::unique_ptr<fb::Transaction> m_tr;
};

// Whole re-reads, read at once and in the background, with the current row before and behind
// the row that fails.
TEST_F(RowSetRereadTest, FailedRefreshKeepsTheRowsTheCurrentRowAndTheEditing) {
    struct Case {
        int firstRows;
        int brokenId;
        int currentRow;
    };
    for (const Case c : {Case{0, 300, 10}, Case{0, 2, 500}, Case{50, 20, 10}, Case{50, 400, 550}}) {
        SCOPED_TRACE(testing::Message() << "first rows " << c.firstRows << ", broken " << c.brokenId
                                        << ", current " << c.currentRow);
        byAnotherUser(QStringLiteral("update parca set bolen = 1"));
        auto rows = parts(c.firstRows);
        rows->open();
        rows->fetchAll();
        ASSERT_TRUE(rows->moveTo(c.currentRow));
        rows->setValue(QStringLiteral("AD"), QStringLiteral("yazılıyor"));
        const QStringList before = names(*rows);
        QSignalSpy reset(rows.get(), &RowSet::reset);
        QSignalSpy moved(rows.get(), &RowSet::currentChanged);

        byAnotherUser(QStringLiteral("update parca set bolen = 0 where id = %1").arg(c.brokenId));
        EXPECT_THROW(rows->refresh(), fb::DbError);
        EXPECT_TRUE(rows->isStale());
        EXPECT_EQ(names(*rows), before);
        EXPECT_EQ(rows->currentRow(), c.currentRow);
        EXPECT_EQ(rows->state(), RowSet::State::Edit);
        EXPECT_EQ(rows->value(QStringLiteral("AD")).toString(), QStringLiteral("yazılıyor"));
        EXPECT_EQ(reset.count(), 0);
        EXPECT_EQ(moved.count(), 0);
        EXPECT_FALSE(rows->isFetching());

        // Once the row reads again, so does the list, and it is no longer stale.
        byAnotherUser(QStringLiteral("update parca set bolen = 5 where id = %1").arg(c.brokenId));
        rows->refresh();
        rows->fetchAll();
        EXPECT_FALSE(rows->isStale());
        EXPECT_EQ(rows->rowCount(), kRows);
        EXPECT_EQ(rows->currentRow(), c.currentRow);
        EXPECT_EQ(rows->value(c.brokenId - 1, 2).toLongLong(), 2);
    }
}

TEST_F(RowSetRereadTest, FailedRowRereadKeepsTheRowAsItWasRead) {
    auto rows = parts();
    rows->open();
    ASSERT_TRUE(rows->moveTo(4));
    rows->setValue(QStringLiteral("AD"), QStringLiteral("yeni ad"));
    byAnotherUser(QStringLiteral("update parca set bolen = 0 where id = 5"));

    EXPECT_THROW(rows->refreshCurrent(), fb::DbError);
    EXPECT_TRUE(rows->isStale());
    EXPECT_EQ(rows->rowCount(), kRows);
    EXPECT_EQ(rows->currentRow(), 4);
    EXPECT_EQ(rows->state(), RowSet::State::Edit);
    EXPECT_EQ(rows->value(QStringLiteral("AD")).toString(), QStringLiteral("yeni ad"));

    // Written, but not to be read back: the row stays in editing with what was typed.
    EXPECT_THROW(rows->post(), fb::DbError);
    EXPECT_EQ(rows->state(), RowSet::State::Edit);
    EXPECT_EQ(rows->value(QStringLiteral("AD")).toString(), QStringLiteral("yeni ad"));
    m_tr->commitRetaining();

    byAnotherUser(QStringLiteral("update parca set bolen = 2 where id = 5"));
    rows->refreshCurrent();
    EXPECT_EQ(rows->state(), RowSet::State::Browse);
    EXPECT_EQ(rows->value(QStringLiteral("AD")).toString(), QStringLiteral("yeni ad"));
    EXPECT_EQ(rows->value(QStringLiteral("ORAN")).toLongLong(), 5);
    // One row read again says nothing of the others.
    EXPECT_TRUE(rows->isStale());
    rows->refresh();
    EXPECT_FALSE(rows->isStale());
}

// A detail that cannot be read for the master's new row shows nothing rather than the rows of
// the row before; one that cannot be read again for the same row keeps them.
TEST_F(RowSetRereadTest, DetailThatFailsForAnotherMasterRowIsEmptied) {
    auto master = parts();
    data::RowSetDef def;
    def.name = QStringLiteral("Tbl_Parca_Ayrinti");
    def.sql = QStringLiteral("select id, 10 / bolen as oran from parca where id = :ID");
    RowSet detail(*m_tr, def);
    master->open();
    detail.setMaster(master.get(), QStringLiteral("ID"));
    detail.open();
    ASSERT_EQ(detail.rowCount(), 1);
    byAnotherUser(QStringLiteral("update parca set bolen = 0 where id in (1, 5)"));

    EXPECT_THROW(detail.refresh(), fb::DbError);
    EXPECT_EQ(detail.rowCount(), 1);
    EXPECT_TRUE(detail.isStale());

    EXPECT_THROW(master->moveTo(4), fb::DbError);
    EXPECT_EQ(master->currentRow(), 4);
    EXPECT_EQ(detail.rowCount(), 0);
    EXPECT_EQ(detail.currentRow(), -1);
    EXPECT_TRUE(detail.isStale());

    master->moveTo(5);
    EXPECT_EQ(detail.rowCount(), 1);
    EXPECT_FALSE(detail.isStale());
}

// A read in the background that fails ends with part of the list: that part is stale too.
TEST_F(RowSetRereadTest, BackgroundReadThatFailsLeavesTheListStale) {
    testsupport::RecordingDialogs dialogs;
    byAnotherUser(QStringLiteral("update parca set bolen = 0 where id = 400"));
    auto rows = parts(50);
    rows->open();
    EXPECT_FALSE(rows->isStale());
    rows->fetchAll();
    EXPECT_TRUE(rows->isStale());
    EXPECT_LT(rows->rowCount(), kRows);
    EXPECT_EQ(dialogs.shown().size(), 1);
}

}  // namespace
