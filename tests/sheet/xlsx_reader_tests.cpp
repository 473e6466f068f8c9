/*
 * Builds .xlsx packages by hand from XML fragments, writes them as zips into a temporary
 * directory, opens them with Workbook::open and checks the text each cell reads as.
 * packageRelationships points the package at xl/workbook.xml, workbook lists the sheets, and the
 * workbook's relationships part maps each r:id to a part's target. worksheet and styles wrap the
 * rows and the formats. Each test varies a few traits: shared and inline strings, part paths, date
 * systems, cell types and formats, sheet order, cell order, and size limits that must end in a
 * SheetError.
 */
#include <gtest/gtest.h>

#include "sheet/sheet_error.h"
#include "sheet/workbook.h"
#include "sheet_fixtures.h"
#include "support/temp_dir.h"

// .xlsx packages as different programs write them, assembled part by part.
using namespace sheet;
using sheettest::ZipMember;

namespace {

// The opening of every relationships part; callers append Relationship elements and the closing
// tag.
const QByteArray kRelationshipsStart =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)";
// A relationship's Type is this namespace plus a suffix such as "worksheet", "styles" or
// "sharedStrings".
const QByteArray kTypes = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
const QByteArray kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

// For example, relationship("rId2", "styles", "styles.xml") yields Id="rId2", Type=kTypes +
// "styles" and Target="styles.xml".
QByteArray relationship(const QByteArray& id, const QByteArray& type, const QByteArray& target) {
    return "<Relationship Id=\"" + id + "\" Type=\"" + kTypes + type + "\" Target=\"" + target +
           "\"/>";
}

// Its single officeDocument entry is what sends a reader to xl/workbook.xml.
QByteArray packageRelationships() {
    return kRelationshipsStart + relationship("rId1", "officeDocument", "xl/workbook.xml") +
           "</Relationships>";
}

// `properties` goes before <sheets>, where workbookPr with date1904 sits; the r namespace is
// declared so that sheet elements can carry r:id.
QByteArray workbook(const QByteArray& sheets, const QByteArray& properties = {}) {
    return "<?xml version=\"1.0\"?><workbook xmlns=\"" + kMain +
           "\" xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">" +
           properties + "<sheets>" + sheets + "</sheets></workbook>";
}

// The dimension always claims A1 alone, so a columnCount of 16384 in a later test must come from
// the cells themselves.
QByteArray worksheet(const QByteArray& rows) {
    return "<?xml version=\"1.0\"?><worksheet xmlns=\"" + kMain +
           "\"><dimension ref=\"A1\"/>"
           "<sheetData>" +
           rows + "</sheetData></worksheet>";
}

// A cell's s attribute indexes the xf entries of cellFormats in order, so s="1" is the second one;
// numberFormats holds custom codes that those entries reference by numFmtId.
QByteArray styles(const QByteArray& numberFormats, const QByteArray& cellFormats) {
    return "<?xml version=\"1.0\"?><styleSheet xmlns=\"" + kMain + "\"><numFmts>" + numberFormats +
           "</numFmts><cellStyleXfs count=\"1\"><xf numFmtId=\"14\"/></cellStyleXfs>"
           "<cellXfs>" +
           cellFormats + "</cellXfs></styleSheet>";
}

class XlsxReaderTest : public ::testing::Test {
  protected:
    // Every call overwrites the same dosya.xlsx, so one test can open several packages in turn.
    Workbook open(const std::vector<ZipMember>& members) {
        sheettest::writeZip(path(), members);
        return Workbook::open(path());
    }
    QString path() const { return dir.file(QStringLiteral("dosya.xlsx")); }
    testsupport::TempDir dir;
};

