/*
 * Exercises DataGrid over rows seeded through GridDatabase: the running BAKIYE column, filters
 * that follow Turkish case pairs, header and programmatic sorting, the link between the grid's
 * current line and the row set's current row, the fixed side bands, incremental search, grouping,
 * footers, the column chooser and the customization box. GridTest sets the columns, hands the row
 * set to the grid, sizes it, shows it and waits for exposure; each subclass seeds accounts and
 * movements in SetUp and then calls show. The helpers at the top produce real input. They click a
 * header section's centre, send one key press and release per character so that Turkish letters
 * arrive as text, and send a drag enter and then a drop. The drop carries a column identifier made
 * of the grid's address and the column name.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "core/qt_printers.h"
#include "grid_fixture.h"
#include "support/recording_dialogs.h"
#include "ui/data_grid.h"
#include "ui/frm_kolon_ayarla.h"
#include "ui/grid_group_box.h"
#include "ui/grid_header.h"
#include "ui/grid_view.h"

using gridtest::GridDatabase;
using ui::DataGrid;
using ui::GridBand;
using ui::GridSort;

namespace {

// Group headings count as shown lines, so for a grouped grid the list also holds the heading
// texts.
QStringList columnTexts(const DataGrid& grid, const QString& name) {
    QStringList texts;
    for (int line = 0; line < grid.shownLineCount(); ++line) texts << grid.text(line, name);
    return texts;
}

void clickHeader(DataGrid& grid, const QString& name, Qt::KeyboardModifiers modifiers = {}) {
    // Uses the header of the band that holds the column and clicks half-way across its section and
    // half-way down its caption height.
    ui::GridHeader* header = grid.header(grid.band(name));
    const int c = grid.model()->columnOf(name);
    const QPoint at(header->sectionViewportPosition(c) + header->sectionSize(c) / 2,
                    header->captionHeight() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, modifiers, at);
}

// Types text the way a keyboard does, Turkish letters included (QTest maps only Latin-1).
void type(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        // Key_unknown with the character as text, so the widget acts on the text alone; sendEvent
        // delivers at once, so the filter has run before the next character.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

// A column of the grid dropped on a widget, as a drag from a header or the customization box
// ends: the drag enters first, so that the widget becomes the drop target.
void dropColumn(QWidget* target, const QString& carried, const QPoint& at) {
    QMimeData mime;
    // The payload is the identifier built by columnOf, encoded as UTF-8; the stack-held mime data
    // outlives both events because they are delivered synchronously.
    mime.setData(QString::fromLatin1(ui::kColumnMimeType), carried.toUtf8());
    QDragEnterEvent enter(at, Qt::MoveAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(QPointF(at), Qt::MoveAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(target, &drop);
}

QString columnOf(const DataGrid& grid, const char* name) {
    // The grid's address in decimal, a newline, then the column name; a payload with another
    // number, such as "1\nALACAK_TUTAR", names a column of another grid, which the header refuses.
    return QString::number(quintptr(&grid)) + u'\n' + QString::fromLatin1(name);
}

QPoint cellCentre(DataGrid& grid, int line, const QString& name) {
    // visualRect gives viewport coordinates, which is what the mouse clicks sent to the view's
    // viewport need.
    ui::GridView* view = grid.bandView(grid.band(name));
    return view->visualRect(grid.model()->index(line, grid.model()->columnOf(name))).center();
}

class GridTest : public ::testing::Test {
  protected:
    void show(std::unique_ptr<data::RowSet> rows,
              ui::GridColumns columns = gridtest::statementColumns()) {
        // The grid receives only a raw pointer, so the fixture owns the row set; m_grid is
        // declared after m_rows and so is destroyed first.
        m_rows = std::move(rows);
        m_grid.setObjectName(QStringLiteral("hareketler"));
        m_grid.setColumns(std::move(columns));
        m_grid.setRowSet(m_rows.get());
        m_grid.resize(1000, 400);
        m_grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_grid));
    }

    GridDatabase m_db;
    std::unique_ptr<data::RowSet> m_rows;
    DataGrid m_grid;
};

// The statement window's own example: debit 100, credit 30, debit 50 in entry order.
class RunningBalanceTest : public GridTest {
  protected:
    void SetUp() override {
        // BAKIYE as entered: 100, 100 - 30 = 70, 70 + 50 = 120.
        m_account = m_db.addAccount(QStringLiteral("Öztürk Gıda"));
        m_db.addMovement(m_account, {QStringLiteral("B"), "100"});
        m_db.addMovement(m_account, {QStringLiteral("A"), "30"});
        m_db.addMovement(m_account, {QStringLiteral("B"), "50"});
        show(m_db.movements(m_account));
    }
    qint64 m_account = 0;
};

TEST_F(RunningBalanceTest, FollowsTheOrderShownThroughSortFilterAndClear) {
    // BAKIYE is rendered without a trailing blank, while TUTAR texts end in one.
    EXPECT_EQ(columnTexts(m_grid, QStringLiteral("BAKIYE")),
              QStringList({"100,00", "70,00", "120,00"}));

    // Sorted as 100, 50, 30, the running values become 100, 150, 120: BAKIYE sums in the order
    // shown, not in the order entered.
    m_grid.setSorting({{QStringLiteral("TUTAR"), GridSort::Descending}});
    EXPECT_EQ(columnTexts(m_grid, QStringLiteral("TUTAR")),
              QStringList({"100,00 ", "50,00 ", "30,00 "}));
    EXPECT_EQ(columnTexts(m_grid, QStringLiteral("BAKIYE")),
              QStringList({"100,00", "150,00", "120,00"}));

    // Credits only: the negated running sum of the credits shown.
    m_grid.setFilterText(QStringLiteral("BORC_ALACAK"), QStringLiteral("A"));
    // Only the credit of 30 is left, so the running value is -30.
    EXPECT_EQ(columnTexts(m_grid, QStringLiteral("BAKIYE")), QStringList({"-30,00"}));
    m_grid.clearFilter();

    // With no sort, the lines return to entry order and the first running values.
    m_grid.clearSorting();
    EXPECT_TRUE(m_grid.sorting().isEmpty());
    EXPECT_EQ(columnTexts(m_grid, QStringLiteral("BAKIYE")),
              QStringList({"100,00", "70,00", "120,00"}));
}

TEST_F(RunningBalanceTest, LastRowEqualsTheAccountsBalance) {
    auto accounts = m_db.accounts();
    // The account list's balance for the only account; the last running value (120 here) must
    // equal it, compared as a Decimal rather than as text.
    const core::Decimal balance =
        accounts->value(0, QStringLiteral("TOPLAM_BAKIYE")).value<core::Decimal>();
    const int last = m_grid.shownLineCount() - 1;
    EXPECT_EQ(m_grid.model()
                  ->cellValue(last, m_grid.model()->columnOf(QStringLiteral("BAKIYE")))
                  .value<core::Decimal>(),
              balance);
}

TEST_F(RunningBalanceTest, ChangedRowMovesAndRunningValuesFollow) {
    m_grid.setSorting({{QStringLiteral("TUTAR"), GridSort::Descending}});
    // The credit of 30 becomes 300: it moves to the top.
    ASSERT_TRUE(m_rows->moveTo(1));
    // Row 1 in the row set is the credit entered second; after the post, the sort puts it first:
    // -300, then +100 gives -200, then +50 gives -150.
    m_rows->setValue(QStringLiteral("TUTAR"), QVariant::fromValue(core::Decimal(300, 0)));
    m_rows->post();
    EXPECT_EQ(columnTexts(m_grid, QStringLiteral("TUTAR")),
              QStringList({"300,00 ", "100,00 ", "50,00 "}));
    EXPECT_EQ(columnTexts(m_grid, QStringLiteral("BAKIYE")),
              QStringList({"-300,00", "-200,00", "-150,00"}));
    EXPECT_EQ(m_grid.footerText(QStringLiteral("ALACAK_TUTAR")), QStringLiteral("300,00"));
    // The grid stays on the row that was edited.
    EXPECT_EQ(m_grid.sourceRowOfLine(m_grid.currentLine()), 1);

    // Removes the current row, the edited credit, leaving debits 100 and 50: running values 100,
    // 150, and the TARIH footer counts 2 rows.
    m_rows->remove();
    EXPECT_EQ(columnTexts(m_grid, QStringLiteral("BAKIYE")), QStringList({"100,00", "150,00"}));
    EXPECT_EQ(m_grid.footerText(QStringLiteral("TARIH")), QStringLiteral("2"));

    // A new row takes its place in the order shown as soon as it is written.
    m_rows->append();
    m_rows->setValue(QStringLiteral("CARI_KART_ID"), m_account);
    m_rows->setValue(QStringLiteral("TARIH"), QDate(2024, 6, 1));
    m_rows->setValue(QStringLiteral("BORC_ALACAK"), QStringLiteral("B"));
    m_rows->setValue(QStringLiteral("ISLEM_YERI"), QStringLiteral("CH"));
    m_rows->setValue(QStringLiteral("TUTAR"), QVariant::fromValue(core::Decimal(75, 0)));
    // The new debit of 75 sorts between 100 and 50: 100, 175, 225, and the current line stays on
    // the new row.
    m_rows->post();
    EXPECT_EQ(columnTexts(m_grid, QStringLiteral("BAKIYE")),
              QStringList({"100,00", "175,00", "225,00"}));
    EXPECT_EQ(m_grid.sourceRowOfLine(m_grid.currentLine()), m_rows->currentRow());
}

class FilterTest : public GridTest {
  protected:
    void SetUp() override {
        const qint64 a = m_db.addAccount(QStringLiteral("Işık Ticaret"));
        const qint64 b = m_db.addAccount(QStringLiteral("İnci Gıda"));
        m_db.addMovement(a, {QStringLiteral("B"), "10", QStringLiteral("IŞIK FATURASI")});
        m_db.addMovement(a, {QStringLiteral("A"), "20", QStringLiteral("ışık iadesi")});
        m_db.addMovement(b, {QStringLiteral("B"), "40", QStringLiteral("İstanbul sevkiyatı")});
        m_db.addMovement(b, {QStringLiteral("B"), "80", QStringLiteral("istasyon")});
        m_db.addMovement(b, {QStringLiteral("A"), "160", QStringLiteral("Isparta şubesi")});
        show(m_db.movements());
    }
};

TEST_F(FilterTest, ContainsFollowsTheTurkishCasePairsAndNarrowsFooters) {
    struct Case {
        const char* typed;
        QStringList shown;
    };
    const Case cases[] = {
        {"ış", {"IŞIK FATURASI", "ışık iadesi"}},
        {"IŞ", {"IŞIK FATURASI", "ışık iadesi"}},
        {"is", {"İstanbul sevkiyatı", "istasyon"}},
        {"İS", {"İstanbul sevkiyatı", "istasyon"}},
        {"ıs", {"Isparta şubesi"}},
        {"şube", {"Isparta şubesi"}},
        {"yok", {}},
    };
    for (const Case& c : cases) {
        m_grid.setFilterText(QStringLiteral("ACIKLAMA"), QString::fromUtf8(c.typed));
        EXPECT_EQ(columnTexts(m_grid, QStringLiteral("ACIKLAMA")), c.shown) << c.typed;
    }
    // "is" keeps the two debits of 40 and 80: count 2, debit sum 120, credit sum 0.
    m_grid.setFilterText(QStringLiteral("ACIKLAMA"), QStringLiteral("is"));
    EXPECT_EQ(m_grid.footerText(QStringLiteral("TARIH")), QStringLiteral("2"));
    EXPECT_EQ(m_grid.footerText(QStringLiteral("BORC_TUTAR")), QStringLiteral("120,00"));
    EXPECT_EQ(m_grid.footerText(QStringLiteral("ALACAK_TUTAR")), QStringLiteral("0,00"));

    m_grid.clearFilter();
    // Unfiltered sums: debits 10 + 40 + 80 = 130, credits 20 + 160 = 180.
    EXPECT_EQ(m_grid.rowCount(), 5);
    EXPECT_EQ(m_grid.footerText(QStringLiteral("BORC_TUTAR")), QStringLiteral("130,00"));
    EXPECT_EQ(m_grid.footerText(QStringLiteral("ALACAK_TUTAR")), QStringLiteral("180,00"));
}

TEST_F(FilterTest, TypingInTheFilterRowFiltersAtOnceAndClearingEmptiesIt) {
    // The filter row's editor is found by the name made of the grid's name, "_filtre_" and the
    // column.
    auto* cell = qobject_cast<QLineEdit*>(
        m_grid.findChild<QWidget*>(QStringLiteral("hareketler_filtre_ACIKLAMA")));
    ASSERT_NE(cell, nullptr);
    type(cell, QStringLiteral("ışı"));
    EXPECT_EQ(m_grid.rowCount(), 2);
    // Appends to the editor's text, giving "ışık i", which only one description contains.
    type(cell, QStringLiteral("k i"));
    EXPECT_EQ(columnTexts(m_grid, QStringLiteral("ACIKLAMA")), QStringList({"ışık iadesi"}));

    m_grid.clearFilter();
    // Clearing the filter from the grid also empties the editor.
    EXPECT_TRUE(cell->text().isEmpty());
    EXPECT_EQ(m_grid.rowCount(), 5);
}

TEST_F(FilterTest, DropDownOffersThePresentValuesAndPicksOneExactly) {
    EXPECT_EQ(m_grid.model()->presentValues(m_grid.model()->columnOf(QStringLiteral("UNVANI"))),
              QStringList({"Işık Ticaret", "İnci Gıda"}));
    // The coded column offers its texts, not its codes.
    EXPECT_EQ(m_grid.model()->presentValues(m_grid.model()->columnOf(QStringLiteral("ISLEM_YERI"))),
              QStringList({"Cari Hareket"}));
    // A value filter matches the whole text only: the full name keeps b's three rows, a prefix
    // keeps none.
    m_grid.setFilterValue(QStringLiteral("UNVANI"), QStringLiteral("İnci Gıda"));
    EXPECT_EQ(m_grid.rowCount(), 3);
    m_grid.setFilterValue(QStringLiteral("UNVANI"), QStringLiteral("İnci"));
    EXPECT_EQ(m_grid.rowCount(), 0);
}

class SortTest : public GridTest {
  protected:
    void SetUp() override {
        const qint64 a = m_db.addAccount(QStringLiteral("Deneme"));
        // Entry order differs from both the Turkish order and the date order.
        const char* texts[] = {"ilk", "çay", "ılık", "dağ", "cam", "Irmak"};
        // Dates run from 6 May down to 1 May, so date order is the reverse of entry order.
        int day = 6;
        for (const char* t : texts)
            m_db.addMovement(
                a, {QStringLiteral("B"), "1", QString::fromUtf8(t), QDate(2024, 5, day--)});
        show(m_db.movements(a));
    }
};

TEST_F(SortTest, HeaderClicksSortTheTurkishWayAndCtrlAddsAColumn) {
    // Turkish order puts c before ç, ç before d, and ı/I before i; ılık comes before Irmak, so the
    // two dotless forms rank as one letter.
    clickHeader(m_grid, QStringLiteral("ACIKLAMA"));
    EXPECT_EQ(columnTexts(m_grid, QStringLiteral("ACIKLAMA")),
              QStringList({"cam", "çay", "dağ", "ılık", "Irmak", "ilk"}));
    clickHeader(m_grid, QStringLiteral("ACIKLAMA"));
    EXPECT_EQ(m_grid.sorting(), QList<DataGrid::SortColumn>({{"ACIKLAMA", GridSort::Descending}}));

    clickHeader(m_grid, QStringLiteral("TARIH"), Qt::ControlModifier);
    EXPECT_EQ(m_grid.sorting(), QList<DataGrid::SortColumn>({{"ACIKLAMA", GridSort::Descending},
                                                             {"TARIH", GridSort::Ascending}}));
    // A plain click sorts by that column alone.
    clickHeader(m_grid, QStringLiteral("TARIH"));
    EXPECT_EQ(m_grid.sorting(), QList<DataGrid::SortColumn>({{"TARIH", GridSort::Descending}}));
}

TEST_F(SortTest, HiddenKeySortsAtFirstAndClearingReturnsToTheRowSetsOrder) {
    // The row set reads by date, the hidden key puts entry order first.
    EXPECT_EQ(m_grid.sorting(), QList<DataGrid::SortColumn>({{"ID", GridSort::Ascending}}));
    EXPECT_EQ(columnTexts(m_grid, QStringLiteral("ACIKLAMA")),
              QStringList({"ilk", "çay", "ılık", "dağ", "cam", "Irmak"}));
    m_grid.clearSorting();
    // Without a sort, the lines follow the row set, which reads by date: 1 May (Irmak) through 6
    // May (ilk).
    EXPECT_EQ(columnTexts(m_grid, QStringLiteral("ACIKLAMA")),
              QStringList({"Irmak", "cam", "dağ", "ılık", "çay", "ilk"}));
}

TEST_F(SortTest, TheFocusedRowIsTheRowSetsCurrentRow) {
    QSignalSpy activated(&m_grid, &DataGrid::rowActivated);
    ui::GridView* middle = m_grid.bandView(GridBand::Middle);
    QTest::mouseClick(middle->viewport(), Qt::LeftButton, {},
                      cellCentre(m_grid, 2, QStringLiteral("ACIKLAMA")));
    // A click on a line moves the row set's current row to that line's source row.
    EXPECT_EQ(m_rows->currentRow(), m_grid.sourceRowOfLine(2));

    m_rows->moveTo(m_grid.sourceRowOfLine(4));
    EXPECT_EQ(m_grid.currentLine(), 4);
    // The row indicator and all three bands show that row.
    EXPECT_EQ(m_grid.bandView(GridBand::Left)->selectionModel()->currentIndex().row(), 4);

    // Return emits rowActivated with the source row, not the shown line.
    QTest::keyClick(middle, Qt::Key_Return);
    ASSERT_EQ(activated.count(), 1);
    EXPECT_EQ(activated.takeFirst().at(0).toInt(), m_grid.sourceRowOfLine(4));
    const QPoint cell = cellCentre(m_grid, 1, QStringLiteral("ACIKLAMA"));
    QTest::mouseClick(middle->viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseDClick(middle->viewport(), Qt::LeftButton, {}, cell);
    ASSERT_EQ(activated.count(), 1);
    EXPECT_EQ(activated.takeFirst().at(0).toInt(), m_grid.sourceRowOfLine(1));
}

TEST_F(SortTest, BandsStayInPlaceWhileTheMiddleScrollsSideways) {
    // Narrowing the grid and widening three columns to 200 makes the middle band wider than its
    // room, so the shared bar "hareketler_yatay" gets a range.
    m_grid.resize(450, 300);
    for (const char* c : {"BORC_TUTAR", "ALACAK_TUTAR", "EVRAK_NO"})
        m_grid.setColumnWidth(QString::fromLatin1(c), 200);
    m_grid.setColumnVisible(QStringLiteral("BORC_TUTAR"), true);
    QApplication::processEvents();
    ui::GridView* left = m_grid.bandView(GridBand::Left);
    ui::GridView* middle = m_grid.bandView(GridBand::Middle);
    ui::GridView* right = m_grid.bandView(GridBand::Right);
    const QRect leftBefore = left->geometry(), rightBefore = right->geometry();
    QScrollBar* bar = m_grid.findChild<QScrollBar*>(QStringLiteral("hareketler_yatay"));
    ASSERT_NE(bar, nullptr);
    ASSERT_GT(bar->maximum(), 0);
    // Only the middle view follows the shared bar; the side bands keep their scroll position and
    // geometry.
    bar->setValue(bar->maximum());
    QApplication::processEvents();
    EXPECT_EQ(middle->horizontalScrollBar()->value(), bar->maximum());
    EXPECT_EQ(left->horizontalScrollBar()->value(), 0);
    EXPECT_EQ(left->geometry(), leftBefore);
    EXPECT_EQ(right->geometry(), rightBefore);
    // Scrolling hides no column: the list still holds every visible one in band order.
    EXPECT_EQ(m_grid.visibleColumns(),
              QStringList({"TARIH", "ISLEM_YERI", "UNVANI", "ACIKLAMA", "EVRAK_TIPI", "EVRAK_NO",
                           "BORC_TUTAR", "TUTAR", "BORC_ALACAK", "BAKIYE"}));
}

TEST_F(SortTest, IncrementalSearchMovesToTheFirstMatchAndRefusesAKeyThatFindsNothing) {
    m_grid.setIncrementalSearchColumn(QStringLiteral("ACIKLAMA"));
    m_grid.setSorting({{QStringLiteral("ACIKLAMA"), GridSort::Ascending}});
    ui::GridView* middle = m_grid.bandView(GridBand::Middle);
    middle->setFocus();
    m_grid.setCurrentLine(0);
    QTest::keyClicks(middle, QStringLiteral("I"));
    EXPECT_EQ(m_grid.text(m_grid.currentLine(), QStringLiteral("ACIKLAMA")),
              QStringLiteral("ılık"));
    QTest::keyClicks(middle, QStringLiteral("r"));
    EXPECT_EQ(m_grid.text(m_grid.currentLine(), QStringLiteral("ACIKLAMA")),
              QStringLiteral("Irmak"));
    // No description starts with "Irz", so the key is refused: the search text stays "Ir" and the
    // row set's current row still matches the current line.
    QTest::keyClicks(middle, QStringLiteral("z"));
    EXPECT_EQ(m_grid.incrementalSearchText(), QStringLiteral("Ir"));
    EXPECT_EQ(m_rows->currentRow(), m_grid.sourceRowOfLine(m_grid.currentLine()));
}

class GroupTest : public GridTest {
  protected:
    void SetUp() override {
        const qint64 a = m_db.addAccount(QStringLiteral("Çelik"));
        const qint64 b = m_db.addAccount(QStringLiteral("Bakır"));
        // Çelik: debit 100, credit 40; Bakır: debit 10, credit 5.
        m_db.addMovement(a, {QStringLiteral("B"), "100"});
        m_db.addMovement(b, {QStringLiteral("B"), "10"});
        m_db.addMovement(a, {QStringLiteral("A"), "40"});
        m_db.addMovement(b, {QStringLiteral("A"), "5"});
        show(m_db.movements());
    }
};

TEST_F(GroupTest, HeadingsRestartTheRunningValueAndCollapse) {
    // Bakır sorts before Çelik (B before Ç); each heading shows caption, value and row count, and
    // the running value restarts in each group: 10, 5 and 100, 60.
    m_grid.setGrouping({QStringLiteral("UNVANI")});
    ASSERT_EQ(m_grid.shownLineCount(), 6);
    EXPECT_EQ(m_grid.text(0, QStringLiteral("UNVANI")), QStringLiteral("Cari Ünvanı : Bakır (2)"));
    EXPECT_EQ(m_grid.text(3, QStringLiteral("UNVANI")), QStringLiteral("Cari Ünvanı : Çelik (2)"));
    EXPECT_EQ(columnTexts(m_grid, QStringLiteral("BAKIYE")),
              QStringList({"Cari Ünvanı : Bakır (2)", "10,00", "5,00", "Cari Ünvanı : Çelik (2)",
                           "100,00", "60,00"}));

    m_grid.model()->setExpanded(0, false);
    EXPECT_EQ(m_grid.shownLineCount(), 4);
    EXPECT_EQ(m_grid.text(2, QStringLiteral("BAKIYE")), QStringLiteral("100,00"));
    // Footers count what passes the filter, shown or folded away.
    EXPECT_EQ(m_grid.footerText(QStringLiteral("TARIH")), QStringLiteral("4"));

    // Enter on a heading opens it rather than running the row's command.
    QSignalSpy activated(&m_grid, &DataGrid::rowActivated);
    m_grid.setCurrentLine(0);
    // Return on a folded heading opens it again, back to 6 lines, and emits nothing.
    QTest::keyClick(m_grid.bandView(GridBand::Middle), Qt::Key_Return);
    EXPECT_EQ(activated.count(), 0);
    EXPECT_EQ(m_grid.shownLineCount(), 6);

    m_grid.setGrouping({});
    // Without grouping, only the four rows remain.
    EXPECT_EQ(m_grid.shownLineCount(), 4);
}

TEST_F(GroupTest, ColumnDroppedIntoTheGroupBoxGroups) {
    // The group box is made visible before the drop.
    m_grid.setGroupBoxVisible(true);
    dropColumn(m_grid.groupBox(), columnOf(m_grid, "UNVANI"), {10, 10});
    EXPECT_EQ(m_grid.grouping(), QStringList({"UNVANI"}));
}

// The account list's footer: balance from the debit and credit sums, without sign, and the
// state letter after two blanks.
TEST(BalanceFooterTest, ShowsTheBalanceWithoutSignAndTheStateLetter) {
    // One debtor with a debit of 100 and one creditor with a credit of 150.
    GridDatabase db;
    const qint64 a = db.addAccount(QStringLiteral("Borçlu"));
    const qint64 b = db.addAccount(QStringLiteral("Alacaklı"));
    db.addMovement(a, {QStringLiteral("B"), "100"});
    db.addMovement(b, {QStringLiteral("A"), "150"});
    auto accounts = db.accounts();
    DataGrid grid;
    using ui::GridColumn;
    using ui::GridSummary;
    grid.setColumns({
        GridColumn::forField("UNVANI", "Cari Ünvanı").withFooter(GridSummary::Count, " ,0"),
        GridColumn::forField("TOPLAM_BORC", "Borç")
            .inBand(GridBand::Right)
            .asMoney()
            .withFooter(GridSummary::Sum, ",0.00"),
        GridColumn::forField("TOPLAM_ALACAK", "Alacak")
            .inBand(GridBand::Right)
            .asMoney()
            .withFooter(GridSummary::Sum, ",0.00"),
        GridColumn::forField("TOPLAM_BAKIYE", "Bakiye")
            .inBand(GridBand::Right)
            .asMoney()
            .withFooter(GridSummary::Custom),
        GridColumn::forField("BAKIYE_DURUM", " ")
            .inBand(GridBand::Right)
            .withFooter(GridSummary::Custom),
    });
    // Traced: debits 100 minus credits 150 is -50, shown as "50,00" with "A"; a zero balance gives
    // "K" and a debit balance "B", as the checks below show.
    grid.setFooterHook(
        ui::balanceFooter(QStringLiteral("TOPLAM_BORC"), QStringLiteral("TOPLAM_ALACAK"),
                          QStringLiteral("TOPLAM_BAKIYE"), QStringLiteral("BAKIYE_DURUM"),
                          {QStringLiteral("K"), QStringLiteral("B"), QStringLiteral("A")}));
    grid.setRowSet(accounts.get());
    // The " ,0" format gives the count with a leading blank.
    EXPECT_EQ(grid.footerText(QStringLiteral("UNVANI")), QStringLiteral(" 2"));
    EXPECT_EQ(grid.footerText(QStringLiteral("TOPLAM_BAKIYE")), QStringLiteral("50,00"));
    EXPECT_EQ(grid.footerText(QStringLiteral("BAKIYE_DURUM")), QStringLiteral("  A"));

    db.addMovement(a, {QStringLiteral("B"), "50"});
    // The debtor now owes 150 against 150 of credit: balance 0, letter K.
    accounts->refresh();
    EXPECT_EQ(grid.footerText(QStringLiteral("TOPLAM_BAKIYE")), QStringLiteral("0,00"));
    EXPECT_EQ(grid.footerText(QStringLiteral("BAKIYE_DURUM")), QStringLiteral("  K"));

    // Filtered to the debtor: the footers follow the rows shown.
    grid.setFilterText(QStringLiteral("UNVANI"), QStringLiteral("borç"));
    EXPECT_EQ(grid.footerText(QStringLiteral("TOPLAM_BAKIYE")), QStringLiteral("150,00"));
    EXPECT_EQ(grid.footerText(QStringLiteral("BAKIYE_DURUM")), QStringLiteral("  B"));
}

// Reuses the running-balance rows and grid.
class ChooserTest : public RunningBalanceTest {};

TEST_F(ChooserTest, ColumnChooserListsColumnsInOrderAndShowsOrHidesAtOnce) {
    // A custom field the company left unnamed: no header, but the chooser still names it.
    m_grid.setCaption(QStringLiteral("EVRAK_NO"), QStringLiteral("Fatura"));
    // The caption is set and then cleared, so the header shows no text while the chooser still
    // names the column.
    m_grid.setCaption(QStringLiteral("EVRAK_NO"), QString());
    EXPECT_TRUE(m_grid.caption(QStringLiteral("EVRAK_NO")).isEmpty());
    // The list follows column order, and its check marks mirror visibility; ID does not appear.
    ui::Frm_Kolon_Ayarla chooser(m_grid, &m_grid);
    chooser.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chooser));
    EXPECT_EQ(chooser.windowTitle(), QStringLiteral("Kolon Gizle/Göster"));
    EXPECT_EQ(chooser.closeButton()->text(), QStringLiteral("Kapat"));
    EXPECT_TRUE(chooser.checkList()->hasFocus());
    QListWidget* list = chooser.checkList();
    QStringList captions;
    for (int i = 0; i < list->count(); ++i)
        captions << list->item(i)->text() +
                        (list->item(i)->checkState() == Qt::Checked ? "+" : "-");
    // The hidden key is not the user's to show; picture columns go by their description.
    EXPECT_EQ(captions, QStringList({"Tarih+", "İşlem Yeri+", "Cari Ünvanı+", "Açıklama+",
                                     "İşlem Şekli+", "Evrak No+", "Alacak Tutar-", "Borç Tutar-",
                                     "İşlem Tutarı+", "Borç / Alacak+", "Bakiye+"}));
    // Item 3 is Açıklama and item 7 Borç Tutar; each check change applies to the grid at once,
    // with no confirmation step.
    list->item(3)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(m_grid.isColumnVisible(QStringLiteral("ACIKLAMA")));
    list->item(7)->setCheckState(Qt::Checked);
    EXPECT_TRUE(m_grid.isColumnVisible(QStringLiteral("BORC_TUTAR")));
    // The close button hides the chooser.
    QTest::mouseClick(chooser.closeButton(), Qt::LeftButton);
    EXPECT_FALSE(chooser.isVisible());
}

TEST_F(ChooserTest, CustomizationBoxListsHiddenColumnsAndHeadersTakeThemBack) {
    m_grid.showCustomizationBox();
    QListWidget* list = m_grid.customizationBox()->list();
    // Only the two hidden money columns are listed, Alacak Tutar first; ID is not among them.
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("Alacak Tutar"));

    // A column dropped onto the middle header's first place is shown there.
    ui::GridHeader* header = m_grid.header(GridBand::Middle);
    // Point (2, 5) is the start of the middle header, so BORC_TUTAR comes first in the middle
    // band, right after the two left-band columns, and leaves the box.
    dropColumn(header->viewport(), columnOf(m_grid, "BORC_TUTAR"), {2, 5});
    EXPECT_EQ(m_grid.visibleColumns().mid(2, 2), QStringList({"BORC_TUTAR", "UNVANI"}));
    EXPECT_EQ(list->count(), 1);

    // A column of another list is refused.
    dropColumn(header->viewport(), QStringLiteral("1\nALACAK_TUTAR"), {2, 5});
    EXPECT_FALSE(m_grid.isColumnVisible(QStringLiteral("ALACAK_TUTAR")));

    // Dropping a header into the box hides its column; a double click brings it back.
    dropColumn(list->viewport(), columnOf(m_grid, "ACIKLAMA"), {5, 5});
    EXPECT_FALSE(m_grid.isColumnVisible(QStringLiteral("ACIKLAMA")));
    ASSERT_EQ(list->count(), 2);
    QListWidgetItem* hidden =
        list->findItems(QStringLiteral("Açıklama"), Qt::MatchExactly).value(0);
    ASSERT_NE(hidden, nullptr);
    // Emitting the signal directly stands in for a real double click on the item.
    Q_EMIT list->itemDoubleClicked(hidden);
    EXPECT_TRUE(m_grid.isColumnVisible(QStringLiteral("ACIKLAMA")));
}

}  // namespace
