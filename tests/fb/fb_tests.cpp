/*
 * Exercises the fb layer against a real database. Each FbTest case gets a fresh EmptyDatabase,
 * SetUp creates table T and sequence GEN_T_ID in it, and the case then opens one or more
 * Transaction objects and runs Statement objects through them. The cases cover transaction
 * visibility and retaining commits, named-parameter parsing and binding, exact decimals, column
 * capacity, typed round trips, server error text and the packed row encoding. The FbAttach cases
 * use no fixture and attach by path, one of them while an external isql-fb process holds the file.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>

#include "fb/database.h"
#include "fb/packed_row.h"
#include "fb/statement.h"
#include "support/fb_fixture.h"

using core::Decimal;
using fb::DbError;
using fb::Statement;
using fb::Transaction;
using testsupport::EmptyDatabase;

namespace {

// Gives each case its own empty database; m_db is built before SetUp runs, so the schema script
// always lands in a fresh file.
class FbTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // T holds one column of each kind the cases read back: exact NUMERIC at two scales, date
        // and time kinds, a text BLOB and two integer widths. ID is the primary key, so inserting
        // the same ID twice makes the server raise an error.
        m_db.db().executeScript(QStringLiteral(
            "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, AD VARCHAR(40), "
            "PARA NUMERIC(18,6), MIKTAR NUMERIC(18,4), TARIH DATE, SAAT TIME, AN TIMESTAMP, "
            "NOTLAR BLOB SUB_TYPE TEXT, SAYI BIGINT, KISA SMALLINT);"
            "CREATE SEQUENCE GEN_T_ID;"));
    }
    fb::Database& db() { return m_db.db(); }
    // Counts rows as tr sees them, which is how the cases observe another transaction's committed
    // or uncommitted work.
    qint64 count(Transaction& tr) {
        return Statement::scalar(tr, QStringLiteral("SELECT COUNT(*) FROM T")).toLongLong();
    }
    // Binds by name, so the keys must match the :ID and :AD placeholders; with the default name
    // the row is (id, "x").
    void insert(Transaction& tr, int id, const QString& name = QStringLiteral("x")) {
        Statement::run(tr, QStringLiteral("INSERT INTO T (ID, AD) VALUES (:ID, :AD)"),
                       {{QStringLiteral("ID"), id}, {QStringLiteral("AD"), name}});
    }
    EmptyDatabase m_db;
};

// b counts 0 before a commits and 1 after, without restarting, so b reads committed data. commit
// ends a, a later statement on a starts it again, and commitRetaining keeps it active.
TEST_F(FbTest, TwoTransactionsSeeEachOthersWorkOnlyAfterCommit) {
    Transaction a(db()), b(db());
    insert(a, 1);
    EXPECT_EQ(count(a), 1);
    EXPECT_EQ(count(b), 0);
    a.commit();
    EXPECT_FALSE(a.isActive());
    EXPECT_EQ(count(b), 1);  // read committed
    insert(a, 2);            // the next use starts a new transaction
    EXPECT_TRUE(a.isActive());
    a.commitRetaining();
    EXPECT_TRUE(a.isActive());
    EXPECT_EQ(count(b), 2);
}

// One row is fetched, then an update and commitRetaining run while the cursor is still open; rows
// 2 to 5 still arrive afterwards. The lower-case lookup "id" also shows that column names match
// regardless of case.
TEST_F(FbTest, RetainingCommitKeepsAnOpenCursorUsable) {
    Transaction tr(db());
    for (int i = 1; i <= 5; ++i) insert(tr, i);
    // After this plain commit, the statements below start a new transaction on tr.
    tr.commit();

    Statement cursor(tr, QStringLiteral("SELECT ID FROM T ORDER BY ID"));
    cursor.execute();
    ASSERT_TRUE(cursor.next());
    EXPECT_EQ(cursor.value(0).toLongLong(), 1);
    Statement::run(tr, QStringLiteral("UPDATE T SET AD = 'y' WHERE ID = 1"));
    tr.commitRetaining();
    QList<qint64> rest;
    while (cursor.next()) rest << cursor.value(QStringLiteral("id")).toLongLong();
    EXPECT_EQ(rest, (QList<qint64>{2, 3, 4, 5}));
}

// b inserts 2 and undoes it with rollbackRetaining, which leaves b active. After a commits, a
// fresh reader's LIST(ID) is exactly "1": row 2 never reached the table and row 1 was untouched.
TEST_F(FbTest, RollbackRetainingUndoesOnlyItsOwnTransaction) {
    Transaction a(db()), b(db());
    insert(a, 1);
    insert(b, 2);
    b.rollbackRetaining();
    EXPECT_TRUE(b.isActive());
    a.commit();
    Transaction reader(db());
    EXPECT_EQ(Statement::scalar(reader, QStringLiteral("SELECT LIST(ID) FROM T")).toString(),
              QStringLiteral("1"));
}

// The inner scope ends without a commit; a new transaction then counts 0 rows, so destroying the
// transaction rolled the insert back.
TEST_F(FbTest, DestroyingATransactionRollsItBack) {
    {
        Transaction tr(db());
        insert(tr, 1);
    }
    Transaction tr(db());
    EXPECT_EQ(count(tr), 0);
}

// The quoted ':NOT_A_PARAM', the block comment and the line comment hide their colon names from
// the parser. :Id, :ID and :id collapse into one parameter listed as ID, and the list follows
// order of first appearance.
TEST_F(FbTest, NamedParametersIgnoreCaseAndMayRepeat) {
    Transaction tr(db());
    insert(tr, 7, QStringLiteral("yedi"));
    Statement s(
        tr, QStringLiteral("SELECT AD, ':NOT_A_PARAM' AS Q FROM T /* :neither */ WHERE ID = :Id "
                           "AND (ID = :ID OR :id IS NULL) -- :nor\n AND AD = :ad"));
    EXPECT_EQ(s.parameterNames(), (QStringList{QStringLiteral("ID"), QStringLiteral("AD")}));
    // Setting "id" binds all three occurrences at once; the row matches only if each of them sees
    // the same value, 7.
    s.set(QStringLiteral("id"), 7);
    s.set(QStringLiteral("AD"), QStringLiteral("yedi"));
    s.execute();
    ASSERT_TRUE(s.next());
    EXPECT_EQ(s.value(QStringLiteral("AD")).toString(), QStringLiteral("yedi"));
    EXPECT_EQ(s.value(QStringLiteral("Q")).toString(), QStringLiteral(":NOT_A_PARAM"));
    EXPECT_FALSE(s.next());
    // Bindings stay for the next execution.
    s.execute();
    EXPECT_TRUE(s.next());
}

