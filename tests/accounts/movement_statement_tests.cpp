/*
 * Tests the statement window, Frm_Cari_Hareket, on the MovementTest account. StatementTest
 * replaces the window's hooks for the movement and origin windows with recorders. Commands that
 * would open another window instead log the requested mode or "origin id", and may run a test's
 * callback on the movement row set in place of the movement window. Results are read from the grid
 * line by line: running balances, sorting and filtering. A long statement is read in the
 * background after its first rows are shown, unless its order forces it to be read whole first.
 * The tests also cover the layout stored when the window closes.
 */
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "accounts/frm_cari_hareket.h"
#include "accounts/frm_cari_islem.h"
#include "accounts/movement_list.h"
#include "accounts/statement_support.h"
#include "core/number_format.h"
#include "data/row_set.h"
#include "fb/statement.h"
#include "movement_fixture.h"
#include "origin_refusals.h"
#include "ui/data_grid.h"
#include "ui/layout_file.h"

using accounts::Frm_Cari_Hareket;
using accounts::Frm_Cari_Islem;

namespace {

// The statement window on the fixture's account, opened as the accounts page opens it. The
// movement window is replaced by what each test does in it.
class StatementTest : public testsupport::MovementTest {
  protected:
    void TearDown() override {
        // reject runs the window's closing steps: it closes the row sets and stores the layout, as
        // the last test checks.
        if (m_window) m_window->reject();
        m_window.reset();
        MovementTest::TearDown();
    }

    Frm_Cari_Hareket& open() {
        accounts::prepareAccountStatement(m_company, m_account);
        m_window = std::make_unique<Frm_Cari_Hareket>(m_company);
        // Stands in for the movement window. It records the mode and hands the row set to the
        // test's callback while the row is still in edit mode.
        m_window->commands().hooks().movementWindow = [this](int mode) {
            m_modes << mode;
            if (m_inMovementWindow) m_inMovementWindow(rs("Tbl_Cari_Hareket"));
        };
        m_window->commands().hooks().originWindow = [this](const QString& origin, qint64 id) {
            m_origins << QStringLiteral("%1 %2").arg(origin).arg(id);
        };
        return *m_window;
    }
    ui::DataGrid& grid() { return *m_window->grid(); }
    // Reads only the lines the grid shows, so filtered-out movements are left out.
    QStringList column(const QString& name) {
        QStringList texts;
        for (int line = 0; line < grid().shownLineCount(); ++line)
            texts << grid().text(line, name).trimmed();
        return texts;
    }
    // More debits than a statement reads before it shows, of 1, 2, 3, ... in entry order,
    // committed in one go; returns how many.
    int addDebitsOneToN() {
        // 60 more than the first batch, so rows are still being fetched once the window opens. All
        // rows go into one transaction and are committed once.
        const int count = accounts::kStatementFirstRows + 60;
        fb::Transaction& tr = m_company.IBTransaction();
        for (int i = 1; i <= count; ++i)
            fb::Statement::run(tr,
                               QStringLiteral("insert into cari_hareket (id, cari_kart_id, tarih, "
                                              "borc_alacak, tutar, islem_yeri) values "
                                              "(gen_id(gen_cari_hareket_id, 1), :K, '2024-05-01', "
                                              "'B', :T, 'CH')"),
                               {{QStringLiteral("K"), m_account}, {QStringLiteral("T"), i}});
        tr.commitRetaining();
        return count;
    }
    void selectMovement(qint64 id) {
        ASSERT_TRUE(rs("Tbl_Cari_Hareket").locate(QStringLiteral("ID"), id));
    }

