/*
 * Checks installment planning in two layers. A table of generateInstallments cases and a seeded
 * random sweep test the pure split of total minus down payment into dated parts. The window tests
 * drive Frm_Taksit_Giris on a MovementTest company and read back what another connection sees as
 * committed. Each window test fills the same inputs through fill(), then calls generate() and/or
 * save(), and checks the rows, the dialogs recorded in m_dialogs and the statement's rowset. The
 * last test checks that a save the database rejects partway leaves no rows pending or committed
 * and keeps the window open.
 */
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>

#include "accounts/frm_cari_hareket.h"
#include "accounts/frm_taksit_giris.h"
#include "accounts/installment_inputs.h"
#include "accounts/installments.h"
#include "accounts/statement_support.h"
#include "core/inifile.h"
#include "core/paths.h"
#include "fb/statement.h"
#include "movement_fixture.h"
#include "support/fb_fixture.h"

namespace {

using accounts::Installment;
using accounts::InstallmentInputs;
using accounts::PlanInputs;
using accounts::PlanOutcome;
using core::Decimal;

// Dereferences the parse result without a check, so every literal passed here must be one
// Decimal::parse accepts.
Decimal dec(const char* text) {
    return *Decimal::parse(QString::fromLatin1(text));
}
QDate day(int y, int m, int d) {
    return QDate(y, m, d);
}

// One table row: inputs, expected outcome, expected dated parts in order and expected message.
// Rows that omit the message expect an empty QString, so every Generated row also checks that no
// message comes back.
struct GeneratorCase {
    const char* name;
    PlanInputs in;
    PlanOutcome outcome;
    QList<Installment> plan;
    QString message;
};

// Builds PlanInputs from text amounts. With no dayOfMonth the dues step by interval days, 30
// unless given; in the thirds case that gives 15 January, then 14 February and 16 March, 30 days
// apart each.
PlanInputs inputs(const char* total, const char* down, int count, QDate first,
                  std::optional<int> dayOfMonth = {}, int interval = 30) {
    PlanInputs in;
    in.total = dec(total);
    in.downPayment = dec(down);
    in.count = count;
    in.firstDue = first;
    in.dayOfMonth = dayOfMonth;
    in.interval = interval;
    return in;
}

TEST(InstallmentGenerator, CasesTable) {
    // The last four rows fix the refusal order. A zero count is refused with kCountMissing even
    // when the total is zero too. A zero total with a count leaves the plan Unchanged with no
    // message. An invalid first date is refused with kFirstDueMissing.
    const QDate jan15 = day(2023, 1, 15);
    // Worked splits: 100/3 rounds to 33.33 twice and the last takes 100 − 66.66 = 33.34; 100/6
    // gives five 16.67 and a last of 100 − 83.35 = 16.65; 900 − 300 = 600 gives three 200s; 100 −
    // 130 = −30 gives −15 each. Half cents go to even: 0.05/2 = 0.025 becomes 0.02 (last 0.03),
    // 0.07/2 = 0.035 becomes 0.04 (last 0.03). A dayOfMonth past a month's end is cut to its last
    // day (31 → 28, or 29 in a leap year; 45 → 28), and day 0 falls back to the interval.
    const std::vector<GeneratorCase> cases{
        {"thirds",
         inputs("100", "0", 3, jan15),
         PlanOutcome::Generated,
         {{jan15, dec("33.33")},
          {day(2023, 2, 14), dec("33.33")},
          {day(2023, 3, 16), dec("33.34")}}},
        {"sixths: rest negative on the last",
         inputs("100", "0", 6, jan15, 15),
         PlanOutcome::Generated,
         {{jan15, dec("16.67")},
          {day(2023, 2, 15), dec("16.67")},
          {day(2023, 3, 15), dec("16.67")},
          {day(2023, 4, 15), dec("16.67")},
          {day(2023, 5, 15), dec("16.67")},
          {day(2023, 6, 15), dec("16.65")}}},
        {"down payment",
         inputs("900", "300", 3, jan15, 15),
         PlanOutcome::Generated,
         {{jan15, dec("200")}, {day(2023, 2, 15), dec("200")}, {day(2023, 3, 15), dec("200")}}},
        {"day 31 cut to each month",
         inputs("4", "0", 4, day(2023, 1, 31), 31),
         PlanOutcome::Generated,
         {{day(2023, 1, 31), dec("1")},
          {day(2023, 2, 28), dec("1")},
          {day(2023, 3, 31), dec("1")},
          {day(2023, 4, 30), dec("1")}}},
        {"leap February",
         inputs("2", "0", 2, day(2024, 1, 31), 31),
         PlanOutcome::Generated,
         {{day(2024, 1, 31), dec("1")}, {day(2024, 2, 29), dec("1")}}},
        {"first date kept, then the day",
         inputs("3", "0", 3, jan15, 20),
         PlanOutcome::Generated,
         {{jan15, dec("1")}, {day(2023, 2, 20), dec("1")}, {day(2023, 3, 20), dec("1")}}},
        {"over the year end",
         inputs("3", "0", 3, day(2023, 12, 10), 5),
         PlanOutcome::Generated,
         {{day(2023, 12, 10), dec("1")}, {day(2024, 1, 5), dec("1")}, {day(2024, 2, 5), dec("1")}}},
        {"down payment above the total",
         inputs("100", "130", 2, jan15, {}, 10),
         PlanOutcome::Generated,
         {{jan15, dec("-15")}, {day(2023, 1, 25), dec("-15")}}},
        {"half cent to even (down)",
         inputs("0.5", "0.45", 2, jan15, {}, 0),
         PlanOutcome::Generated,
         {{jan15, dec("0.02")}, {jan15, dec("0.03")}}},
        {"half cent to even (up)",
         inputs("0.07", "0", 2, jan15, {}, 1),
         PlanOutcome::Generated,
         {{jan15, dec("0.04")}, {day(2023, 1, 16), dec("0.03")}}},
        {"day 0 steps by the interval",
         inputs("2", "0", 2, jan15, 0, 7),
         PlanOutcome::Generated,
         {{jan15, dec("1")}, {day(2023, 1, 22), dec("1")}}},
        {"day beyond any month",
         inputs("2", "0", 2, jan15, 45),
         PlanOutcome::Generated,
         {{jan15, dec("1")}, {day(2023, 2, 28), dec("1")}}},
        {"no count",
         inputs("100", "0", 0, jan15),
         PlanOutcome::Refused,
         {},
         accounts::kCountMissing},
        {"no count before no total",
         inputs("0", "0", 0, jan15),
         PlanOutcome::Refused,
         {},
         accounts::kCountMissing},
        {"no total", inputs("0", "0", 3, jan15), PlanOutcome::Unchanged, {}},
        {"no first date",
         inputs("100", "0", 3, QDate()),
         PlanOutcome::Refused,
         {},
         accounts::kFirstDueMissing},
    };
    for (const GeneratorCase& c : cases) {
        SCOPED_TRACE(c.name);
        const accounts::PlanResult r = accounts::generateInstallments(c.in);
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(r.message, c.message);
        // ASSERT_EQ returns from the whole test, so a plan of the wrong size also stops the
        // remaining rows; it keeps the loop below from indexing past the shorter list.
        ASSERT_EQ(r.plan.size(), c.plan.size());
        for (int i = 0; i < c.plan.size(); ++i) {
            EXPECT_EQ(r.plan[i].due, c.plan[i].due) << "installment " << i + 1;
            // The streamed text adds the produced amount, as a string, and the 1-based installment
            // number to the failure message.
            EXPECT_EQ(r.plan[i].amount, c.plan[i].amount)
                << "installment " << i + 1 << ": " << r.plan[i].amount.toString().toStdString();
        }
    }
}

// Whatever the amount, its scale and the count, the parts add up to the remainder exactly and
// all but the last are the same, rounded to cents.
TEST(InstallmentGenerator, PartsAddUpToTheRemainder) {
    // The fixed seed makes the 5000 random plans the same on every run, so a failure can be
    // reproduced.
    QRandomGenerator random(20240517);
    for (int i = 0; i < 5000; ++i) {
        // bounded's upper limit is exclusive, so scale runs 0 to 4, count 1 to 119 and the day of
        // month 0 to 31; day 0 (interval stepping) and days past the end of short months are both
        // drawn.
        const int scale = int(random.bounded(0, 5));
        const Decimal total(random.bounded(1, 100'000'000), scale);
        const Decimal down(random.bounded(0, 1'000'000), scale);
        const int count = int(random.bounded(1, 120));
        // inputs() only takes text, so the random total and down payment are set on the struct
        // afterwards. The first due is a 31st, so a drawn day of 31 has to be cut to 30 for the
        // April due.
        PlanInputs in = inputs("0", "0", count, day(2023, 3, 31), int(random.bounded(0, 32)));
        in.total = total;
        in.downPayment = down;
        const accounts::PlanResult result = accounts::generateInstallments(in);
        ASSERT_EQ(result.outcome, PlanOutcome::Generated);
        ASSERT_EQ(result.plan.size(), count);
        Decimal sum;
        for (const Installment& part : result.plan) {
            sum += part.amount;
            ASSERT_TRUE(part.due.isValid());
        }
        // The check is exact equality, not a tolerance: the last part must absorb every rounding
        // remainder, whatever the scale of the inputs.
        ASSERT_EQ(sum, total - down) << total.toString().toStdString() << " / " << count;
        // Only the parts before the last must have scale 2; the last is left unchecked because it
        // carries the remainder.
        for (int k = 0; k + 1 < count; ++k) ASSERT_EQ(result.plan[k].amount.scale(), 2);
    }
}

// --- the installment window ---

class InstallmentWindowTest : public testsupport::MovementTest {
  protected:
    // The base SetUp runs first so m_company and m_account are set before the statement for that
    // account is prepared.
    void SetUp() override {
        MovementTest::SetUp();
        accounts::prepareAccountStatement(m_company, m_account);
    }

