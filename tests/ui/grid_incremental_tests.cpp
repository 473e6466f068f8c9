// The list widget on a row set that reads in the background: rows arrive while the list is
// shown, and the list ends exactly as one over the rows read at once.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <functional>

#include "grid_fixture.h"
#include "support/temp_dir.h"
#include "ui/data_grid.h"
#include "ui/grid_view.h"

using gridtest::GridDatabase;
using ui::DataGrid;
using ui::GridBand;
using ui::GridSort;

namespace {

constexpr int kMovements = 1500;
constexpr int kLate = 50;  // the last movements, the only ones of "Son Hesap"
constexpr int kFirstRows = 100;
constexpr int kCopies = 16;
constexpr int kRows = kMovements * kCopies;

const QStringList kCompared = {"ID", "TARIH", "UNVANI", "TUTAR", "BAKIYE"};
const QStringList kFooters = {"TARIH", "ALACAK_TUTAR", "BORC_TUTAR"};

class IncrementalGridTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        s_db = new GridDatabase;
        const qint64 accounts[] = {s_db->addAccount(QStringLiteral("Çelik Ticaret")),
                                   s_db->addAccount(QStringLiteral("Irmak Gıda")),
                                   s_db->addAccount(QStringLiteral("ılgın Yapı"))};
        const qint64 late = s_db->addAccount(QStringLiteral("Son Hesap"));
        for (int i = 0; i < kMovements; ++i) {
            const QByteArray amount = QByteArray::number(7 + (i * 37) % 500) + ".25";
            GridDatabase::Movement m{i % 3 ? QStringLiteral("B") : QStringLiteral("A"),
                                     amount.constData()};
            m.date = QDate(2024, 1, 1).addDays((i * 11) % 200);
            m.description = QStringLiteral("Hareket %1").arg(i);
            s_db->addMovement(i >= kMovements - kLate ? late : accounts[i % 3], m);
        }
    }
    static void TearDownTestSuite() {
        delete s_db;
        s_db = nullptr;
    }

    // The movements in key order, as the movements page reads them; each one kCopies times,
    // so that the rows take long enough to read to arrive in several batches.
    static std::unique_ptr<data::RowSet> movements(int firstRows) {
        data::RowSetDef def;
        def.name = QStringLiteral("Tbl_Cari_Hareket");
        def.sql = QStringLiteral(
                      "select cari_hareket.*, cari_kart.unvani from cari_hareket left outer "
                      "join cari_kart on (cari_hareket.cari_kart_id = cari_kart.id) cross join "
                      "(select first %1 rdb$type from rdb$types) copies order by "
                      "cari_hareket.id")
                      .arg(kCopies);
        def.table = QStringLiteral("CARI_HAREKET");
        def.key = QStringLiteral("ID");
        auto rows = std::make_unique<data::RowSet>(s_db->transaction(), def);
        rows->setIncremental(firstRows);
        return rows;
    }

    // A grid shown on a row set that is opened only after the grid is set up.
    static void show(DataGrid& grid, data::RowSet& rows,
                     const std::function<void(DataGrid&)>& arrange) {
        grid.setObjectName(QStringLiteral("hareketler"));
        grid.setColumns(gridtest::statementColumns());
        grid.setRowSet(&rows);
        if (arrange) arrange(grid);
        grid.resize(1000, 700);
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    }

    static void waitUntilRead(data::RowSet& rows) {
        QElapsedTimer clock;
        clock.start();
        while (rows.isFetching() && clock.elapsed() < 60000) QTest::qWait(5);
        ASSERT_FALSE(rows.isFetching());
        QTest::qWait(1);
    }

    static QStringList lines(const DataGrid& grid) {
        QStringList out;
        for (int line = 0; line < grid.shownLineCount(); ++line) {
            QStringList cells;
            for (const QString& c : kCompared) cells << grid.text(line, c);
            out << cells.join(u'|');
        }
        return out;
    }

    static QStringList footers(const DataGrid& grid) {
        QStringList out;
        for (const QString& c : kFooters) out << grid.footerText(c);
        return out;
    }

    static GridDatabase* s_db;
};

GridDatabase* IncrementalGridTest::s_db = nullptr;

