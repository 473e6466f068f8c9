/*
 * Tests for the stock movement entry window, Frm_Stok_Islem, opened the way an item's statement
 * opens it. openOnNewMovement prepares the item statement, starts a pending movement on the shared
 * Tbl_Stok_Hareket row set, and then builds and shows the window. The tests check that the item
 * totals follow the typed quantity and direction while the movement is still uncommitted. They
 * also check that save commits every pending movement, and that discard, closing the window, or a
 * refused search leave the earlier state. Several tests compare the pending count
 * (stockMovementCount) with the committed one.
 */
#include <QApplication>
#include <QTest>
#include <memory>

#include "accounts/statement_support.h"
#include "data/row_set.h"
#include "fb/statement.h"
#include "movement_stock_fixture.h"
#include "stock/frm_stok_islem.h"
#include "stock/stock_links.h"
#include "stock/stock_movement_support.h"
#include "ui/property_list.h"
#include "ui/value_list_field.h"

using stock::Frm_Stok_Islem;
using testsupport::type;

namespace {

// The movement window as the statement opens it: the item-led arrangement, a new movement
// written by the opener, entry mode 1.
class StockEntryTest : public testsupport::StockMovementTest {
  protected:
    // The window is destroyed before the fixture's teardown, because the window was built on
    // m_company.
    void TearDown() override {
        m_window.reset();
        StockMovementTest::TearDown();
    }

    // The order matters. The statement must be prepared for m_item before startMovement adds the
    // pending "SH" movement, and the window is built last, on that current row.
    Frm_Stok_Islem& openOnNewMovement(int mode = Frm_Stok_Islem::ForOneItem) {
        stock::prepareItemStatement(m_company, m_item);
        accounts::startMovement(rs("Tbl_Stok_Hareket"), QStringLiteral("STOK_KART_ID"), m_item,
                                QStringLiteral("SH"));
        m_window = std::make_unique<Frm_Stok_Islem>(m_company, mode);
        m_window->show();
        m_window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
        return *m_window;
    }
    // The in, out and remaining quantities and the balance text, as the window formats them, with
    // padding trimmed.
    QStringList totals() {
        QStringList texts;
        for (const char* column : {"GIREN_MIKTAR", "CIKAN_MIKTAR", "KALAN_MIKTAR", "BAKIYE_DURUM"})
            texts << m_window->itemText(QString::fromLatin1(column)).trimmed();
        return texts;
    }