    // The amount is kept as two-decimal text so rows compare against literals such as "1000.00".
    struct Row {
        QString description, direction, type, documentNo, custom1;
        QString amount;
        QDate due;
    };
    // The account's movements as another connection sees them (committed only), by key.
    std::vector<Row> committedRows() {
        fb::Database other = fb::Database::attach(testsupport::embedded(m_path));
        fb::Transaction tr(other);
        fb::Statement st(
            tr, QStringLiteral("select aciklama, borc_alacak, evrak_tipi, evrak_no, ozel_kod_1, "
                               "tutar, vade_tarihi, satis_id, taksit_satis from cari_hareket "
                               "where cari_kart_id = :K order by id"));
        st.set(QStringLiteral("K"), m_account);
        st.execute();
        std::vector<Row> rows;
        while (st.next()) {
            // Columns 7 and 8 are selected beyond the Row fields only to check that rows written
            // from this window carry no sale id and no sale-plan link.
            EXPECT_TRUE(fb::isNull(st.value(7))) << "no sale";
            EXPECT_TRUE(fb::isNull(st.value(8))) << "not a sale's plan";
            // The amount passes through double into text with two decimals, which is exact enough
            // for the values these tests write.
            rows.push_back({st.value(0).toString(), st.value(1).toString(), st.value(2).toString(),
                            st.value(3).toString(), st.value(4).toString(),
                            QString::number(accounts::decimalOf(st.value(5)).toDouble(), 'f', 2),
                            st.value(6).toDate()});
        }
        return rows;
    }

