/*
 * Tests the movement window, Frm_Cari_Islem, on the MovementTest fixture's single account. Each
 * test prepares the statement row sets, starts a new movement or edits a located one, and drives
 * the window as a person would, through pickDirection, type and key clicks. Checks compare the
 * totals the window shows with counts seen through the window's own transaction (movementCount)
 * and through a fresh attachment (committedMovementCount). They also compare the texts the window
 * shows with the dialogs m_dialogs records; m_dialogs also supplies the answers to yes/no
 * questions. Typed values reach the database at once but are committed only by save, so discard
 * can take them all back.
 */
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <memory>

#include "accounts/frm_cari_hareket.h"
#include "accounts/frm_cari_islem.h"
#include "accounts/statement_support.h"
#include "data/row_set.h"
#include "fb/statement.h"
#include "support/fb_fixture.h"
#include "movement_fixture.h"
#include "ui/code_combo.h"
#include "ui/property_list.h"

using accounts::Frm_Cari_Islem;
using testsupport::type;

namespace {

// The movement window as the statement window opens it: on the account's movements, in mode 1.
class MovementEntryTest : public testsupport::MovementTest {
  protected:
    // The window is destroyed before the fixture disconnects the company, so it never outlives the
    // connection it writes through.
    void TearDown() override {
        m_window.reset();
        MovementTest::TearDown();
    }

    // Sets up the account's row sets the way the statement window does, then starts a new movement
    // row for the account before the window is shown.
    Frm_Cari_Islem& openOnNewMovement() {
        accounts::prepareAccountStatement(m_company, m_account);
        accounts::startAccountMovement(rs("Tbl_Cari_Hareket"), m_account);
        return show();
    }
    // Puts the located movement into edit mode. EXPECT rather than ASSERT, because an ASSERT
    // cannot return from a function that returns a reference.
    Frm_Cari_Islem& openOnMovement(qint64 id) {
        accounts::prepareAccountStatement(m_company, m_account);
        EXPECT_TRUE(rs("Tbl_Cari_Hareket").locate(QStringLiteral("ID"), id));
        rs("Tbl_Cari_Hareket").edit();
        return show();
    }
    // Waiting until the window is active makes later focus checks and key clicks land in it.
    Frm_Cari_Islem& show(int mode = Frm_Cari_Islem::FromStatement) {
        m_window = std::make_unique<Frm_Cari_Islem>(m_company, mode);
        m_window->show();
        m_window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
        return *m_window;
    }

    void pickDirection(const QString& code) { testsupport::pickDirection(*m_window, code); }

    std::unique_ptr<Frm_Cari_Islem> m_window;
};

// "B" puts the amount on the debit side and "A" on the credit side; the balance is debit minus
// credit, 0 − 100 = −100. Nothing is committed until save, which hides the window and sets its
// mode back to 0.
TEST_F(MovementEntryTest, TotalsFollowTheAmountAndDirectionBeforeSaving) {
    Frm_Cari_Islem& w = openOnNewMovement();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Cari Hareket - İşlemler"));
    EXPECT_EQ(w.accountTitle(), QStringLiteral("Öztürk Gıda"));
    EXPECT_EQ(w.stateText(), QStringLiteral("KAPALI"));

    pickDirection(QStringLiteral("B"));
    type(w.infoList(), QStringLiteral("TUTAR"), QStringLiteral("100"));
    EXPECT_EQ(w.debitText().trimmed(), QStringLiteral("100,00"));
    EXPECT_EQ(w.creditText().trimmed(), QStringLiteral("0,00"));
    EXPECT_EQ(w.stateText(), QStringLiteral("BİZE BORÇLU"));

    pickDirection(QStringLiteral("A"));
    EXPECT_EQ(w.debitText().trimmed(), QStringLiteral("0,00"));
    EXPECT_EQ(w.creditText().trimmed(), QStringLiteral("100,00"));
    EXPECT_EQ(w.balanceText().trimmed(), QStringLiteral("-100,00"));
    EXPECT_EQ(w.stateText(), QStringLiteral("BİZDEN ALACAKLI"));
    EXPECT_EQ(committedMovementCount(), 0);

    w.save();
    EXPECT_EQ(committedMovementCount(), 1);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.mode(), 0);
}

