/*
 * Writes small .xlsx files through Writer and opens the result as a zip package to check the XML
 * it holds. A second test drops writers before finish() and checks that the process's open-file
 * count returns to where it was and that no file is left behind.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>

#include "sheet/gsf_support.h"
#include "sheet/writer.h"
#include "support/temp_dir.h"

// What the .xlsx writer puts in the package beyond the values: formats and the header's look.
using namespace sheet;

namespace {

TEST(XlsxFileTest, NumbersAndDatesCarryTheirFormatsAndTheHeaderIsBoldAndFrozen) {
    testsupport::TempDir dir;
    const QString path = dir.file("liste.xlsx");
    auto writer = Writer::create(
        path, FileFormat::Xlsx,
        {QStringLiteral("Ünvanı"), QStringLiteral("Tutar"), QStringLiteral("Tarih")});
    writer->addRow({Cell::text(QStringLiteral("Şişli")),
                    Cell::number(1234.5, NumberFormat::fixed(2)), Cell::date(QDate(2024, 3, 5))});
    writer->finish();

    const gsf::ZipPackage package(path);
    const QString styles = QString::fromUtf8(package.readAll("xl/styles.xml", 1 << 20));
    const QString sheet = QString::fromUtf8(package.readAll("xl/worksheets/sheet1.xml", 1 << 20));
    EXPECT_TRUE(styles.contains(R"(formatCode="#,##0.00")"));
    EXPECT_TRUE(styles.contains(R"(formatCode="dd.mm.yyyy")"));
    EXPECT_TRUE(styles.contains("<b/>"));
    EXPECT_TRUE(sheet.contains(R"(state="frozen")"));
    // The amount and the date are numbers, not texts.
    EXPECT_TRUE(
        QRegularExpression(R"(<c r="B2" s="\d+"><v>1234.5</v></c>)").match(sheet).hasMatch());
    // The date must be stored as the serial day number 45356 carrying a style, not as a formatted
    // string; the regex leaves the style index open because the writer picks it.
    EXPECT_TRUE(
        QRegularExpression(R"(<c r="C2" s="\d+"><v>45356</v></c>)").match(sheet).hasMatch());
}

// Each writer is destroyed at the end of its loop pass without finish() ever being called.
TEST(XlsxFileTest, AnAbandonedExportLeavesNoFileOpen) {
    // On Linux, /proc/self/fd lists one entry per open descriptor of this process, so its size
    // before and after the loop shows any leaked file.
    const QDir openFiles(QStringLiteral("/proc/self/fd"));
    if (!openFiles.exists()) GTEST_SKIP() << "no /proc/self/fd here";
    testsupport::TempDir dir;
    const auto before = openFiles.entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size();
    for (int attempt = 0; attempt < 5; ++attempt) {
        auto writer = Writer::create(dir.file("liste.xlsx"), FileFormat::Xlsx, {"A"});
        for (int row = 0; row < 100; ++row) writer->addRow({Cell::number(row)});
    }
    EXPECT_EQ(openFiles.entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size(), before);
    // Hidden files are listed too, so a leftover temporary file from an abandoned export would
    // also fail here.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

}  // namespace