    std::unique_ptr<Frm_Cari_Hareket> m_window;
    std::function<void(data::RowSet&)> m_inMovementWindow;
    QList<int> m_modes;
    QStringList m_origins;
};

// In entry order the balances are 100, 100 − 30 = 70 and 70 + 50 = 120.
TEST_F(StatementTest, RunningBalanceFollowsTheShownOrderAndFilter) {
    addMovement(QStringLiteral("B"), 100);
    addMovement(QStringLiteral("A"), 30);
    addMovement(QStringLiteral("B"), 50);
    open();
    EXPECT_EQ(m_window->windowTitle(), QStringLiteral("Cari Hareket - Öztürk Gıda"));
    EXPECT_EQ(column(QStringLiteral("BAKIYE")),
              (QStringList{QStringLiteral("100,00"), QStringLiteral("70,00"), QStringLiteral("120,00")}));
    // The last balance is the account's.
    EXPECT_EQ(m_window->accountText(QStringLiteral("TOPLAM_BAKIYE")).trimmed(), QStringLiteral("120,00"));
    EXPECT_EQ(m_window->accountText(QStringLiteral("BAKIYE_DURUM")), QStringLiteral("BİZE BORÇLU"));

    // Sorted by amount, descending: 100, 100 + 50 = 150, then 150 − 30 = 120.
    grid().setSorting({{QStringLiteral("TUTAR"), ui::GridSort::Descending}});
    EXPECT_EQ(column(QStringLiteral("BAKIYE")),
              (QStringList{QStringLiteral("100,00"), QStringLiteral("150,00"), QStringLiteral("120,00")}));

    m_window->cancelSorting();
    grid().setFilterValue(QStringLiteral("BORC_ALACAK"), QStringLiteral("A"));
    // Only the credit is shown, so the running balance starts from it: −30.
    EXPECT_EQ(column(QStringLiteral("BAKIYE")), QStringList{QStringLiteral("-30,00")});
}

TEST_F(StatementTest, WithoutSortingTheMovementsFollowTheirDates) {
    addMovement(QStringLiteral("B"), 10, QStringLiteral("CH"), {}, QStringLiteral("2024-05-03"));
    addMovement(QStringLiteral("B"), 20, QStringLiteral("CH"), {}, QStringLiteral("2024-05-01"));
    addMovement(QStringLiteral("A"), 5, QStringLiteral("CH"), {}, QStringLiteral("2024-05-02"));
    // Opened in entry order (dates 3, 1 and 2 May), the balances are 10, 30 and 25.
    open();
    // Entry order at first.
    EXPECT_EQ(column(QStringLiteral("BAKIYE")),
              (QStringList{QStringLiteral("10,00"), QStringLiteral("30,00"), QStringLiteral("25,00")}));
    m_window->cancelSorting();
    EXPECT_TRUE(grid().sorting().isEmpty());
    EXPECT_EQ(column(QStringLiteral("TARIH")),
              (QStringList{QStringLiteral("01.05.2024"), QStringLiteral("02.05.2024"), QStringLiteral("03.05.2024")}));
    // By date: 20, then 20 − 5 = 15, then 15 + 10 = 25.
    EXPECT_EQ(column(QStringLiteral("BAKIYE")),
              (QStringList{QStringLiteral("20,00"), QStringLiteral("15,00"), QStringLiteral("25,00")}));
}

// A long statement shows its first movements at once, with their balances already right,
// and the rest arrive while the window is open.
TEST_F(StatementTest, LongStatementShowsAtOnceWithRightBalances) {
    const int count = addDebitsOneToN();
    open();
    data::RowSet& movements = rs("Tbl_Cari_Hareket");
    // Still fetching, and fewer rows than committed: the first rows were shown before the rest
    // were read.
    EXPECT_TRUE(movements.isFetching());
    EXPECT_LT(grid().rowCount(), count);
    // 1 + 2 + 3 on the third line, whatever is still to come.
    EXPECT_EQ(grid().text(2, QStringLiteral("BAKIYE")).trimmed(), QStringLiteral("6,00"));
    QElapsedTimer waited;
    waited.start();
    while (movements.isFetching() && waited.elapsed() < 10000) QCoreApplication::processEvents();
    ASSERT_EQ(grid().rowCount(), count);
    // The last balance is 1 + 2 + … + count = count·(count + 1)/2; a count of 100 would give
    // "5.050,00".
    const QString total = QLocale(QLocale::Turkish).toString(qlonglong(count) * (count + 1) / 2) +
                          QStringLiteral(",00");
    EXPECT_EQ(grid().text(count - 1, QStringLiteral("BAKIYE")).trimmed(), total);
    EXPECT_EQ(m_window->accountText(QStringLiteral("TOPLAM_BAKIYE")).trimmed(),
              grid().text(count - 1, QStringLiteral("BAKIYE")).trimmed());
}

// Shown in another order than entry order, a running balance over part of the movements would
// be wrong: the statement then has every movement before it shows them.
TEST_F(StatementTest, LongStatementInAnotherOrderIsReadWholeFirst) {
    const int count = addDebitsOneToN();
    const QString largest = QLocale(QLocale::Turkish).toString(count) + QStringLiteral(",00");

    open();
    ASSERT_TRUE(rs("Tbl_Cari_Hareket").isFetching());
    // Sorting needs every movement, so the fetch is finished within setSorting. With the largest
    // amount first, the first balance equals that amount.
    grid().setSorting({{QStringLiteral("TUTAR"), ui::GridSort::Descending}});
    EXPECT_FALSE(rs("Tbl_Cari_Hareket").isFetching());
    EXPECT_EQ(grid().rowCount(), count);
    EXPECT_EQ(grid().text(0, QStringLiteral("BAKIYE")).trimmed(), largest);

    // Opened again with that sorting from the layout file.
    m_window->reject();
    m_window.reset();
    open();
    EXPECT_FALSE(rs("Tbl_Cari_Hareket").isFetching());
    EXPECT_EQ(grid().text(0, QStringLiteral("BAKIYE")).trimmed(), largest);
}

TEST_F(StatementTest, BalanceKeepsTwoDecimalsWhateverTheMoneyFormat) {
    addMovement(QStringLiteral("B"), 1234);
    // With the money format applied as (0, 6), the amount shows "1.234" while the balance keeps
    // two decimals. The format is restored to (2, 6) at the end.
    core::moneyFormat().apply(0, 6);
    open();
    EXPECT_EQ(column(QStringLiteral("BAKIYE")), QStringList{QStringLiteral("1.234,00")});
    EXPECT_EQ(column(QStringLiteral("TUTAR")), QStringList{QStringLiteral("1.234")});
    core::moneyFormat().apply(2, 6);
}

TEST_F(StatementTest, ProducedMovementsAreRefusedByOrigin) {
    const auto& cases = testsupport::kOriginRefusals;
    // One movement per refusal case, each with that case's origin.
    for (const auto& c : cases) addMovement(QStringLiteral("B"), 10, QString::fromLatin1(c.origin));
    open();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(cases[i].origin);
        grid().setCurrentLine(i);
        m_dialogs.clear();
        // Both delete and copy are refused with the case's texts under "Bilgi". Nothing is
        // deleted, and the movement window is never opened.
        m_window->deleteMovement();
        m_window->copyRow();
        EXPECT_EQ(m_dialogs.texts(), (QStringList{QString::fromUtf8(cases[i].deleteText),
                                                  QString::fromUtf8(cases[i].copyText)}));
        EXPECT_EQ(m_dialogs.shown()[0].caption, QStringLiteral("Bilgi"));
    }
    EXPECT_EQ(movementCount(), 3);
    EXPECT_TRUE(m_modes.isEmpty());
}

