/*
 * Tests core::IniFile, whose static functions read a key or a section and write a key, a key list
 * or a replaced section of an INI file kept in Windows-1254. Each test seeds a file with
 * writeBytes, calls IniFile, then compares readBytes byte for byte. This pins CRLF line ends on
 * writing, where new keys and sections go, and that untouched lines stay as they were. Names match
 * without regard to letter case, Turkish letters included. Failing writes return false, fill the
 * optional error string and leave the file unchanged.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "core/inifile.h"
#include "file_bytes.h"
#include "support/temp_dir.h"

namespace {

using core::IniFile;
using testsupport::readBytes;
using testsupport::writeBytes;

// Members initialise in declaration order, so dir must stay above path, which is built from it.
class IniFileTest : public ::testing::Test {
  protected:
    testsupport::TempDir dir;
    const QString path = dir.file(QStringLiteral("Ayar.ini"));
};

// The result is a null QString for a missing file, section or key. A key above the first section
// belongs to none, so x is not found under [A].
TEST_F(IniFileTest, MissingFileSectionOrKeyReadsEmpty) {
    EXPECT_EQ(IniFile::read(path, "A", "k"), QString());
    EXPECT_TRUE(IniFile::readSection(path, "A").isEmpty());

    writeBytes(path, "x=above any section\r\n[A]\r\nk=1\r\n");
    EXPECT_EQ(IniFile::read(path, "B", "k"), QString());
    EXPECT_EQ(IniFile::read(path, "A", "other"), QString());
    EXPECT_EQ(IniFile::read(path, "A", "x"), QString());
    EXPECT_EQ(IniFile::read(path, "A", "k"), "1");
}

TEST_F(IniFileTest, NamesMatchWithoutRegardToLetterCase) {
    writeBytes(path,
               "[DB_YOL]\r\nVeri Tabani Yol=/data\r\n"
               "[\xD6ZEL]\r\n\xDE\xDD"
               "FRE=1\r\n"  // [ÖZEL] ŞİFRE
               "[ACILIS]\r\nANIMSA=True\r\n");
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    };
    const Case cases[] = {
        {"db_yol", "VERI TABANI YOL", "/data"},
        {"Db_Yol", "  veri tabani yol  ", "/data"},
        {"özel", "şifre", "1"},
        {"ÖZEL", "ŞIFRE", "1"},        // dotless capital I for İ
        {"acılıs", "anımsa", "True"},  // Turkish lower case of the ASCII capitals
        {"acilis", "animsa", "True"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IniFile::read(path, QString::fromUtf8(c.section), QString::fromUtf8(c.key)),
                  QString::fromUtf8(c.expected))
            << c.section << " / " << c.key;
    }
}

// Only the value changes; the line keeps the file's spelling of the key.
TEST_F(IniFileTest, WritingAKeyInOtherLetterCaseChangesTheExistingLine) {
    writeBytes(path, "[ACILIS]\r\nANIMSA=True\r\n");
    ASSERT_TRUE(IniFile::write(path, "acilis", "Anımsa", "False"));
    EXPECT_EQ(readBytes(path), "[ACILIS]\r\nANIMSA=False\r\n");
}

// Quotes are stripped only when both ends hold the same quote character; an unbalanced pair stays
// in the value. Blanks inside the value are kept.
TEST_F(IniFileTest, BlanksAroundNamesAndValuesAreTrimmedAndQuotesRemoved) {
    writeBytes(path,
               "  [ A ]  \r\n"
               "  k  =  value with inner  blanks \t\r\n"
               "q=\"  kept  \"\r\n"
               "s='single'\r\n"
               "u=\"unbalanced'\r\n"
               "e=\r\n");
    EXPECT_EQ(IniFile::read(path, "A", "k"), "value with inner  blanks");
    EXPECT_EQ(IniFile::read(path, "A", "q"), "  kept  ");
    EXPECT_EQ(IniFile::read(path, "A", "s"), "single");
    EXPECT_EQ(IniFile::read(path, "A", "u"), "\"unbalanced'");
    EXPECT_EQ(IniFile::read(path, "A", "e"), "");
}

// Reading trims blanks and strips matching quotes, so write has to store such values in a way that
// brings them back unchanged. The loop overwrites one key each time.
TEST_F(IniFileTest, WrittenValuesReadBackUnchanged) {
    const QString values[] = {
        "",     "plain",   " leading", "trailing ",         "\"quoted\"",  "'single'",       "\"",
        "\"\"", "a=b;c#d", "[x]",      "C:\\Zarvo\\Data\\", "/srv/zarvo/", "ÇĞİÖŞÜçğıöşü €",
    };
    for (const QString& value : values) {
        ASSERT_TRUE(IniFile::write(path, "S", "key", value));
        EXPECT_EQ(IniFile::read(path, "S", "key"), value);
    }
}

// Ö is 0xD6, ş 0xFE, ı 0xFD, Ş 0xDE and € 0x80 in the code page.
TEST_F(IniFileTest, FileIsWindows1254) {
    ASSERT_TRUE(IniFile::write(path, "ÖZEL_ALAN", "Başlık", "Şube €"));
    EXPECT_EQ(readBytes(path), "[\xD6ZEL_ALAN]\r\nBa\xFEl\xFDk=\xDEube \x80\r\n");
}

TEST_F(IniFileTest, ReadsLinesEndedByCrLfLfOrCr) {
    // "\n\r" after three=3 counts as two line ends, an empty line between them.
    writeBytes(path, "[A]\r\none=1\ntwo=2\rthree=3\n\r[B]\rfour=4");
    EXPECT_EQ(IniFile::read(path, "A", "one"), "1");
    EXPECT_EQ(IniFile::read(path, "A", "two"), "2");
    EXPECT_EQ(IniFile::read(path, "A", "three"), "3");
    EXPECT_EQ(IniFile::read(path, "B", "four"), "4");
}

// A file with everything a hand-edited file may hold: comments, blank lines, keys above the
// first section, lines that are neither, a byte the code page leaves unassigned, mixed line
// ends and no line end at the end.
const QByteArray kMixedFile =
    "; prepared by hand\r\n"
    "stray=before sections\r\n"
    "\r\n"
    "[First]\r\n"
    "  Alpha = 1 \r\n"
    "# note \x81\n"
    "Beta=2\n"
    "not a key line\r\n"
    "\r\n"
    "; about Second\r\n"
    "[Second]\r\n"
    "Gamma=3";

// A write re-emits every line with CRLF, adds one after the unterminated last line and passes the
// unassigned byte 0x81 through unchanged. The changed line keeps its indent and "Alpha " spelling,
// but the new value follows '=' directly.
TEST_F(IniFileTest, ChangingAKeyKeepsEveryOtherLineInPlace) {
    writeBytes(path, kMixedFile);
    ASSERT_TRUE(IniFile::write(path, "first", "alpha", "one"));
    EXPECT_EQ(readBytes(path),
              "; prepared by hand\r\n"
              "stray=before sections\r\n"
              "\r\n"
              "[First]\r\n"
              "  Alpha =one\r\n"
              "# note \x81\r\n"
              "Beta=2\r\n"
              "not a key line\r\n"
              "\r\n"
              "; about Second\r\n"
              "[Second]\r\n"
              "Gamma=3\r\n");
}

// Delta lands after Beta, the last key line of [First], ahead of the stray text and the blank
// line. [Third] is appended after one blank line.
TEST_F(IniFileTest, NewKeyGoesAfterTheLastKeyOfItsSectionAndNewSectionAtTheEnd) {
    writeBytes(path, kMixedFile);
    ASSERT_TRUE(IniFile::write(path, "First", "Delta", "4"));
    ASSERT_TRUE(IniFile::write(path, "Third", "Epsilon", "5"));
    EXPECT_EQ(readBytes(path),
              "; prepared by hand\r\n"
              "stray=before sections\r\n"
              "\r\n"
              "[First]\r\n"
              "  Alpha = 1 \r\n"
              "# note \x81\r\n"
              "Beta=2\r\n"
              "Delta=4\r\n"
              "not a key line\r\n"
              "\r\n"
              "; about Second\r\n"
              "[Second]\r\n"
              "Gamma=3\r\n"
              "\r\n"
              "[Third]\r\n"
              "Epsilon=5\r\n");
}

// Missing folders on the way are created. An empty value is written as a bare "key=".
TEST_F(IniFileTest, WritingToAMissingFileCreatesItAndItsFolder) {
    const QString nested = dir.file("Yeni/Ayarlar/Acilis.ini");
    ASSERT_TRUE(IniFile::write(nested, "ACILIS", {{"ANIMSA", "False"}, {"FIRMA", ""}}));
    EXPECT_EQ(readBytes(nested), "[ACILIS]\r\nANIMSA=False\r\nFIRMA=\r\n");
}

// [a] counts as a repeat of [A] and is ignored, so m is not found under A. The write changes only
// the first k.
TEST_F(IniFileTest, FirstOccurrenceOfARepeatedSectionOrKeyCounts) {
    writeBytes(path, "[A]\r\nk=1\r\nk=2\r\n[a]\r\nk=3\r\nm=4\r\n");
    EXPECT_EQ(IniFile::read(path, "A", "k"), "1");
    EXPECT_EQ(IniFile::read(path, "A", "m"), "");
    ASSERT_TRUE(IniFile::write(path, "A", "k", "x"));
    EXPECT_EQ(readBytes(path), "[A]\r\nk=x\r\nk=2\r\n[a]\r\nk=3\r\nm=4\r\n");
}

// The comment line is skipped and values are unquoted. The later "B" repeats "b" without regard to
// case and is dropped. Keys keep the file's spelling.
TEST_F(IniFileTest, ReadSectionListsKeysInFileOrder) {
    writeBytes(path, "[Other]\r\nz=0\r\n[View]\r\nb = 2\r\n; c=comment\r\na=\"1 \"\r\nB=dup\r\n");
    const IniFile::Entries expected = {{"b", "2"}, {"a", "1 "}};
    EXPECT_EQ(IniFile::readSection(path, "VIEW"), expected);
}

// The new keys follow the header directly. The old key lines go, but the comment and blank lines
// between them stay after the new keys. A section that is absent is added.
TEST_F(IniFileTest, ReplaceSectionSwapsItsKeysAndKeepsTheRest) {
    writeBytes(path, "[View]\r\n; columns\r\nold1=1\r\nold2=2\r\n\r\n[Keep]\r\nx=1\r\n");
    ASSERT_TRUE(IniFile::replaceSection(path, "view", {{"new1", "a"}, {"new2", "b"}}));
    EXPECT_EQ(readBytes(path), "[View]\r\nnew1=a\r\nnew2=b\r\n; columns\r\n\r\n[Keep]\r\nx=1\r\n");
    ASSERT_TRUE(IniFile::replaceSection(path, "Added", {{"k", "v"}}));
    EXPECT_EQ(IniFile::read(path, "Added", "k"), "v");
    EXPECT_EQ(IniFile::read(path, "Keep", "x"), "1");
}

// Accepting any of these could split a line or open a section: a line break anywhere, '=' in a
// key, an empty key, a key beginning with '[' or ';', ']' in a section name, or a blank section
// name.
TEST_F(IniFileTest, RefusesNamesAndValuesThatWouldChangeTheFileStructure) {
    writeBytes(path, "[ACILIS]\r\nKULLANICI=ali\r\n");
    struct Case {
        QString section, key, value;
    };
    const Case cases[] = {
        {"ACILIS", "KULLANICI", "x\r\n[DB_YOL]\r\nVeri Tabani Yol=/elsewhere"},
        {"ACILIS", "KULLANICI", "x\ny"},
        {"ACILIS", "a=b", "v"},
        {"ACILIS", "", "v"},
        {"ACILIS", "[X]", "v"},
        {"ACILIS", ";k", "v"},
        {"A]B", "k", "v"},
        {" ", "k", "v"},
        {"A\nB", "k", "v"},
    };
    for (const Case& c : cases) {
        QString error;
        EXPECT_FALSE(IniFile::write(path, c.section, c.key, c.value, &error))
            << c.section.toStdString() << " / " << c.key.toStdString();
        EXPECT_FALSE(error.isEmpty());
    }
    EXPECT_EQ(readBytes(path), "[ACILIS]\r\nKULLANICI=ali\r\n");
}

TEST_F(IniFileTest, ReportsAFileThatCannotBeReadOrWritten) {
    // A folder in the file's place can be neither read nor replaced.
    ASSERT_TRUE(QDir(dir.path()).mkdir("Ayar.ini"));
    QString error;
    EXPECT_FALSE(IniFile::write(path, "A", "k", "v", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(IniFile::read(path, "A", "k"), QString());

    // A file in the place of the folder.
    writeBytes(dir.file("plain"), "x");
    error.clear();
    EXPECT_FALSE(IniFile::write(dir.file("plain/Ayar.ini"), "A", "k", "v", &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(IniFileTest, LeavesNoTemporaryFileBehind) {
    ASSERT_TRUE(IniFile::write(path, "A", "k", "1"));
    ASSERT_TRUE(IniFile::write(path, "A", "k", "2"));
    // QDir::Hidden is included so that a leftover whose name begins with a dot would also be
    // listed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Ayar.ini"});
}

// The bytes after the mark are UTF-8: 0xC5 0x9F is ş and 0xC4 0x9F is ğ. The file is read as
// UTF-8, the new line is written as UTF-8, and the mark stays at the front.
TEST_F(IniFileTest, AFileSavedAsUtf8WithByteOrderMarkStaysUtf8) {
    writeBytes(path,
               "\xEF\xBB\xBF[DB_YOL]\r\nVeri Tabani Yol=/home/ay\xC5\x9F"
               "e\r\n");
    EXPECT_EQ(IniFile::read(path, "DB_YOL", "Veri Tabani Yol"), "/home/ayşe");
    ASSERT_TRUE(IniFile::write(path, "DB_YOL", "Not", "ğ"));
    EXPECT_EQ(readBytes(path),
              "\xEF\xBB\xBF[DB_YOL]\r\nVeri Tabani Yol=/home/ay\xC5\x9F"
              "e\r\nNot=\xC4\x9F\r\n");
}

}  // namespace
