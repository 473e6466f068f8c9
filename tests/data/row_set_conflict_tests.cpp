// Two users on one record: each row set writes only the columns its user changed, and only
// over what it read; whatever the other user saved meanwhile is never overwritten unseen, and
// every conflict is told in words.
#include <gtest/gtest.h>

#include "data/company_data.h"
#include "fb/statement.h"
#include "support/fb_fixture.h"
#include "support/recording_dialogs.h"
#include "ui/error_display.h"

using data::CompanyData;
using data::RowConflict;
using data::RowSet;

namespace {

class RowSetConflictTest : public ::testing::Test {
  protected:
    void SetUp() override {
        m_path = m_dir.file(QStringLiteral("firma.fdb"));
        testsupport::createFromScript(m_path, QStringLiteral("company.sql"));
        m_a.connectTo(testsupport::embedded(m_path));
        m_b.connectTo(testsupport::embedded(m_path));
        RowSet& card = cards(m_a);
        card.open();
        card.append();
        card.setValue(QStringLiteral("UNVANI"), QStringLiteral("Yılmaz Ticaret"));
        card.setValue(QStringLiteral("TEL_NO_1"), QStringLiteral("0212 111 11 11"));
        card.setValue(QStringLiteral("ADRES_1"), QStringLiteral("Kadıköy"));
        m_a.save(card);
        m_id = card.value(QStringLiteral("ID"));
        cards(m_b).open();
        ASSERT_TRUE(cards(m_b).locate(QStringLiteral("ID"), m_id));
    }
    void TearDown() override {
        m_a.disconnect();
        m_b.disconnect();
    }

    static RowSet& cards(CompanyData& d) { return d.rowSet(QStringLiteral("Tbl_Cari_Kart")); }
    // What a third program reads now.
    QString stored(const char* column) {
        fb::Database db = fb::Database::attach(testsupport::embedded(m_path));
        fb::Transaction tr(db);
        return fb::Statement::scalar(tr, QStringLiteral("SELECT %1 FROM CARI_KART WHERE ID = :ID").arg(QLatin1String(column)),
                                     {{QStringLiteral("ID"), m_id}})
            .toString();
    }
    void change(CompanyData& d, const char* column, const QString& value) {
        cards(d).setValue(QString::fromLatin1(column), value);
    }