    std::unique_ptr<Frm_Stok_Islem> m_window;
};

TEST_F(StockEntryTest, ItemTotalsFollowQuantityAndDirectionAtOnceAndVazgecTakesThemBack) {
    addStockMovement(QStringLiteral("G"), 5);
    Frm_Stok_Islem& w = openOnNewMovement();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Stok Hareket - İşlemler"));
    EXPECT_EQ(w.itemText(QStringLiteral("ADI")), QStringLiteral("Vida M8"));
    // The one existing movement is an entry of 5.
    EXPECT_EQ(totals(), (QStringList{"5,00", "0,00", "5,00", "STOK MEVCUT"}));

    testsupport::pickStockDirection(w, QStringLiteral("G"));
    type(w.infoList(), QStringLiteral("MIKTAR"), QStringLiteral("5"));
    EXPECT_EQ(totals(), (QStringList{"10,00", "0,00", "10,00", "STOK MEVCUT"}));
    // Typing 8 replaces the earlier 5 rather than adding to it: 5 + 8 = 13.
    type(w.infoList(), QStringLiteral("MIKTAR"), QStringLiteral("8"));
    EXPECT_EQ(totals(), (QStringList{"13,00", "0,00", "13,00", "STOK MEVCUT"}));

    // The quantity moves from the in-total to the out-total.
    testsupport::pickStockDirection(w, QStringLiteral("C"));
    // After the switch to out: in 5, out 8, remaining 5 - 8 = -3, which turns the balance text to
    // the negative-stock wording.
    EXPECT_EQ(totals(), (QStringList{"5,00", "8,00", "-3,00", "STOK EKSİDE"}));
    // The amount is the database's, read back after the write.
    type(w.infoList(), QStringLiteral("BIRIM_FIYAT"), QStringLiteral("2,5"));
    // 8 × 2,5 = 20.
    EXPECT_EQ(accounts::decimalOf(w.infoList()->value(QStringLiteral("TUTAR"))).toDouble(), 20.0);
    // Only the existing movement is committed. The one being typed is still pending.
    EXPECT_EQ(committedStockMovementCount(), 1);

    w.discard();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(stockMovementCount(), 1);
    // Discarding returns both the stored item total and the window's totals to the single entry of
    // 5.
    EXPECT_EQ(itemTotal("KALAN_MIKTAR"), QStringLiteral("5"));
    EXPECT_EQ(totals(), (QStringList{"5,00", "0,00", "5,00", "STOK MEVCUT"}));
}

TEST_F(StockEntryTest, TwoMovementsOfIslemEkleAreCommittedByOneKaydet) {
    Frm_Stok_Islem& w = openOnNewMovement();
    testsupport::pickStockDirection(w, QStringLiteral("G"));
    type(w.infoList(), QStringLiteral("MIKTAR"), QStringLiteral("7"));
    type(w.infoList(), QStringLiteral("BIRIM"), QStringLiteral("KUTU"));
    // Starts a second pending movement dated today. Focus moves to its date row.
    w.addMovement();
    EXPECT_EQ(rs("Tbl_Stok_Hareket").value(QStringLiteral("TARIH")).toDate(), QDate::currentDate());
    EXPECT_EQ(w.infoList()->currentRow(), QStringLiteral("TARIH"));
    testsupport::pickStockDirection(w, QStringLiteral("C"));
    type(w.infoList(), QStringLiteral("MIKTAR"), QStringLiteral("2"));
    // In 7 from the first movement, out 2 from the second, remaining 5.
    EXPECT_EQ(totals().mid(0, 3), (QStringList{"7,00", "2,00", "5,00"}));
    EXPECT_EQ(committedStockMovementCount(), 0);

    w.save();
    EXPECT_EQ(committedStockMovementCount(), 2);
    EXPECT_EQ(fb::Statement::scalar(
                  m_company.IBTransaction(),
                  QStringLiteral("select count(*) from stok_hareket where stok_kart_id = :S "
                                 "and islem_yeri = 'SH'"),
                  {{QStringLiteral("S"), m_item}})
                  .toLongLong(),
              2);
    // Saving resets the window's mode to 0.
    EXPECT_EQ(w.mode(), 0);
    // The unit typed is offered from now on.
    Frm_Stok_Islem next(m_company, Frm_Stok_Islem::ForOneItem);
    // A new window built after the save offers the unit KUTU typed in the first movement.
    EXPECT_TRUE(next.infoList()
                    ->valueListField(QStringLiteral("BIRIM"))
                    ->values()
                    .contains(QStringLiteral("KUTU")));
}

TEST_F(StockEntryTest, EntryMode2AddsThroughTheSearchOrNothingWhenItIsClosed) {
    int searches = 0;
    bool choose = false;
    // The replacement search counts its calls. Only when choose is true does it start a movement
    // for m_otherItem and return true.
    stock::links().search = [&](data::CompanyData& company, stock::SearchPurpose purpose,
                                QWidget*) {
        ++searches;
        EXPECT_EQ(purpose, stock::SearchPurpose::NewMovement);
        if (!choose) return false;
        accounts::startMovement(company.rowSet(QStringLiteral("Tbl_Stok_Hareket")),
                                QStringLiteral("STOK_KART_ID"), m_otherItem, QStringLiteral("SH"));
        return true;
    };
    Frm_Stok_Islem& w = openOnNewMovement(Frm_Stok_Islem::FromMovementsPage);
    const fb::Value first = rs("Tbl_Stok_Hareket").value(QStringLiteral("ID"));
    // The search returns false, so no movement is added and the current row stays on the opener's
    // movement.
    w.addMovement();
    EXPECT_EQ(searches, 1);
    EXPECT_EQ(stockMovementCount(), 1);
    EXPECT_EQ(rs("Tbl_Stok_Hareket").value(QStringLiteral("ID")), first);

    choose = true;
    w.addMovement();
    EXPECT_EQ(stockMovementCount(), 2);
    EXPECT_EQ(rs("Tbl_Stok_Hareket").value(QStringLiteral("STOK_KART_ID")).toLongLong(),
              m_otherItem);
    w.discard();
    // Discarding removes both pending movements: the opener's and the one the search added.
    EXPECT_EQ(stockMovementCount(), 0);
}

TEST_F(StockEntryTest, IslemSilDeletesOnlyUntilVazgec) {
    const qint64 kept = addStockMovement(QStringLiteral("G"), 4);
    stock::prepareItemStatement(m_company, m_item);
    // The committed movement is made current and put in edit mode before the window is built, as
    // an opener would leave it.
    ASSERT_TRUE(rs("Tbl_Stok_Hareket").locate(QStringLiteral("ID"), kept));
    rs("Tbl_Stok_Hareket").edit();
    Frm_Stok_Islem w(m_company, Frm_Stok_Islem::ForOneItem);
    // A "no" answer leaves the movement in place.
    m_dialogs.answer(false);
    w.deleteMovement();
    EXPECT_EQ(stockMovementCount(), 1);
    m_dialogs.answer(true);
    w.deleteMovement();
    EXPECT_EQ(m_dialogs.texts().last(), QStringLiteral("Bu kaydı silmek istiyor musunuz?"));
    EXPECT_EQ(stockMovementCount(), 0);
    EXPECT_EQ(w.itemText(QStringLiteral("KALAN_MIKTAR")).trimmed(), QStringLiteral("0,00"));
    m_dialogs.clear();
    // With nothing left, the window says there is no record to delete instead of asking.
    w.deleteMovement();
    EXPECT_EQ(m_dialogs.texts(), QStringList{QStringLiteral("Silinecek kayıt bulunamadı.")});
    // The delete was pending only, so discarding brings the movement and its entry total of 4
    // back.
    w.discard();
    EXPECT_EQ(stockMovementCount(), 1);
    EXPECT_EQ(itemTotal("GIREN_MIKTAR"), QStringLiteral("4"));
}

}  // namespace

namespace {

// Closed from outside its buttons, the window leaves nothing pending in the shared
// transaction, where the next commit of any window would make it permanent unseen.
TEST_F(StockEntryTest, ClosedOtherwiseItUndoesAsVazgec) {
    // After close the window's mode is 0, the pending movement is gone and the entry total is 0
    // again, as after discard.
    Frm_Stok_Islem& w = openOnNewMovement();
    testsupport::pickStockDirection(w, QStringLiteral("G"));
    type(w.infoList(), QStringLiteral("MIKTAR"), QStringLiteral("3"));
    EXPECT_EQ(stockMovementCount(), 1);
    w.close();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.mode(), 0);
    EXPECT_EQ(stockMovementCount(), 0);
    EXPECT_EQ(itemTotal("GIREN_MIKTAR"), QStringLiteral("0"));
}

}  // namespace