TEST_F(XlsxReaderTest, SharedStringsJoinTheirRunsAndDropPhoneticGuides) {
    // Four entries: plain text, a rich string of two runs plus an rPh phonetic guide, a text with
    // the _x000D_ escape before a real newline, and a text of entity and character references.
    const QByteArray strings =
        "<?xml version=\"1.0\"?><sst xmlns=\"" + kMain +
        "\">"
        "<si><t>Şişli İstanbul</t></si>"
        "<si><r><t xml:space=\"preserve\">Zengin </t></r><r><rPr><b/></rPr><t>metin ğ</t></r>"
        "<rPh sb=\"0\" eb=\"1\"><t>okunuş</t></rPh></si>"
        "<si><t>satır1_x000D_\nsatır2</t></si>"
        "<si><t>&lt;etiket&gt; &amp; &#x11F;</t></si></sst>";
    const Workbook book = open({
        {"_rels/.rels", packageRelationships()},
        {"xl/workbook.xml", workbook(R"(<sheet name="Sayfa1" sheetId="1" r:id="rId1"/>)")},
        {"xl/_rels/workbook.xml.rels",
         kRelationshipsStart + relationship("rId1", "worksheet", "worksheets/sheet1.xml") +
             relationship("rId2", "sharedStrings", "sharedStrings.xml") + "</Relationships>"},
        {"xl/sharedStrings.xml", strings},
        {"xl/worksheets/sheet1.xml",
         worksheet(R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c>)"
                   R"(<c r="C1" t="s"><v>2</v></c><c r="D1" t="s"><v>3</v></c>)"
                   R"(<c r="E1" t="s"><v>99</v></c></row>)")},
    });
    EXPECT_EQ(book.cellText(1, 1), "Şişli İstanbul");
    // The runs join as "Zengin " + "metin ğ"; the phonetic text inside rPh must not appear.
    EXPECT_EQ(book.cellText(1, 2), "Zengin metin ğ");
    // _x000D_ decodes to a carriage return, which together with the literal newline gives "\r\n".
    EXPECT_EQ(book.cellText(1, 3), "satır1\r\nsatır2");
    // Entities are resolved, including the numeric reference &#x11F;, which reads as ğ.
    EXPECT_EQ(book.cellText(1, 4), "<etiket> & ğ");
    EXPECT_EQ(book.cellText(1, 5), "");  // a string the table does not have
}

// The worksheet target starts with '/', so it is taken from the package root; the styles target
// "../xl/styles.xml" resolves against xl/ and lands on xl/styles.xml as well.
TEST_F(XlsxReaderTest, InlineStringsAbsolutePartNamesAndThe1904DateSystem) {
    const Workbook book = open({
        {"_rels/.rels", packageRelationships()},
        {"xl/workbook.xml", workbook(R"(<sheet name="Veri" sheetId="1" r:id="rId7"/>)",
                                     R"(<workbookPr date1904="1"/>)")},
        {"xl/_rels/workbook.xml.rels",
         kRelationshipsStart + relationship("rId7", "worksheet", "/xl/worksheets/veri.xml") +
             relationship("rId3", "styles", "../xl/styles.xml") + "</Relationships>"},
        {"xl/styles.xml", styles({}, R"(<xf numFmtId="0"/><xf numFmtId="14"/>)")},
        {"xl/worksheets/veri.xml",
         worksheet(R"(<row r="1"><c r="A1" t="inlineStr"><is><t>Satır içi ş</t></is></c>)"
                   R"(<c r="B1" s="1"><v>43894</v></c></row>)")},
    });
    EXPECT_EQ(book.cellText(1, 1), "Satır içi ş");
    // Style 1 uses built-in format 14, a date; under date1904 the serial 43894 is 1462 less than
    // 45356, which the other tests read as the same day, 05.03.2024.
    EXPECT_EQ(book.cellText(1, 2), "05.03.2024");
}