TEST_F(StatementTest, EmptyListCommandsSayThereIsNothing) {
    open();
    // On an empty statement, each of the four commands shows one message; the notes message is the
    // only one under "Uyarı".
    m_window->updateMovement();
    m_window->deleteMovement();
    m_window->copyRow();
    m_window->showMovementNotes();
    EXPECT_EQ(m_dialogs.texts(),
              (QStringList{QStringLiteral("Kayıt bulunamadı."), QStringLiteral("Silinecek kayıt bulunamadı."),
                           QStringLiteral("Kayıt bulunamadı."), QStringLiteral("Kayıt bulunamadı !")}));
    EXPECT_EQ(m_dialogs.shown()[3].caption, QStringLiteral("Uyarı"));
}

TEST_F(StatementTest, DeleteCommitsAtOnceAndTheTotalsFollow) {
    addMovement(QStringLiteral("B"), 100);
    const qint64 credit = addMovement(QStringLiteral("A"), 30);
    open();
    selectMovement(credit);
    // "No" keeps both movements; "yes" deletes the credit. The deletion is committed at once, so a
    // separate attachment sees one row and the balance is back to 100.
    m_dialogs.answer(false);
    m_window->deleteMovement();
    EXPECT_EQ(movementCount(), 2);

    m_dialogs.answer(true);
    m_window->deleteMovement();
    EXPECT_EQ(m_dialogs.texts().last(), QStringLiteral("Bu kaydı silmek istiyor musunuz?"));
    EXPECT_EQ(committedMovementCount(), 1);
    EXPECT_EQ(grid().rowCount(), 1);
    EXPECT_EQ(m_window->accountText(QStringLiteral("TOPLAM_BAKIYE")).trimmed(), QStringLiteral("100,00"));
}

