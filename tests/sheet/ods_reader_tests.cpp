/*
 * Builds OpenDocument spreadsheets at test time and opens them through Workbook: table XML is
 * wrapped in a fixed content.xml and zipped with a mimetype entry. The first tests check what
 * cellText shows for each value type, for text markup, repeats and covered cells, and how rowCount
 * and columnCount pass over padding. The hostile tests give files that ask for deep nesting, huge
 * counts, very long text, far columns or a huge unpacked size. Each must be read, or refused with
 * a message naming the limit.
 */
#include <gtest/gtest.h>

#include <QFileInfo>

#include "sheet/workbook.h"
#include "sheet_fixtures.h"
#include "support/temp_dir.h"

// OpenDocument spreadsheets, assembled at test time: the program reads them with no office
// suite installed.
using namespace sheet;

namespace {

// Every case's tables go inside the same document body, which declares the office, table, text and
// calcext namespaces, so the cases only spell out their tables.
QByteArray content(const QByteArray& tables) {
    return R"(<?xml version="1.0" encoding="UTF-8"?>)"
           R"(<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0")"
           R"( xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0")"
           R"( xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0")"
           R"( xmlns:calcext="urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0")"
           R"( office:version="1.2"><office:body><office:spreadsheet>)" +
           tables + "</office:spreadsheet></office:body></office:document-content>";
}

// Writes the zip at path and opens it from disk, so each case takes the same route as a real file.
Workbook openOds(const QString& path, const QByteArray& tables) {
    sheettest::writeZip(path, {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
                               {"content.xml", content(tables)}});
    return Workbook::open(path);
}