TEST_F(XlsxReaderTest, CellTypesAndStylesDecideTheText) {
    const QByteArray rows =
        R"(<row r="1"><c r="A1" t="b"><v>1</v></c><c r="B1" t="e"><v>#DIV/0!</v></c>)"
        R"(<c r="C1" t="str"><f>"a"&amp;"b"</f><v>ab</v></c><c r="D1"><f>1+2</f><v>3</v></c>)"
        R"(<c r="E1" t="d"><v>2024-03-05T00:00:00</v></c></row>)"
        R"(<row r="2"><c r="A2" s="1"><v>45356</v></c><c r="B2" s="2"><v>0.75</v></c>)"
        R"(<c r="C2" s="3"><v>45356.5</v></c><c r="D2" s="4"><v>1234.5</v></c>)"
        R"(<c r="E2" s="9"><v>7</v></c></row>)"
        // Cells and rows may leave out their positions.
        R"(<row><c><v>1</v></c><c><v>2</v></c><c r="E3"><v>5</v></c><c><v>6</v></c></row>)";
    // Row 1 varies the t attribute: boolean, error, formula string, formula number and ISO date.
    // Row 2 varies the style: s values 1 to 4 map to custom formats 170 to 173, while s="9" points
    // past the five xf entries. Row 3 has no r, so it follows row 2.
    const Workbook book = open({
        {"_rels/.rels", packageRelationships()},
        {"xl/workbook.xml", workbook(R"(<sheet name="S" sheetId="1" r:id="rId1"/>)")},
        {"xl/_rels/workbook.xml.rels",
         kRelationshipsStart + relationship("rId1", "worksheet", "worksheets/sheet1.xml") +
             relationship("rId2", "styles", "styles.xml") + "</Relationships>"},
        {"xl/styles.xml",
         styles(R"(<numFmt numFmtId="170" formatCode="[$-41F]d\ mmmm\ yyyy"/>)"
                R"(<numFmt numFmtId="171" formatCode="hh:mm"/>)"
                R"(<numFmt numFmtId="172" formatCode="dd/mm/yyyy\ hh:mm"/>)"
                R"(<numFmt numFmtId="173" formatCode="#,##0.00\ &quot;TL&quot;"/>)",
                R"(<xf numFmtId="0"/><xf numFmtId="170"/><xf numFmtId="171"/>)"
                R"(<xf numFmtId="172"/><xf numFmtId="173"/>)")},
        {"xl/worksheets/sheet1.xml", worksheet(rows)},
    });
    // Dates read as dd.MM.yyyy whatever their code, times as hh:mm:ss (0.75 of a day is 18:00:00),
    // and numbers with a decimal comma; a style that does not exist leaves the number plain. In
    // row 3 the two unplaced cells take A and B, E3 is placed explicitly, and the cell after it
    // lands in F, which is why columnCount is 6.
    const QStringList expected[] = {
        {"DOĞRU", "#DIV/0!", "ab", "3", "05.03.2024", ""},
        {"05.03.2024", "18:00:00", "05.03.2024 12:00:00", "1234,5", "7", ""},
        {"1", "2", "", "", "5", "6"},
    };
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 6; ++column)
            EXPECT_EQ(book.cellText(row + 1, column + 1), expected[row][column])
                << "row " << row + 1 << ", column " << column + 1;
    }
    EXPECT_EQ(book.columnCount(), 6);
}

// Tab order is the order of the sheet elements in workbook.xml, not sheetId. The first, Grafik, is
// a chartsheet and is skipped, so İkinci (sheet2.xml, value 2) is read and not Birinci, which has
// sheetId 1.
TEST_F(XlsxReaderTest, TheFirstWorksheetInTabOrderIsRead) {
    const Workbook book = open({
        {"_rels/.rels", packageRelationships()},
        {"xl/workbook.xml", workbook(R"(<sheet name="Grafik" sheetId="3" r:id="rId3"/>)"
                                     R"(<sheet name="İkinci" sheetId="2" r:id="rId2"/>)"
                                     R"(<sheet name="Birinci" sheetId="1" r:id="rId1"/>)")},
        {"xl/_rels/workbook.xml.rels",
         kRelationshipsStart + relationship("rId1", "worksheet", "worksheets/sheet1.xml") +
             relationship("rId2", "worksheet", "worksheets/sheet2.xml") +
             relationship("rId3", "chartsheet", "chartsheets/sheet1.xml") + "</Relationships>"},
        {"xl/worksheets/sheet1.xml", worksheet(R"(<row r="1"><c r="A1"><v>1</v></c></row>)")},
        {"xl/worksheets/sheet2.xml", worksheet(R"(<row r="1"><c r="A1"><v>2</v></c></row>)")},
    });
    EXPECT_EQ(book.cellText(1, 1), "2");
}

