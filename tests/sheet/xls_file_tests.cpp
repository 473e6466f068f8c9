/*
 * Checks what the .xls Writer produces, at the byte level and through FreeXL. writeList writes
 * four captions and a given number of rows, each holding a text, a two-decimal number, a date and
 * a time. The tests pull the Workbook stream out of the compound file, split it into records with
 * substream and filter them with ofType. The first test walks the globals and the worksheet
 * substream down to the EXTSST bucket offsets; the second opens the same kind of file with FreeXL.
 * The last two pin the 65,536-row limit: a list over it is refused and leaves no file, and one
 * that just fits is read back whole.
 */
#include <freexl.h>
#include <gtest/gtest.h>

#include <QFile>
#include <QHash>
#include <QSet>
#include <QtEndian>
#include <map>

#include "sheet/sheet_error.h"
#include "sheet/workbook.h"
#include "sheet/writer.h"
#include "sheet_fixtures.h"
#include "support/temp_dir.h"

// What the .xls writer produces, checked below the level of our own reader: the BIFF8 records
// spreadsheet programs insist on, and a read-back through FreeXL, an independent reader.
using namespace sheet;

namespace {

// Little-endian reads at a byte offset, matching BIFF's byte order.
quint16 u16At(const QByteArray& bytes, qsizetype at) {
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}
quint32 u32At(const QByteArray& bytes, qsizetype at) {
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

// position is the offset of the record's 4-byte header in the stream, which the EXTSST check uses
// to find the record a bucket points into.
struct Rec {
    quint16 type;
    QByteArray body;
    qsizetype position;
};

// The records of one substream, from its BOF to its EOF.
std::vector<Rec> substream(const QByteArray& stream, qsizetype from) {
    std::vector<Rec> records;
    // Each record is a u16 type and a u16 length followed by the body; the walk stops when fewer
    // than four bytes remain for a header. 8224 is the largest BIFF8 record body, so a longer
    // length fails the test without stopping the walk.
    for (qsizetype at = from; at + 4 <= stream.size();) {
        const quint16 type = u16At(stream, at), length = u16At(stream, at + 2);
        EXPECT_LE(length, 8224) << "record " << type << " at " << at;
        EXPECT_LE(at + 4 + length, stream.size());
        records.push_back({type, stream.mid(at + 4, length), at});
        at += 4 + length;
        // The EOF record is kept before stopping, so back() of a complete substream is EOF.
        if (type == 0x000A) break;
    }
    return records;
}

std::vector<Rec> ofType(const std::vector<Rec>& records, quint16 type) {
    std::vector<Rec> found;
    for (const Rec& record : records) {
        if (record.type == type) found.push_back(record);
    }
    return found;
}

class XlsFileTest : public ::testing::Test {
  protected:
    QString path() const { return dir.file(QStringLiteral("liste.xls")); }

    // Row i holds "Müşteri i ĞÜŞİÖÇ", i + 0.5 with two decimals, 5 March 2024 plus i days, and
    // 08:30; the header row makes the sheet rows + 1 rows tall.
    void writeList(int rows) {
        auto writer = Writer::create(path(), FileFormat::Xls,
                                     {QStringLiteral("Ünvanı"), QStringLiteral("Tutar"),
                                      QStringLiteral("Tarih"), QStringLiteral("Saat")});
        for (int i = 0; i < rows; ++i) {
            writer->addRow({Cell::text(QStringLiteral("Müşteri %1 ĞÜŞİÖÇ").arg(i)),
                            Cell::number(i + 0.5, NumberFormat::fixed(2)),
                            Cell::date(QDate(2024, 3, 5).addDays(i)), Cell::time(QTime(8, 30))});
        }
        writer->finish();
    }

    testsupport::TempDir dir;
};

TEST_F(XlsFileTest, TheWorkbookStreamHasTheRecordsSpreadsheetProgramsExpect) {
    writeList(2000);  // enough strings for CONTINUE records and many EXTSST buckets
    const QByteArray stream = sheettest::readCompoundStream(path(), QStringLiteral("Workbook"));
    ASSERT_FALSE(stream.isEmpty());

    const auto globals = substream(stream, 0);
    ASSERT_EQ(globals.front().type, 0x0809);
    EXPECT_EQ(u16At(globals.front().body, 0), 0x0600);  // BIFF8
    EXPECT_EQ(u16At(globals.front().body, 2), 0x0005);  // workbook globals
    ASSERT_EQ(globals.back().type, 0x000A);
    EXPECT_EQ(u16At(ofType(globals, 0x0042).at(0).body, 0), 1200);  // Unicode code page

    // Fonts 0-3 and 5 upwards (there is no font 4); formats built in or defined.
    const int fonts = static_cast<int>(ofType(globals, 0x0031).size());
    EXPECT_GE(fonts, 5);
    QSet<quint16> defined;
    for (const Rec& format : ofType(globals, 0x041E)) defined.insert(u16At(format.body, 0));
    const auto xfs = ofType(globals, 0x00E0);
    EXPECT_GE(xfs.size(), 21u);
    for (const Rec& xf : xfs) {
        ASSERT_EQ(xf.body.size(), 20);
        const quint16 font = u16At(xf.body, 0), format = u16At(xf.body, 2);
        EXPECT_NE(font, 4);
        // With index 4 skipped, the highest valid font index equals the number of FONT records:
        // five records are fonts 0-3 and 5.
        EXPECT_LE(font, fonts);
        // Format indices below 164 are taken as built in; from 164 up, each must have a FORMAT
        // record.
        EXPECT_TRUE(format < 164 || defined.contains(format)) << format;
    }
    EXPECT_GE(ofType(globals, 0x0293).size(), 1u);  // STYLE

    // Numbers and dates carry their formats; the header's style has the bold font.
    QStringList codes;
    // A FORMAT body is the format index, the character count, a flags byte whose bit 0 marks
    // two-byte characters, then the characters from offset 5.
    for (const Rec& format : ofType(globals, 0x041E)) {
        const QByteArray& body = format.body;
        const int length = u16At(body, 2);
        QString code;
        for (int i = 0; i < length; ++i)
            code += body[4] & 1 ? QChar(u16At(body, 5 + 2 * i)) : QChar(uchar(body[5 + i]));
        codes << code;
    }
    EXPECT_TRUE(codes.contains("#,##0.00"));
    EXPECT_TRUE(codes.contains("dd.mm.yyyy"));
    EXPECT_TRUE(codes.contains("hh:mm:ss"));

    // The sheet entry points at the worksheet's BOF.
    const auto sheets = ofType(globals, 0x0085);
    ASSERT_EQ(sheets.size(), 1u);
    const quint32 sheetAt = u32At(sheets[0].body, 0);
    const auto sheet = substream(stream, sheetAt);
    ASSERT_EQ(sheet.front().type, 0x0809);
    EXPECT_EQ(u16At(sheet.front().body, 2), 0x0010);
    EXPECT_EQ(sheet.back().type, 0x000A);
    EXPECT_EQ(ofType(sheet, 0x023E).size(), 1u);  // WINDOW2

    // The first LABELSST is the first caption; its XF index follows the row and column at offset
    // 4.
    const quint16 headerXf = u16At(ofType(sheet, 0x00FD).at(0).body, 4);
    const quint16 headerFont = u16At(xfs.at(headerXf).body, 0);
    const auto fontRecords = ofType(globals, 0x0031);
    // Font indices above 4 are one past their record's place because font 4 does not exist: font 5
    // is record 4.
    const Rec& font = fontRecords.at(headerFont > 4 ? headerFont - 1 : headerFont);
    // A FONT body holds its weight at offset 6; 700 is bold.
    EXPECT_EQ(u16At(font.body, 6), 700);  // bold

    const auto dimensions = ofType(sheet, 0x0200).at(0).body;
    // DIMENSIONS holds the first row and one past the last as u32 at 0 and 4, then the first
    // column and one past the last as u16 at 8 and 10; 2001 is the header plus 2000 rows.
    EXPECT_EQ(u32At(dimensions, 4), 2001u);  // one past the last row
    EXPECT_EQ(u16At(dimensions, 10), 4);     // one past the last column

    // The string table: every cell reference counted, each EXTSST bucket pointing at the
    // start of its first string inside an SST or CONTINUE record.
    const auto sst = ofType(globals, 0x00FC).at(0);
    const auto labels = ofType(sheet, 0x00FD);
    // The SST's first count is total references, one per LABELSST cell; the second counts distinct
    // strings, four captions plus 2000 different row texts.
    EXPECT_EQ(u32At(sst.body, 0), labels.size());
    EXPECT_EQ(u32At(sst.body, 4), 4u + 2000u);
    EXPECT_GT(ofType(globals, 0x003C).size(), 0u);
    std::map<qsizetype, const Rec*> recordAt;
    for (const Rec& record : globals) recordAt[record.position] = &record;
    const QByteArray extSst = ofType(globals, 0x00FF).at(0).body;
    // EXTSST is a strings-per-bucket count followed by 8-byte entries: the absolute stream
    // position of a bucket's first string, then its offset from the start of the record holding
    // it. With 8 strings a bucket, 2004 strings need (2004 + 7) / 8 = 251 buckets.
    const quint16 perBucket = u16At(extSst, 0);
    EXPECT_GE(perBucket, 8);
    const int buckets = static_cast<int>((extSst.size() - 2) / 8);
    EXPECT_EQ(buckets, (2004 + perBucket - 1) / perBucket);
    for (int bucket = 0; bucket < buckets; ++bucket) {
        const quint32 position = u32At(extSst, 2 + 8 * bucket);
        const quint16 offset = u16At(extSst, 6 + 8 * bucket);
        // position minus offset is the header position of the owning record, so it must be a key
        // of recordAt.
        const auto owner = recordAt.find(position - offset);
        ASSERT_NE(owner, recordAt.end()) << "bucket " << bucket;
        EXPECT_TRUE(owner->second->type == 0x00FC || owner->second->type == 0x003C);
        // Strings are stored in order of first use: four captions, then one per row.
        const int first = bucket * perBucket;
        const QString text = first < 4 ? QStringList{"Ünvanı", "Tutar", "Tarih", "Saat"}[first]
                                       : QStringLiteral("Müşteri %1 ĞÜŞİÖÇ").arg(first - 4);
        // Each bucket's position is where a string's character count starts; every text here lies
        // in the Basic Multilingual Plane, so QString::size equals that count.
        EXPECT_EQ(u16At(stream, position), text.size()) << "bucket " << bucket;
    }
}

// FreeXL counts rows and columns from 0 and includes the header, so 1500 rows report 1501 and the
// last row is index 1500.
TEST_F(XlsFileTest, FreeXlReadsTheSameValues) {
    writeList(1500);
    const void* handle = nullptr;
    ASSERT_EQ(freexl_open(QFile::encodeName(path()).constData(), &handle), FREEXL_OK);
    ASSERT_EQ(freexl_select_active_worksheet(handle, 0), FREEXL_OK);
    unsigned int rows = 0;
    unsigned short columns = 0;
    ASSERT_EQ(freexl_worksheet_dimensions(handle, &rows, &columns), FREEXL_OK);
    EXPECT_EQ(rows, 1501u);
    EXPECT_EQ(columns, 4);

    FreeXL_CellValue value;
    auto textAt = [&](unsigned row, unsigned short column) {
        EXPECT_EQ(freexl_get_cell_value(handle, row, column, &value), FREEXL_OK);
        // value is shared across calls, so the type checks after textAt see the cell that textAt
        // just read.
        return QString::fromUtf8(value.value.text_value);
    };
    EXPECT_EQ(textAt(0, 0), "Ünvanı");
    EXPECT_EQ(textAt(1500, 0), "Müşteri 1499 ĞÜŞİÖÇ");
    EXPECT_EQ(value.type, FREEXL_CELL_SST_TEXT);
    ASSERT_EQ(freexl_get_cell_value(handle, 2, 1, &value), FREEXL_OK);
    ASSERT_EQ(value.type, FREEXL_CELL_DOUBLE);
    // Row 2 is data row 1, hence 1.5 and the date one day after 5 March 2024.
    EXPECT_EQ(value.value.double_value, 1.5);
    EXPECT_EQ(textAt(2, 2), "2024-03-06");
    EXPECT_EQ(value.type, FREEXL_CELL_DATE);
    EXPECT_EQ(textAt(2, 3), "08:30:00");
    EXPECT_EQ(value.type, FREEXL_CELL_TIME);
    freexl_close(handle);
}

// 65,535 data rows plus the header fill the 65,536 rows an .xls sheet allows; one more data row
// crosses the limit, both in the up-front checkFits and during writing.
TEST_F(XlsFileTest, AListLongerThanTheFormatAllowsIsRefusedNotCutShort) {
    const QString tooLong =
        "Bu liste .xls dosyasına sığmıyor (en çok 65.536 satır); .xlsx olarak kaydedin.";
    EXPECT_NO_THROW(Writer::checkFits(path(), FileFormat::Xls, 65535, 10));
    try {
        Writer::checkFits(path(), FileFormat::Xls, 65536, 10);
        FAIL() << "no error";
    } catch (const SheetError& error) {
        EXPECT_TRUE(error.text().endsWith(tooLong)) << error.text().toStdString();
    }

    auto writer = Writer::create(path(), FileFormat::Xls, {QStringLiteral("Sıra")});
    for (int row = 1; row <= 65535; ++row) writer->addRow({Cell::number(row)});
    // The refused row does not reset the writer: finish must still refuse rather than save the
    // 65,535 rows already taken.
    EXPECT_THROW(writer->addRow({Cell::number(65536)}), SheetError);
    try {
        writer->finish();
        FAIL() << "a cut-off list was saved";
    } catch (const SheetError& error) {
        EXPECT_TRUE(error.text().endsWith(tooLong));
    }
    writer.reset();
    // Destroying the refused writer leaves no file at the path.
    EXPECT_FALSE(QFile::exists(path()));
}

TEST_F(XlsFileTest, AListThatJustFitsIsWrittenWhole) {
    auto writer = Writer::create(path(), FileFormat::Xls, {QStringLiteral("Sıra")});
    for (int row = 1; row <= 65535; ++row) writer->addRow({Cell::number(row)});
    writer->finish();
    const Workbook book = Workbook::open(path());
    // rowCount includes the header and cellText counts from 1, so row 65536, column 1 is the last
    // number, 65535.
    EXPECT_EQ(book.rowCount(), 65536);
    EXPECT_EQ(book.cellText(65536, 1), "65535");
}

}  // namespace
