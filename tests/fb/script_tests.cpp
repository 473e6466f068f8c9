/*
 * Tests fb::splitScript, which cuts a script into statements at the current terminator, and
 * Database::executeScript, which runs such a script. The split case checks that semicolons inside
 * comments and quoted strings do not split, that SET TERM changes the terminator, and that each
 * part carries the script line it starts on.
 */
#include <gtest/gtest.h>

#include "fb/database.h"
#include "fb/script.h"
#include "fb/statement.h"
#include "support/fb_fixture.h"

namespace {

TEST(Script, SplitsOnTheCurrentTerminatorOnly) {
    const auto parts = fb::splitScript(
        QStringLiteral("SET SQL DIALECT 3;\n"
                       "-- a comment; with a semicolon\n"
                       "CREATE TABLE A (X VARCHAR(5) DEFAULT ';');\n"
                       "/* block; comment */\n"
                       "SET TERM ^ ;\n"
                       "CREATE TRIGGER T FOR A BEFORE INSERT AS\nBEGIN\n  NEW.X = 'a;b';\nEND^\n"
                       "SET TERM ; ^\n"
                       "INSERT INTO A VALUES ('x');"));
    // Only three parts come out: SET SQL DIALECT and both SET TERM commands yield none.
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_TRUE(parts[0].sql.contains(QStringLiteral("CREATE TABLE A")));
    EXPECT_EQ(parts[0].line, 2);  // the statement starts with its leading comment
    EXPECT_TRUE(parts[1].sql.startsWith(QStringLiteral("CREATE TRIGGER")));
    EXPECT_TRUE(parts[1].sql.endsWith(QStringLiteral("END")));
    // The trigger starts on the sixth script line. The ';' inside 'a;b' and after the assignment
    // stay in the part, and the ^ terminator is stripped.
    EXPECT_EQ(parts[1].line, 6);
    EXPECT_EQ(parts[2].sql, QStringLiteral("INSERT INTO A VALUES ('x')"));
}

// executeScript also runs triggers: the stored X comes back upper-cased. The script's COMMIT makes
// the row visible to a new transaction. A failure after two blank lines must name "satır 3", so
// the reported line is counted from the start of the script.
TEST(Script, RunsTriggersAndReportsTheFailingLine) {
    testsupport::EmptyDatabase e;
    e.db().executeScript(QStringLiteral(
        "CREATE TABLE A (X VARCHAR(10));\n"
        "SET TERM ^ ;\n"
        "CREATE TRIGGER T_A FOR A BEFORE INSERT AS BEGIN NEW.X = UPPER(NEW.X); END^\n"
        "SET TERM ; ^\n"
        "INSERT INTO A VALUES ('abc');\nCOMMIT;\n"));
    fb::Transaction tr(e.db());
    EXPECT_EQ(fb::Statement::scalar(tr, QStringLiteral("SELECT X FROM A")).toString(),
              QStringLiteral("ABC"));
    try {
        e.db().executeScript(QStringLiteral("\n\nCREATE TABLE A (Y INTEGER);"));
        FAIL() << "duplicate table accepted";
    } catch (const fb::DbError& err) {
        EXPECT_TRUE(err.text().contains(QStringLiteral("satır 3"))) << err.text().toStdString();
    }
}

}  // namespace