TEST(OdsReaderTest, ReadsValuesTextsAndRepeatsOfTheFirstTable) {
    testsupport::TempDir dir;
    const QByteArray table =
        R"(<table:table table:name="Cariler">)"
        R"(<table:table-column table:number-columns-repeated="5"/>)"
        R"(<table:table-header-rows><table:table-row>)"
        R"(<table:table-cell office:value-type="string"><text:p>Ünvanı</text:p></table:table-cell>)"
        R"(<table:table-cell office:value-type="string"><text:p>Adres</text:p></table:table-cell>)"
        R"(</table:table-row></table:table-header-rows>)"
        R"(<table:table-row>)"
        R"(<table:table-cell office:value-type="string"><text:p>Şişli <text:span>Ağaç</text:span>)"
        R"(<text:s text:c="2"/>Ltd.</text:p><office:annotation><text:p>not</text:p>)"
        R"(</office:annotation></table:table-cell>)"
        R"(<table:table-cell office:value-type="string"><text:p>Atatürk Cad.</text:p>)"
        R"(<text:p>No:<text:tab/>5<text:line-break/>Kadıköy</text:p></table:table-cell>)"
        R"(<table:table-cell office:value-type="float" office:value="1234.5"><text:p>1.234,50)"
        R"(</text:p></table:table-cell>)"
        R"(<table:table-cell office:value-type="percentage" office:value="0.18"><text:p>%18</text:p>)"
        R"(</table:table-cell>)"
        R"(<table:table-cell office:value-type="currency" office:currency="TRY" office:value="-7">)"
        R"(<text:p>-7,00 ₺</text:p></table:table-cell></table:table-row>)"
        R"(<table:table-row>)"
        R"(<table:table-cell office:value-type="date" office:date-value="2024-03-05"><text:p>x)"
        R"(</text:p></table:table-cell>)"
        R"(<table:table-cell office:value-type="date" office:date-value="2024-03-05T13:05:09">)"
        R"(<text:p>x</text:p></table:table-cell>)"
        R"(<table:table-cell office:value-type="time" office:time-value="PT13H05M09S"><text:p>x)"
        R"(</text:p></table:table-cell>)"
        R"(<table:table-cell office:value-type="boolean" office:boolean-value="true"><text:p>x)"
        R"(</text:p></table:table-cell>)"
        R"(<table:table-cell office:value-type="string" office:string-value="öz değer"><text:p>x)"
        R"(</text:p></table:table-cell>)"
        R"(<table:table-cell table:formula="of:=1/0" office:value-type="float" office:value="0")"
        R"( calcext:value-type="error"><text:p>#DIV/0!</text:p></table:table-cell>)"
        R"(</table:table-row>)"
        R"(<table:table-row table:number-rows-repeated="2">)"
        R"(<table:table-cell table:number-columns-repeated="2"/>)"
        R"(<table:table-cell office:value-type="float" office:value="7" table:number-columns-repeated="2">)"
        R"(<text:p>7</text:p></table:table-cell><table:covered-table-cell/></table:table-row>)"
        // Spreadsheet programs pad the sheet to its full size with empty rows and cells.
        R"(<table:table-row table:number-rows-repeated="1048570">)"
        R"(<table:table-cell table:number-columns-repeated="16384"/></table:table-row>)"
        R"(</table:table>)"
        R"(<table:table table:name="İkinci"><table:table-row><table:table-cell)"
        R"( office:value-type="string"><text:p>başka</text:p></table:table-cell></table:table-row>)"
        R"(</table:table>)";
    const Workbook book = openOds(dir.file("dosya.ods"), table);

    // Header rows count as ordinary rows. Spans are flattened, text:s c="2" gives two spaces, the
    // annotation is dropped, and separate paragraphs join with a newline. Numbers come from
    // office:value, not the shown "1.234,50", so the percentage reads 0,18 and the currency -7.
    // office:string-value wins over the paragraph, and the boolean shows the Turkish word for
    // true. Rows 4 and 5 are the two copies of one repeated row.
    const QStringList expected[] = {
        {"Ünvanı", "Adres", "", "", ""},
        {"Şişli Ağaç  Ltd.", "Atatürk Cad.\nNo:\t5\nKadıköy", "1234,5", "0,18", "-7"},
        {"05.03.2024", "05.03.2024 13:05:09", "13:05:09", "DOĞRU", "öz değer"},
        {"", "", "7", "7", ""},
        {"", "", "7", "7", ""},
    };
    // The error cell shows its paragraph text rather than its office:value of 0, and being in
    // column 6 it makes columnCount 6.
    EXPECT_EQ(book.cellText(3, 6), "#DIV/0!");
    for (int row = 0; row < 5; ++row) {
        for (int column = 0; column < 5; ++column)
            EXPECT_EQ(book.cellText(row + 1, column + 1), expected[row][column])
                << "row " << row + 1 << ", column " << column + 1;
    }
    // The 1048570 padding rows of empty cells add nothing to the counts, and the second table is
    // never read.
    EXPECT_EQ(book.rowCount(), 5);
    EXPECT_EQ(book.columnCount(), 6);
}

TEST(OdsReaderTest, ATextDocumentIsNoSpreadsheet) {
    testsupport::TempDir dir;
    sheettest::writeZip(
        dir.file("yazi.odt"),
        {{"mimetype", "application/vnd.oasis.opendocument.text"}, {"content.xml", content({})}});
    // The mimetype names a text document, so the file is refused although content.xml holds a
    // spreadsheet body.
    EXPECT_THROW(Workbook::open(dir.file("yazi.odt")), SheetError);
}