// A change shows the account's new totals by reading the account's row again, not by reading
// every movement of the statement behind the window again at each keystroke.
TEST_F(MovementEntryTest, AChangeReadsTheAccountAgainButNotTheStatement) {
    // Three committed debits of 10 make 30. type() replaces the whole field, so after typing 70
    // and then 80 the debit is 30 + 80 = 110.
    for (int i = 0; i < 3; ++i) addMovement(QStringLiteral("B"), 10);
    Frm_Cari_Islem& w = openOnNewMovement();
    int statementReads = 0;
    // Connected only after opening, so the statement's first read is not counted; any reset after
    // this point would mean the whole list was read again.
    QObject::connect(&rs("Tbl_Cari_Hareket"), &data::RowSet::reset, [&] { ++statementReads; });
    pickDirection(QStringLiteral("B"));
    type(w.infoList(), QStringLiteral("TUTAR"), QStringLiteral("70"));
    type(w.infoList(), QStringLiteral("TUTAR"), QStringLiteral("80"));
    EXPECT_EQ(w.debitText().trimmed(), QStringLiteral("110,00"));
    EXPECT_EQ(statementReads, 0);
    w.discard();
}

// The committed 50 plus the opener's row of 70 plus an added row of −20 (credit) gives 100.
// discard removes both uncommitted rows, leaving one row and a balance of 50.
TEST_F(MovementEntryTest, VazgecUndoesTheOpenersRowAndEveryAddedOne) {
    addMovement(QStringLiteral("B"), 50);
    Frm_Cari_Islem& w = openOnNewMovement();
    pickDirection(QStringLiteral("B"));
    type(w.infoList(), QStringLiteral("TUTAR"), QStringLiteral("70"));
    w.addMovement();
    EXPECT_EQ(movementCount(), 3);
    pickDirection(QStringLiteral("A"));
    type(w.infoList(), QStringLiteral("TUTAR"), QStringLiteral("20"));
    EXPECT_EQ(w.balanceText().trimmed(), QStringLiteral("100,00"));

    w.discard();
    EXPECT_EQ(movementCount(), 1);
    EXPECT_EQ(balance(), QStringLiteral("50"));
    EXPECT_FALSE(w.isVisible());
}

// The first "no" keeps the row; the second answer deletes it, and both questions have the same
// text. A third delete finds nothing and warns under "Dikkat". The deletion was never committed,
// so discard brings back the row and its 40.
TEST_F(MovementEntryTest, DeletedMovementComesBackWithVazgec) {
    const qint64 id = addMovement(QStringLiteral("B"), 40);
    Frm_Cari_Islem& w = openOnMovement(id);

    m_dialogs.answer(false);
    w.deleteMovement();
    EXPECT_EQ(movementCount(), 1);

    m_dialogs.answer(true);
    w.deleteMovement();
    EXPECT_EQ(movementCount(), 0);
    EXPECT_EQ(w.stateText(), QStringLiteral("KAPALI"));  // the account stays, now without movements
    EXPECT_EQ(m_dialogs.texts(), QStringList(2, QStringLiteral("Bu kaydı silmek istiyor musunuz?")));

    m_dialogs.clear();
    w.deleteMovement();
    ASSERT_EQ(m_dialogs.shown().size(), 1);
    EXPECT_EQ(m_dialogs.shown()[0].text, QStringLiteral("Silinecek kayıt bulunamadı."));
    EXPECT_EQ(m_dialogs.shown()[0].caption, QStringLiteral("Dikkat"));

    w.discard();
    EXPECT_EQ(movementCount(), 1);
    EXPECT_EQ(balance(), QStringLiteral("40"));
}

// An empty document number raises no warning. "F-1" is already used by the committed movement: the
// window warns but still writes it, as the count of 2 seen through its own transaction shows.
TEST_F(MovementEntryTest, ReusedDocumentNumberWarnsAndIsStillWritten) {
    addMovement(QStringLiteral("B"), 10, QStringLiteral("CH"), QStringLiteral("F-1"));
    Frm_Cari_Islem& w = openOnNewMovement();

    type(w.detailList(), QStringLiteral("EVRAK_NO"), QString());
    EXPECT_TRUE(m_dialogs.texts().isEmpty());

    type(w.detailList(), QStringLiteral("EVRAK_NO"), QStringLiteral("F-1"));
    EXPECT_EQ(m_dialogs.texts(), QStringList{data::kDuplicateDocumentNumber});
    const fb::Value written = fb::Statement::scalar(
        m_company.IBTransaction(),
        QStringLiteral("select count(*) from cari_hareket where evrak_no = 'F-1'"));
    EXPECT_EQ(written.toLongLong(), 2);

    // Written again unchanged: no second warning.
    type(w.infoList(), QStringLiteral("TUTAR"), QStringLiteral("5"));
    EXPECT_EQ(m_dialogs.texts().size(), 1);
    w.discard();
}