TEST_F(StatementTest, CopyWritesAnEditedCopyThatVazgecRemovesAgain) {
    const qint64 original = addMovement(QStringLiteral("B"), 100, QStringLiteral("CH"), QStringLiteral("F-1"));
    open();
    selectMovement(original);
    fb::Value copyId;
    // Runs in place of the movement window. The copy is in edit mode under a new key, with the
    // original's document number and amount, and it is already written. discard removes it again,
    // as Vazgeç would.
    m_inMovementWindow = [&](data::RowSet& movements) {
        EXPECT_TRUE(movements.isEditing());
        copyId = movements.value(QStringLiteral("ID"));
        EXPECT_EQ(movements.value(QStringLiteral("EVRAK_NO")).toString(), QStringLiteral("F-1"));
        EXPECT_EQ(accounts::decimalOf(movements.value(QStringLiteral("TUTAR"))).toDouble(), 100.0);
        EXPECT_EQ(movementCount(), 2);
        m_company.discard(movements);
    };
    m_window->copyRow();
    ASSERT_FALSE(fb::isNull(copyId));
    EXPECT_NE(copyId.toLongLong(), original);
    // The copy asks for the movement window once, in statement mode.
    EXPECT_EQ(m_modes, QList<int>{Frm_Cari_Islem::FromStatement});
    // The copied document number is announced as used before.
    EXPECT_TRUE(m_dialogs.texts().contains(QStringLiteral("Evrak No Daha Önce Giriş Yapılmış !")));
    EXPECT_EQ(movementCount(), 1);
    EXPECT_EQ(grid().rowCount(), 1);
}

TEST_F(StatementTest, UpdateOpensTheOwnerAndReturnsToTheSameLine) {
    addMovement(QStringLiteral("B"), 10);
    const qint64 sale = addMovement(QStringLiteral("B"), 20, QStringLiteral("SATIS"));
    // Gives the sale movement an owner, so the update command on it opens the owner's window and
    // not the movement window.
    fb::Statement::run(m_company.IBTransaction(),
                       QStringLiteral("update cari_hareket set satis_id = 55 where id = %1").arg(sale));
    m_company.IBTransaction().commitRetaining();
    addMovement(QStringLiteral("A"), 5);
    open();
    grid().setCurrentLine(1);
    m_window->updateMovement();
    EXPECT_EQ(m_origins, QStringList{QStringLiteral("SATIS 55")});
    EXPECT_EQ(grid().currentLine(), 1);

    grid().setCurrentLine(2);
    m_inMovementWindow = [](data::RowSet& movements) { EXPECT_TRUE(movements.isEditing()); };
    Q_EMIT grid().rowActivated(2);
    EXPECT_EQ(m_modes, QList<int>{Frm_Cari_Islem::FromStatement});
    EXPECT_EQ(grid().currentLine(), 2);
    EXPECT_FALSE(rs("Tbl_Cari_Hareket").isEditing());
}

TEST_F(StatementTest, ClosingForgetsTheFilterAndStoresTheLayout) {
    addMovement(QStringLiteral("B"), 10);
    addMovement(QStringLiteral("A"), 5);
    open();
    grid().setFilterValue(QStringLiteral("BORC_ALACAK"), QStringLiteral("A"));
    grid().setSorting({{QStringLiteral("TUTAR"), ui::GridSort::Descending}});
    // Closing shuts both row sets. The reopened window shows both movements again, so the filter
    // was dropped, but keeps the stored descending amount order: 10, then 5.
    m_window->reject();
    EXPECT_FALSE(rs("Tbl_Cari_Hareket").isOpen());
    EXPECT_FALSE(rs("Tbl_Cari_Hareket_Cari").isOpen());
    m_window.reset();

    open();
    EXPECT_EQ(grid().shownLineCount(), 2);
    EXPECT_EQ(column(QStringLiteral("TUTAR")), (QStringList{QStringLiteral("10,00"), QStringLiteral("5,00")}));
}

}  // namespace