// Times are durations; only their time of day is read, whatever the number of digits of a
// part (a count past 64 bits once overflowed while the seconds were summed).
TEST(OdsReaderTest, ATimeKeepsItsTimeOfDayWhateverTheSizeOfItsParts) {
    testsupport::TempDir dir;
    // Days are dropped, hours are taken modulo 24 and seconds are rounded. 10^16 − 1 hours ≡ 15
    // mod 24, and 10^20 − 1 minutes ≡ 639 mod 1440, which is 10:39. 23:59:59.5 rounds into the
    // next day and shows midnight. A value that does not parse, "saat", is shown as written.
    const struct {
        const char* value;
        const char* text;
    } cases[] = {
        {"PT13H05M09S", "13:05:09"},
        {"PT25H", "01:00:00"},
        {"P3DT2H", "02:00:00"},
        {"PT1.6S", "00:00:02"},
        {"PT23H59M59.5S", "00:00:00"},
        {"PT9999999999999999H", "15:00:00"},
        {"PT99999999999999999999999H1M", "15:01:00"},
        {"P999999999999999DT1S", "00:00:01"},
        {"PT0H99999999999999999999M", "10:39:00"},
        {"saat", "saat"},
    };
    // One row with a cell per case in order, each carrying only office:time-value and no
    // paragraph, so the shown text comes from the attribute.
    QByteArray row = "<table:table><table:table-row>";
    for (const auto& c : cases) {
        row += R"(<table:table-cell office:value-type="time" office:time-value=")" +
               QByteArray(c.value) + R"("/>)";
    }
    const Workbook book =
        openOds(dir.file("saatler.ods"), row + "</table:table-row></table:table>");
    for (int i = 0; i < int(std::size(cases)); ++i)
        EXPECT_EQ(book.cellText(1, i + 1), QString::fromUtf8(cases[i].text)) << cases[i].value;
}

// Hostile files: each is a few bytes or kilobytes on disk and asks for a stack, a memory or
// a time without bound; each is read or refused in words, quickly and within bounded memory.
QString refusal(const QString& path) {
    // Returns the SheetError text, or a marker when the file reads, so a case that should have
    // been refused fails with the marker in its message.
    try {
        Workbook::open(path);
    } catch (const SheetError& e) {
        return e.text();
    }
    return QStringLiteral("(okundu)");
}

TEST(OdsHostileFileTest, DeeplyNestedSpansAreReadWithoutRecursion) {
    testsupport::TempDir dir;
    // Nesting 200000 spans deep; the innermost text must still come out alone.
    const int depth = 200000;
    const QByteArray table =
        "<table:table><table:table-row><table:table-cell office:value-type=\"string\"><text:p>" +
        QByteArray("<text:span>").repeated(depth) + "derin" +
        QByteArray("</text:span>").repeated(depth) +
        "</text:p></table:table-cell></table:table-row></table:table>";
    const Workbook book = openOds(dir.file("derin.ods"), table);
    EXPECT_EQ(book.cellText(1, 1), "derin");
}

TEST(OdsHostileFileTest, CountsThatAskForTooMuchAreRefusedBeforeAllocating) {
    testsupport::TempDir dir;
    // 1048576 rows of 16384 number cells ask for over 17 thousand million filled cells against a
    // limit of 2.000.000. One text:s of 2147483647 spaces passes 32.767 characters, and so do 4000
    // ten-character paragraphs, which make 40000 characters plus 3999 newlines.
    const struct {
        const char* name;
        QByteArray table;
        const char* refusal;
    } cases[] = {
        {"hücreler",
         R"(<table:table><table:table-row table:number-rows-repeated="1048576">)"
         R"(<table:table-cell table:number-columns-repeated="16384" office:value-type="float" office:value="1"/>)"
         R"(</table:table-row></table:table>)",
         "en çok 2.000.000 dolu hücre"},
        {"boşluk",
         R"(<table:table><table:table-row><table:table-cell office:value-type="string">)"
         R"(<text:p>a<text:s text:c="2147483647"/>b</text:p></table:table-cell></table:table-row></table:table>)",
         "en çok 32.767 karakter"},
        {"paragraflar",
         "<table:table><table:table-row><table:table-cell office:value-type=\"string\">" +
             QByteArray("<text:p>0123456789</text:p>").repeated(4000) +
             "</table:table-cell></table:table-row></table:table>",
         "en çok 32.767 karakter"},
    };
    for (const auto& c : cases) {
        const QString path = dir.file(QString::fromUtf8(c.name) + ".ods");
        sheettest::writeZip(path, {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
                                   {"content.xml", content(c.table)}});
        EXPECT_TRUE(refusal(path).contains(QString::fromUtf8(c.refusal)))
            << c.name << ": " << refusal(path).toStdString();
    }
}

