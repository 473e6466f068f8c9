/*
 * Tests the ValueList file format. Write puts each value on its own line, ends every line with CR
 * LF and encodes the text in Windows-1254. Read splits on CR LF, on LF or on CR alone, so a
 * written list reads back unchanged, empty values included. Each test gets a fresh temporary
 * folder from the fixture, and path names one file inside it.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "core/valuelist.h"
#include "file_bytes.h"
#include "support/temp_dir.h"

namespace {

using core::ValueList;
using testsupport::readBytes;
using testsupport::writeBytes;

class ValueListTest : public ::testing::Test {
  protected:
    testsupport::TempDir dir;
    // Members are built in declaration order, so dir must stay above path, because path is made
    // from it.
    const QString path = dir.file(QStringLiteral("Mru_Birim.ini"));
};

TEST_F(ValueListTest, WritesOneValueALineInWindows1254) {
    // The empty value still gets its own CR LF, so write never drops empty entries.
    ASSERT_TRUE(ValueList::write(path, {"KG", "", " Şişe ", "€"}));
    EXPECT_EQ(readBytes(path),
              "KG\r\n\r\n \xDEi\xFE"
              "e \r\n\x80\r\n");
}

TEST_F(ValueListTest, WrittenListsReadBackUnchanged) {
    const QStringList lists[] = {
        {},
        {""},
        {"", ""},
        {"KG"},
        {"KG", "", "Adet"},
        {"trailing empty", ""},
        {"", "leading empty"},
        {"  blanks kept  ", "\ttab", "ÇĞİÖŞÜçğıöşü"},
    };
    for (const QStringList& values : lists) {
        ASSERT_TRUE(ValueList::write(path, values));
        EXPECT_EQ(ValueList::read(path), values) << values.join('|').toStdString();
    }
}

TEST_F(ValueListTest, ReadsEveryKindOfLineBreak) {
    struct Case {
        QByteArray bytes;
        QStringList values;
    };
    // A final break ends the last value and does not start a new one, so "a\r\nb\r\n" gives two
    // values. CR LF counts as one break, but LF followed by CR counts as two.
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\r\nb", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\n\nb", {"a", "", "b"}},
        {"a\r\n\r\n", {"a", ""}},
        {"\n\r", {"", ""}},  // LF then CR: two line breaks
        {"a\n\rb", {"a", "", "b"}},
        {"\xC7\xFD\x80", {"Çı€"}},
    };
    for (const Case& c : cases) {
        writeBytes(path, c.bytes);
        EXPECT_EQ(ValueList::read(path), c.values) << testing::PrintToString(c.bytes);
    }
}

// Reading a missing file must not create it.
TEST_F(ValueListTest, MissingFileIsAnEmptyList) {
    EXPECT_TRUE(ValueList::read(path).isEmpty());
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(ValueListTest, RefusesAValueWithALineBreakAndKeepsTheFile) {
    ASSERT_TRUE(ValueList::write(path, {"KG"}));
    QString error;
    // Every value is checked before the file is touched, so the earlier "KG\r\n" survives.
    EXPECT_FALSE(ValueList::write(path, {"a", "b\r\nc"}, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(readBytes(path), "KG\r\n");
}

TEST_F(ValueListTest, ReportsAFileThatCannotBeWritten) {
    // A directory in the file's place makes the write fail, and reading it still yields an empty
    // list.
    ASSERT_TRUE(QDir(dir.path()).mkdir("Mru_Birim.ini"));
    QString error;
    EXPECT_FALSE(ValueList::write(path, {"KG"}, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(ValueList::read(path).isEmpty());
}

}  // namespace
