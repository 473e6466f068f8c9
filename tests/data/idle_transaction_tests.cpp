// A program left open on a list must not hold the database's oldest active transaction back,
// or no record version changed since would ever be collected.
#include <gtest/gtest.h>

#include "data/company_data.h"
#include "fb/statement.h"
#include "support/fb_fixture.h"

using data::CompanyData;
using data::RowSet;

namespace {

class IdleTransactionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        m_path = m_dir.file(QStringLiteral("firma.fdb"));
        testsupport::createFromScript(m_path, QStringLiteral("company.sql"));
        m_data.connectTo(testsupport::embedded(m_path));
        m_other = fb::Database::attach(testsupport::embedded(m_path));
        fb::Transaction tr(m_other);
        fb::Statement::run(tr, QStringLiteral("INSERT INTO CARI_KART (ID, UNVANI) VALUES (1, 'Yılmaz')"));
        tr.commit();
    }
    void TearDown() override { m_data.disconnect(); }

    // Another user's work: one committed transaction per movement.
    void othersPost(int count) {
        for (int i = 0; i < count; ++i) {
            fb::Transaction tr(m_other);
            fb::Statement::run(tr, QStringLiteral("INSERT INTO CARI_HAREKET (ID, CARI_KART_ID, BORC_ALACAK, TUTAR, ISLEM_YERI) "
                                                  "VALUES (NEXT VALUE FOR GEN_CARI_HAREKET_ID, 1, 'B', 10, 'CH')"));
            tr.commit();
        }
    }
    // Transactions between the oldest one still active and the next one to start.
    qint64 gap() {
        fb::Transaction tr(m_other);
        auto st = fb::Statement(tr, QStringLiteral("SELECT MON$NEXT_TRANSACTION - MON$OLDEST_ACTIVE FROM MON$DATABASE"));
        st.execute();
        st.next();
        return st.value(0).toLongLong();
    }

    // Movements as this program sees them, its own unsaved ones included.
    qint64 movements() {
        auto st = m_data.Tbl_Tmp(QStringLiteral("SELECT COUNT(*) FROM CARI_HAREKET"));
        st->execute();
        st->next();
        return st->value(0).toLongLong();
    }

    testsupport::TempDir m_dir;
    QString m_path;
    CompanyData m_data;
    fb::Database m_other;
};

TEST_F(IdleTransactionTest, ABrowsingProgramLetsTheOldestActiveTransactionMoveOn) {
    RowSet& list = m_data.rowSet(QStringLiteral("Tbl_Cari_Hareket"));
    list.open();
    m_data.rowSet(QStringLiteral("Tbl_Cari_Kart")).open();
    othersPost(150);
    EXPECT_GT(gap(), 150);  // the reading program holds every version since it began

    m_data.releaseIdleTransactions();
    EXPECT_LT(gap(), 10);
    EXPECT_TRUE(list.isOpen());
    EXPECT_NO_THROW(list.refresh());
    EXPECT_EQ(movements(), 150);
}

// What the window wrote and the user has neither saved nor discarded stays pending: the list
// shows it and "Vazgeç" still takes it back.
TEST_F(IdleTransactionTest, WrittenButUnsavedWorkIsLeftAlone) {
    RowSet& list = m_data.rowSet(QStringLiteral("Tbl_Cari_Hareket"));
    list.open();
    list.append();
    list.setValue(QStringLiteral("CARI_KART_ID"), 1);
    list.setValue(QStringLiteral("BORC_ALACAK"), QStringLiteral("B"));
    list.post();
    othersPost(20);
    m_data.releaseIdleTransactions();
    EXPECT_GT(gap(), 20);
    EXPECT_EQ(movements(), 21);  // the unsaved one is still there for this program
    m_data.discard(list);
    EXPECT_EQ(movements(), 20);

    m_data.releaseIdleTransactions();
    EXPECT_LT(gap(), 10);
}

}  // namespace