// The first row's 5.000.000.000.000 is accepted. A second row of the same amount would make the
// debit 10.000.000.000.000, which is refused, so the balance and the debit shown keep only the
// first row's amount.
TEST_F(MovementEntryTest, AnAmountBeyondTheAccountsTotalIsRefusedAndNeverSaved) {
    Frm_Cari_Islem& w = openOnNewMovement();
    pickDirection(QStringLiteral("B"));
    type(w.infoList(), QStringLiteral("TUTAR"), QStringLiteral("5000000000000"));
    w.addMovement();
    pickDirection(QStringLiteral("B"));
    // Sets the direction of the row that addMovement has just started.
    EXPECT_TRUE(m_dialogs.texts().isEmpty()) << m_dialogs.texts().join('\n').toStdString();

    // 10.000.000.000.000 does not fit the account's debit: the user reads why, in Turkish.
    type(w.infoList(), QStringLiteral("TUTAR"), QStringLiteral("5000000000000"));
    const QString refusal = QStringLiteral(
        "Hesap toplamı çok büyük: bu hareketle \"Öztürk Gıda\" hesabının borç, alacak veya "
        "bakiye toplamı izin verilen aralığı aşıyor");
    ASSERT_EQ(m_dialogs.texts().size(), 1);
    EXPECT_TRUE(m_dialogs.texts()[0].contains(refusal)) << m_dialogs.texts()[0].toStdString();
    EXPECT_EQ(balance(), QStringLiteral("5000000000000"));
    EXPECT_EQ(w.debitText().trimmed(), QStringLiteral("5.000.000.000.000,00"));

    // "Kaydet" writes the typed amount once more, is refused again and saves nothing.
    w.save();
    // save writes the pending amount again, gets the same refusal and stays open with nothing
    // committed.
    ASSERT_EQ(m_dialogs.texts().size(), 2);
    EXPECT_TRUE(m_dialogs.texts()[1].contains(refusal));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(committedMovementCount(), 0);

    // With 1 in place of the refused amount, save commits both rows: 5.000.000.000.000 + 1.
    type(w.infoList(), QStringLiteral("TUTAR"), QStringLiteral("1"));
    w.save();
    EXPECT_EQ(m_dialogs.texts().size(), 2);
    EXPECT_EQ(committedMovementCount(), 2);
    EXPECT_EQ(balance(), QStringLiteral("5000000000001"));
}

