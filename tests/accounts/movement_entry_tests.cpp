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
    void TearDown() override {
        m_window.reset();
        MovementTest::TearDown();
    }

    Frm_Cari_Islem& openOnNewMovement() {
        accounts::prepareAccountStatement(m_company, m_account);
        accounts::startAccountMovement(rs("Tbl_Cari_Hareket"), m_account);
        return show();
    }
    Frm_Cari_Islem& openOnMovement(qint64 id) {
        accounts::prepareAccountStatement(m_company, m_account);
        EXPECT_TRUE(rs("Tbl_Cari_Hareket").locate(QStringLiteral("ID"), id));
        rs("Tbl_Cari_Hareket").edit();
        return show();
    }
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

// A movement with the document number "OKUNAMAZ" breaks every read that reaches it, as a
// damaged row would: the window keeps what it shows, and "Kaydet" commits nothing that it
// could not read back without asking. Opened as the movements page opens it, on the list of
// the latest movements.
TEST_F(MovementEntryTest, FailedRereadKeepsTheRowAndKaydetReadsAgainOrAsks) {
    fb::Statement::run(m_company.IBTransaction1(),
                       QStringLiteral("alter table cari_hareket add zs_okunur computed by "
                                      "(1 / iif(evrak_no = 'OKUNAMAZ', 0, 1))"));
    m_company.IBTransaction1().commitRetaining();
    addMovement(QStringLiteral("B"), 30);
    data::RowSet& movements = rs("Tbl_Cari_Hareket");
    movements.open();
    rs("Tbl_Cari_Hareket_Cari").open();
    accounts::startAccountMovement(movements, m_account);
    Frm_Cari_Islem& w = show(Frm_Cari_Islem::FromMovementsPage);
    const int listed = movements.rowCount();
    pickDirection(QStringLiteral("B"));
    type(w.infoList(), QStringLiteral("TUTAR"), QStringLiteral("100"));

    type(w.detailList(), QStringLiteral("EVRAK_NO"), QStringLiteral("OKUNAMAZ"));
    ASSERT_EQ(m_dialogs.shown().size(), 1);
    EXPECT_EQ(m_dialogs.shown()[0].icon, core::Dialogs::Icon::Error);
    EXPECT_EQ(movements.rowCount(), listed);
    EXPECT_EQ(accounts::decimalOf(movements.value(QStringLiteral("TUTAR"))).toDouble(), 100.0);
    EXPECT_EQ(w.detailList()->value(QStringLiteral("EVRAK_NO")).toString(), QStringLiteral("OKUNAMAZ"));
    EXPECT_EQ(w.accountTitle(), QStringLiteral("Öztürk Gıda"));
    EXPECT_EQ(w.debitText().trimmed(), QStringLiteral("130,00"));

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

}  // namespace
