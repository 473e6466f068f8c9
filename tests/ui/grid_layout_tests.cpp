/*
 * Checks that a grid's user arrangement survives a round trip through the layout file named
 * "CariHareket": column bands and order, widths, visibility, sorting and grouping. The fixture
 * points the program folder at a temporary directory. It builds every grid under the object name
 * "hareketler" over one shared row set, and arrange() applies one fixed set of user changes. Most
 * tests store from one grid with storeLayout and restore into a fresh one with restoreLayout.
 * Others write entries straight into the file with IniFile or raw bytes, to cover unknown entries,
 * partial files, a missing file, a held Shift key and sections that belong to other views.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTest>

#include "core/inifile.h"
#include "core/paths.h"
#include "core/qt_printers.h"
#include "grid_fixture.h"
#include "support/temp_dir.h"
#include "ui/data_grid.h"
#include "ui/layout_file.h"

using ui::DataGrid;
using ui::GridBand;
using ui::GridColumn;
using ui::GridSort;

namespace {

// Returns an empty array when the file cannot be opened, so a missing file and an empty file give
// the same result; used to compare the file's exact bytes before and after a store.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A list of six columns; "later" versions add NEW_COLUMN in the middle band.
ui::GridColumns columns(bool withNewColumn) {
    // As designed, TARIH and the hidden ID are in the left band, and ID gives the sort the grid
    // starts with; UNVANI, ACIKLAMA and EVRAK_NO name no band and form the middle band; TUTAR is
    // in the right band.
    ui::GridColumns c = {
        GridColumn::forField("TARIH", "Tarih").inBand(GridBand::Left).asDate(),
        GridColumn::forField("ID", "")
            .inBand(GridBand::Left)
            .hidden()
            .sortedAtFirst(GridSort::Ascending),
        GridColumn::forField("UNVANI", "Cari Ünvanı"),
        GridColumn::forField("ACIKLAMA", "Açıklama"),
        GridColumn::forField("EVRAK_NO", "Evrak No"),
        GridColumn::forField("TUTAR", "İşlem Tutarı").inBand(GridBand::Right).asMoney(),
    };
    // Index 3 falls after UNVANI, so NEW_COLUMN is second among the middle-band columns, the place
    // the older-file test expects it to keep.
    if (withNewColumn) c.insert(c.begin() + 3, GridColumn::forField("NEW_COLUMN", "Yeni"));
    return c;
}

class LayoutTest : public ::testing::Test {
  protected:
    LayoutTest() {
        // The subfolder is created before the override takes effect and before any test stores a
        // layout.
        QDir(m_dir.path()).mkpath(QStringLiteral("Ayarlar"));
        core::ProgramFolder::setOverride(m_dir.path());
    }
    // Removes the override when the fixture is destroyed, so the redirection does not outlive the
    // test.
    ~LayoutTest() override { core::ProgramFolder::setOverride({}); }

    void make(DataGrid& grid, bool withNewColumn = false) {
        // The object name is the section the layout is stored under, as the own-section test reads
        // back; grids made here share it, so one grid's stored layout applies to another.
        grid.setObjectName(QStringLiteral("hareketler"));
        grid.setColumns(columns(withNewColumn));
        grid.setRowSet(m_rows.get());
    }

    // The user's arrangement: moved, resized, hidden, sorted by two columns, grouped.
    void arrange(DataGrid& grid) {
        // Traced: the middle band becomes EVRAK_NO, UNVANI; the right band becomes ACIKLAMA,
        // TUTAR; once TARIH is hidden, the visible columns are EVRAK_NO, UNVANI, ACIKLAMA, TUTAR,
        // as the first test expects.
        grid.moveColumn(QStringLiteral("EVRAK_NO"), GridBand::Middle, 0);
        grid.moveColumn(QStringLiteral("ACIKLAMA"), GridBand::Right, 0);
        grid.setColumnWidth(QStringLiteral("UNVANI"), 321);
        grid.setColumnVisible(QStringLiteral("TARIH"), false);
        // Replaces the designed ID-ascending sort with two levels, TUTAR descending first.
        grid.setSorting({{QStringLiteral("TUTAR"), GridSort::Descending},
                         {QStringLiteral("ID"), GridSort::Ascending}});
        grid.setGrouping({QStringLiteral("UNVANI")});
    }

    QString file() const { return core::ProgramFolder::settingsFile(u"CariHareket"); }

    // Members are built in declaration order: the temporary directory exists before the
    // constructor body runs, and m_db must come before m_rows, whose initializer reads it.
    testsupport::TempDir m_dir;
    gridtest::GridDatabase m_db;
    std::unique_ptr<data::RowSet> m_rows = m_db.movements();
};

TEST_F(LayoutTest, StoredArrangementComesBackInANewWindow) {
    DataGrid first;
    make(first);
    arrange(first);
    ASSERT_TRUE(ui::storeLayout({&first}, u"CariHareket"));

    DataGrid second;
    make(second);
    ui::restoreLayout({&second}, u"CariHareket");
    // Comparing the whole arrangement covers every stored property at once; the checks after it
    // name the expected values.
    EXPECT_EQ(second.arrangement(), first.arrangement());
    EXPECT_EQ(second.visibleColumns(), QStringList({"EVRAK_NO", "UNVANI", "ACIKLAMA", "TUTAR"}));
    EXPECT_EQ(second.sorting(), QList<DataGrid::SortColumn>({{"TUTAR", GridSort::Descending},
                                                             {"ID", GridSort::Ascending}}));
    EXPECT_EQ(second.grouping(), QStringList({"UNVANI"}));
    EXPECT_EQ(second.columnWidth(QStringLiteral("UNVANI")), 321);
}

TEST_F(LayoutTest, OlderFileKeepsNewColumnsInTheirDesignedPlaceAndIgnoresUnknownEntries) {
    DataGrid old;
    make(old);
    arrange(old);
    ASSERT_TRUE(ui::storeLayout({&old}, u"CariHareket"));
    // Entries of a column that no longer exists and a property nobody knows.
    ASSERT_TRUE(core::IniFile::write(file(), QStringLiteral("hareketler"),
                                     {{QStringLiteral("GONE.Band"), QStringLiteral("Middle")},
                                      {QStringLiteral("GONE.Position"), QStringLiteral("0")},
                                      {QStringLiteral("UNVANI.Colour"), QStringLiteral("red")},
                                      {QStringLiteral("TUTAR.Width"), QStringLiteral("wide")}}));

    DataGrid current;
    make(current, true);
    // The designed width, read before the restore; the non-numeric TUTAR.Width must leave it
    // unchanged.
    const int tutarWidth = current.columnWidth(QStringLiteral("TUTAR"));
    ui::restoreLayout({&current}, u"CariHareket");
    // NEW_COLUMN was designed second in the middle band and keeps that place among the
    // columns the file arranged.
    EXPECT_EQ(current.columnOrder(), QStringList({"TARIH", "ID", "EVRAK_NO", "NEW_COLUMN", "UNVANI",
                                                  "ACIKLAMA", "TUTAR"}));
    EXPECT_TRUE(current.isColumnVisible(QStringLiteral("NEW_COLUMN")));
    EXPECT_EQ(current.columnWidth(QStringLiteral("TUTAR")), tutarWidth);
    EXPECT_EQ(current.grouping(), QStringList({"UNVANI"}));
}

TEST_F(LayoutTest, MissingFileChangesNothing) {
    DataGrid designed, grid;
    make(designed);
    make(grid);
    ui::restoreLayout({&grid}, u"CariHareket");
    EXPECT_EQ(grid.arrangement(), designed.arrangement());
    // Restoring must not create the file when none exists.
    EXPECT_FALSE(QFile::exists(file()));
}

// Entering a page again in the same run: what the user did to the list since it was last
// restored must not show through.
TEST_F(LayoutTest, RestoreStartsFromTheDesignedArrangement) {
    DataGrid designed, grid;
    make(designed);
    make(grid);
    // The grid is shown and exposed so the Shift key events below reach a window.
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));

    // No file (never stored, or deleted since).
    arrange(grid);
    ui::restoreLayout({&grid}, u"CariHareket");
    EXPECT_EQ(grid.arrangement(), designed.arrangement());

    // Shift held while entering.
    arrange(grid);
    ASSERT_TRUE(ui::storeLayout({&grid}, u"CariHareket"));
    grid.setColumnVisible(QStringLiteral("UNVANI"), false);
    // With Shift held, the restore leaves the grid as designed although the file holds arrange()'s
    // layout, and the later hiding of UNVANI is undone too.
    QTest::keyPress(&grid, Qt::Key_Shift, Qt::ShiftModifier);
    ui::restoreLayout({&grid}, u"CariHareket");
    QTest::keyRelease(&grid, Qt::Key_Shift);
    EXPECT_EQ(grid.arrangement(), designed.arrangement());

    // A file that arranges one column only: the others as designed.
    ASSERT_TRUE(QFile::remove(file()));
    ASSERT_TRUE(core::IniFile::write(file(), QStringLiteral("hareketler"),
                                     {{QStringLiteral("TUTAR.Band"), QStringLiteral("Left")},
                                      {QStringLiteral("TUTAR.Position"), QStringLiteral("0")}}));
    arrange(grid);
    ui::restoreLayout({&grid}, u"CariHareket");
    // Traced result: TUTAR ends in the left band after the designed TARIH and ID, the middle band
    // returns to its designed order, and TARIH, hidden by arrange(), is visible again.
    EXPECT_EQ(grid.columnOrder(),
              QStringList({"TARIH", "ID", "TUTAR", "UNVANI", "ACIKLAMA", "EVRAK_NO"}));
    EXPECT_EQ(grid.visibleColumns(),
              QStringList({"TARIH", "TUTAR", "UNVANI", "ACIKLAMA", "EVRAK_NO"}));
    EXPECT_EQ(grid.columnWidth(QStringLiteral("UNVANI")),
              designed.columnWidth(QStringLiteral("UNVANI")));
    EXPECT_EQ(grid.sorting(), designed.sorting());
    EXPECT_TRUE(grid.grouping().isEmpty());
}

TEST_F(LayoutTest, ShiftHeldSkipsBothRestoreAndStore) {
    DataGrid stored;
    make(stored);
    arrange(stored);
    ASSERT_TRUE(ui::storeLayout({&stored}, u"CariHareket"));
    // The stored bytes, for proving below that a store with Shift held writes nothing.
    const QByteArray before = fileBytes(file());

    DataGrid grid;
    make(grid);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    QTest::keyPress(&grid, Qt::Key_Shift, Qt::ShiftModifier);
    ASSERT_TRUE(ui::shiftHeld());
    ui::restoreLayout({&grid}, u"CariHareket");
    EXPECT_TRUE(grid.grouping().isEmpty());
    grid.setColumnVisible(QStringLiteral("UNVANI"), false);
    // The store still reports success while Shift is held, yet the file keeps its earlier bytes.
    EXPECT_TRUE(ui::storeLayout({&grid}, u"CariHareket"));
    EXPECT_EQ(fileBytes(file()), before);
    QTest::keyRelease(&grid, Qt::Key_Shift);
    ASSERT_FALSE(ui::shiftHeld());

    // Once Shift is released, restoring applies the stored grouping again.
    ui::restoreLayout({&grid}, u"CariHareket");
    EXPECT_EQ(grid.grouping(), QStringList({"UNVANI"}));
}

TEST_F(LayoutTest, StoreReplacesOnlyItsOwnViewsSection) {
    QFile f(file());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A comment line, a section of another view and a stale entry in this view's section, all with
    // CRLF line ends.
    f.write("; elle yazıldı\r\n[Baska]\r\nA.Band=Left\r\n[hareketler]\r\nESKI.Band=Middle\r\n");
    f.close();
    DataGrid grid;
    make(grid);
    ASSERT_TRUE(ui::storeLayout({&grid}, u"CariHareket"));
    EXPECT_EQ(core::IniFile::read(file(), QStringLiteral("Baska"), QStringLiteral("A.Band")),
              QStringLiteral("Left"));
    EXPECT_TRUE(
        core::IniFile::read(file(), QStringLiteral("hareketler"), QStringLiteral("ESKI.Band"))
            .isEmpty());
    EXPECT_EQ(
        core::IniFile::read(file(), QStringLiteral("hareketler"), QStringLiteral("TUTAR.Band")),
        QStringLiteral("Right"));
    // readArrangement parses the section back into the same value the grid reports, so store and
    // read agree.
    EXPECT_EQ(ui::readArrangement(file(), QStringLiteral("hareketler")), grid.arrangement());
}

}  // namespace
