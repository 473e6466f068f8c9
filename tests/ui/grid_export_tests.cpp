/*
 * Exports a filtered statement grid to xls and xlsx (once per suffix) and reads each file back
 * with sheet::Workbook to compare it, cell by cell, with what the grid shows. The fixture builds
 * two accounts and four movements. expectSameTexts checks the caption row and every shown line
 * through expected(). The tests cover a sorted grid with a moved column, collapsed groups, and the
 * save dialog with its two file types. A last test uses a path that cannot be written and expects
 * exactly one recorded message naming the file.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QTimer>

#include "core/decimal.h"
#include "core/qt_printers.h"
#include "grid_fixture.h"
#include "sheet/cell_text.h"
#include "sheet/workbook.h"
#include "support/recording_dialogs.h"
#include "support/temp_dir.h"
#include "ui/data_grid.h"

using gridtest::GridDatabase;
using ui::DataGrid;

namespace {

class GridExportTest : public ::testing::TestWithParam<const char*> {
  protected:
    // Filtering ACIKLAMA on "a" keeps three of the four movements, because "süzülen" has no "a".
    // So the first test sees three rows and Öztürk Gıda's group holds one line. BORC_TUTAR is
    // hidden in statementColumns and is shown here so that a money column reaches the file.
    void SetUp() override {
        const qint64 a = m_db.addAccount(QStringLiteral("Şahin Ticaret"));
        const qint64 b = m_db.addAccount(QStringLiteral("Öztürk Gıda"));
        m_db.addMovement(
            a, {QStringLiteral("B"), "1234.5", QStringLiteral("İlk fatura"), QDate(2024, 1, 31)});
        m_db.addMovement(b, {QStringLiteral("A"), "30", QStringLiteral("çek faturası"),
                             QDate(2024, 2, 29), QStringLiteral("SATIS")});
        m_db.addMovement(a, {QStringLiteral("B"), "0.25", QStringLiteral("kur farkı"),
                             QDate(2024, 3, 1), QStringLiteral("CH"), QStringLiteral("FATURA")});
        m_db.addMovement(b,
                         {QStringLiteral("B"), "99", QStringLiteral("süzülen"), QDate(2024, 3, 2)});
        m_rows = m_db.movements();
        m_grid.setColumns(gridtest::statementColumns());
        m_grid.setRowSet(m_rows.get());
        m_grid.setColumnVisible(QStringLiteral("BORC_TUTAR"), true);
        m_grid.setFilterText(QStringLiteral("ACIKLAMA"), QStringLiteral("a"));
    }

    // What a reader gives back for each shown cell: texts and dates as shown, numbers as their
    // plain value (a spreadsheet keeps the number and shows it in its own format).
    QString expected(int line, const QString& name) const {
        // A group's heading stands in the first cell of its line.
        if (m_grid.model()->isHeading(line))
            return name == m_grid.visibleColumns().first() ? m_grid.text(line, name) : QString();
        // A numeric cell without a valid value is expected as the number text of a
        // default-constructed core::Decimal. A numeric cell is never compared with the grid's
        // formatted text.
        const int c = m_grid.model()->columnOf(name);
        const ui::GridColumn& column = m_grid.model()->column(c);
        const QVariant v = m_grid.model()->cellValue(line, c);
        if (column.isNumeric()) {
            const core::Decimal d = v.isValid() ? v.value<core::Decimal>() : core::Decimal();
            return sheet::numberText(d.toDouble());
        }
        return m_grid.text(line, name);
    }

    void expectSameTexts(const QString& path) {
        const sheet::Workbook book = sheet::Workbook::open(path);
        const QStringList shown = m_grid.visibleColumns();
        // The file has one caption row above the lines, so it holds shownLineCount() + 1 rows.
        // Workbook rows and columns count from 1, which gives the line + 2 and i + 1 below.
        ASSERT_EQ(book.rowCount(), m_grid.shownLineCount() + 1);
        for (int i = 0; i < shown.size(); ++i)
            EXPECT_EQ(book.cellText(1, i + 1), m_grid.caption(shown[i])) << i;
        for (int line = 0; line < m_grid.shownLineCount(); ++line)
            for (int i = 0; i < shown.size(); ++i)
                EXPECT_EQ(book.cellText(line + 2, i + 1), expected(line, shown[i]))
                    << "line " << line << " " << shown[i].toStdString();
    }

    testsupport::TempDir m_dir;
    GridDatabase m_db;
    std::unique_ptr<data::RowSet> m_rows;
    DataGrid m_grid;
};

TEST_P(GridExportTest, WritesTheFilteredRowsAndShownColumnsAsShown) {
    // Sorted and rearranged: the file follows what the list shows.
    m_grid.setSorting({{QStringLiteral("TUTAR"), ui::GridSort::Descending}});
    // Sorting by TUTAR descending puts the 1234.5 movement first. Moving ACIKLAMA to the front of
    // the left band makes it column 1, so TARIH is column 2. Because the hidden ID takes no
    // column, ISLEM_YERI is column 3. The second line is the 30 movement, whose origin SATIS is
    // written as its value text even though the grid shows only an icon.
    m_grid.moveColumn(QStringLiteral("ACIKLAMA"), ui::GridBand::Left, 0);
    ASSERT_EQ(m_grid.rowCount(), 3);
    const QString path = m_dir.file(QStringLiteral("liste.") + QString::fromLatin1(GetParam()));
    m_grid.exportTo(path);
    expectSameTexts(path);
    const sheet::Workbook book = sheet::Workbook::open(path);
    EXPECT_EQ(book.cellText(2, 1), QStringLiteral("İlk fatura"));
    EXPECT_EQ(book.cellText(2, 2), QStringLiteral("31.01.2024"));
    EXPECT_EQ(book.cellText(3, 3), QStringLiteral("Satış"));  // the coded column's text
}

TEST_P(GridExportTest, WritesGroupsExpandedWithTheirHeadings) {
    m_grid.setGrouping({QStringLiteral("UNVANI")});
    // The groups are folded before the export, yet the file still holds every line under its
    // heading. That is why the comparison runs only after expandAllGroups.
    m_grid.collapseAllGroups();
    const int collapsedLines = m_grid.shownLineCount();
    const QString path = m_dir.file(QStringLiteral("gruplu.") + QString::fromLatin1(GetParam()));
    m_grid.exportTo(path);
    EXPECT_EQ(m_grid.shownLineCount(), collapsedLines);  // folded again afterwards

    m_grid.expandAllGroups();
    expectSameTexts(path);
    const sheet::Workbook book = sheet::Workbook::open(path);
    // Öztürk Gıda's heading counts 1 because its "süzülen" movement is filtered out.
    EXPECT_EQ(book.cellText(2, 1), QStringLiteral("Cari Ünvanı : Öztürk Gıda (1)"));
}

TEST_P(GridExportTest, SaveDialogOffersBothFormatsAndStartsWithXls) {
    const QString name = m_dir.file(QStringLiteral("secilen"));
    QStringList filters;
    QString suffix;
    // The zero-delay timer fires once exportWithDialog's modal dialog is running its event loop,
    // so the lambda finds it as the active modal widget, records its filters and suffix, and
    // answers it.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        filters = dialog->nameFilters();
        suffix = dialog->defaultSuffix();
        if (QString::fromLatin1(GetParam()) == QStringLiteral("xlsx")) {
            // As the user picks the second type from the dialog's list.
            auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            ASSERT_NE(types, nullptr);
            // Index 1 is the xlsx entry, the second name filter checked below.
            types->setCurrentIndex(1);
            Q_EMIT types->activated(1);
            Q_EMIT types->textActivated(types->itemText(1));
        }
        // The chosen name has no suffix. The chosen type's suffix ends up on the written file, so
        // the file is read back as name, ".", and the test parameter.
        dialog->selectFile(name);
        static_cast<QDialog*>(dialog)->accept();  // public in QDialog
    });
    m_grid.exportWithDialog();
    EXPECT_EQ(filters, QStringList({"Microsoft Excel Belgesi (*.xls)",
                                    "Microsoft Excel 2007 Belgesi (*.xlsx)"}));
    EXPECT_EQ(suffix, QStringLiteral("xls"));
    expectSameTexts(name + u'.' + QString::fromLatin1(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Formats, GridExportTest, ::testing::Values("xls", "xlsx"));

// The grid holds a single movement, and the chosen path cannot be written. Exactly one message
// must be recorded, captioned "Uyarı", and its text must name the file.
TEST(GridExportFailureTest, AFileThatCannotBeWrittenIsReportedNotClaimed) {
    testsupport::RecordingDialogs dialogs;
    GridDatabase db;
    db.addMovement(db.addAccount(QStringLiteral("A")), {QStringLiteral("B"), "1"});
    auto rows = db.movements();
    DataGrid grid;
    grid.setColumns(gridtest::statementColumns());
    grid.setRowSet(rows.get());
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->selectFile(QStringLiteral("/yok/olan/klasor/liste.xls"));
        static_cast<QDialog*>(dialog)->accept();  // public in QDialog
    });
    grid.exportWithDialog();
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].caption, QStringLiteral("Uyarı"));
    EXPECT_TRUE(dialogs.shown()[0].text.contains(QStringLiteral("liste.xls")));
}

}  // namespace
