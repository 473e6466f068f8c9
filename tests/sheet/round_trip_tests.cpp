/*
 * Writes small lists with Writer in .xls and .xlsx, reads them back through Workbook and compares
 * the texts cellText gives, which are what an import sees. Each test gets its own temporary
 * folder. writeAndRead runs the whole create, addRow, finish sequence. filesInFolder also lists
 * hidden files, so a leftover partial file would show. Further tests check what must not reach the
 * disk: a rejected row, an abandoned writer, a missing folder and too many columns.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "sheet/sheet_error.h"
#include "sheet/workbook.h"
#include "sheet/writer.h"
#include "sheet_fixtures.h"
#include "support/temp_dir.h"

using namespace sheet;

namespace {

const QString kTitle = QStringLiteral("Çağlayan Gıda İç ve Dış Tic. Ltd. Şti.");
const QString kAllTurkishLetters = QStringLiteral("ÇĞİÖŞÜ çğıöşü Iı İi");

QString extensionOf(FileFormat format) {
    return format == FileFormat::Xls ? QStringLiteral(".xls") : QStringLiteral(".xlsx");
}

// Every list export goes through this; each test writes a small list and reads it back.
class RoundTripTest : public ::testing::TestWithParam<FileFormat> {
  protected:
    QString path(const QString& name = QStringLiteral("liste")) const {
        return dir.file(name + extensionOf(GetParam()));
    }

    // Given headers become row 1, so data rows start at row 2; finish must come before open, since
    // an unfinished writer leaves no new file.
    Workbook writeAndRead(const QStringList& headers, const std::vector<std::vector<Cell>>& rows) {
        auto writer = Writer::create(path(), GetParam(), headers);
        for (const auto& row : rows) writer->addRow(row);
        writer->finish();
        return Workbook::open(path());
    }

    QStringList filesInFolder() const {
        return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    }

    testsupport::TempDir dir;
};

TEST_P(RoundTripTest, ListReadsBackAsTheTextsTheImportSees) {
    const auto money = NumberFormat::fixed(2);
    const Workbook book =
        writeAndRead({QStringLiteral("Ünvanı"), QStringLiteral("Bakiye"), QStringLiteral("Tarih"),
                      QStringLiteral("Saat"), QStringLiteral("Barkod"), QStringLiteral("Açıklama")},
                     {
                         {Cell::text(kTitle), Cell::number(1234.5, money),
                          Cell::date(QDate(2024, 3, 5)), Cell::time(QTime(13, 5, 9)),
                          Cell::number(8690000000017.0), Cell::text(kAllTurkishLetters)},
                         {Cell::text(QStringLiteral("Boş hücreli satır")), Cell(),
                          Cell::date(QDate()), Cell::time(QTime()), Cell::number(3, money)},
                         {},
                         {Cell(), Cell::number(-0.25, NumberFormat::fixed(3)), Cell(), Cell(),
                          Cell(), Cell::text(QStringLiteral("son"))},
                     });

    // Five rows: the header and four data rows, counting the empty third one because a row follows
    // it; six columns although row 2 has only five cells.
    EXPECT_EQ(book.rowCount(), 5);
    EXPECT_EQ(book.columnCount(), 6);
    // Number formats are not applied on reading, so 1234.5 with two decimals reads "1234,5"; an
    // invalid date or time writes an empty cell.
    const QStringList expected[] = {
        {"Ünvanı", "Bakiye", "Tarih", "Saat", "Barkod", "Açıklama"},
        {kTitle, "1234,5", "05.03.2024", "13:05:09", "8690000000017", kAllTurkishLetters},
        {"Boş hücreli satır", "", "", "", "3", ""},
        {"", "", "", "", "", ""},
        {"", "-0,25", "", "", "", "son"},
    };
    for (int row = 1; row <= 5; ++row) {
        for (int column = 1; column <= 6; ++column)
            EXPECT_EQ(book.cellText(row, column), expected[row - 1][column - 1])
                << "row " << row << ", column " << column;
    }
    // Cells past the last row or column, and row 0, read as empty text rather than failing.
    EXPECT_EQ(book.cellText(6, 1), "");
    EXPECT_EQ(book.cellText(1, 7), "");
    EXPECT_EQ(book.cellText(0, 1), "");
}

TEST_P(RoundTripTest, DatesKeepTheirDayAtTheEdgesOfTheSpreadsheetCalendar) {
    // The cases are the first serial, the days either side of the false leap day, a real leap day
    // and the last serial. The final date comes before serial 1, so it is written as text in the
    // same dd.MM.yyyy form a date shows.
    const QDate dates[] = {QDate(1900, 1, 1), QDate(1900, 2, 28), QDate(1900, 3, 1),
                           QDate(2000, 2, 29), QDate(9999, 12, 31),
                           // before the calendar starts: written as the date's text
                           QDate(1899, 12, 31)};
    std::vector<std::vector<Cell>> rows;
    for (const QDate& date : dates) rows.push_back({Cell::date(date)});
    const Workbook book = writeAndRead({}, rows);
    for (size_t i = 0; i < std::size(dates); ++i)
        EXPECT_EQ(book.cellText(static_cast<int>(i) + 1, 1), dates[i].toString("dd.MM.yyyy"));
}

TEST_P(RoundTripTest, TextsKeepLineBreaksControlCharactersAndFormulaLookalikes) {
    // A formula lookalike, a leading apostrophe and a text in the form .xlsx uses to escape
    // characters must all come back literally: not evaluated, stripped or unescaped.
    const QString texts[] = {
        QStringLiteral("Atatürk Cad. No: 5\nKadıköy"),
        QStringLiteral("sekme\tile"),
        QStringLiteral("=TOPLA(A1:A3)"),
        QStringLiteral("  baştaki boşluklar"),
        QString::fromUtf8("emoji \xF0\x9F\x98\x80"),
        QStringLiteral("bir\x01iki"),
        QStringLiteral("'0532 123 45 67"),
        QStringLiteral("_x0041_ olduğu gibi"),
    };
    std::vector<std::vector<Cell>> rows;
    for (const QString& text : texts) rows.push_back({Cell::text(text)});
    const Workbook book = writeAndRead({}, rows);
    for (size_t i = 0; i < std::size(texts); ++i)
        EXPECT_EQ(book.cellText(static_cast<int>(i) + 1, 1), texts[i]);
}

TEST_P(RoundTripTest, CharactersNoSpreadsheetCanHoldBecomeReplacementCharacters) {
    // XML, inside .xlsx, has no room for these; .xls keeps them, but a spreadsheet program
    // would show them no better.
    const QString text = QStringLiteral("a") + QChar(0xFFFF) + QChar(0xD800) + QStringLiteral("b");
    const Workbook book = writeAndRead({}, {{Cell::text(text)}});
    const QString expected = GetParam() == FileFormat::Xlsx
                                 ? QStringLiteral("a") + QChar(0xFFFD) + QChar(0xFFFD) + "b"
                                 : text;
    EXPECT_EQ(book.cellText(1, 1), expected);
}

TEST_P(RoundTripTest, LongTextsAndManyDistinctTextsSurvive) {
    // The longest text a cell holds, in two-byte characters, and enough distinct texts to
    // spread the .xls string table over many records.
    QString longest;
    while (longest.size() < Writer::kMaxTextLength) longest += QStringLiteral("ğüşiöç ");
    longest.truncate(Writer::kMaxTextLength);
    std::vector<std::vector<Cell>> rows{{Cell::text(longest)}};
    // With no header, row 1 holds the longest text and customer i sits in row i + 2, so row 1501
    // holds 1499; the same "aynı" fills column 2 of all 3000 rows.
    for (int i = 0; i < 3000; ++i)
        rows.push_back({Cell::text(QStringLiteral("Müşteri %1 Ş").arg(i)),
                        Cell::text(QStringLiteral("aynı"))});

    const Workbook book = writeAndRead({}, rows);
    EXPECT_EQ(book.cellText(1, 1), longest);
    EXPECT_EQ(book.cellText(2, 1), "Müşteri 0 Ş");
    EXPECT_EQ(book.cellText(1501, 1), "Müşteri 1499 Ş");
    EXPECT_EQ(book.cellText(3001, 1), "Müşteri 2999 Ş");
    EXPECT_EQ(book.cellText(3001, 2), "aynı");
    EXPECT_EQ(book.rowCount(), 3001);
}

TEST_P(RoundTripTest, AListWithoutRowsIsItsHeaderRowAndAnEmptyListIsAnEmptySheet) {
    // A header with no rows still gives a one-row sheet.
    EXPECT_EQ(writeAndRead({QStringLiteral("Kodu")}, {}).rowCount(), 1);
    const Workbook empty = writeAndRead({}, {});
    EXPECT_EQ(empty.rowCount(), 0);
    EXPECT_EQ(empty.columnCount(), 0);
}

TEST_P(RoundTripTest, ATextTooLongForACellStopsTheExportAndWritesNothing) {
    auto writer = Writer::create(path(), GetParam(), {QStringLiteral("Not")});
    writer->addRow({Cell::text(QStringLiteral("kısa"))});
    // The failing cell is row 3, column 2: the header is row 1, "kısa" row 2, and the long text is
    // the second cell of the new row.
    try {
        writer->addRow({Cell(), Cell::text(QString(Writer::kMaxTextLength + 1, u'a'))});
        FAIL() << "no error";
    } catch (const SheetError& error) {
        EXPECT_TRUE(error.text().startsWith("Dosya yazılamadı: "));
        EXPECT_TRUE(error.text().contains("satır 3, sütun 2")) << error.text().toStdString();
    }
    // Destroying the writer after the error leaves no file at all, neither the target nor a
    // partial one.
    writer.reset();
    EXPECT_TRUE(filesInFolder().isEmpty());
}

TEST_P(RoundTripTest, AnExistingFileIsReplacedOnlyWhenTheNewOneIsComplete) {
    QFile old(path());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("eski dosya");
    old.close();

    // A writer dropped without finish must leave the old file's bytes as they were and no partial
    // file beside it.
    auto abandoned = Writer::create(path(), GetParam(), {QStringLiteral("A")});
    abandoned->addRow({Cell::text(QStringLiteral("yarım"))});
    abandoned.reset();
    EXPECT_EQ(filesInFolder(), QStringList{QFileInfo(path()).fileName()});
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "eski dosya");
    old.close();

    // Only finish replaces the old file, leaving one file with the new content.
    auto writer = Writer::create(path(), GetParam(), {QStringLiteral("A")});
    writer->addRow({Cell::text(QStringLiteral("yeni"))});
    writer->finish();
    EXPECT_EQ(filesInFolder(), QStringList{QFileInfo(path()).fileName()});
    EXPECT_EQ(Workbook::open(path()).cellText(2, 1), "yeni");
}

TEST_P(RoundTripTest, AMissingFolderIsReportedBeforeAnyRowIsWritten) {
    const QString target = dir.file(QStringLiteral("yok/liste") + extensionOf(GetParam()));
    try {
        Writer::create(target, GetParam(), {QStringLiteral("A")});
        FAIL() << "no error";
    } catch (const SheetError& error) {
        EXPECT_TRUE(error.text().startsWith("Dosya yazılamadı: ")) << error.text().toStdString();
    }
}

TEST_P(RoundTripTest, TooManyColumnsAreRefusedWithTheLimit) {
    const bool xls = GetParam() == FileFormat::Xls;
    const int limit = xls ? Writer::kXlsMaxColumns : Writer::kXlsxMaxColumns;
    QStringList headers;
    // One header more than the limit, since i runs from 0 to limit inclusive.
    for (int i = 0; i <= limit; ++i) headers << QStringLiteral("K%1").arg(i);
    try {
        Writer::create(path(), GetParam(), headers);
        FAIL() << "no error";
    } catch (const SheetError& error) {
        EXPECT_TRUE(error.text().contains(xls ? "(en çok 256 sütun); .xlsx olarak kaydedin."
                                              : "(en çok 16.384 sütun)."))
            << error.text().toStdString();
    }
    // The refusal comes from create, before any file is made.
    EXPECT_TRUE(filesInFolder().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Formats, RoundTripTest,
                         ::testing::Values(FileFormat::Xls, FileFormat::Xlsx),
                         [](const auto& info) {
                             return info.param == FileFormat::Xls ? "Xls" : "Xlsx";
                         });

TEST(FileFormatTest, FollowsTheExtension) {
    // The extension is matched without regard to case; an unknown extension, or none at all, gives
    // no format.
    EXPECT_EQ(fileFormatFor("C:/Belgeler/liste.XLS"), FileFormat::Xls);
    EXPECT_EQ(fileFormatFor("/tmp/liste.xlsx"), FileFormat::Xlsx);
    EXPECT_FALSE(fileFormatFor("/tmp/liste.csv"));
    EXPECT_FALSE(fileFormatFor("/tmp/xls"));
}

}  // namespace
