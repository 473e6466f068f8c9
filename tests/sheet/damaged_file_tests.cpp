/*
 * Gives the workbook reader files that are missing, empty, of the wrong kind, cut short or
 * randomly damaged. Each must open, or fail with a SheetError whose text starts with the
 * read-error prefix. The fixture writes real .xls, .xlsx and .ods files through Writer and a zip
 * helper. Every test overwrites the same bozuk.xls target, so the reader must recognise a format
 * by its content, not its extension. The random generator has a fixed seed, so every run damages
 * the same bytes.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <random>

#include "sheet/workbook.h"
#include "sheet/writer.h"
#include "sheet_fixtures.h"
#include "support/temp_dir.h"

// Files that are not what their name says, cut short or damaged: each one ends in a message
// for the user, never in a crash.
using namespace sheet;

namespace {

// Returns the SheetError text, or an empty string when the file opens; any other exception escapes
// to gtest and fails the test.
QString openError(const QString& path) {
    try {
        Workbook::open(path);
    } catch (const SheetError& error) {
        return error.text();
    }
    return {};
}

// Opens the bytes as a file; the result is a workbook or a read error, whatever the bytes.
void expectReadOrRefused(const QString& path, const QByteArray& bytes) {
    sheettest::writeBytes(path, bytes);
    try {
        const Workbook book = Workbook::open(path);
        // Reading at most 50 rows by 10 columns decodes cells from the damaged parts too, without
        // letting a large claimed size slow the test.
        for (int row = 1; row <= std::min(book.rowCount(), 50); ++row) {
            for (int column = 1; column <= std::min(book.columnCount(), 10); ++column)
                book.cellText(row, column);
        }
    } catch (const SheetError& error) {
        EXPECT_TRUE(error.text().startsWith("Dosya okunamadı: ")) << error.text().toStdString();
    }
}

class DamagedFileTest : public ::testing::Test {
  protected:
    // Writes a header row and then rows mixing Turkish text, two-decimal numbers, a date and a
    // time, and returns the file's bytes; each call for a format overwrites the same liste file.
    QByteArray writtenList(FileFormat format, int rows) {
        const QString path = dir.file(format == FileFormat::Xls ? "liste.xls" : "liste.xlsx");
        auto writer = Writer::create(path, format,
                                     {QStringLiteral("Ünvanı"), QStringLiteral("Tutar"),
                                      QStringLiteral("Tarih"), QStringLiteral("Saat")});
        for (int i = 0; i < rows; ++i) {
            writer->addRow({Cell::text(QStringLiteral("Şişli İğneada ığüşöç %1").arg(i)),
                            Cell::number(1234.5 + i, NumberFormat::fixed(2)),
                            Cell::date(QDate(2024, 3, 5)), Cell::time(QTime(13, 5, 9))});
        }
        writer->finish();
        return sheettest::readBytes(path);
    }

    // A minimal .ods: a mimetype entry and a content.xml holding one table with one text cell.
    QByteArray odsFile() {
        const QString path = dir.file("liste.ods");
        sheettest::writeZip(
            path, {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
                   {"content.xml",
                    R"(<?xml version="1.0"?><office:document-content)"
                    R"( xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0")"
                    R"( xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0")"
                    R"( xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"><office:body>)"
                    R"(<office:spreadsheet><table:table><table:table-row><table:table-cell)"
                    R"( office:value-type="string"><text:p>Şişli</text:p></table:table-cell>)"
                    R"(</table:table-row></table:table></office:spreadsheet></office:body>)"
                    R"(</office:document-content>)"}});
        return sheettest::readBytes(path);
    }

    QString target() const { return dir.file("bozuk.xls"); }
    testsupport::TempDir dir;
    std::mt19937 random{20240305};
};

TEST_F(DamagedFileTest, MissingEmptyAndNonSpreadsheetFilesAreNamedAsSuch) {
    struct Case {
        QByteArray content;
        const char* reason;
    };
    // Each expected message is the prefix, the file's native path, a newline and the reason; the
    // last two cases are bare signatures with nothing after them, which count as damaged.
    const Case cases[] = {
        {"", "Dosya boş."},
        {"Ad;Soyad\nAli;Veli\n",
         "Dosya tanınan bir hesap tablosu biçiminde değil (.xls, .xlsx ya da .ods olmalı)."},
        {"\xEF\xBB\xBF<html><table><tr><td>1</td></tr></table></html>",
         "Dosya gerçek bir Excel dosyası değil (web sayfası ya da XML olarak kaydedilmiş); "
         "Excel'de açıp .xls ya da .xlsx olarak yeniden kaydedin."},
        {QByteArray("\x09\x00\x04\x00\x02\x00\x10\x00", 8),
         "Excel 4.0 ve öncesinin biçimi okunamıyor; dosyayı Excel'de .xls ya da .xlsx olarak "
         "yeniden kaydedin."},
        {QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8), "Dosya bozuk ya da eksik."},
        {QByteArray("PK\x03\x04", 4), "Dosya bozuk ya da eksik."},
    };
    for (const Case& c : cases) {
        sheettest::writeBytes(target(), c.content);
        const QString error = openError(target());
        EXPECT_EQ(error, "Dosya okunamadı: " + QDir::toNativeSeparators(target()) + "\n" +
                             QString::fromUtf8(c.reason));
    }
    // A missing file gets its own reason, and a folder opened as a file still fails with the read
    // prefix.
    EXPECT_TRUE(openError(dir.file("yok.xls")).endsWith("Dosya bulunamadı."));
    EXPECT_TRUE(openError(dir.path()).startsWith("Dosya okunamadı: "));
}

// Content already in memory reads as the same file does, and a refusal names the file.
TEST_F(DamagedFileTest, ContentInMemoryReadsAsItsFile) {
    // All three formats are written to the .xls-named target and must still read, and the
    // in-memory name "liste" has no extension, so both paths rely on the content alone.
    const QByteArray files[] = {writtenList(FileFormat::Xls, 3), writtenList(FileFormat::Xlsx, 3),
                                odsFile()};
    for (const QByteArray& content : files) {
        sheettest::writeBytes(target(), content);
        const Workbook fromFile = Workbook::open(target());
        const Workbook fromMemory = Workbook::read(content, QStringLiteral("liste"));
        ASSERT_EQ(fromMemory.rowCount(), fromFile.rowCount());
        ASSERT_EQ(fromMemory.columnCount(), fromFile.columnCount());
        for (int row = 1; row <= fromFile.rowCount(); ++row) {
            for (int column = 1; column <= fromFile.columnCount(); ++column)
                EXPECT_EQ(fromMemory.cellText(row, column), fromFile.cellText(row, column));
        }
        EXPECT_FALSE(fromFile.cellText(1, 1).isEmpty());
    }
    // Returns a marker text when the content reads, so wrongly accepted content shows in the
    // failed comparison.
    const auto refusal = [](const QByteArray& content) {
        try {
            Workbook::read(content, QStringLiteral("ek.xlsx"));
        } catch (const SheetError& error) {
            return error.text();
        }
        return QStringLiteral("(okundu)");
    };
    // A refusal of in-memory content names the given name where a file's refusal would name its
    // path.
    EXPECT_EQ(refusal({}), "Dosya okunamadı: ek.xlsx\nDosya boş.");
    EXPECT_EQ(refusal(files[1].left(files[1].size() / 2)),
              "Dosya okunamadı: ek.xlsx\nDosya bozuk ya da eksik.");
}

TEST_F(DamagedFileTest, RandomBytesAreRefused) {
    std::uniform_int_distribution<int> byte(0, 255);
    const QByteArray signatures[] = {
        {}, QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8), QByteArray("PK\x03\x04", 4)};
    for (const QByteArray& signature : signatures) {
        // The loop only appends, so a signature longer than the wanted size is kept whole: for
        // size 1 the two signatures stay at 8 and 4 bytes.
        for (int size : {1, 7, 100, 511, 512, 4096, 20000}) {
            QByteArray bytes = signature;
            while (bytes.size() < size) bytes.append(static_cast<char>(byte(random)));
            sheettest::writeBytes(target(), bytes);
            EXPECT_TRUE(openError(target()).startsWith("Dosya okunamadı: ")) << size;
        }
    }
}

TEST_F(DamagedFileTest, TruncatedFilesEndInAnError) {
    const QByteArray files[] = {writtenList(FileFormat::Xls, 600),
                                writtenList(FileFormat::Xlsx, 600), odsFile()};
    for (const QByteArray& whole : files) {
        // Cut anywhere: read or refused. Cut in half: refused.
        const qsizetype step = std::max<qsizetype>(1, whole.size() / 150);
        for (qsizetype size = 0; size < whole.size(); size += step)
            expectReadOrRefused(target(), whole.left(size));
        sheettest::writeBytes(target(), whole.left(whole.size() / 2));
        EXPECT_TRUE(openError(target()).startsWith("Dosya okunamadı: "));
    }
}

TEST_F(DamagedFileTest, DamagedBytesNeverCrashTheReader) {
    const QByteArray files[] = {writtenList(FileFormat::Xls, 20), writtenList(FileFormat::Xls, 600),
                                writtenList(FileFormat::Xlsx, 20), odsFile()};
    for (const QByteArray& whole : files) {
        // Each variant overwrites 1 to 8 bytes at random positions of a fresh copy; positions may
        // repeat, so fewer bytes may change.
        std::uniform_int_distribution<qsizetype> position(0, whole.size() - 1);
        std::uniform_int_distribution<int> value(0, 255), count(1, 8);
        for (int variant = 0; variant < 250; ++variant) {
            QByteArray bytes = whole;
            for (int n = count(random); n > 0; --n)
                bytes[position(random)] = static_cast<char>(value(random));
            expectReadOrRefused(target(), bytes);
        }
    }
}

TEST_F(DamagedFileTest, ThreeDamagedBytesThatCrashedFreeXlAreHarmless) {
    // This damage to a 600-row list made FreeXL 1.0.6 read from a wild address.
    QByteArray bytes = writtenList(FileFormat::Xls, 600);
    // The offsets assume the writer gives the same bytes for this list on every run; the check
    // keeps the last write, at 51247, inside the buffer.
    ASSERT_GT(bytes.size(), 51248);
    bytes[23781] = '\x0E';
    bytes[44755] = '\xEF';
    bytes[51247] = '\x6C';
    expectReadOrRefused(target(), bytes);
}

}  // namespace