// set refuses a name the statement lacks (IDX) at the call itself. execute refuses while any
// parameter is unbound and names it (AD) in the text. clearBindings also drops ID, so the last
// execute fails as well.
TEST_F(FbTest, UnknownOrUnboundParametersFailAtOnce) {
    Transaction tr(db());
    Statement s(tr, QStringLiteral("SELECT AD FROM T WHERE ID = :ID AND AD = :AD"));
    EXPECT_THROW(s.set(QStringLiteral("IDX"), 1), DbError);
    s.set(QStringLiteral("ID"), 1);
    try {
        s.execute();
        FAIL() << "executed with an unbound parameter";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("AD"))) << e.text().toStdString();
    }
    s.clearBindings();
    EXPECT_THROW(s.execute(), DbError);
}

// PARA is NUMERIC(18,6), so its values are 64-bit integers scaled by 10^6: 9223372036854.775807 is
// INT64_MAX shifted six places and -9223372036854.775808 is INT64_MIN. Each value must come back
// as a Decimal whose text equals the input exactly, including the trailing zeros of 0.100000.
TEST_F(FbTest, DecimalsAreExactAtScaleSixAndAtTheRangeLimits) {
    const QStringList values = {QStringLiteral("0.000001"),
                                QStringLiteral("-0.000001"),
                                QStringLiteral("1234567.123456"),
                                QStringLiteral("9223372036854.775807"),
                                QStringLiteral("-9223372036854.775808"),
                                QStringLiteral("0.100000")};
    Transaction tr(db());
    int id = 0;
    for (const QString& text : values) {
        const Decimal d = *Decimal::parse(text);
        Statement::run(
            tr, QStringLiteral("INSERT INTO T (ID, PARA) VALUES (:ID, :P)"),
            {{QStringLiteral("ID"), ++id}, {QStringLiteral("P"), QVariant::fromValue(d)}});
        const fb::Value back = Statement::scalar(
            tr, QStringLiteral("SELECT PARA FROM T WHERE ID = :ID"), {{QStringLiteral("ID"), id}});
        // Checks the type as well as the text, so a result decoded as a double would fail here.
        ASSERT_EQ(back.userType(), qMetaTypeId<Decimal>());
        EXPECT_EQ(back.value<Decimal>().toString(), text);
    }
    // One step beyond the column's range is refused by the server, not wrapped around.
    EXPECT_THROW(Statement::run(tr, QStringLiteral("UPDATE T SET PARA = PARA + 1 WHERE ID = 4")),
                 DbError);
    // Arithmetic in the database stays exact: 0.1 * 3 is 0.3, not 0.30000000000000004.
    const fb::Value sum = Statement::scalar(
        tr, QStringLiteral("SELECT CAST(PARA * 3 AS NUMERIC(18,6)) FROM T WHERE ID = 6"));
    EXPECT_EQ(sum.value<Decimal>().toString(), QStringLiteral("0.300000"));
}