// The cells past the last column of a row are passed over, not kept.
TEST(OdsHostileFileTest, CellsPastTheLastColumnAreIgnored) {
    testsupport::TempDir dir;
    // 16383 empty cells fill columns 1 to 16383, so the first 7 lands in column 16384, the last
    // one, and the other 49999 fall past it.
    const QByteArray table =
        R"(<table:table><table:table-row>)"
        R"(<table:table-cell table:number-columns-repeated="16383"/>)" +
        QByteArray(R"(<table:table-cell office:value-type="float" office:value="7"/>)")
            .repeated(50000) +
        "</table:table-row></table:table>";
    const Workbook book = openOds(dir.file("genis.ods"), table);
    EXPECT_EQ(book.columnCount(), 16384);
    EXPECT_EQ(book.cellText(1, 16384), "7");
}

// Rows repeat with the empty cells that a file spells out one by one between its values;
// laying out the copies once walked every empty cell of every copy (a few kilobytes of file
// asked for thousands of millions of steps).
TEST(OdsHostileFileTest, RepeatedRowsCostTheirValuesNotTheirEmptyCells) {
    testsupport::TempDir dir;
    const QByteArray empty = "<table:table-cell/>";
    // Each copy: 4000 empty cells, 7 at 4001, covered cells at 4002 and 4003, empty cells to 8003,
    // "x" from 8004 to 8006, then 10000 empty cells to 18006. The 9 would fall at 18007, past
    // column 16384, hence columnCount 8006.
    const QByteArray table =
        R"(<table:table><table:table-row table:number-rows-repeated="100000">)" +
        empty.repeated(4000) + R"(<table:table-cell office:value-type="float" office:value="7"/>)" +
        R"(<table:covered-table-cell table:number-columns-repeated="2"/>)" + empty.repeated(4000) +
        R"(<table:table-cell table:number-columns-repeated="3" office:value-type="string">)"
        R"(<text:p>x</text:p></table:table-cell>)" +
        empty.repeated(10000) +
        R"(<table:table-cell office:value-type="float" office:value="9"/>)"
        "</table:table-row></table:table>";
    const Workbook book = openOds(dir.file("uzun.ods"), table);
    EXPECT_EQ(book.rowCount(), 100000);
    EXPECT_EQ(book.columnCount(), 8006);
    // The first and last of the 100000 copies must read alike, so every copy carries the values.
    for (int row : {1, 100000}) {
        EXPECT_EQ(book.cellText(row, 4001), "7");
        EXPECT_EQ(book.cellText(row, 4002), "");
        EXPECT_EQ(book.cellText(row, 8003), "");
        for (int column : {8004, 8005, 8006}) EXPECT_EQ(book.cellText(row, column), "x");
        EXPECT_EQ(book.cellText(row, 8007), "");
        // Past the last column: never stored.
        EXPECT_EQ(book.cellText(row, 16384), "");
    }
}

TEST(OdsHostileFileTest, AZipBombIsRefusedBeforeItIsUnpacked) {
    testsupport::TempDir dir;
    const QString path = dir.file("bomba.ods");
    // 520 MB of spaces packed into a file under 2 MB; that size is over the 512 MB named in the
    // refusal, which must come before unpacking.
    sheettest::writeZipBomb(path, "content.xml", content("<table:table><table:table-row>"), " ",
                            520LL * 1024 * 1024, "</table:table-row></table:table>");
    EXPECT_LT(QFileInfo(path).size(), 2 * 1024 * 1024);
    EXPECT_TRUE(refusal(path).contains("512 MB")) << refusal(path).toStdString();
}

}  // namespace