// The officeDocument relationship points at a word-processing part, so no workbook is found and
// opening must throw.
TEST_F(XlsxReaderTest, APackageWithoutAWorkbookIsNoSpreadsheet) {
    sheettest::writeZip(
        path(), {{"_rels/.rels", kRelationshipsStart +
                                     relationship("rId1", "officeDocument", "word/document.xml") +
                                     "</Relationships>"},
                 {"word/document.xml", "<document/>"}});
    try {
        Workbook::open(path());
        // Reached only if open returns; the Workbook it returns is discarded.
        FAIL() << "no error";
    } catch (const SheetError& error) {
        // Only the ending is compared, so whatever text comes before this sentence is free.
        EXPECT_TRUE(error.text().endsWith(
            "Dosya tanınan bir hesap tablosu biçiminde değil (.xls, .xlsx ya da .ods olmalı)."))
            << error.text().toStdString();
    }
}

// Spreadsheet column letters in bijective base 26: 1 gives "A", 27 gives "AA", and 16384 gives
// "XFD" (16383 % 26 = 3 gives D, then 629 % 26 = 5 gives F, then 23 gives X). Zero or less gives
// an empty name.
QByteArray columnName(int column) {
    QByteArray name;
    for (; column > 0; column = (column - 1) / 26) name.prepend(char('A' + (column - 1) % 26));
    return name;
}

// Files may list a row's cells in any order and a cell twice; the later value counts.
TEST_F(XlsxReaderTest, CellsOutOfOrderFindTheirPlacesAndACellSetTwiceKeepsItsLastValue) {
    // Row 4 lists all 16384 columns from XFD down to A, each holding its own column number, so
    // every cell arrives after the ones to its right.
    QByteArray reversed = R"(<row r="4">)";
    for (int column = 16384; column >= 1; --column) {
        reversed +=
            "<c r=\"" + columnName(column) + "4\"><v>" + QByteArray::number(column) + "</v></c>";
    }
    // Row 1 sets A1 and C1 twice, the second time as text; rows arrive in the order 1, 3, 2, 4,
    // and A3 is also set twice.
    const Workbook book = open({
        {"_rels/.rels", packageRelationships()},
        {"xl/workbook.xml", workbook(R"(<sheet name="Sayfa1" sheetId="1" r:id="rId1"/>)")},
        {"xl/_rels/workbook.xml.rels",
         kRelationshipsStart + relationship("rId1", "worksheet", "worksheets/sheet1.xml") +
             "</Relationships>"},
        {"xl/worksheets/sheet1.xml",
         worksheet(R"(<row r="1"><c r="C1"><v>3</v></c><c r="A1"><v>1</v></c>)"
                   R"(<c r="B1"><v>2</v></c><c r="A1" t="str"><v>yeni</v></c>)"
                   R"(<c r="C1" t="str"><v>son</v></c><c r="D1"><v>4</v></c></row>)"
                   R"(<row r="3"><c r="A3"><v>1</v></c><c r="B3"><v>2</v></c>)"
                   R"(<c r="A3"><v>5</v></c></row>)"
                   R"(<row r="2"><c r="B2"><v>2</v></c><c r="A2"><v>1</v></c></row>)" +
                   reversed + "</row>")},
    });
    // A1 "yeni", C1 "son" and A3 "5" are the later of the two values each of those cells received.
    const QStringList expected[] = {
        {"yeni", "2", "son", "4"}, {"1", "2", "", ""}, {"5", "2", "", ""}};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column)
            EXPECT_EQ(book.cellText(row + 1, column + 1), expected[row][column])
                << "row " << row + 1 << ", column " << column + 1;
    }
    // Samples both ends and the middle of the reversed row; column 700 is "ZX".
    for (int column : {1, 2, 700, 16383, 16384})
        EXPECT_EQ(book.cellText(4, column), QString::number(column));
    EXPECT_EQ(book.columnCount(), 16384);
}