// Whatever the arrangement, the list after the last row is the list over every row read at
// once: order, groups, filter, running values and footers. Sorted by the key the rows arrive
// in (the page's arrangement), the rows are inserted at the end and the list is never reset.
TEST_F(IncrementalGridTest, EndsAsTheListOverEveryRow) {
    struct Case {
        const char* name;
        std::function<void(DataGrid&)> arrange;
        bool appendsWithoutReset;
    };
    const Case cases[] = {
        {"by key", nullptr, true},
        {"by key, filtered",
         [](DataGrid& g) { g.setFilterText(QStringLiteral("UNVANI"), QStringLiteral("IRMAK")); },
         true},
        {"unsorted", [](DataGrid& g) { g.clearSorting(); }, true},
        {"by amount",
         [](DataGrid& g) {
             g.setSorting({{QStringLiteral("TUTAR"), GridSort::Descending}});
         },
         false},
        {"by title and date, filtered",
         [](DataGrid& g) {
             g.setSorting({{QStringLiteral("UNVANI"), GridSort::Ascending},
                           {QStringLiteral("TARIH"), GridSort::Descending}});
             g.setFilterText(QStringLiteral("ACIKLAMA"), QStringLiteral("1"));
         },
         false},
        {"grouped by title", [](DataGrid& g) { g.setGrouping({QStringLiteral("UNVANI")}); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto all = movements(0);
        DataGrid reference;
        show(reference, *all, c.arrange);
        all->open();

        auto rows = movements(kFirstRows);
        DataGrid grid;
        show(grid, *rows, c.arrange);
        rows->open();
        ASSERT_TRUE(rows->isFetching());
        ASSERT_EQ(rows->rowCount(), kFirstRows);
        QSignalSpy resets(grid.model(), &QAbstractItemModel::modelReset);
        // Each insertion extends a list that is in order already.
        int insertions = 0;
        QObject::connect(grid.model(), &QAbstractItemModel::rowsInserted, &grid, [&] {
            ++insertions;
            if (!c.appendsWithoutReset) return;
            for (int line = 1; line < grid.shownLineCount(); ++line)
                ASSERT_LT(grid.sourceRowOfLine(line - 1), grid.sourceRowOfLine(line));
        });
        waitUntilRead(*rows);

        EXPECT_EQ(rows->rowCount(), kRows);
        EXPECT_EQ(lines(grid), lines(reference));
        EXPECT_EQ(footers(grid), footers(reference));
        if (c.appendsWithoutReset) {
            EXPECT_EQ(resets.count(), 0);
            EXPECT_GT(insertions, 0);
        }
    }
}

// The running balance of the last line is the whole balance: debits less credits.
TEST_F(IncrementalGridTest, LastRunningValueIsTheWholeBalance) {
    auto rows = movements(kFirstRows);
    DataGrid grid;
    show(grid, *rows, nullptr);
    rows->open();
    waitUntilRead(*rows);
    ui::GridModel& model = *grid.model();
    const core::Decimal balance = model.sumOf(model.columnOf(QStringLiteral("BORC_TUTAR"))) -
                                  model.sumOf(model.columnOf(QStringLiteral("ALACAK_TUTAR")));
    EXPECT_EQ(model.cellValue(grid.shownLineCount() - 1, model.columnOf(QStringLiteral("BAKIYE")))
                  .value<core::Decimal>(),
              balance);
    EXPECT_EQ(grid.footerText(QStringLiteral("TARIH")), QStringLiteral("24.000"));
}

// A re-sort while the rows arrive keeps the focused row, and its place on the screen.
TEST_F(IncrementalGridTest, ResortKeepsTheFocusedRowInItsPlace) {
    auto rows = movements(kFirstRows);
    DataGrid grid;
    show(grid, *rows, [](DataGrid& g) {
        g.setSorting({{QStringLiteral("TUTAR"), GridSort::Ascending}});
    });
    rows->open();
    grid.setCurrentLine(60);
    const int focused = rows->currentRow();
    // The focused row in the middle of the screen, where keeping it merely visible would not
    // leave it.
    QScrollBar* bar = grid.bandView(GridBand::Middle)->verticalScrollBar();
    bar->setValue(45);
    const int offset = grid.currentLine() - bar->value();
    ASSERT_EQ(offset, 15);
    waitUntilRead(*rows);

    EXPECT_EQ(rows->currentRow(), focused);
    EXPECT_EQ(grid.sourceRowOfLine(grid.currentLine()), focused);
    EXPECT_EQ(grid.currentLine() - bar->value(), offset);
}

// What needs every row reads the rest first: the drop-down of present values, a search that
// goes round past the rows read, and the export.
TEST_F(IncrementalGridTest, WhatNeedsEveryRowReadsTheRestFirst) {
    testsupport::TempDir dir;
    struct Case {
        const char* name;
        std::function<void(DataGrid&)> act;
    };
    const Case cases[] = {
        {"present values",
         [](DataGrid& g) {
             const QStringList values =
                 g.model()->presentValues(g.model()->columnOf(QStringLiteral("UNVANI")));
             EXPECT_TRUE(values.contains(QStringLiteral("Son Hesap")))
                 << values.join(u',').toStdString();
         }},
        {"incremental search",
         [](DataGrid& g) {
             g.setIncrementalSearchColumn(QStringLiteral("UNVANI"));
             g.bandView(GridBand::Middle)->setFocus();
             QTest::keyClicks(g.bandView(GridBand::Middle), QStringLiteral("son"));
             EXPECT_EQ(g.text(g.currentLine(), QStringLiteral("UNVANI")),
                       QStringLiteral("Son Hesap"));
         }},
        {"export",
         [&dir](DataGrid& g) { g.exportTo(dir.file(QStringLiteral("hareketler.xlsx"))); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto rows = movements(kFirstRows);
        DataGrid grid;
        show(grid, *rows, nullptr);
        rows->open();
        ASSERT_TRUE(rows->isFetching());
        c.act(grid);
        EXPECT_FALSE(rows->isFetching());
        EXPECT_EQ(grid.shownLineCount(), kRows);
    }
}

}  // namespace
