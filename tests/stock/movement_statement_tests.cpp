/*
 * Tests for the item statement window, Frm_Stok_Hareket, and for its links to the account windows.
 * open() prepares m_item's statement and builds the window. Its grid shows the running remaining
 * quantity in the order the lines are shown. Movements from other origins are refused for delete
 * and copy, and update opens their owners instead: the account movement window, or openers
 * registered per origin. Add, update and copy open Frm_Stok_Islem modally, and whenModal runs a
 * check inside it before it closes. TearDown clears the registered openers, because their lambdas
 * capture the test's locals by reference.
 */
#include <QApplication>
#include <QTest>
#include <memory>

#include "accounts/frm_cari_hareket.h"
#include "accounts/frm_cari_islem.h"
#include "accounts/movement_list.h"
#include "accounts/origin_dispatch.h"
#include "core/number_format.h"
#include "data/row_set.h"
#include "fb/statement.h"
#include "movement_stock_fixture.h"
#include "stock/frm_stok_hareket.h"
#include "stock/frm_stok_islem.h"
#include "stock/stock_links.h"
#include "stock/stock_movement_support.h"
#include "ui/data_grid.h"

using stock::Frm_Stok_Hareket;
using stock::Frm_Stok_Islem;

namespace {

// The statement of the fixture's item, opened as the stock cards page opens it.
class StockStatementTest : public testsupport::StockMovementTest {
  protected:
    // The openers registered in one test capture that test's locals, so they are reset before
    // those locals go away.
    void TearDown() override {
        if (m_window) m_window->reject();
        m_window.reset();
        for (const char* origin : {"ALIS", "SATIS"})
            accounts::registerOriginOpener(QString::fromLatin1(origin), {});
        StockMovementTest::TearDown();
    }