// A cell holds at most 32,767 characters, counted after "_xHHHH_" is decoded; a shared string
// table holds at most as many texts as a sheet holds cells. Both bound what a few kilobytes of
// deflated part can ask of memory.
TEST_F(XlsxReaderTest, LongTextsAndHugeStringTablesAreRefusedInWords) {
    // Makes a package whose shared string table holds `strings` and whose only sheet holds `rows`.
    const auto members = [](const QByteArray& strings, const QByteArray& rows) {
        return std::vector<ZipMember>{
            {"_rels/.rels", packageRelationships()},
            {"xl/workbook.xml", workbook(R"(<sheet name="Sayfa1" sheetId="1" r:id="rId1"/>)")},
            {"xl/_rels/workbook.xml.rels",
             kRelationshipsStart + relationship("rId1", "worksheet", "worksheets/sheet1.xml") +
                 relationship("rId2", "sharedStrings", "sharedStrings.xml") + "</Relationships>"},
            {"xl/sharedStrings.xml", "<sst xmlns=\"" + kMain + "\">" + strings + "</sst>"},
            {"xl/worksheets/sheet1.xml", worksheet(rows)},
        };
    };
    // Each "_x0041_" decodes to one 'A', so this is exactly 32767 characters once decoded, though
    // seven times as long in the file.
    const QByteArray longest = QByteArray("_x0041_").repeated(32767);
    const Workbook book = open(members(
        "<si><t>" + longest + "</t></si>",
        R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="inlineStr"><is><t>)" + longest +
            R"(</t></is></c><c r="C1" t="str"><v>)" + longest + "</v></c></row>"));
    // The same limit holds for a shared string, an inline string and a str value, and all three
    // read back in full at the limit.
    for (int column = 1; column <= 3; ++column)
        EXPECT_EQ(book.cellText(1, column), QString(32767, u'A')) << column;

    // 16384 repetitions of "ab" make 32768 characters, one over the limit.
    const QByteArray tooLong = QByteArray("ab").repeated(16384);
    // In the shared case the text sits inside a run. In "escaped" one literal A follows the 32767
    // decoded characters, so the decoded length of 32768 is what gets refused. In "table" there
    // are 2,000,001 empty entries, only five bytes each.
    const struct {
        const char* name;
        QByteArray strings, rows;
        const char* refusal;
    } cases[] = {
        {"shared", "<si><r><t>" + tooLong + "</t></r></si>", {}, "en çok 32.767 karakter"},
        {"inline",
         {},
         R"(<row><c t="inlineStr"><is><t>)" + tooLong + "</t></is></c></row>",
         "en çok 32.767 karakter"},
        {"value",
         {},
         R"(<row><c t="str"><v>)" + tooLong + "</v></c></row>",
         "en çok 32.767 karakter"},
        {"escaped",
         {},
         R"(<row><c t="str"><v>)" + longest + "A</v></c></row>",
         "en çok 32.767 karakter"},
        {"table",
         QByteArray("<si/>").repeated(2'000'001),
         {},
         "metin tablosu okunamayacak kadar büyük"},
    };
    // Every case rewrites the same file and must throw a SheetError whose text names the limit;
    // ADD_FAILURE rather than FAIL lets the remaining cases still run.
    for (const auto& c : cases) {
        sheettest::writeZip(path(), members(c.strings, c.rows));
        try {
            Workbook::open(path());
            ADD_FAILURE() << c.name << ": read";
        } catch (const SheetError& error) {
            EXPECT_TRUE(error.text().contains(QString::fromUtf8(c.refusal)))
                << c.name << ": " << error.text().toStdString();
        }
    }
}

}  // namespace