    testsupport::TempDir m_dir;
    QString m_path;
    CompanyData m_a, m_b;
    fb::Value m_id;
};

TEST_F(RowSetConflictTest, ChangesToOtherColumnsAreKept) {
    change(m_a, "TEL_NO_1", QStringLiteral("0216 222 22 22"));
    m_a.save(cards(m_a));
    change(m_b, "ADRES_1", QStringLiteral("Üsküdar"));
    m_b.save(cards(m_b));
    EXPECT_EQ(stored("TEL_NO_1"), QStringLiteral("0216 222 22 22"));
    EXPECT_EQ(stored("ADRES_1"), QStringLiteral("Üsküdar"));
    // B's list shows the whole stored row now, A's telephone included.
    EXPECT_EQ(cards(m_b).value(QStringLiteral("TEL_NO_1")).toString(), QStringLiteral("0216 222 22 22"));
}

TEST_F(RowSetConflictTest, AStaleChangeOfTheSameColumnIsRefusedAndTheStoredValuesCanBeShown) {
    change(m_a, "ADRES_1", QStringLiteral("Beşiktaş"));
    m_a.save(cards(m_a));
    change(m_b, "ADRES_1", QStringLiteral("Üsküdar"));
    try {
        cards(m_b).post();
        FAIL() << "a stale write went through";
    } catch (const RowConflict& e) {
        EXPECT_FALSE(e.deleted());
        EXPECT_TRUE(e.text().contains(QStringLiteral("başka bir kullanıcı değiştirmiş")));
        // Nothing written; the user's value stays in the row being edited.
        EXPECT_EQ(stored("ADRES_1"), QStringLiteral("Beşiktaş"));
        EXPECT_TRUE(cards(m_b).isEditing());
        EXPECT_EQ(cards(m_b).value(QStringLiteral("ADRES_1")).toString(), QStringLiteral("Üsküdar"));

        // Told as a question: "Evet" shows the row as it is stored.
        testsupport::RecordingDialogs dialogs;
        dialogs.answer(true);
        ui::showDatabaseError(e);
        ASSERT_EQ(dialogs.shown().size(), 1);
        EXPECT_TRUE(dialogs.shown()[0].question);
        EXPECT_FALSE(cards(m_b).isEditing());
        EXPECT_EQ(cards(m_b).value(QStringLiteral("ADRES_1")).toString(), QStringLiteral("Beşiktaş"));
    }
    // Seen, B may change it again over what it now read.
    change(m_b, "ADRES_1", QStringLiteral("Üsküdar"));
    EXPECT_NO_THROW(m_b.save(cards(m_b)));
    EXPECT_EQ(stored("ADRES_1"), QStringLiteral("Üsküdar"));
}

TEST_F(RowSetConflictTest, WritingOrDeletingARowDeletedElsewhereIsTold) {
    cards(m_a).remove();
    m_a.IBTransaction1().commitRetaining();

    change(m_b, "ADRES_1", QStringLiteral("Üsküdar"));
    try {
        cards(m_b).post();
        FAIL() << "an update of a deleted row passed for a success";
    } catch (const RowConflict& e) {
        EXPECT_TRUE(e.deleted());
        EXPECT_TRUE(e.text().contains(QStringLiteral("silinmiş")));
    }
    cards(m_b).cancel();
    const int rows = cards(m_b).rowCount();
    EXPECT_THROW(cards(m_b).remove(), RowConflict);
    EXPECT_EQ(cards(m_b).rowCount(), rows - 1);  // gone from the list all the same
}

// The same record changed by both at once: the second is told in words, keeps what it typed,
// and can save as soon as the first one is done.
TEST_F(RowSetConflictTest, AnUncommittedChangeElsewhereIsToldInWordsAndTheSaveWorksAfterwards) {
    change(m_a, "TEL_NO_1", QStringLiteral("0216 222 22 22"));
    cards(m_a).post();  // written, not yet saved
    change(m_b, "TEL_NO_1", QStringLiteral("0216 333 33 33"));
    try {
        cards(m_b).post();
        FAIL() << "no conflict";
    } catch (const fb::DbError& e) {
        EXPECT_TRUE(e.isConflict());
        EXPECT_TRUE(e.text().startsWith(QStringLiteral("Bu kayıt şu anda başka bir kullanıcı tarafından değiştiriliyor.")))
            << e.text().toStdString();
    }
    EXPECT_EQ(cards(m_b).value(QStringLiteral("TEL_NO_1")).toString(), QStringLiteral("0216 333 33 33"));

    m_a.discard(cards(m_a));  // the first user gives up: the second one's save goes through
    EXPECT_NO_THROW(m_b.save(cards(m_b)));
    EXPECT_EQ(stored("TEL_NO_1"), QStringLiteral("0216 333 33 33"));
}

// A post that changed nothing writes nothing, so it cannot collide with anyone.
TEST_F(RowSetConflictTest, APostWithoutChangesWritesNothing) {
    change(m_a, "TEL_NO_1", QStringLiteral("0216 222 22 22"));
    cards(m_a).post();  // holds the row
    cards(m_b).edit();
    change(m_b, "TEL_NO_1", QStringLiteral("0212 111 11 11"));  // the value it already had
    EXPECT_NO_THROW(cards(m_b).post());
    m_a.save(cards(m_a));
}

// A post that must write writes an unchanged row whole, over what was read: it holds the row
// as any write does, and a change saved elsewhere since the read is refused, not overwritten.
TEST_F(RowSetConflictTest, APostThatMustWriteWritesAnUnchangedRowOverWhatWasRead) {
    cards(m_a).edit();
    cards(m_a).post(RowSet::Write::Always);
    change(m_b, "TEL_NO_1", QStringLiteral("0216 333 33 33"));
    EXPECT_THROW(cards(m_b).post(), fb::DbError);  // the row is held by the first write
    m_a.save(cards(m_a));
    m_b.discard(cards(m_b));

    // The second user's list still holds the row as it was before the first user's save.
    change(m_a, "ADRES_1", QStringLiteral("Üsküdar"));
    m_a.save(cards(m_a));
    cards(m_b).edit();
    EXPECT_THROW(cards(m_b).post(RowSet::Write::Always), RowConflict);
    EXPECT_EQ(stored("ADRES_1"), QStringLiteral("Üsküdar"));
}

}  // namespace