// columnCapacity gives characters for text columns (0 otherwise) and largest for exact numerics
// (none otherwise). INTEGER gives 2147483647 and SMALLINT 32767; MIKTAR at scale 4 shows the same
// INT64_MAX digits as PARA with the point two places further right; the OCTETS CHAR(3) gives 3.
TEST_F(FbTest, ColumnCapacityIsWhatTheColumnStores) {
    Transaction tr(db());
    Statement s(tr, QStringLiteral("SELECT ID, AD, AD COLLATE UNICODE_CI AS AD_CI, PARA, MIKTAR, "
                                   "TARIH, NOTLAR, SAYI, KISA, "
                                   "CAST('x' AS CHAR(3) CHARACTER SET OCTETS) AS B FROM T"));
    // Each row holds a column name, the expected capacity.characters and the expected text of
    // capacity.largest.
    const struct {
        const char* column;
        int characters;
        const char* largest;  // nullptr: no numeric range
    } cases[] = {
        {"ID", 0, "2147483647"},
        {"AD", 40, nullptr},  // characters, though UTF8 takes up to four bytes for each
        {"AD_CI", 40, nullptr},
        {"PARA", 0, "9223372036854.775807"},
        {"MIKTAR", 0, "922337203685477.5807"},
        {"TARIH", 0, nullptr},
        {"NOTLAR", 0, nullptr},
        {"SAYI", 0, "9223372036854775807"},
        {"KISA", 0, "32767"},
        {"B", 3, nullptr},
    };
    for (const auto& c : cases) {
        const int index = s.columnIndex(QString::fromLatin1(c.column));
        // A negative index means the name was not found, so the case stops before asking for its
        // capacity.
        ASSERT_GE(index, 0) << c.column;
        const fb::ColumnCapacity capacity = s.columnCapacity(index);
        EXPECT_EQ(capacity.characters, c.characters) << c.column;
        ASSERT_EQ(capacity.largest.has_value(), c.largest != nullptr) << c.column;
        if (c.largest) EXPECT_EQ(capacity.largest->toString(), QString::fromLatin1(c.largest));
    }
}

// One row with every column kind goes in through named bindings and comes back through SELECT *.
// It holds Turkish letters, a 100,000-character text BLOB ending in CR LF, a leap day,
// milliseconds in TIME and a UTC timestamp. 9007199254740993 is 2^53 + 1, which a double cannot
// hold, so SAYI must travel as an integer.
TEST_F(FbTest, TypedValuesRoundTrip) {
    Transaction tr(db());
    const QString turkish = QStringLiteral("ÇĞİÖŞÜçğıöşü");
    const QString longText = QString(100000, u'ş') + QStringLiteral("\r\nson");
    Statement ins(tr, QStringLiteral(
                          "INSERT INTO T (ID, AD, MIKTAR, TARIH, SAAT, AN, NOTLAR, SAYI, KISA) "
                          "VALUES (:ID, :AD, :MIKTAR, :TARIH, :SAAT, :AN, :NOTLAR, :SAYI, :KISA)"));
    ins.set(QStringLiteral("ID"), 1);
    ins.set(QStringLiteral("AD"), turkish);
    ins.set(QStringLiteral("MIKTAR"), QVariant::fromValue(Decimal(-12345, 4)));
    ins.set(QStringLiteral("TARIH"), QDate(2024, 2, 29));
    ins.set(QStringLiteral("SAAT"), QTime(23, 59, 58, 120));
    ins.set(QStringLiteral("AN"), QDateTime(QDate(1999, 12, 31), QTime(0, 0, 1), Qt::UTC));
    ins.set(QStringLiteral("NOTLAR"), longText);
    ins.set(QStringLiteral("SAYI"), Q_INT64_C(9007199254740993));
    // fb::null() binds SQL NULL; PARA is left out of the INSERT, so both KISA and PARA read back
    // as null.
    ins.set(QStringLiteral("KISA"), fb::null());
    ins.execute();
    EXPECT_EQ(ins.affectedRows(), 1);

    Statement sel(tr, QStringLiteral("SELECT * FROM T WHERE ID = 1"));
    sel.execute();
    ASSERT_TRUE(sel.next());
    EXPECT_EQ(sel.value(QStringLiteral("AD")).toString(), turkish);
    EXPECT_EQ(sel.value(QStringLiteral("MIKTAR")).value<Decimal>(), Decimal(-12345, 4));
    EXPECT_EQ(sel.value(QStringLiteral("TARIH")).toDate(), QDate(2024, 2, 29));
    EXPECT_EQ(sel.value(QStringLiteral("SAAT")).toTime(), QTime(23, 59, 58, 120));
    EXPECT_EQ(sel.value(QStringLiteral("AN")).toDateTime(),
              QDateTime(QDate(1999, 12, 31), QTime(0, 0, 1), Qt::UTC));
    EXPECT_EQ(sel.value(QStringLiteral("NOTLAR")).toString(), longText);
    EXPECT_EQ(sel.value(QStringLiteral("SAYI")).toLongLong(), Q_INT64_C(9007199254740993));
    EXPECT_TRUE(fb::isNull(sel.value(QStringLiteral("KISA"))));
    EXPECT_TRUE(fb::isNull(sel.value(QStringLiteral("PARA"))));
    // An unknown column name throws instead of yielding null.
    EXPECT_THROW(sel.value(QStringLiteral("YOK")), DbError);

    // Turkish text compares and finds itself through a parameter as well.
    EXPECT_EQ(Statement::scalar(tr, QStringLiteral("SELECT ID FROM T WHERE AD = :AD"),
                                {{QStringLiteral("AD"), turkish}})
                  .toLongLong(),
              1);
}