    // Shared inputs: 1000 with 100 down leaves 900, split over 3 into 300 each. A first due on the
    // 10th of April with day 10 gives dues on the 10th of April, May and June, read in the tests
    // as day(2024, 3 + k, 10). The document number and the first custom field are checked on every
    // written row.
    void fill(InstallmentInputs& in, const QString& direction, const QString& form) {
        in.setValue(InstallmentInputs::kDate, day(2024, 3, 1));
        in.setValue(InstallmentInputs::kFirstDue, day(2024, 4, 10));
        in.setValue(InstallmentInputs::kTotal, QVariant::fromValue(dec("1000")));
        in.setValue(InstallmentInputs::kDownPayment, QVariant::fromValue(dec("100")));
        in.setValue(InstallmentInputs::kDirection, direction);
        in.setValue(InstallmentInputs::kForm, form);
        in.setValue(InstallmentInputs::kDayOfMonth, QStringLiteral("10"));
        in.setValue(InstallmentInputs::kCount, QStringLiteral("3"));
        in.setValue(InstallmentInputs::kDocumentNo, QStringLiteral("S-7"));
        in.setValue(InstallmentInputs::kCustom1, QStringLiteral("Şube 1"));
    }
};

TEST_F(InstallmentWindowTest, SaveWritesTotalDownPaymentAndInstallmentsAndCommits) {
    struct Case {
        const char* direction;
        const char* form;
        const char* downDirection;
        const char* installmentDirection;
    };
    // Each case pairs the total's direction and form with the directions expected on the
    // down-payment row and on the installments. "-" expects empty directions on both, and AÇIK
    // HESAP expects "-" on the installments while the down payment still gets "A".
    for (const Case& c : {Case{"B", "SENET", "A", "A"}, Case{"A", "ÇEK", "B", "B"},
                          Case{"-", "KREDİ KARTI", "", ""}, Case{"B", "AÇIK HESAP", "A", "-"}}) {
        SCOPED_TRACE(c.direction + std::string(" ") + c.form);
        // Deleting and committing before each case lets committedRows() see only this case's five
        // rows; commitRetaining keeps the company transaction usable for the new window.
        fb::Statement::run(m_company.IBTransaction(), QStringLiteral("delete from cari_hareket"),
                           {});
        m_company.IBTransaction().commitRetaining();
        accounts::Frm_Taksit_Giris window(m_company);
        fill(*window.inputs(), QString::fromUtf8(c.direction), QString::fromUtf8(c.form));
        // Cleared so the warning count below covers this save only.
        m_dialogs.clear();
        window.save();
        EXPECT_EQ(window.result(), QDialog::Accepted);

        const QString form = QString::fromUtf8(c.form);
        const std::vector<Row> rows = committedRows();
        // Ordered by id: the total first, then the down payment with no due date, then the three
        // installments, which is why installment k sits at index k + 1.
        ASSERT_EQ(rows.size(), 5u);
        EXPECT_EQ(rows[0].description, QStringLiteral("TAKSİTLENDİRME"));
        EXPECT_EQ(rows[0].direction, QString::fromUtf8(c.direction));
        EXPECT_EQ(rows[0].type, QStringLiteral("TAKSİT"));
        EXPECT_EQ(rows[0].amount, QStringLiteral("1000.00"));
        EXPECT_EQ(rows[1].description, QStringLiteral("PEŞİNAT"));
        EXPECT_EQ(rows[1].direction, QString::fromUtf8(c.downDirection));
        EXPECT_EQ(rows[1].type, QStringLiteral("PEŞİNAT"));
        EXPECT_EQ(rows[1].amount, QStringLiteral("100.00"));
        EXPECT_FALSE(rows[1].due.isValid());
        for (int k = 1; k <= 3; ++k) {
            const Row& r = rows[size_t(k + 1)];
            EXPECT_EQ(r.description, form + QStringLiteral(" %1.TAKSİT").arg(k));
            EXPECT_EQ(r.direction, QString::fromUtf8(c.installmentDirection));
            EXPECT_EQ(r.type, form);
            EXPECT_EQ(r.amount, QStringLiteral("300.00"));
            EXPECT_EQ(r.due, day(2024, 3 + k, 10));
        }
        for (const Row& r : rows) {
            EXPECT_EQ(r.documentNo, QStringLiteral("S-7"));
            EXPECT_EQ(r.custom1, QStringLiteral("Şube 1"));
        }
        // The same document number on every row after the first: the usual warning, each time.
        EXPECT_EQ(m_dialogs.texts().count(QStringLiteral("Evrak No Daha Önce Giriş Yapılmış !")),
                  4);
        // The statement's list shows them.
        EXPECT_EQ(rs("Tbl_Cari_Hareket").rowCount(), 5);
    }
}

TEST_F(InstallmentWindowTest, SaveWithoutCountWarnsAndWritesThePlanShown) {
    accounts::Frm_Taksit_Giris window(m_company);
    fill(*window.inputs(), QStringLiteral("B"), QStringLiteral("SENET"));
    // The down payment is an empty Decimal here, so no down-payment row is written. The count is
    // zeroed only after generate(), so save() warns with kCountMissing under the Uyarı caption yet
    // still writes the three installments already shown.
    window.inputs()->setValue(InstallmentInputs::kDownPayment, QVariant::fromValue(Decimal()));
    window.generate();
    ASSERT_EQ(window.planView()->plan().size(), 3);
    EXPECT_EQ(window.planView()->countFooter(), QStringLiteral("Taksit Sayısı : 3"));
    // An edited cell is what is written.
    window.planView()->model()->setData(window.planView()->model()->index(2, 1),
                                        QVariant::fromValue(dec("334")));
    window.inputs()->setValue(InstallmentInputs::kCount, QStringLiteral("0"));
    window.save();
    ASSERT_FALSE(m_dialogs.shown().isEmpty());
    EXPECT_EQ(m_dialogs.shown().first().text, accounts::kCountMissing);
    EXPECT_EQ(m_dialogs.shown().first().caption, QStringLiteral("Uyarı"));
    const std::vector<Row> rows = committedRows();
    ASSERT_EQ(rows.size(), 4u);  // total and three installments, no down payment
    // rows[3] is the third installment, the cell at model row 2, column 1 that was edited to 334.
    EXPECT_EQ(rows[3].amount, QStringLiteral("334.00"));
}

TEST_F(InstallmentWindowTest, CancelWritesNothingAndCaptionsComeFromTheSettings) {
    // A caption for the second custom field is written to OzelAlanlar.ini before the window is
    // built, and the window picks it up on construction, while the first custom field keeps its
    // default caption.
    ASSERT_TRUE(core::IniFile::write(
        core::ProgramFolder::settingsFile(QStringLiteral("OzelAlanlar.ini")),
        QStringLiteral("OZEL_ALAN"), QStringLiteral("OZEL_ALAN2"), QStringLiteral("Plaka")));
    accounts::Frm_Taksit_Giris window(m_company);
    EXPECT_EQ(window.inputs()->caption(InstallmentInputs::kCustom1), QStringLiteral("Özel Alan 1"));
    EXPECT_EQ(window.inputs()->caption(InstallmentInputs::kCustom2), QStringLiteral("Plaka"));
    // With nothing entered yet, the first due defaults to today.
    EXPECT_EQ(window.inputs()->value(InstallmentInputs::kFirstDue).toDate(), QDate::currentDate());
    // Missing value lists are created empty.
    for (const char* list : {"Ozel_Alan1.ini", "Ozel_Alan2.ini", "Ozel_Alan3.ini"})
        EXPECT_TRUE(QFileInfo::exists(core::ProgramFolder::settingsFile(QString::fromLatin1(list))))
            << list;
    fill(*window.inputs(), QStringLiteral("B"), QStringLiteral("SENET"));
    window.generate();
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // F3 goes to whichever widget holds focus, or to the window when none does; it must close the
    // dialog as rejected with no movement written.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &window,
                    Qt::Key_F3);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Rejected);
    EXPECT_EQ(movementCount(), 0);
}