// A movement with the document number "OKUNAMAZ" breaks every read that reaches it, as a
// damaged row would: the window keeps what it shows, and "Kaydet" commits nothing that it
// could not read back without asking. Opened as the movements page opens it, on the list of
// the latest movements.
TEST_F(MovementEntryTest, FailedRereadKeepsTheRowAndKaydetReadsAgainOrAsks) {
    // The computed column divides by zero whenever evrak_no is 'OKUNAMAZ', so any read that
    // selects that row fails. commitRetaining keeps IBTransaction1 open after the change.
    fb::Statement::run(m_company.IBTransaction1(),
                       QStringLiteral("alter table cari_hareket add zs_okunur computed by "
                                      "(1 / iif(evrak_no = 'OKUNAMAZ', 0, 1))"));
    m_company.IBTransaction1().commitRetaining();
    addMovement(QStringLiteral("B"), 30);
    data::RowSet& movements = rs("Tbl_Cari_Hareket");
    // Both row sets are opened the way the movements page has them before the new movement is
    // started.
    movements.open();
    rs("Tbl_Cari_Hareket_Cari").open();
    accounts::startAccountMovement(movements, m_account);
    Frm_Cari_Islem& w = show(Frm_Cari_Islem::FromMovementsPage);
    // Kept to show that a failed re-read leaves the listed rows in place.
    const int listed = movements.rowCount();
    pickDirection(QStringLiteral("B"));
    type(w.infoList(), QStringLiteral("TUTAR"), QStringLiteral("100"));

    // The window's own row now cannot be read back. One error dialog appears, yet the row keeps
    // its amount and document number, and the debit still adds up: 30 + 100 = 130.
    type(w.detailList(), QStringLiteral("EVRAK_NO"), QStringLiteral("OKUNAMAZ"));
    ASSERT_EQ(m_dialogs.shown().size(), 1);
    EXPECT_EQ(m_dialogs.shown()[0].icon, core::Dialogs::Icon::Error);
    EXPECT_EQ(movements.rowCount(), listed);
    EXPECT_EQ(accounts::decimalOf(movements.value(QStringLiteral("TUTAR"))).toDouble(), 100.0);
    EXPECT_EQ(w.detailList()->value(QStringLiteral("EVRAK_NO")).toString(), QStringLiteral("OKUNAMAZ"));
    EXPECT_EQ(w.accountTitle(), QStringLiteral("Öztürk Gıda"));
    EXPECT_EQ(w.debitText().trimmed(), QStringLiteral("130,00"));

    // The window's row becomes readable again, but another connection then commits an unreadable
    // row for the same account, so the re-read done by save still fails.
    type(w.detailList(), QStringLiteral("EVRAK_NO"), QStringLiteral("E-1"));
    // Meanwhile another user commits a movement of the account that cannot be read.
    {
        fb::Database other = fb::Database::attach(testsupport::embedded(m_path));
        fb::Transaction tr(other);
        fb::Statement::run(tr,
                           QStringLiteral("insert into cari_hareket (id, cari_kart_id, tarih, "
                                          "borc_alacak, tutar, islem_yeri, evrak_no) values "
                                          "(gen_id(gen_cari_hareket_id, 1), :K, current_date, "
                                          "'B', 1, 'CH', 'OKUNAMAZ')"),
                           {{QStringLiteral("K"), m_account}});
        tr.commit();
    }
    m_dialogs.clear();
    // Answers "no" to the question that follows the read error. The window stays open and the two
    // committed rows are the first movement and the other connection's.
    m_dialogs.answer(false);
    w.save();
    ASSERT_EQ(m_dialogs.shown().size(), 2) << m_dialogs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(m_dialogs.shown()[0].icon, core::Dialogs::Icon::Error);
    EXPECT_TRUE(m_dialogs.shown()[1].question);
    EXPECT_TRUE(m_dialogs.shown()[1].text.startsWith(
        QStringLiteral("Hareketler veritabanından yeniden okunamadı.")));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(committedMovementCount(), 2);
    EXPECT_EQ(movements.rowCount(), listed);
    EXPECT_EQ(w.detailList()->value(QStringLiteral("EVRAK_NO")).toString(), QStringLiteral("E-1"));

    // Once the movements read again, "Kaydet" saves what they show without asking.
    {
        fb::Database other = fb::Database::attach(testsupport::embedded(m_path));
        fb::Transaction tr(other);
        // With the unreadable row gone, save re-reads without asking. The committed rows are now
        // the first movement and the window's "E-1" row, and the list is no longer stale.
        fb::Statement::run(tr, QStringLiteral("delete from cari_hareket where evrak_no = 'OKUNAMAZ'"));
        tr.commit();
    }
    m_dialogs.clear();
    w.save();
    EXPECT_TRUE(m_dialogs.shown().isEmpty()) << m_dialogs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(committedMovementCount(), 2);
    EXPECT_FALSE(movements.isStale());
}

// In the notes field, Return starts a new line and focus stays there. Escape does not close the
// window, F2 saves, and the stored notes keep the line break.
TEST_F(MovementEntryTest, EnterInNotesStartsALineAndEscDoesNotClose) {
    Frm_Cari_Islem& w = openOnNewMovement();
    w.notes()->setFocus();
    QTest::keyClicks(w.notes(), "ilk");
    QTest::keyClick(w.notes(), Qt::Key_Return);
    QTest::keyClicks(w.notes(), "ikinci");
    EXPECT_EQ(w.notes()->toPlainText(), QStringLiteral("ilk\nikinci"));
    EXPECT_TRUE(w.notes()->hasFocus());

    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_TRUE(w.isVisible());

    QTest::keyClick(&w, Qt::Key_F2);  // Kaydet
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(fb::Statement::scalar(m_company.IBTransaction(),
                                    QStringLiteral("select notlar from cari_hareket"))
                  .toString(),
              QStringLiteral("ilk\nikinci"));
}

// The row of the movement window whose editor holds the focus.
QString focusedField(Frm_Cari_Islem& w) {
    // Returns the name of the row whose editor is, or contains, the focused widget, looking
    // through all three lists. Otherwise it returns the focused widget's object name, or an empty
    // string when nothing has focus.
    QWidget* focus = QApplication::focusWidget();
    for (ui::PropertyList* list : {w.infoList(), w.detailList(), w.bankList()})
        for (const QString& row : list->rowNames()) {
            QWidget* editor = list->editor(row);
            if (editor == focus || editor->isAncestorOf(focus)) return row;
        }
    return focus ? focus->objectName() : QString();
}