// Sequence names match regardless of case (gen_t_id), and a name carrying extra SQL is refused
// with DbError.
TEST_F(FbTest, GeneratorsGiveIncreasingValues) {
    Transaction tr(db());
    const qint64 first = fb::nextValue(tr, QStringLiteral("GEN_T_ID"));
    EXPECT_EQ(fb::nextValue(tr, QStringLiteral("gen_t_id")), first + 1);
    EXPECT_THROW(fb::nextValue(tr, QStringLiteral("GEN_T_ID FROM T; --")), DbError);
}

// A duplicate primary key must surface the server's wording (PRIMARY or unique) and at least one
// error code. A bad column must already fail when the Statement is constructed, with the column's
// name in the text.
TEST_F(FbTest, ServerErrorTextReachesTheCaller) {
    Transaction tr(db());
    insert(tr, 1);
    try {
        insert(tr, 1);
        FAIL() << "duplicate key accepted";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("PRIMARY")) ||
                    e.text().contains(QStringLiteral("unique")))
            << e.text().toStdString();
        EXPECT_FALSE(e.codes().empty());
    }
    try {
        Statement s(tr, QStringLiteral("SELECT NO_SUCH_COLUMN FROM T"));
        FAIL() << "bad statement prepared";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("NO_SUCH_COLUMN"))) << e.text().toStdString();
    }
}

// a commits row 1, then updates it and leaves the change uncommitted, so b's update of the same
// row must fail at once. isConflict classifies it; the text starts with a fixed Turkish sentence
// without the English word, while detail keeps the engine's message.
TEST_F(FbTest, ConcurrentUpdateOfOneRowIsAConflict) {
    Transaction a(db()), b(db());
    insert(a, 1);
    a.commit();
    Statement::run(a, QStringLiteral("UPDATE T SET AD = 'a' WHERE ID = 1"));
    try {
        Statement::run(b, QStringLiteral("UPDATE T SET AD = 'b' WHERE ID = 1"));
        FAIL() << "second writer was not stopped";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.isConflict()) << e.text().toStdString();
        // Told in words only; the engine's English stays in the detail.
        EXPECT_TRUE(e.text().startsWith(
            QStringLiteral("Bu kayıt şu anda başka bir kullanıcı tarafından değiştiriliyor.")))
            << e.text().toStdString();
        EXPECT_FALSE(e.text().contains(QStringLiteral("conflict"), Qt::CaseInsensitive))
            << e.text().toStdString();
        EXPECT_TRUE(e.detail().contains(QStringLiteral("update conflicts with concurrent update")))
            << e.detail().toStdString();
    }
}

// Attaching to a file that does not exist must throw, with the file's name in the text.
TEST(FbAttach, MissingDatabaseGivesTheServersText) {
    testsupport::TempDir dir;
    try {
        fb::Database::attach(testsupport::embedded(dir.file(QStringLiteral("yok.fdb"))));
        FAIL() << "attached to a missing file";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("yok.fdb"))) << e.text().toStdString();
    }
}