TEST_F(InstallmentWindowTest, StatementOpensTheWindowFromButtonAndMenu) {
    accounts::Frm_Cari_Hareket statement(m_company);
    auto* button = statement.findChild<QPushButton*>(QStringLiteral("taksitGirisi"));
    ASSERT_NE(button, nullptr);
    auto* action = statement.contextMenu()->findChild<QAction*>(QStringLiteral("menuTaksitGirisi"));
    ASSERT_NE(action, nullptr);
    int opened = 0;
    // The handler counts and cancels each window it is given; a count of 2 shows both the button
    // and the menu action opened one.
    auto closeIt = [&opened](accounts::Frm_Taksit_Giris& w) {
        ++opened;
        w.cancel();
    };
    // One handler is armed before each opening, one per modal window expected.
    testsupport::whenModal<accounts::Frm_Taksit_Giris>(closeIt);
    button->click();
    testsupport::whenModal<accounts::Frm_Taksit_Giris>(closeIt);
    action->trigger();
    EXPECT_EQ(opened, 2);
}

}  // namespace

namespace {

// A plan the database refuses halfway (an amount beyond its column) is written not at all:
// no row of it waits in the transaction for a later commit, and the window stays open.
TEST_F(InstallmentWindowTest, PlanRefusedHalfwayLeavesNothingBehind) {
    accounts::Frm_Taksit_Giris window(m_company);
    fill(*window.inputs(), QStringLiteral("B"), QStringLiteral("SENET"));
    window.generate();
    // The edited third installment is the last of five rows (total, down payment, three
    // installments), so four writes go through before it fails.
    window.planView()->model()->setData(window.planView()->model()->index(2, 1),
                                        QVariant::fromValue(dec("9000000000000000")));
    window.inputs()->setValue(InstallmentInputs::kCount, QStringLiteral("0"));
    // Shown so that isVisible() afterwards tells whether a failed save keeps the window open.
    window.show();
    window.save();
    EXPECT_TRUE(window.isVisible());
    // The count warning (the edited plan is kept), four document-number warnings, the error.
    ASSERT_EQ(m_dialogs.shown().size(), 6);
    // The last dialog must differ from the fourth document-number warning at index 4, so it is the
    // database error rather than another warning.
    EXPECT_NE(m_dialogs.shown().last().text, m_dialogs.shown()[4].text);
    // Neither the window's transaction nor a separate connection sees a movement, so the four
    // earlier rows were undone, not just left uncommitted.
    EXPECT_EQ(movementCount(), 0);
    EXPECT_EQ(committedMovementCount(), 0);
    EXPECT_EQ(rs("Tbl_Cari_Hareket").rowCount(), 0);
}

}  // namespace