TEST_F(MovementEntryTest, EnterAndTabWalkEveryFieldAcrossTheBlocks) {
    Frm_Cari_Islem& w = openOnNewMovement();
    // TARIH is last because focus starts there and wraps back to it after HESAP_SAHIBI.
    const QStringList order = {"BORC_ALACAK", "EVRAK_TIPI",   "ACIKLAMA",   "TUTAR",
                               "EVRAK_NO",    "VADE_TARIHI",  "OZEL_KOD_1", "OZEL_KOD_2",
                               "OZEL_KOD_3",  "KENDI_CIRO",   "CIRO_EDEN",  "MIKTAR",
                               "BIRIM",       "BIRIM_FIYAT",  "BANKA",      "SUBE",
                               "HESAP_NO",    "HESAP_SAHIBI", "TARIH"};
    ASSERT_EQ(focusedField(w), QStringLiteral("TARIH"));
    // Enter and Tab must each visit all 19 fields in the same order, ending again on TARIH.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Tab}) {
        QStringList passed;
        for (int i = 0; i < order.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), key);
            passed << focusedField(w);
        }
        EXPECT_EQ(passed, order) << (key == Qt::Key_Tab ? "Tab" : "Enter");
    }
    QStringList back;
    for (int i = 0; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        back << focusedField(w);
    }
    // Going back from TARIH gives HESAP_SAHIBI first, down to BORC_ALACAK, then wraps to TARIH.
    // That is the order reversed without its last entry, with TARIH appended.
    QStringList reversed(order.rbegin() + 1, order.rend());
    reversed << QStringLiteral("TARIH");
    EXPECT_EQ(back, reversed);
    w.discard();
}

TEST_F(MovementEntryTest, OverLongAmountAndImpossibleDateAreToldInTurkishAndNothingIsWritten) {
    Frm_Cari_Islem& w = openOnNewMovement();
    pickDirection(QStringLiteral("B"));
    type(w.infoList(), QStringLiteral("TUTAR"), QStringLiteral("100"));
    ASSERT_TRUE(m_dialogs.shown().isEmpty());

    // Beyond NUMERIC(18,6): the column's own range, not a figure kept in the window.
    type(w.infoList(), QStringLiteral("TUTAR"), QStringLiteral("10000000000000"));
    ASSERT_EQ(m_dialogs.shown().size(), 1);
    EXPECT_EQ(m_dialogs.shown()[0].caption, QStringLiteral("Uyarı"));
    EXPECT_TRUE(m_dialogs.shown()[0].text.contains(QStringLiteral("9.223.372.036.854,77")))
        << m_dialogs.shown()[0].text.toStdString();
    EXPECT_EQ(focusedField(w), QStringLiteral("TUTAR"));
    EXPECT_EQ(balance(), QStringLiteral("100"));
    EXPECT_EQ(w.debitText().trimmed(), QStringLiteral("100,00"));

    m_dialogs.clear();
    const QVariant today = rs("Tbl_Cari_Hareket").value(QStringLiteral("TARIH"));
    // 31 February does not exist. The warning shows the date as typed, focus stays on the date,
    // and the row keeps the date it had.
    type(w.infoList(), QStringLiteral("TARIH"), QStringLiteral("31022026"));
    ASSERT_EQ(m_dialogs.shown().size(), 1);
    EXPECT_TRUE(m_dialogs.shown()[0].text.contains(QStringLiteral("31.02.2026")));
    EXPECT_EQ(focusedField(w), QStringLiteral("TARIH"));
    EXPECT_EQ(rs("Tbl_Cari_Hareket").value(QStringLiteral("TARIH")), today);
    // "Kaydet" does not pass over the date still waiting to be mended.
    w.save();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(committedMovementCount(), 0);

    // A text longer than its column cannot be typed: the document number holds 50.
    m_dialogs.clear();
    // After Escape in the date editor, save is no longer held back, as the final commit shows.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    // 60 characters are typed into a 50-character column; only 50 are kept, and no dialog appears.
    type(w.detailList(), QStringLiteral("EVRAK_NO"), QString(60, QLatin1Char('7')));
    EXPECT_TRUE(m_dialogs.shown().isEmpty()) << m_dialogs.texts().join(u'|').toStdString();
    EXPECT_EQ(rs("Tbl_Cari_Hareket").value(QStringLiteral("EVRAK_NO")).toString().size(), 50);
    w.save();
    EXPECT_EQ(committedMovementCount(), 1);
}

}  // namespace