// Skipped when isql-fb is not installed. The fixture's own attachment is closed first, so only the
// isql process holds the file. After isql has answered a query, attach must fail with a fixed
// Turkish message that avoids the word lock and has a non-empty detail. Once isql has exited,
// attach succeeds.
TEST(FbAttach, DatabaseHeldByAnotherProcessGetsAClearMessage) {
    const QString isql = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
    if (isql.isEmpty()) GTEST_SKIP() << "isql-fb is not installed";
    EmptyDatabase held;
    const QString path = held.path();
    held.db().close();

    QProcess other;
    other.start(isql,
                {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), path});
    ASSERT_TRUE(other.waitForStarted());
    other.write("SELECT 'ACIK' FROM RDB$DATABASE;\n");
    // Wait until the other process has the database open.
    QByteArray seen;
    while (!seen.contains("ACIK") && other.waitForReadyRead(10000)) seen += other.readAll();
    // A waitForReadyRead timeout ends the loop without the marker, and this assertion then stops
    // the case before the attach is tried.
    ASSERT_TRUE(seen.contains("ACIK")) << seen.toStdString();

    try {
        fb::Database::attach(testsupport::embedded(path));
        FAIL() << "opened a database that another process holds";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.text().startsWith(QStringLiteral("Veri tabanı başka bir programda açık")))
            << e.text().toStdString();
        EXPECT_FALSE(e.text().contains(QStringLiteral("lock"), Qt::CaseInsensitive))
            << e.text().toStdString();
        EXPECT_FALSE(e.detail().isEmpty());
    }
    // Closing the write channel gives isql end of input, so it ends its session and releases the
    // file.
    other.closeWriteChannel();
    other.waitForFinished(10000);
    // Once the other process is gone, the file opens.
    EXPECT_NO_THROW(fb::Database::attach(testsupport::embedded(path)));
}

}  // namespace

namespace {

// Appends one value of each supported kind to a packed row, then reads them back all at once with
// values and one at a time with value by index. The set includes both qint64 limits, a Decimal
// zero at scale 4, an empty QString, bytes containing a NUL and a null Value. size over the same
// count must equal the number of bytes appended.
TEST(PackedRow, EveryKindOfValueComesBackUnchanged) {
    const QVector<fb::Value> values = {
        fb::Value(),
        QVariant::fromValue<qint64>(0),
        QVariant::fromValue<qint64>(-1),
        QVariant::fromValue<qint64>(std::numeric_limits<qint64>::min()),
        QVariant::fromValue<qint64>(std::numeric_limits<qint64>::max()),
        QVariant::fromValue(core::Decimal(-123456789, 6)),
        QVariant::fromValue(core::Decimal(0, 4)),
        QStringLiteral("ÇĞİÖŞÜçğıöşü"),
        QString(),
        QByteArray("\0\1\2", 3),
        true,
        false,
        2.5,
        QDate(1899, 12, 30),
        QTime(23, 59, 59, 999),
        QDateTime(QDate(2024, 2, 29), QTime(12, 0, 1, 5), Qt::UTC),
    };
    QByteArray row;
    for (const fb::Value& v : values) fb::packed::append(row, v);
    const QVector<fb::Value> back = fb::packed::values(row.constData(), int(values.size()));
    for (int i = 0; i < values.size(); ++i) {
        EXPECT_EQ(back[i], values[i]) << "column " << i;
        EXPECT_EQ(fb::packed::value(row.constData(), i), values[i]) << "column " << i;
    }
    EXPECT_EQ(fb::packed::size(row.constData(), int(values.size())), row.size());
}

// packRow encodes the current row so that each packed column equals the Statement's decoded value.
// The CHAR(5) literal reads back as "ab", so the padding that fills the CHAR to its length is not
// kept.
TEST_F(FbTest, PackedRowsMatchTheDecodedValues) {
    Transaction tr(db());
    Statement::run(tr, QStringLiteral(
                           "INSERT INTO T (ID, AD, PARA, TARIH, NOTLAR, KISA) VALUES "
                           "(1, 'İğne', -0.5, DATE '2024-01-31', 'uzun not', 3)"));
    Statement s(tr, QStringLiteral("SELECT T.*, CAST('ab' AS CHAR(5)) AS SABIT FROM T"));
    s.execute();
    ASSERT_TRUE(s.next());
    QByteArray row;
    s.packRow(row);
    for (int i = 0; i < s.columnCount(); ++i)
        EXPECT_EQ(fb::packed::value(row.constData(), i), s.value(i)) << s.columnName(i).toStdString();
    EXPECT_EQ(fb::packed::value(row.constData(), s.columnIndex(QStringLiteral("SABIT"))).toString(),
              QStringLiteral("ab"));
}

}  // namespace
