/*
 * Drives the installment plan page of a sale through its public calls and the keyboard, and checks
 * the movements it writes into cari_hareket. Each test starts from a committed sale of 10 × 90 =
 * 900 that Tbl_Satis stands on, with the page built and entered. It then fills the page's inputs,
 * calls generate() to build a plan and transferToAccount() to write it. Afterwards it reads the
 * sale's plan rows back in IBTransaction and compares the fixture's balance and committed movement
 * count with their values before. The inputs have to be filled before generate(), and generate()
 * must come before the transfer, which writes what the plan view holds.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTest>

#include "../accounts/movement_fixture.h"
#include "accounts/installment_inputs.h"
#include "accounts/statement_support.h"
#include "data/row_set.h"
#include "fb/statement.h"
#include "trade/plan_page.h"
#include "ui/data_grid.h"
#include "ui/grid_model.h"
#include "ui/grid_view.h"

namespace {

using accounts::InstallmentInputs;
using core::Decimal;

// A sale of 900 to the account, written as the sale window leaves it (pending in
// IBTransaction is all the same to the page; committed here so that "nothing committed"
// can be told apart), Tbl_Satis standing on it, and the page entered.
class PlanPageTest : public testsupport::MovementTest {
  protected:
    // Tbl_Satis is opened and moved onto the new sale before the page is built, because
    // enterPage() takes the plan's date (2024-02-05) and total (900) from the sale it stands on.
    // The ASSERT ends SetUp if locate finds no row, so no test runs without the sale in place.
    void SetUp() override {
        MovementTest::SetUp();
        fb::Transaction& tr = m_company.IBTransaction();
        m_sale = fb::nextValue(tr, QStringLiteral("GEN_SATIS_ID"));
        fb::Statement::run(
            tr,
            QStringLiteral("insert into satis (id, tarih, cari_kart_id, miktar, birim_fiyat, "
                           "cari_isle) values (:ID, '2024-02-05', :K, 10, 90, 1)"),
            {{QStringLiteral("ID"), m_sale}, {QStringLiteral("K"), m_account}});
        tr.commitRetaining();
        data::RowSet& sale = rs("Tbl_Satis");
        sale.open();
        ASSERT_TRUE(sale.locate(QStringLiteral("ID"), m_sale));
        m_page = std::make_unique<trade::PlanPage>(m_company);
        m_page->applyCaptions();
        m_page->enterPage();
    }
    // The page goes before the fixture's own teardown, while the company and the transactions it
    // was built on still exist.
    void TearDown() override {
        m_page.reset();
        MovementTest::TearDown();
    }

    // A down payment of 300 on the sale's 900 leaves 600, which a count of 3 splits into three
    // installments of 200. The form string chooses the kind of installment, and with it the
    // description and direction the tests below expect.
    void planOf(const QString& form) {
        InstallmentInputs& in = *m_page->inputs();
        in.setValue(InstallmentInputs::kDownPayment, QVariant::fromValue(Decimal(300, 0)));
        in.setValue(InstallmentInputs::kForm, form);
        in.setValue(InstallmentInputs::kCount, QStringLiteral("3"));
        m_page->generate();
    }

    // One plan movement as read back; the amount goes through accounts::decimalOf to a double so
    // the tests can compare it with plain integers.
    struct Row {
        QString description, direction, type;
        double amount;
        QDate date, due;
    };
    // The sale's plan movements in this transaction, oldest first.
    std::vector<Row> planRows() {
        // Only rows flagged taksit_satis = 1 for this sale are read, so other movements of the
        // account never change the sizes checked.
        fb::Statement st(
            m_company.IBTransaction(),
            QStringLiteral(
                "select aciklama, borc_alacak, evrak_tipi, tutar, tarih, vade_tarihi, "
                "cari_kart_id from cari_hareket where satis_id = :S and taksit_satis = 1 "
                "order by id"));
        st.set(QStringLiteral("S"), m_sale);
        st.execute();
        std::vector<Row> rows;
        while (st.next()) {
            // Every plan movement must be booked to the sale's account; a row on any other account
            // is reported here without stopping the read.
            EXPECT_EQ(st.value(6).toLongLong(), m_account);
            rows.push_back({st.value(0).toString(), st.value(1).toString(), st.value(2).toString(),
                            accounts::decimalOf(st.value(3)).toDouble(), st.value(4).toDate(),
                            st.value(5).toDate()});
        }
        return rows;
    }

    qint64 m_sale = 0;
    std::unique_ptr<trade::PlanPage> m_page;
};

// Right after entering, both the plan date and the first due date are the sale's date, the total
// is its 900, and the inputs have no direction row.
TEST_F(PlanPageTest, EnteringTakesTheSalesDateAndAmount) {
    EXPECT_FALSE(m_page->showsPlan());
    EXPECT_EQ(m_page->inputs()->value(InstallmentInputs::kDate).toDate(), QDate(2024, 2, 5));
    EXPECT_EQ(m_page->inputs()->value(InstallmentInputs::kFirstDue).toDate(), QDate(2024, 2, 5));
    EXPECT_EQ(m_page->inputs()->total(), Decimal(900, 0));
    EXPECT_FALSE(m_page->inputs()->hasRow(InstallmentInputs::kDirection));
    // No count: told, and the inputs stay.
    m_page->generate();
    EXPECT_EQ(m_dialogs.texts(), QStringList{accounts::kCountMissing});
    EXPECT_FALSE(m_page->showsPlan());
    // No total: nothing generated, but the user goes on to the plan all the same.
    m_page->inputs()->setValue(InstallmentInputs::kTotal, QVariant::fromValue(Decimal()));
    m_page->inputs()->setValue(InstallmentInputs::kCount, QStringLiteral("3"));
    m_page->generate();
    EXPECT_TRUE(m_page->showsPlan());
    EXPECT_TRUE(m_page->planView()->plan().isEmpty());
    m_page->transferToAccount();  // an empty plan writes nothing
    EXPECT_TRUE(planRows().empty());
    // Shown again, the page starts from the inputs with the sale's amount.
    m_page->enterPage();
    EXPECT_FALSE(m_page->showsPlan());
    EXPECT_EQ(m_page->inputs()->total(), Decimal(900, 0));
    EXPECT_EQ(m_page->inputs()->value(InstallmentInputs::kCount).toString(), QStringLiteral("3"));
}

// Worked numbers: 900 − 300 = 600 over 3 gives 200 each, due 30 days apart from 2024-02-05, that
// is 2024-02-05, 2024-03-06 and 2024-04-05, with the down payment first and without a due date.
TEST_F(PlanPageTest, TransferWritesDownPaymentAndInstallmentsOfTheSaleUncommitted) {
    const qint64 committedBefore = committedMovementCount();
    planOf(QStringLiteral("SENET"));
    ASSERT_TRUE(m_page->showsPlan());
    m_page->transferToAccount();
    std::vector<Row> rows = planRows();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].description, QStringLiteral("PEŞİNAT"));
    EXPECT_EQ(rows[0].type, QStringLiteral("PEŞİNAT"));
    EXPECT_EQ(rows[0].direction, QStringLiteral("A"));
    EXPECT_EQ(rows[0].amount, 300);
    EXPECT_FALSE(rows[0].due.isValid());
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(rows[size_t(k)].description, QStringLiteral("SENET %1.TAKSİT").arg(k));
        EXPECT_EQ(rows[size_t(k)].direction, QStringLiteral("A"));
        EXPECT_EQ(rows[size_t(k)].amount, 200);
        EXPECT_EQ(rows[size_t(k)].date, QDate(2024, 2, 5));
        EXPECT_EQ(rows[size_t(k)].due, QDate(2024, 2, 5).addDays(30 * (k - 1)));
    }
    EXPECT_EQ(balance(), QStringLiteral("0"));  // the sale's 900 paid by credits of 300 and 3 × 200
    EXPECT_EQ(m_page->movementList()->rowCount(), 4);
    // The transfer writes in IBTransaction without committing, so the committed count is the same
    // as before the plan.
    EXPECT_EQ(committedMovementCount(), committedBefore);

    // The plan stays; pressing again writes it again.
    m_page->transferToAccount();
    // Each press writes all four rows again, so two presses leave 8.
    EXPECT_EQ(planRows().size(), 8u);
}

// Only the down payment credits the account; the three open-account installments carry direction
// "-", so 900 − 300 leaves a balance of 600.
TEST_F(PlanPageTest, OpenAccountInstallmentsLeaveTheBalance) {
    planOf(QStringLiteral("AÇIK HESAP"));
    m_page->transferToAccount();
    const std::vector<Row> rows = planRows();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].direction, QStringLiteral("A"));
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(rows[size_t(k)].direction, QStringLiteral("-"));
        EXPECT_EQ(rows[size_t(k)].description, QStringLiteral("AÇIK HESAP %1.TAKSİT").arg(k));
    }
    EXPECT_EQ(balance(), QStringLiteral("600"));
}

// The list's cells are edited in place: a confirmed cell is written at once (uncommitted);
// what the database computes is not offered for editing.
TEST_F(PlanPageTest, MovementCellsAreEditedInPlace) {
    planOf(QStringLiteral("SENET"));
    m_page->transferToAccount();
    ui::DataGrid& grid = *m_page->movementList();
    ui::GridModel& model = *grid.model();
    // Columns are looked up by field name, so the test does not depend on the grid's column order.
    const int amount = model.columnOf(QStringLiteral("TUTAR"));
    const int due = model.columnOf(QStringLiteral("VADE"));
    const int last = grid.rowCount() - 1;  // the third installment, by key
    EXPECT_FALSE(model.flags(model.index(last, due)) & Qt::ItemIsEditable);
    ASSERT_TRUE(model.flags(model.index(last, amount)) & Qt::ItemIsEditable);
    const qint64 committedBefore = committedMovementCount();
    // Raising the third installment from 200 to 250 adds 50 of credit: 900 − (300 + 200 + 200 +
    // 250) = −50, still uncommitted.
    EXPECT_TRUE(model.setData(model.index(last, amount), QVariant::fromValue(Decimal(250, 0))));
    EXPECT_EQ(planRows().back().amount, 250);
    EXPECT_EQ(balance(), QStringLiteral("-50"));
    EXPECT_EQ(committedMovementCount(), committedBefore);
}

// The same through the cell's own editor, as a person types it.
TEST_F(PlanPageTest, TypingIntoACellWritesIt) {
    planOf(QStringLiteral("SENET"));
    m_page->transferToAccount();
    // The page must be visible for the view to open a real editor widget in its viewport.
    m_page->show();
    ui::DataGrid& grid = *m_page->movementList();
    ui::GridView* view = grid.bandView(ui::GridBand::Middle);
    const QModelIndex cell =
        grid.model()->index(0, grid.model()->columnOf(QStringLiteral("ACIKLAMA")));
    view->setFocus();
    view->edit(cell);
    // The editor is looked up as a QLineEdit child of the viewport; selectAll() makes the typed
    // text replace "PEŞİNAT" rather than add to it.
    auto* editor = view->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QStringLiteral("PEŞİNAT"));
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("ÖN ÖDEME"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();  // the view commits a closed editor from the event loop
    EXPECT_EQ(planRows().front().description, QStringLiteral("ÖN ÖDEME"));
}

TEST_F(PlanPageTest, AddDeleteAndDeleteAll) {
    // On an empty list the command only informs and asks nothing; the log is cleared so the check
    // at the end sees only the questions that follow.
    m_page->deleteAllMovements();
    EXPECT_EQ(m_dialogs.texts(), QStringList{QStringLiteral("Silinecek kayıt bulunamadı.")});
    m_dialogs.clear();

    planOf(QStringLiteral("ÇEK"));
    m_page->transferToAccount();
    // addMovement() writes a new plan row at once, dated today and on the credit side, making 5.
    m_page->addMovement();
    ASSERT_EQ(planRows().size(), 5u);
    EXPECT_EQ(planRows().back().date, QDate::currentDate());
    EXPECT_EQ(planRows().back().direction, QStringLiteral("A"));

    // A refused question leaves all 5 rows; after that, deleteMovement() removes one and
    // deleteAllMovements() the other four, each asking first.
    m_dialogs.answer(false);
    m_page->deleteAllMovements();
    EXPECT_EQ(planRows().size(), 5u);
    m_dialogs.answer(true);
    m_page->deleteMovement();
    EXPECT_EQ(planRows().size(), 4u);
    m_dialogs.answer(true);
    m_page->deleteAllMovements();
    EXPECT_TRUE(planRows().empty());
    EXPECT_EQ(m_page->movementList()->rowCount(), 0);
    EXPECT_EQ(m_dialogs.texts(), (QStringList{QStringLiteral("Tümünü silmek istiyor musunuz?"),
                                              QStringLiteral("Kaydı silmek istiyor musunuz?"),
                                              QStringLiteral("Tümünü silmek istiyor musunuz?")}));
}

}  // namespace

// From the keyboard alone: Ctrl+Enter generates in the inputs and writes in the plan, and
// Ctrl+Backspace goes back to the inputs.
TEST_F(PlanPageTest, TheKeyboardGeneratesAndWritesThePlan) {
    // The page is shown and made the active window so QApplication reports a focus widget; press()
    // falls back to the page itself when nothing has focus.
    m_page->show();
    QApplication::setActiveWindow(m_page.get());
    InstallmentInputs& in = *m_page->inputs();
    in.setValue(InstallmentInputs::kCount, QStringLiteral("2"));
    in.focusRow(InstallmentInputs::kCount);
    auto press = [&](Qt::Key key) {
        QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : m_page.get();
        QTest::keyClick(focus, key, Qt::ControlModifier);
    };
    // Ctrl+Return with focus in the inputs generates a plan of 2 from the count typed just before.
    press(Qt::Key_Return);
    ASSERT_TRUE(m_page->showsPlan());
    EXPECT_EQ(m_page->planView()->plan().size(), 2);
    press(Qt::Key_Backspace);
    EXPECT_FALSE(m_page->showsPlan());
    press(Qt::Key_Return);
    ASSERT_TRUE(m_page->showsPlan());
    m_page->planView()->setFocus();
    // With the plan view focused, the same keys write the plan instead, giving 2 rows for the
    // sale.
    press(Qt::Key_Return);
    EXPECT_EQ(planRows().size(), 2u);
}