    Frm_Stok_Hareket& open() {
        stock::prepareItemStatement(m_company, m_item);
        m_window = std::make_unique<Frm_Stok_Hareket>(m_company);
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

    std::unique_ptr<Frm_Stok_Hareket> m_window;
};

TEST_F(StockStatementTest, RunningQuantityFollowsTheShownOrderInTheQuantityFormat) {
    addStockMovement(QStringLiteral("G"), 10);
    addStockMovement(QStringLiteral("C"), 3);
    addStockMovement(QStringLiteral("G"), 5);
    // A movement of neither direction adds nothing.
    addStockMovement(QStringLiteral("-"), 4);
    open();
    EXPECT_EQ(m_window->windowTitle(), QStringLiteral("Stok Hareket - Vida M8"));
    // Running totals: 10, 10 - 3 = 7, 7 + 5 = 12, and 12 again for the "-" line.
    EXPECT_EQ(column(QStringLiteral("KALAN")), (QStringList{"10,00", "7,00", "12,00", "12,00"}));
    // The last line's remainder is the item's.
    EXPECT_EQ(m_window->itemText(QStringLiteral("KALAN_MIKTAR")).trimmed(),
              QStringLiteral("12,00"));
    EXPECT_EQ(m_window->itemText(QStringLiteral("BAKIYE_DURUM")).trimmed(),
              QStringLiteral("STOK MEVCUT"));

    grid().setFilterValue(QStringLiteral("GIRIS_CIKIS"), QStringLiteral("G"));
    grid().setSorting({{QStringLiteral("ID"), ui::GridSort::Descending}});
    // Only entries shown, newest first: 5, then 5 + 10 = 15.
    EXPECT_EQ(column(QStringLiteral("KALAN")), (QStringList{"5,00", "15,00"}));
    m_window->cancelFilter();
    // Newest first with all lines: "-" gives 0, +5 gives 5, -3 gives 2, +10 gives 12.
    EXPECT_EQ(column(QStringLiteral("KALAN")), (QStringList{"0,00", "5,00", "2,00", "12,00"}));
    // Without any sorting the rows stand newest first, as read.
    m_window->cancelSorting();
    EXPECT_TRUE(grid().sorting().isEmpty());
    EXPECT_EQ(column(QStringLiteral("KALAN")), (QStringList{"0,00", "5,00", "2,00", "12,00"}));

    m_window->reject();
    m_window.reset();
    // The first argument sets the number of decimals shown, so 10 is written as "10,000". It is
    // set back to 2 afterwards, so later tests see two decimals.
    core::quantityFormat().apply(3, 4);
    open();
    grid().setSorting({{QStringLiteral("ID"), ui::GridSort::Ascending}});
    EXPECT_EQ(column(QStringLiteral("KALAN")).first(), QStringLiteral("10,000"));
    EXPECT_EQ(m_window->itemText(QStringLiteral("KALAN_MIKTAR")).trimmed(),
              QStringLiteral("12,000"));
    core::quantityFormat().apply(2, 4);
}

TEST_F(StockStatementTest, TheKeysStartInTheList) {
    addStockMovement(QStringLiteral("G"), 10);
    open();
    m_window->show();
    m_window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    QWidget* focus = QApplication::focusWidget();
    // Focus may be on the grid or on a widget inside it.
    EXPECT_TRUE(focus && (focus == &grid() || grid().isAncestorOf(focus)));
}

TEST_F(StockStatementTest, MovementsOfOtherOriginsAreRefusedAndOpenTheirOwners) {
    // An account movement of 10. Its id is the owner of the "CH" stock movement below.
    const qint64 accountMovement = addMovement(QStringLiteral("B"), 10);
    qint64 owner = accountMovement;
    addProducedMovement(QStringLiteral("CH"), 1, owner);
    qint64 purchase = 0, sale = 0;
    // The purchase and sale ids are filled in by the call and are later compared with what the
    // openers received.
    addProducedMovement(QStringLiteral("ALIS"), 2, purchase);
    addProducedMovement(QStringLiteral("SATIS"), 3, sale);
    QStringList opened;
    // Each opener records its origin and the id it was given, instead of opening a window.
    for (const char* origin : {"ALIS", "SATIS"})
        accounts::registerOriginOpener(
            QString::fromLatin1(origin),
            [&opened, origin](data::CompanyData&, qint64 id, QWidget*) {
                opened << QStringLiteral("%1 %2").arg(QLatin1String(origin)).arg(id);
            });
    open();
    ASSERT_EQ(grid().rowCount(), 3);
    // Indexed by grid line. The lines stand in the order the movements were added: account,
    // purchase, sale.
    const struct {
        const char* deleteText;
        const char* copyText;
    } refusals[] = {
        {"İşlem cari hareketlerde yapılmıştır. Silme işlemi yapılamaz.",
         "İşlem cari hareketlerde yapılmıştır. Kopyalama yapılamaz."},
        {"İşlem alışlardan yapılmıştır. Silme işlemi yapılamaz.",
         "İşlem alışlardan yapılmıştır. Kopyalama yapılamaz."},
        {"İşlem satışlardan yapılmıştır. Silme işlemi yapılamaz.",
         "İşlem satışlardan yapılmıştır. Kopyalama yapılamaz."},
    };
    for (int line = 0; line < 3; ++line) {
        SCOPED_TRACE(line);
        grid().setCurrentLine(line);
        m_dialogs.clear();
        m_window->deleteMovement();
        m_window->copyRow();
        EXPECT_EQ(m_dialogs.texts(), (QStringList{QString::fromUtf8(refusals[line].deleteText),
                                                  QString::fromUtf8(refusals[line].copyText)}));
        EXPECT_EQ(m_dialogs.shown()[0].caption, QStringLiteral("Bilgi"));
    }
    // None of the refused commands removed a movement.
    EXPECT_EQ(stockMovementCount(), 3);

    // The account movement opens in the account movement window, for one account.
    grid().setCurrentLine(0);
    qint64 shown = 0;
    // whenModal runs while the account movement window is modal. The window is discarded from
    // inside, so updateMovement returns.
    testsupport::whenModal<accounts::Frm_Cari_Islem>([&](accounts::Frm_Cari_Islem& w) {
        shown = rs("Tbl_Cari_Hareket").value(QStringLiteral("ID")).toLongLong();
        EXPECT_EQ(w.mode(), accounts::Frm_Cari_Islem::FromStatement);
        EXPECT_EQ(w.accountTitle(), QStringLiteral("Öztürk Gıda"));
        w.discard();
    });
    m_window->updateMovement();
    EXPECT_EQ(shown, accountMovement);
    // The account movement row set is closed again, and the grid keeps its line.
    EXPECT_FALSE(rs("Tbl_Cari_Hareket").isOpen());
    EXPECT_EQ(grid().currentLine(), 0);

    for (int line : {1, 2}) {
        grid().setCurrentLine(line);
        m_window->updateMovement();
    }
    EXPECT_EQ(opened, (QStringList{QStringLiteral("ALIS %1").arg(purchase),
                                   QStringLiteral("SATIS %1").arg(sale)}));
    EXPECT_EQ(grid().currentLine(), 2);
}

TEST_F(StockStatementTest, AddUpdateCopyOpenTheMovementWindowForTheItem) {
    // The existing movement is given a past date, so the copy check can tell a kept date from
    // today's.
    const qint64 original = addStockMovement(QStringLiteral("G"), 6);
    fb::Statement::run(
        m_company.IBTransaction(),
        QStringLiteral("update stok_hareket set tarih = '2024-04-15' where id = :ID"),
        {{QStringLiteral("ID"), original}});
    m_company.IBTransaction().commitRetaining();
    open();

    // "İşlem Ekle" and "Vazgeç": the list is as before.
    testsupport::whenModal<Frm_Stok_Islem>([&](Frm_Stok_Islem& w) {
        EXPECT_EQ(w.mode(), Frm_Stok_Islem::ForOneItem);
        EXPECT_EQ(rs("Tbl_Stok_Hareket").value(QStringLiteral("TARIH")).toDate(),
                  QDate::currentDate());
        // The added movement is pending next to the existing one: 2 in all.
        EXPECT_EQ(stockMovementCount(), 2);
        w.discard();
    });
    m_window->addMovement();
    // Discarding leaves the list and the count at the single original movement.
    EXPECT_EQ(grid().rowCount(), 1);
    EXPECT_EQ(stockMovementCount(), 1);

    // A copy keeps the date; "Kaydet" commits it.
    testsupport::whenModal<Frm_Stok_Islem>([&](Frm_Stok_Islem& w) {
        // The copy gets its own id and keeps the original's date.
        EXPECT_NE(rs("Tbl_Stok_Hareket").value(QStringLiteral("ID")).toLongLong(), original);
        EXPECT_EQ(rs("Tbl_Stok_Hareket").value(QStringLiteral("TARIH")).toDate(),
                  QDate(2024, 4, 15));
        w.save();
    });
    m_window->copyRow();
    EXPECT_EQ(committedStockMovementCount(), 2);
    EXPECT_EQ(grid().rowCount(), 2);
    // Both movements are entries of 6, so 6 + 6 = 12.
    EXPECT_EQ(m_window->itemText(QStringLiteral("KALAN_MIKTAR")).trimmed(),
              QStringLiteral("12,00"));

    grid().setCurrentLine(0);
    testsupport::whenModal<Frm_Stok_Islem>([&](Frm_Stok_Islem& w) {
        EXPECT_EQ(rs("Tbl_Stok_Hareket").value(QStringLiteral("ID")).toLongLong(), original);
        // Update opens the window with the current movement in edit mode.
        EXPECT_TRUE(rs("Tbl_Stok_Hareket").isEditing());
        w.discard();
    });
    m_window->updateMovement();

    // Delete commits at once.
    m_dialogs.answer(true);
    m_window->deleteMovement();
    EXPECT_EQ(committedStockMovementCount(), 1);
    // Deleting commits at once. One movement of 6 is left, both committed and as the remaining
    // total.
    EXPECT_EQ(m_window->itemText(QStringLiteral("KALAN_MIKTAR")).trimmed(), QStringLiteral("6,00"));
}

TEST_F(StockStatementTest, WithoutTheAdministratorRightNothingChanges) {
    addStockMovement(QStringLiteral("G"), 6);
    // An empty check counts as no right.
    stock::setAdministratorCheck({});  // none installed: refused
    open();
    m_window->addMovement();
    m_window->updateMovement();
    m_window->deleteMovement();
    m_window->copyRow();
    // Add, update, delete and copy are each refused with the same warning.
    EXPECT_EQ(m_dialogs.texts(), QStringList(4, QStringLiteral("Giriş Yetkiniz Yok !")));
    EXPECT_EQ(m_dialogs.shown()[0].caption, QStringLiteral("Uyarı"));
    EXPECT_EQ(stockMovementCount(), 1);
    // Reading notes stays for everyone.
    int notes = 0;
    // The notes command calls its hook without checking the right, and adds no message.
    m_window->commands().hooks().movementNotes = [&] { ++notes; };
    m_window->showMovementNotes();
    EXPECT_EQ(notes, 1);
    EXPECT_EQ(m_dialogs.texts().size(), 4);
}

TEST_F(StockStatementTest, EmptyListCommandsSayThereIsNothing) {
    open();
    m_window->updateMovement();
    m_window->deleteMovement();
    m_window->copyRow();
    m_window->showMovementNotes();
    // Each command has its own wording for an empty list, in the order called: update, delete,
    // copy, notes.
    EXPECT_EQ(m_dialogs.texts(), (QStringList{"Kayıt bulunamadı.", "Silinecek kayıt bulunamadı.",
                                              "Kayıt bulunamadı.", "Kayıt bulunamadı !"}));
}

// An account movement that a stock movement produced opens that stock movement, from the
// account statement.
TEST_F(StockStatementTest, AccountStatementOpensTheStockMovementOfAnShMovement) {
    // The out movement is tied to m_account, so it also produces an account movement with origin
    // "SH".
    const qint64 stockMovement = addStockMovement(QStringLiteral("C"), 4, m_account);
    accounts::prepareAccountStatement(m_company, m_account);
    accounts::Frm_Cari_Hareket statement(m_company);
    ASSERT_EQ(statement.grid()->rowCount(), 1);
    EXPECT_EQ(rs("Tbl_Cari_Hareket").value(QStringLiteral("ISLEM_YERI")).toString(),
              QStringLiteral("SH"));
    qint64 shown = 0;
    // Updating the "SH" account line opens the stock movement window on the producing movement,
    // for one item.
    testsupport::whenModal<Frm_Stok_Islem>([&](Frm_Stok_Islem& w) {
        shown = rs("Tbl_Stok_Hareket").value(QStringLiteral("ID")).toLongLong();
        EXPECT_EQ(w.mode(), Frm_Stok_Islem::ForOneItem);
        EXPECT_EQ(w.itemText(QStringLiteral("ADI")).trimmed(), QStringLiteral("Vida M8"));
        EXPECT_EQ(w.itemText(QStringLiteral("CIKAN_MIKTAR")).trimmed(), QStringLiteral("4,00"));
        // The quantity changed here reaches the account movement on saving.
        testsupport::type(w.infoList(), QStringLiteral("MIKTAR"), QStringLiteral("5"));
        w.save();
    });
    statement.updateMovement();
    EXPECT_EQ(shown, stockMovement);
    // Once the window is closed, the stock movement row set is closed again.
    EXPECT_FALSE(rs("Tbl_Stok_Hareket").isOpen());
    EXPECT_EQ(statement.accountText(QStringLiteral("TOPLAM_BORC")).trimmed(),
              QStringLiteral("10,00"));
    statement.reject();
}

}  // namespace
