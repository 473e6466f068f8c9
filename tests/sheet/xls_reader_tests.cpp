/*
 * Builds .xls workbook streams by hand, wraps each in a compound file and checks what
 * Workbook::open reads or why it refuses. workbookStream writes a globals substream (BOF, the
 * given records, one BOUNDSHEET per sheet, EOF) and then each sheet's substream. It patches each
 * BOUNDSHEET's position field with its sheet's BOF offset once that offset is known. Small helpers
 * build record bodies: cell headers, NUMBER and formula cells, and XFs, with sixteen default XFs
 * that cells point at unless told otherwise. The fixture writes the compound file and returns
 * either the workbook or the error text.
 */
#include <gtest/gtest.h>

#include "core/cp1254.h"
#include "sheet/sheet_error.h"
#include "sheet/workbook.h"
#include "sheet_fixtures.h"
#include "support/temp_dir.h"

// .xls files as other programs write them, built record by record: the cell records Excel
// uses, strings cut across CONTINUE records, Excel 5 files in the Turkish code page.
using namespace sheet;
using sheet::biff::Body;
using sheettest::BiffStream;

namespace {

// Record type numbers of the BIFF records these tests write; kBof and kEof open and close every
// substream.
enum : quint16 {
    kBof = 0x0809,
    kEof = 0x000A,
    kCodePage = 0x0042,
    kDateMode = 0x0022,
    kFilePass = 0x002F,
    kFormat = 0x041E,
    kXf = 0x00E0,
    kBoundSheet = 0x0085,
    kSst = 0x00FC,
    kContinue = 0x003C,
    kLabelSst = 0x00FD,
    kLabel = 0x0204,
    kRString = 0x00D6,
    kNumber = 0x0203,
    kRk = 0x027E,
    kMulRk = 0x00BD,
    kBoolErr = 0x0205,
    kFormula = 0x0006,
    kString = 0x0207,
};

// body is the record's contents without the 4-byte header, which BiffStream adds.
struct Rec {
    quint16 type;
    QByteArray body;
};
Rec rec(quint16 type, const Body& body = {}) {
    return {type, body.bytes()};
}

// One substream after the globals; a default SheetSpec is an empty worksheet.
struct SheetSpec {
    std::vector<Rec> records;
    quint8 listedAs = 0;         // BOUNDSHEET type: 0 worksheet, 2 chart
    quint16 substream = 0x0010;  // BOF type: worksheet; 0x0020 chart
};

// BIFF8 marks version 0x0600 and adds two u32 fields, a 16-byte body against BIFF5's 8 bytes with
// version 0x0500; substream is 0x0005 for globals, 0x0010 for a worksheet and 0x0020 for a chart.
Body bof(bool biff8, quint16 substream) {
    Body body;
    body.u16(biff8 ? 0x0600 : 0x0500).u16(substream).u16(0x0DBB).u16(0x07CC);
    if (biff8) body.u32(0).u32(6);
    return body;
}

// Globals with the given records and one BOUNDSHEET per sheet, then the sheets.
QByteArray workbookStream(bool biff8, const std::vector<Rec>& globals,
                          const std::vector<SheetSpec>& sheets) {
    BiffStream stream;
    stream.record(kBof, bof(biff8, 0x0005));
    for (const Rec& record : globals) stream.record(record.type, record.body);
    std::vector<qsizetype> positionFields;
    for (const SheetSpec& sheet : sheets) {
        // The position field is the first u32 of the body, four bytes past the record header that
        // starts at the current size.
        positionFields.push_back(stream.size() + 4);
        Body entry;
        // Position placeholder, visibility byte, then the sheet type.
        entry.u32(0).u8(0).u8(sheet.listedAs);
        if (biff8) {
            entry.shortString(QStringLiteral("Sayfa"));
        } else {
            // BIFF5 stores the name as a length byte followed by single-byte characters.
            entry.u8(5);
            for (char c : QByteArray("Sayfa")) entry.u8(static_cast<quint8>(c));
        }
        stream.record(kBoundSheet, entry);
    }
    stream.record(kEof);
    for (size_t i = 0; i < sheets.size(); ++i) {
        // Patching before the BOF is written makes stream.size() exactly the offset of that
        // sheet's BOF.
        stream.patchU32(positionFields[i], static_cast<quint32>(stream.size()));
        stream.record(kBof, bof(biff8, sheets[i].substream));
        for (const Rec& record : sheets[i].records) stream.record(record.type, record.body);
        stream.record(kEof);
    }
    return stream.bytes();
}

// Row, column and XF index open every cell record; XF 15 is the last of defaultXfs.
Body cellAt(int row, int column, quint16 xf = 15) {
    Body body;
    body.u16(static_cast<quint16>(row)).u16(static_cast<quint16>(column)).u16(xf);
    return body;
}

Rec number(int row, int column, double value, quint16 xf = 15) {
    return rec(kNumber, cellAt(row, column, xf).f64(value));
}

// An XF with font 0, the given format index and zeros for the rest: 20 bytes in BIFF8, 16 in
// BIFF5.
Body xf(bool biff8, quint16 format) {
    Body body;
    body.u16(0).u16(format);
    for (int i = 0; i < (biff8 ? 16 : 12); ++i) body.u8(0);
    return body;
}

// Sixteen XFs: the last, 15, is the default cell style.
std::vector<Rec> defaultXfs(bool biff8) {
    // All sixteen use format 0, so XFs pushed after them get indices 16, 17 and so on, as the
    // tests' comments count.
    return std::vector<Rec>(16, rec(kXf, xf(biff8, 0)));
}

// result is the 8-byte cached value the reader shows, since no formula tokens are written.
Body formulaResult(int row, int column, const QByteArray& result, quint16 xf = 15) {
    Body body = cellAt(row, column, xf);
    for (char byte : result) body.u8(static_cast<quint8>(byte));
    return body.u16(0).u32(0).u16(0);  // flags, cache id, no formula tokens
}

// The last two bytes 0xFF mark the cached value as not a number; byte 0 is the kind and byte 2 its
// value. As the expected texts below show, kind 0 sends the reader to the STRING record that
// follows and kind 1 is a boolean.
QByteArray specialResult(quint8 kind, quint8 value) {
    return QByteArray::fromRawData("\0\0\0\0\0\0\xFF\xFF", 8)
        .replace(0, 1, QByteArray(1, char(kind)))
        .replace(2, 1, QByteArray(1, char(value)));
}

class XlsReaderTest : public ::testing::Test {
  protected:
    // The stream name defaults to "Workbook", the name in BIFF8 files; the Excel 5 test passes
    // "Book".
    Workbook open(const QByteArray& stream,
                  const QString& streamName = QStringLiteral("Workbook")) {
        sheettest::writeCompoundFile(path(), streamName, stream);
        return Workbook::open(path());
    }
    // Returns the SheetError text, or an empty string when the file opens.
    QString openError(const QByteArray& stream,
                      const QString& streamName = QStringLiteral("Workbook")) {
        sheettest::writeCompoundFile(path(), streamName, stream);
        try {
            Workbook::open(path());
        } catch (const SheetError& error) {
            return error.text();
        }
        return {};
    }
    QString path() const { return dir.file(QStringLiteral("dosya.xls")); }
    testsupport::TempDir dir;
};

TEST_F(XlsReaderTest, ReadsEveryKindOfCellRecordExcelWrites) {
    std::vector<Rec> globals = defaultXfs(true);
    globals.push_back(rec(kFormat, Body().u16(164).longString("dd/mm/yyyy hh:mm")));
    globals.push_back(rec(kXf, xf(true, 14)));   // 16: built-in date
    globals.push_back(rec(kXf, xf(true, 164)));  // 17: date and time
    globals.push_back(rec(kSst, Body().u32(1).u32(1).longString("Paylaşılan ş")));

    SheetSpec sheet;
    // RK values carry flags in their low two bits: bit 1 marks a whole number in the upper 30 bits
    // and bit 0 divides by 100, so (1234 << 2) | 3 reads 12.34. The MULRK fills row 2, columns 0
    // to 2, the third with XF 16, whose built-in date format turns 45356 into 05.03.2024.
    sheet.records = {
        rec(kLabelSst, cellAt(0, 0).u32(0)),
        rec(kLabel, cellAt(0, 1).longString("Etiket İ")),
        rec(kRString, cellAt(0, 2).longString("Biçimli").u16(1).u16(0).u16(0)),
        number(1, 0, 1234.5),
        rec(kRk, cellAt(1, 1).u32((1234u << 2) | 0x02)),  // whole number
        rec(kRk, cellAt(1, 2).u32((1234u << 2) | 0x03)),  // whole number / 100
        rec(kRk, cellAt(1, 3).u32(0x40290000)),           // 12.5 as a double
        rec(kRk, cellAt(1, 4).u32(static_cast<quint32>(-5 << 2) | 0x02)),
        rec(kMulRk, Body()
                        .u16(2)
                        .u16(0)
                        .u16(15)
                        .u32(7u << 2 | 2)
                        .u16(15)
                        .u32(8u << 2 | 2)
                        .u16(16)
                        .u32(45356u << 2 | 2)
                        .u16(2)),
        rec(kBoolErr, cellAt(3, 0).u8(1).u8(0)),
        rec(kBoolErr, cellAt(3, 1).u8(0x07).u8(1)),
        rec(kFormula, formulaResult(3, 2, QByteArray::fromRawData("\0\0\0\0\0\0\x45\x40", 8))),
        rec(kFormula, formulaResult(3, 3, specialResult(0, 0))),
        rec(kString, Body().longString("formül sonucu")),
        rec(kFormula, formulaResult(3, 4, specialResult(1, 0))),
        number(4, 0, 45356.5, 17),
        // A chart drawn on the sheet: its records are not the sheet's cells.
        rec(kBof, bof(true, 0x0020)),
        number(9, 9, 999),
        rec(kEof),
        number(4, 1, 1.5),
    };
    // The chart substream nested in the sheet would put 999 at row 10, column 10; a rowCount and
    // columnCount of 5 show it was skipped.
    const Workbook book = open(workbookStream(true, globals, {sheet}));

    // Texts as the reader shows them: comma decimals, DOĞRU and YANLIŞ for booleans, dates as
    // dd.mm.yyyy even where the format code uses slashes, and empty strings for cells no record
    // fills.
    const QStringList expected[] = {
        {"Paylaşılan ş", "Etiket İ", "Biçimli", "", ""},
        {"1234,5", "1234", "12,34", "12,5", "-5"},
        {"7", "8", "05.03.2024", "", ""},
        {"DOĞRU", "#DIV/0!", "42", "formül sonucu", "YANLIŞ"},
        {"05.03.2024 12:00:00", "1,5", "", "", ""},
    };
    // cellText counts rows and columns from 1, the records from 0.
    for (int row = 0; row < 5; ++row) {
        for (int column = 0; column < 5; ++column)
            EXPECT_EQ(book.cellText(row + 1, column + 1), expected[row][column])
                << "row " << row + 1 << ", column " << column + 1;
    }
    EXPECT_EQ(book.rowCount(), 5);
    EXPECT_EQ(book.columnCount(), 5);
}

TEST_F(XlsReaderTest, StringsCarriedOnInContinueRecordsAreJoined) {
    // One string's characters switch from two bytes to one at the record boundary; another's
    // phonetic data runs into the next record; a rich string's runs follow its characters.
    Body sst;
    // The SST says four references and five distinct strings, but only four strings follow; the
    // sheet refers to indices 0 to 3 only.
    sst.u32(4).u32(5);           // claims one string more than there is
    // Flag 0x01 marks two-byte characters and 0x08 a rich string whose run count follows the
    // length; the run is the four zero bytes written after the characters.
    sst.u16(7).u8(0x09).u16(1);  // "Kalın ğ": wide, rich, one run
    for (QChar c : QStringLiteral("Kalın ğ")) sst.u16(c.unicode());
    sst.u16(0).u16(0);
    // Continued text: the CONTINUE starts with its own flags byte, here 0x00, so the last ten
    // characters are one byte each.
    sst.u16(20).u8(0x01);  // 20 characters, the first ten here
    for (int i = 0; i < 10; ++i) sst.u16(u'ş');
    Body first;
    first.u8(0x00);  // the rest in one byte each
    for (int i = 0; i < 10; ++i) first.u8('a');
    // Flag 0x04 means a u32 size of phonetic data follows; its six bytes are split three and three
    // across the two CONTINUE records.
    first.u16(3).u8(0x04).u32(6);  // "abc" with 6 bytes of phonetic data
    first.u8('a').u8('b').u8('c').u8(1).u8(2).u8(3);
    Body second;
    second.u8(4).u8(5).u8(6);  // the phonetic data's end
    // A split inside phonetic data gets no flags byte, so the second CONTINUE goes straight on
    // with the last string.
    second.u16(3).u8(0).u8('s').u8('o').u8('n');

    std::vector<Rec> globals = defaultXfs(true);
    globals.push_back(rec(kSst, sst));
    globals.push_back(rec(kContinue, first));
    globals.push_back(rec(kContinue, second));
    SheetSpec sheet;
    for (quint32 i = 0; i < 4; ++i) sheet.records.push_back(rec(kLabelSst, cellAt(i, 0).u32(i)));

    const Workbook book = open(workbookStream(true, globals, {sheet}));
    EXPECT_EQ(book.cellText(1, 1), "Kalın ğ");
    EXPECT_EQ(book.cellText(2, 1), "şşşşşşşşşşaaaaaaaaaa");
    EXPECT_EQ(book.cellText(3, 1), "abc");
    EXPECT_EQ(book.cellText(4, 1), "son");
}

// Excel 5 text is single-byte: the CODEPAGE record names 1254, and LABEL and FORMAT strings are a
// length and raw bytes with no flags byte, the length being a u16 for LABEL and a u8 for FORMAT.
TEST_F(XlsReaderTest, Excel5TextsInTheTurkishCodePageBecomeUnicode) {
    const QString title = QStringLiteral("Şişli Ağaçlı İğne Sanayi ığüşöç");
    const QByteArray encoded = core::cp1254::encode(title);
    std::vector<Rec> globals{rec(kCodePage, Body().u16(1254))};
    Body format;
    format.u16(164).u8(10);
    for (char c : QByteArray("dd.mm.yyyy")) format.u8(static_cast<quint8>(c));
    globals.push_back(rec(kFormat, format));
    for (const Rec& record : defaultXfs(false)) globals.push_back(record);
    globals.push_back(rec(kXf, xf(false, 164)));  // 16

    Body label = cellAt(0, 0);
    label.u16(static_cast<quint16>(encoded.size()));
    for (char c : encoded) label.u8(static_cast<quint8>(c));
    SheetSpec sheet;
    sheet.records = {rec(kLabel, label), number(0, 1, 45356, 16)};

    // A BIFF5 workbook is stored under the stream name "Book".
    const Workbook book = open(workbookStream(false, globals, {sheet}), QStringLiteral("Book"));
    EXPECT_EQ(book.cellText(1, 1), title);
    EXPECT_EQ(book.cellText(1, 2), "05.03.2024");
}

// With DATEMODE 1, day 0 is 1 January 1904, 1462 days later than in the 1900 system, so 43894 +
// 1462 = 45356, the same 05.03.2024 as in the other tests.
TEST_F(XlsReaderTest, DatesFollowThe1904SystemWhenTheWorkbookSaysSo) {
    std::vector<Rec> globals{rec(kDateMode, Body().u16(1))};
    for (const Rec& record : defaultXfs(true)) globals.push_back(record);
    globals.push_back(rec(kXf, xf(true, 14)));
    SheetSpec sheet;
    sheet.records = {number(0, 0, 43894, 16)};
    EXPECT_EQ(open(workbookStream(true, globals, {sheet})).cellText(1, 1), "05.03.2024");
}

// The chart is listed first, as type 2 with a chart BOF; the reader must take the next worksheet,
// whose cell holds 2, not the one after it.
TEST_F(XlsReaderTest, TheFirstWorksheetIsReadNotAChartSheetBeforeIt) {
    SheetSpec chart{{number(0, 0, 1)}, 2, 0x0020};
    SheetSpec first{{number(0, 0, 2)}};
    SheetSpec second{{number(0, 0, 3)}};
    EXPECT_EQ(open(workbookStream(true, defaultXfs(true), {chart, first, second})).cellText(1, 1),
              "2");
}

// A FILEPASS record in the globals marks the workbook as encrypted; the message starts with the
// general read-error prefix and ends with the password advice.
TEST_F(XlsReaderTest, PasswordProtectedWorkbooksAreRefusedWithAClearMessage) {
    std::vector<Rec> globals{rec(kFilePass, Body().u16(1).u16(1).u16(1))};
    const QString error = openError(workbookStream(true, globals, {SheetSpec{{number(0, 0, 1)}}}));
    EXPECT_TRUE(error.startsWith("Dosya okunamadı: "));
    EXPECT_TRUE(error.endsWith("Dosya parola ile korunuyor; parolasını kaldırıp yeniden kaydedin."))
        << error.toStdString();
    // A password-protected .xlsx is a compound file around an encrypted package.
    EXPECT_TRUE(openError("ciphertext", QStringLiteral("EncryptedPackage")).contains("parola"));
}

TEST_F(XlsReaderTest, ACompoundFileWithoutAWorkbookIsNoSpreadsheet) {
    // A compound file with no workbook stream is not taken as a spreadsheet, while a workbook
    // whose only sheet is a chart is refused with a different message.
    const QString error = openError("belge", QStringLiteral("WordDocument"));
    EXPECT_TRUE(
        error.endsWith("Dosya tanınan bir hesap tablosu biçiminde değil (.xls, .xlsx ya "
                       "da .ods olmalı)."))
        << error.toStdString();
    const QString noSheet =
        openError(workbookStream(true, defaultXfs(true), {SheetSpec{{}, 2, 0x0020}}));
    EXPECT_TRUE(noSheet.endsWith("Çalışma kitabında çalışma sayfası yok."))
        << noSheet.toStdString();
}

// The format lets a text be 65,535 characters long and a shared string table hold any number of
// texts; a sheet reads at most 32,767 characters a cell and 2,000,000 cells.
TEST_F(XlsReaderTest, TextsLongerThanACellAndHugeStringTablesAreRefusedInWords) {
    // A LABEL of 40,000 one-byte characters: the u16 count, then flags byte 0, well past the
    // 32,767-character cell limit.
    Body label = cellAt(0, 0);
    label.u16(40000).u8(0);
    for (int i = 0; i < 40000; ++i) label.u8('a');
    const QString tooLong =
        openError(workbookStream(true, defaultXfs(true), {SheetSpec{{rec(kLabel, label)}}}));
    EXPECT_TRUE(tooLong.contains("en çok 32.767 karakter")) << tooLong.toStdString();

    // Two million and one empty strings, three bytes each, cut into records as Excel does.
    QByteArray table = Body().u32(2'000'001).u32(2'000'001).bytes();
    table += QByteArray(3 * 2'000'001, '\0');
    std::vector<Rec> globals = defaultXfs(true);
    for (qsizetype at = 0; at < table.size(); at += 8224)
        globals.push_back({at == 0 ? quint16(kSst) : quint16(kContinue), table.mid(at, 8224)});
    const QString huge = openError(workbookStream(true, globals, {SheetSpec{{number(0, 0, 1)}}}));
    EXPECT_TRUE(huge.contains("metin tablosu okunamayacak kadar büyük")) << huge.toStdString();
}

}  // namespace
