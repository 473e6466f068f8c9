// The purchases, sales and shipments pages of the main window, offscreen, on a real company.
// The purchase, sale and shipment windows are not part of these pages: recording openers
// registered in trade::links() stand in for Frm_Alis, Frm_Satis and Frm_Sevkiyat, and do what
// a person's "Kaydet" or "Vazgeç" there leaves in the database.

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTest>
#include <functional>
#include <memory>

#include "../stock/movement_stock_fixture.h"
#include "accounts/statement_support.h"
#include "core/paths.h"
#include "core/settingsfiles.h"
#include "fb/error.h"
#include "fb/statement.h"
#include "support/fb_fixture.h"
#include "trade/delivered_sum.h"
#include "trade/page_alislar.h"
#include "trade/page_satislar.h"
#include "trade/page_sevkiyat.h"
#include "trade/trade_links.h"
#include "ui/data_grid.h"

namespace {

using trade::Page_Alislar;
using trade::Page_Satislar;
using trade::Page_Sevkiyat;
using trade::ShipmentMode;
using trade::TradePage;

const QString kId = QStringLiteral("ID");

// Fixture for the trade pages. StockMovementTest supplies the company, account and item. This
// class replaces the window openers with recorders and adds helpers that write trades and
// shipments directly. Other helpers read rows back either inside the company's transaction or
// through a second attachment.
class TradePageTest : public testsupport::StockMovementTest {
  protected:
    // links() is cleared before the openers are set, so no opener from an earlier test survives.
    // Each opener counts a call in m_opened. When the test has set m_window, the opener hands it
    // the row set of the matching table, so the test body plays the window's part while the page
    // waits.
    void SetUp() override {
        StockMovementTest::SetUp();
        trade::links() = {};
        trade::links().purchaseWindow = [this](data::CompanyData&, QWidget*) {
            ++m_opened;
            if (m_window) m_window(rs("Tbl_Alis"));
        };
        trade::links().saleWindow = [this](data::CompanyData&, QWidget*) {
            ++m_opened;
            if (m_window) m_window(rs("Tbl_Satis"));
        };
        // The shipment opener also records the mode the page asked for, so a test can check which
        // kind of shipment window was requested.
        trade::links().shipmentWindow = [this](data::CompanyData&, ShipmentMode mode, QWidget*) {
            ++m_opened;
            m_mode = mode;
            if (m_window) m_window(rs("Tbl_Sevkiyat"));
        };
    }
    // Pages leave before they are destroyed and before the openers are cleared, so leave() still
    // runs with the test's links in place. The base teardown comes last because it holds the
    // company the pages were built on.
    void TearDown() override {
        if (m_trade) m_trade->leave();
        if (m_shipping) m_shipping->leave();
        m_trade.reset();
        m_shipping.reset();
        trade::links() = {};
        StockMovementTest::TearDown();
    }

    // A purchase ("ALIS") or sale ("SATIS") of the item to the account, posted by the
    // database, committed.
    qint64 addTrade(const QString& table, int quantity, int price,
                    const QString& date = QStringLiteral("2024-05-02")) {
        // Writes through the company's main transaction, the one the pages read through.
        // commitRetaining at the end makes the row visible to committed() while keeping that
        // transaction open.
        fb::Transaction& tr = m_company.IBTransaction();
        // The generator name is built from the table, e.g. "ALIS" gives GEN_ALIS_ID.
        const qint64 id = fb::nextValue(tr, QStringLiteral("GEN_%1_ID").arg(table));
        // TUTAR is not written here; the tests read it back as miktar times birim_fiyat, e.g. 4 at
        // 5 gives 20. stok_isle and cari_isle are both 1, and posted() then finds two movements
        // for the new row.
        fb::Statement::run(tr,
                           QStringLiteral("insert into %1 (id, tarih, saat, cari_kart_id, "
                                          "stok_kart_id, miktar, birim, birim_fiyat, stok_isle, "
                                          "cari_isle) values (:ID, :D, '10:15:00', :C, :S, :M, "
                                          "'ADET', :F, 1, 1)")
                               .arg(table),
                           {{kId, id},
                            {QStringLiteral("D"), QDate::fromString(date, Qt::ISODate)},
                            {QStringLiteral("C"), m_account},
                            {QStringLiteral("S"), m_item},
                            {QStringLiteral("M"), quantity},
                            {QStringLiteral("F"), price}});
        tr.commitRetaining();
        return id;
    }
    // A shipment of a sale, and the sale's delivered quantity brought up to its shipments.
    qint64 addShipment(qint64 sale, int quantity) {
        // Uses the same transaction as addTrade, so a trade and its shipments can be added in
        // either order within one test.
        fb::Transaction& tr = m_company.IBTransaction();
        const qint64 id = fb::nextValue(tr, QStringLiteral("GEN_SEVKIYAT_ID"));
        fb::Statement::run(
            tr,
            QStringLiteral("insert into sevkiyat (id, satis_id, tarih, miktar, "
                           "evrak_turu, arac_plaka) values (:ID, :S, "
                           "'2024-05-20', :M, 'İRSALİYE', '34 ZR 100')"),
            {{kId, id}, {QStringLiteral("S"), sale}, {QStringLiteral("M"), quantity}});
        // teslim_miktari is recomputed as the sum of all of the sale's shipments, not incremented.
        // For example, shipments of 2 and 3 give 5, and repeating the update changes nothing.
        fb::Statement::run(tr,
                           QStringLiteral("update satis set teslim_miktari = (select sum(miktar) "
                                          "from sevkiyat where satis_id = :S) where id = :S"),
                           {{QStringLiteral("S"), sale}});
        tr.commitRetaining();
        return id;
    }
    // A null id means the query takes no parameter, so scalar() and committed() can also run plain
    // counts such as select count(*) from alis.
    static std::vector<std::pair<QString, fb::Value>> params(const fb::Value& id) {
        if (fb::isNull(id)) return {};
        return {{kId, id}};
    }
    // Reads inside the company's own transaction, so it also sees rows that are written but not
    // yet committed. Comparing it with committed() tells a written row from a committed one.
    fb::Value scalar(const QString& sql, const fb::Value& id = {}) {
        return fb::Statement::scalar(m_company.IBTransaction(), sql, params(id));
    }
    // What another user sees: committed rows only.
    fb::Value committed(const QString& sql, const fb::Value& id = {}) {
        // A separate attachment with its own transaction, opened per call, so each read sees the
        // commits made up to that moment.
        fb::Database other = fb::Database::attach(testsupport::embedded(m_path));
        fb::Transaction tr(other);
        return fb::Statement::scalar(tr, sql, params(id));
    }
    // Stock and account movements posted for a purchase or sale.
    qint64 posted(const QString& table, const fb::Value& id) {
        // The column comes from the table, e.g. "SATIS" gives satis_id. For a freshly added trade
        // the sum is 2, one stock and one account movement; it is 0 once both are gone.
        const QString column = table.toLower() + QStringLiteral("_id");
        return scalar(QStringLiteral("select (select count(*) from stok_hareket where %1 = :ID) + "
                                     "(select count(*) from cari_hareket where %1 = :ID) "
                                     "from rdb$database")
                          .arg(column),
                      id)
            .toLongLong();
    }
    // Goes through double so decimals compare as short text: 20.00 gives "20" and zero gives "0".
    QString number(const fb::Value& v) {
        return QString::number(accounts::decimalOf(v).toDouble());
    }

    // Any table other than "ALIS" yields the sales page. Assigning to m_trade destroys the
    // previous page, so the loops call leave() before resetting it.
    TradePage* makeTradePage(const QString& table) {
        if (table == QLatin1String("ALIS"))
            m_trade = std::make_unique<Page_Alislar>(m_company);
        else
            m_trade = std::make_unique<Page_Satislar>(m_company);
        return m_trade.get();
    }
    Page_Sevkiyat* makeShippingPage() {
        m_shipping = std::make_unique<Page_Sevkiyat>(m_company);
        return m_shipping.get();
    }
    // Commits through IBTransaction1, the company's other transaction. The column name is pasted
    // into the SQL, so only literal column names are passed. The definitions row set is closed
    // afterwards, so it is not left holding the old text.
    void setDefinition(const char* column, const QString& text) {
        fb::Transaction& tr = m_company.IBTransaction1();
        fb::Statement::run(tr,
                           QStringLiteral("update tanimlar set %1 = :T").arg(QLatin1String(column)),
                           {{QStringLiteral("T"), text}});
        tr.commitRetaining();
        rs("Tbl_Tanimlar").close();
    }

    // The page under test, kept here so TearDown can call leave() on it even when an assertion
    // ends the test early.
    std::unique_ptr<TradePage> m_trade;
    std::unique_ptr<Page_Sevkiyat> m_shipping;
    // The body of the opened window for the current step; when it is empty, opening only counts.
    std::function<void(data::RowSet&)> m_window;
    // Openings across the whole test; no counter is reset between steps, so later checks compare
    // against running totals (1, 2, 3).
    int m_opened = 0;
    // Starts as InSale, so a recorded OnItsOwn shows the page asked for that mode.
    ShipmentMode m_mode = ShipmentMode::InSale;
};

// Both trade tables, for tests where purchases and sales must behave alike; "ALIS" selects the
// purchases page.
const QStringList kTables = {QStringLiteral("ALIS"), QStringLiteral("SATIS")};

// Custom-field captions come from the definitions. The purchases list has its own quantity caption
// and a DOLU column that the sales list lacks.
TEST_F(TradePageTest, EnteringListsEveryRecordAfterARestrictionWithFootersAndCaptions) {
    setDefinition("ALIS_OZEL_ALAN_1", QStringLiteral("Kantar Fişi"));
    setDefinition("SATIS_OZEL_ALAN_1", QStringLiteral("Sipariş No"));
    for (const QString& table : kTables) {
        SCOPED_TRACE(table.toStdString());
        const qint64 first = addTrade(table, 2, 10);
        addTrade(table, 3, 10);
        addTrade(table, 5, 10);
        // A statement window left the list on one record.
        data::RowSet& list = rs(table == QLatin1String("ALIS") ? "Tbl_Alis" : "Tbl_Satis");
        // Narrows the shared list to a single record through its refresh SQL. Entering the page
        // has to widen it again.
        list.close();
        list.setSql(list.definition().refreshSql);
        list.setParam(kId, first);
        list.open();
        ASSERT_EQ(list.rowCount(), 1);

        TradePage* page = makeTradePage(table);
        page->enter();
        ui::DataGrid* g = page->grid();
        // Three rows although the list held one: entering queries every record again.
        ASSERT_EQ(g->rowCount(), 3);
        // The TARIH footer counts rows (3). MIKTAR sums 2+3+5 = 10, and TUTAR sums 20+30+50 = 100,
        // with comma decimals.
        EXPECT_EQ(g->footerText(QStringLiteral("TARIH")).trimmed(), QStringLiteral("3"));
        EXPECT_EQ(g->footerText(QStringLiteral("MIKTAR")), QStringLiteral("10,00"));
        EXPECT_EQ(g->footerText(QStringLiteral("TUTAR")).trimmed(), QStringLiteral("100,00"));
        EXPECT_EQ(g->text(0, QStringLiteral("UNVANI")), QStringLiteral("Öztürk Gıda"));
        EXPECT_EQ(g->text(0, QStringLiteral("ADI")), QStringLiteral("Vida M8"));
        const bool purchases = table == QLatin1String("ALIS");
        EXPECT_EQ(g->caption(QStringLiteral("OZEL_ALAN_1")),
                  purchases ? QStringLiteral("Kantar Fişi") : QStringLiteral("Sipariş No"));
        EXPECT_EQ(g->caption(QStringLiteral("OZEL_ALAN_2")), QString());  // replaced whole
        EXPECT_EQ(g->caption(QStringLiteral("MIKTAR")),
                  purchases ? QStringLiteral("Net Miktar") : QStringLiteral("Miktar"));
        EXPECT_EQ(g->hasColumn(QStringLiteral("DOLU")), purchases);

        // Leaving closes the shared list, which the next line checks.
        page->leave();
        EXPECT_FALSE(list.isOpen());
        // The page is dropped before the next table, so each pass starts from a new page.
        m_trade.reset();
    }
}

// The layout is written to the settings file on leave and read from it on enter. With Shift held,
// neither happens, so the designed layout shows.
TEST_F(TradePageTest, ShiftHeldKeepsTheLayoutFileAndEnteringShowsTheDesignedLayout) {
    addTrade(QStringLiteral("ALIS"), 1, 1);
    TradePage* page = makeTradePage(QStringLiteral("ALIS"));
    // The page is shown and exposed so the Shift key event reaches it.
    page->resize(900, 600);
    page->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page));
    const QString file = core::ProgramFolder::settingsFile(core::settingsfiles::layout::kAlis);
    const QString evrak = QStringLiteral("EVRAK_NO");

    // The first pass writes the file with EVRAK_NO hidden; its bytes are kept for comparison.
    page->enter();
    page->grid()->setColumnVisible(evrak, false);
    page->leave();
    QFile stored(file);
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    const QByteArray before = stored.readAll();
    stored.close();

    page->enter();
    EXPECT_FALSE(page->grid()->isColumnVisible(evrak));  // restored from the file
    page->grid()->setColumnVisible(QStringLiteral("ADI"), false);
    // Shift is held across leave, so hiding ADI must not reach the file: the bytes stay equal to
    // the kept copy.
    QTest::keyPress(page, Qt::Key_Shift, Qt::ShiftModifier);
    page->leave();
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), before);
    stored.close();
    page->enter();  // still held: the file is not read
    // EVRAK_NO is visible again, so the stored layout was not applied.
    EXPECT_TRUE(page->grid()->isColumnVisible(evrak));
    // Releases Shift so the key state does not carry into later tests.
    QTest::keyRelease(page, Qt::Key_Shift);
}

TEST_F(TradePageTest, MenuEnterAndKayitAraOfThePurchasesList) {
    addTrade(QStringLiteral("ALIS"), 1, 1);
    addTrade(QStringLiteral("ALIS"), 2, 1);
    TradePage* page = makeTradePage(QStringLiteral("ALIS"));
    page->resize(900, 600);
    page->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page));
    page->enter();
    QStringList menu;
    // Collects action texts in order; the empty text is the separator between the record commands
    // and the reset commands.
    for (QAction* a : page->contextMenu()->actions()) menu << a->text();
    EXPECT_EQ(menu, QStringList({"Alış Ekle", "Alış Güncelle", "Alış Sil", "Satır Kopyala", "",
                                 "Filtreleme İptal", "Sıralama İptal"}));

    ui::DataGrid* g = page->grid();
    // A filter that matches nothing empties the grid. kayitAra must bring both rows back and put
    // focus on the UNVANI filter box of the purchases list.
    g->setFilterText(QStringLiteral("ADI"), QStringLiteral("yok"));
    ASSERT_EQ(g->rowCount(), 0);
    page->kayitAra();
    EXPECT_EQ(g->rowCount(), 2);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("alisListe_filtre_UNVANI"));

    // Enter on a row updates it.
    Q_EMIT g->rowActivated(0);
    // Activating a row opens the window once, for update.
    EXPECT_EQ(m_opened, 1);
}

// Each pass adds a kept and a deleted trade to the same table, so the counts check that only the
// focused record goes.
TEST_F(TradePageTest, DeletingCommitsAndTheDatabaseRemovesWhatItPosted) {
    for (const QString& table : kTables) {
        SCOPED_TRACE(table.toStdString());
        const qint64 kept = addTrade(table, 1, 4);
        const qint64 gone = addTrade(table, 2, 4, QStringLiteral("2024-06-01"));
        // Confirms the deleted trade really had its two movements before deletion.
        ASSERT_EQ(posted(table, gone), 2);
        TradePage* page = makeTradePage(table);
        page->enter();
        data::RowSet& list = *page->grid()->rowSet();
        // Focuses the row to delete, since sil acts on the current record.
        ASSERT_TRUE(list.locate(kId, gone));

        // The first answer is "no": the grid keeps both rows. The second answer is "yes", and both
        // questions are recorded.
        m_dialogs.answer(false);
        page->sil();
        EXPECT_EQ(page->grid()->rowCount(), 2);
        m_dialogs.answer(true);
        page->sil();
        ASSERT_EQ(m_dialogs.shown().size(), 2);
        EXPECT_EQ(m_dialogs.shown()[1].caption, QStringLiteral("Dikkat"));
        EXPECT_EQ(m_dialogs.shown()[1].text,
                  QStringLiteral("Seçili kaydı silmek istiyor musunuz?"));
        EXPECT_EQ(page->grid()->rowCount(), 1);
        const QString sql = QStringLiteral("select count(*) from %1 where id = :ID").arg(table);
        // The other attachment no longer sees the deleted row but still sees the kept one, so the
        // delete was committed and touched only one row.
        EXPECT_EQ(committed(sql, gone).toLongLong(), 0);
        EXPECT_EQ(committed(sql, kept).toLongLong(), 1);
        // The movements are gone both in the page's transaction and in committed data.
        EXPECT_EQ(posted(table, gone), 0);
        EXPECT_EQ(committed(QStringLiteral("select count(*) from stok_hareket where %1_id = :ID")
                                .arg(table.toLower()),
                            gone)
                      .toLongLong(),
                  0);
        // Clears the recorded dialogs so the next table's count starts from zero.
        m_dialogs.clear();
        page->leave();
        m_trade.reset();
    }
}

// On an empty list each command reports why it did nothing. The messages come in call order:
// update, delete, copy. No window opens.
TEST_F(TradePageTest, CommandsOnAnEmptyListSayWhyAndAddStartsAWrittenRecord) {
    TradePage* page = makeTradePage(QStringLiteral("SATIS"));
    page->enter();
    page->guncelle();
    page->sil();
    page->satirKopyala();
    EXPECT_EQ(m_dialogs.texts(), QStringList({QStringLiteral("Kayıt bulunamadı."),
                                              QStringLiteral("Silinecek kayıt bulunamadı."),
                                              QStringLiteral("Kayıt bulunamadı.")}));
    EXPECT_EQ(m_opened, 0);

    qint64 started = 0;
    // The window checks that ekle handed it a record in edit with today's date. The record is
    // already in the table in the page's transaction but not committed.
    m_window = [&](data::RowSet& sale) {
        EXPECT_TRUE(sale.isEditing());
        EXPECT_EQ(sale.value(QStringLiteral("TARIH")).toDate(), QDate::currentDate());
        started = sale.value(kId).toLongLong();
        // Written at once, not committed: the window decides.
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from satis where id = :ID"), started)
                      .toLongLong(),
                  1);
        EXPECT_EQ(committed(QStringLiteral("select count(*) from satis where id = :ID"), started)
                      .toLongLong(),
                  0);
        // Saving plays the part of "Kaydet"; afterwards the grid lists the one new row and the
        // list rests on it.
        m_company.save(sale);
    };
    page->ekle();
    EXPECT_EQ(m_opened, 1);
    ASSERT_EQ(page->grid()->rowCount(), 1);
    EXPECT_EQ(rs("Tbl_Satis").value(kId).toLongLong(), started);
}

// A copy is written with no movements and gets them on its first write from the window. A purchase
// changed meanwhile by another user is still processed normally.
TEST_F(TradePageTest, CopyOfAPurchaseIsStoredAsCopiedWhileOtherPurchasesAreStillProcessed) {
    const qint64 source = addTrade(QStringLiteral("ALIS"), 4, 5);
    const qint64 other = addTrade(QStringLiteral("ALIS"), 1, 10, QStringLiteral("2024-04-01"));
    TradePage* page = makeTradePage(QStringLiteral("ALIS"));
    page->enter();
    // The copy is taken from the focused row, so the source is located first.
    ASSERT_TRUE(rs("Tbl_Alis").locate(kId, source));

    fb::Value copy;
    // The copy has a new key and carries the source's values, e.g. TUTAR 4 × 5 = 20, while it has
    // posted nothing yet.
    m_window = [&](data::RowSet& purchase) {
        copy = purchase.value(kId);
        EXPECT_NE(copy.toLongLong(), source);
        EXPECT_TRUE(purchase.isEditing());
        EXPECT_EQ(number(purchase.value(QStringLiteral("TUTAR"))), QStringLiteral("20"));
        EXPECT_EQ(number(purchase.value(QStringLiteral("MIKTAR"))), QStringLiteral("4"));
        EXPECT_EQ(purchase.value(QStringLiteral("GUN")).toInt(), 2);
        EXPECT_EQ(purchase.value(QStringLiteral("UNVANI")).toString(),
                  QStringLiteral("Öztürk Gıda"));
        EXPECT_EQ(posted(QStringLiteral("ALIS"), copy), 0);

        // Another user changes another purchase meanwhile: the database still processes it.
        {
            fb::Database db = fb::Database::attach(testsupport::embedded(m_path));
            fb::Transaction tr(db);
            fb::Statement::run(tr, QStringLiteral("update alis set miktar = 7 where id = :ID"),
                               {{kId, other}});
            tr.commit();
        }
        // After another user's commit, the other purchase's amount is 7 × 10 = 70 and its stock
        // movement is 7. Processing ran for it while the copy was open.
        EXPECT_EQ(number(committed(QStringLiteral("select tutar from alis where id = :ID"), other)),
                  QStringLiteral("70"));
        EXPECT_EQ(
            number(committed(QStringLiteral("select miktar from stok_hareket where alis_id = :ID"),
                             other)),
            QStringLiteral("7"));

        // The first write from the window posts the copy.
        purchase.setValue(QStringLiteral("EVRAK_NO"), QStringLiteral("K-1"));
        // The window's first post gives the copy its stock and account movements (2).
        purchase.post();
        EXPECT_EQ(posted(QStringLiteral("ALIS"), copy), 2);
        m_company.save(purchase);
    };
    page->satirKopyala();
    // The grid has three rows: source, other and the saved copy, focused on the copy, with all
    // three committed.
    ASSERT_EQ(m_opened, 1);
    EXPECT_EQ(page->grid()->rowCount(), 3);
    EXPECT_EQ(rs("Tbl_Alis").value(kId), copy);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from alis"), {}).toLongLong(), 3);

    // Given up in the window: nothing remains, and the source is focused again.
    m_window = [&](data::RowSet& purchase) { m_company.discard(purchase); };
    ASSERT_TRUE(rs("Tbl_Alis").locate(kId, source));
    page->satirKopyala();
    // After discarding, the row count and table count stay 3, and focus returns to the source row.
    EXPECT_EQ(page->grid()->rowCount(), 3);
    EXPECT_EQ(rs("Tbl_Alis").value(kId).toLongLong(), source);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from alis"), {}).toLongLong(), 3);
}

// Every insert on the purchases row set is refused before the database sees it. The copy fails,
// the message is shown, and no window opens. The list is left as it was, out of edit, with the
// ALIS_KOPYA_ID context variable null again.
TEST_F(TradePageTest, CopyThatCannotBeWrittenTakesTheMarkBackAndOpensNothing) {
    // The write is refused before it reaches the database (where the processing of the
    // purchase would use the mark up itself).
    addTrade(QStringLiteral("ALIS"), 4, 5);
    // The hook lets updates through and refuses only inserts, so it catches the copy's write and
    // nothing else.
    rs("Tbl_Alis").addBeforePost([](data::RowSet& purchase) {
        if (purchase.state() == data::RowSet::State::Insert)
            throw fb::DbError(QStringLiteral("Kayıt yazılamadı."));
    });
    TradePage* page = makeTradePage(QStringLiteral("ALIS"));
    page->enter();
    page->satirKopyala();
    EXPECT_EQ(m_opened, 0);
    ASSERT_EQ(m_dialogs.shown().size(), 1);
    EXPECT_EQ(m_dialogs.shown()[0].text, QStringLiteral("Kayıt yazılamadı."));
    EXPECT_EQ(page->grid()->rowCount(), 1);
    EXPECT_FALSE(rs("Tbl_Alis").isEditing());
    EXPECT_TRUE(fb::isNull(
        scalar(QStringLiteral("select rdb$get_context('USER_TRANSACTION', 'ALIS_KOPYA_ID') "
                              "from rdb$database"))));
}

// A sale of 10 at 3 with one shipment of 4 is copied. The copy starts with the source's amount 30,
// delivered quantity 4 and pending quantity 6. It has no shipments, movements or installment rows
// of its own.
TEST_F(TradePageTest, CopyOfASaleKeepsTheDeliveredQuantityButNotTheShipments) {
    const qint64 source = addTrade(QStringLiteral("SATIS"), 10, 3);
    addShipment(source, 4);
    TradePage* page = makeTradePage(QStringLiteral("SATIS"));
    page->enter();
    ASSERT_TRUE(rs("Tbl_Satis").locate(kId, source));

    m_window = [&](data::RowSet& sale) {
        const fb::Value copy = sale.value(kId);
        EXPECT_EQ(number(sale.value(QStringLiteral("TUTAR"))), QStringLiteral("30"));
        EXPECT_EQ(number(sale.value(QStringLiteral("TESLIM_MIKTARI"))), QStringLiteral("4"));
        EXPECT_EQ(number(sale.value(QStringLiteral("BEKLEYEN_MIKTAR"))), QStringLiteral("6"));
        // Processing would have found no shipment of the copy to take the date from.
        EXPECT_EQ(sale.value(QStringLiteral("TESLIM_TARIHI")).toDate(), QDate(2024, 5, 20));
        EXPECT_EQ(posted(QStringLiteral("SATIS"), copy), 0);
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from sevkiyat where satis_id = :ID"), copy)
                      .toLongLong(),
                  0);
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from cari_hareket where satis_id = :ID "
                                        "and taksit_satis = 1"),
                         copy)
                      .toLongLong(),
                  0);
        // The copy's first delivered-sum update counts its own shipments: none.
        trade::updateDeliveredSum(m_company);
        EXPECT_EQ(number(sale.value(QStringLiteral("TESLIM_MIKTARI"))), QStringLiteral("0"));
        EXPECT_EQ(number(sale.value(QStringLiteral("BEKLEYEN_MIKTAR"))), QStringLiteral("10"));
        EXPECT_EQ(posted(QStringLiteral("SATIS"), copy), 2);
        m_company.save(sale);
    };
    page->satirKopyala();
    ASSERT_EQ(m_opened, 1);
    // Only the source's one shipment exists, and the source keeps delivered 4.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from sevkiyat"), {}).toLongLong(), 1);
    EXPECT_EQ(number(committed(QStringLiteral("select teslim_miktari from satis where id = :ID"),
                               source)),
              QStringLiteral("4"));
}

// Three sales: fully shipped (10 of 10), open (0 of 5) and partly shipped (3 of 8). By default
// only sales still to ship are listed. The shipments grid follows the focused sale.
TEST_F(TradePageTest, ShipmentsPageListsSalesToShipAndDeletingAShipmentBringsTheSaleBack) {
    const qint64 delivered = addTrade(QStringLiteral("SATIS"), 10, 1);
    const qint64 shipment = addShipment(delivered, 10);
    const qint64 open = addTrade(QStringLiteral("SATIS"), 5, 1);
    const qint64 partly = addTrade(QStringLiteral("SATIS"), 8, 1);
    addShipment(partly, 3);
    setDefinition("SEVK_OZEL_ALAN_1", QStringLiteral("Sipariş"));

    Page_Sevkiyat* page = makeShippingPage();
    page->enter();
    ui::DataGrid* sales = page->salesGrid();
    ui::DataGrid* shipments = page->shipmentsGrid();
    // Open and partly shipped are listed: MIKTAR 5+8 = 13, delivered 0+3 = 3, pending 5+5 = 10.
    ASSERT_EQ(sales->rowCount(), 2);
    EXPECT_EQ(sales->footerText(QStringLiteral("MIKTAR")), QStringLiteral("13,00"));
    EXPECT_EQ(sales->footerText(QStringLiteral("TESLIM_MIKTARI")), QStringLiteral("3,00"));
    EXPECT_EQ(sales->footerText(QStringLiteral("BEKLEYEN_MIKTAR")), QStringLiteral("10,00"));
    EXPECT_EQ(sales->footerText(QStringLiteral("TARIH")).trimmed(), QStringLiteral("2"));
    EXPECT_EQ(shipments->caption(QStringLiteral("OZEL_ALAN_1")), QStringLiteral("Sipariş"));
    ASSERT_TRUE(rs("Tbl_Satis").locate(kId, partly));
    // Focusing the partly shipped sale shows its single shipment of 3.
    ASSERT_EQ(shipments->rowCount(), 1);
    EXPECT_EQ(shipments->footerText(QStringLiteral("MIKTAR")), QStringLiteral("3,00"));

    // tumSatislar lists all three sales. The fully shipped one has one shipment, which is then
    // deleted.
    page->tumSatislar();
    EXPECT_EQ(sales->rowCount(), 3);
    ASSERT_TRUE(rs("Tbl_Satis").locate(kId, delivered));
    ASSERT_EQ(shipments->rowCount(), 1);
    EXPECT_EQ(rs("Tbl_Sevkiyat").value(kId).toLongLong(), shipment);
    m_dialogs.answer(true);
    page->sevkSil();
    EXPECT_EQ(shipments->rowCount(), 0);
    // The deletion is committed, and the sale's delivered quantity falls back to 0, with 10
    // pending.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from sevkiyat where id = :ID"), shipment)
                  .toLongLong(),
              0);
    EXPECT_EQ(number(committed(QStringLiteral("select teslim_miktari from satis where id = :ID"),
                               delivered)),
              QStringLiteral("0"));
    EXPECT_EQ(number(committed(QStringLiteral("select bekleyen_miktar from satis where id = :ID"),
                               delivered)),
              QStringLiteral("10"));

    // The delivered sale is pending again, so it joins the sales to ship and the list has three
    // rows.
    page->sevkEdilecekler();
    EXPECT_EQ(sales->rowCount(), 3);
    EXPECT_TRUE(rs("Tbl_Satis").locate(kId, delivered));

    // Nothing to update, delete or copy for a sale without shipments.
    ASSERT_TRUE(rs("Tbl_Satis").locate(kId, open));
    m_dialogs.clear();
    page->sevkGuncelle();
    page->sevkSil();
    page->satirKopyala();
    EXPECT_EQ(m_dialogs.texts(), QStringList({QStringLiteral("Kayıt bulunamadı."),
                                              QStringLiteral("Silinecek kayıt bulunamadı."),
                                              QStringLiteral("Kayıt bulunamadı.")}));
    EXPECT_EQ(m_opened, 0);
}

// Every post on the sales row set is refused. Deleting a shipment reaches that refusal, shows its
// message, and leaves the shipment both in the transaction and in committed data. The grid keeps
// its row and the sales row set is not left in edit.
TEST_F(TradePageTest, DeletingAShipmentWhoseSaleCannotBeUpdatedKeepsTheShipment) {
    const qint64 sale = addTrade(QStringLiteral("SATIS"), 10, 1);
    const qint64 shipment = addShipment(sale, 4);
    rs("Tbl_Satis").addBeforePost([](data::RowSet&) {
        throw fb::DbError(QStringLiteral("Satış yazılamadı."));
    });
    Page_Sevkiyat* page = makeShippingPage();
    page->enter();
    ASSERT_EQ(page->shipmentsGrid()->rowCount(), 1);
    m_dialogs.answer(true);
    page->sevkSil();
    EXPECT_EQ(m_dialogs.texts().last(), QStringLiteral("Satış yazılamadı."));
    const QString sql = QStringLiteral("select count(*) from sevkiyat where id = :ID");
    EXPECT_EQ(scalar(sql, shipment).toLongLong(), 1);
    EXPECT_EQ(committed(sql, shipment).toLongLong(), 1);
    EXPECT_EQ(page->shipmentsGrid()->rowCount(), 1);
    EXPECT_FALSE(rs("Tbl_Satis").isEditing());
}

TEST_F(TradePageTest, ShipmentsAreStartedAndCopiedForTheWindowThatCommitsOnItsOwn) {
    Page_Sevkiyat* page = makeShippingPage();
    page->enter();
    // With no sales listed there is nothing to ship. The page shows an information message and
    // opens no window.
    page->sevkEkle();  // no sale to ship
    EXPECT_EQ(m_dialogs.texts(), QStringList({QStringLiteral("Sevk edilecek satış seçilmedi.")}));
    EXPECT_EQ(m_dialogs.shown()[0].caption, QStringLiteral("Bilgi"));
    EXPECT_EQ(m_opened, 0);
    page->leave();

    // A sale of 5 with a shipment of 2. The window then ships the other 3, posts, updates
    // delivered sums and commits by itself.
    const qint64 sale = addTrade(QStringLiteral("SATIS"), 5, 1);
    const qint64 first = addShipment(sale, 2);
    page->enter();
    ASSERT_EQ(page->salesGrid()->rowCount(), 1);

    // A shipment of the rest, saved in the window: the sale is delivered.
    m_window = [&](data::RowSet& shipment) {
        EXPECT_EQ(shipment.state(), data::RowSet::State::Insert);  // not written yet
        EXPECT_EQ(shipment.value(QStringLiteral("SATIS_ID")).toLongLong(), sale);
        EXPECT_EQ(shipment.value(QStringLiteral("TARIH")).toDate(), QDate::currentDate());
        shipment.setValue(QStringLiteral("MIKTAR"), 3);
        shipment.post();
        trade::updateDeliveredSum(m_company);
        m_company.IBTransaction().commitRetaining();
    };
    page->sevkEkle();
    EXPECT_EQ(m_opened, 1);
    EXPECT_EQ(m_mode, ShipmentMode::OnItsOwn);
    // The sale is fully delivered (2+3 = 5), so it leaves the sales to ship but stays among all
    // sales with two shipments.
    page->sevkEdilecekler();
    EXPECT_EQ(page->salesGrid()->rowCount(), 0);  // gone from the sales to ship
    page->tumSatislar();
    ASSERT_EQ(page->salesGrid()->rowCount(), 1);
    ASSERT_EQ(page->shipmentsGrid()->rowCount(), 2);
    EXPECT_EQ(page->shipmentsGrid()->text(0, kId).toLongLong(), first);  // by key, ascending

    // A copy is started, not written, from every column of the focused shipment but its key.
    ASSERT_TRUE(rs("Tbl_Sevkiyat").locate(kId, first));
    m_window = [&](data::RowSet& shipment) {
        EXPECT_EQ(shipment.state(), data::RowSet::State::Insert);
        EXPECT_NE(shipment.value(kId).toLongLong(), first);
        EXPECT_EQ(shipment.value(QStringLiteral("SATIS_ID")).toLongLong(), sale);
        EXPECT_EQ(number(shipment.value(QStringLiteral("MIKTAR"))), QStringLiteral("2"));
        EXPECT_EQ(shipment.value(QStringLiteral("ARAC_PLAKA")).toString(),
                  QStringLiteral("34 ZR 100"));
        EXPECT_EQ(shipment.value(QStringLiteral("EVRAK_TURU")).toString(),
                  QStringLiteral("İRSALİYE"));
        shipment.cancel();  // "Vazgeç"
    };
    // The cancelled copy left two shipments in the page's transaction and the grid.
    page->satirKopyala();
    EXPECT_EQ(m_opened, 2);
    EXPECT_EQ(page->shipmentsGrid()->rowCount(), 2);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from sevkiyat"), {}).toLongLong(), 2);

    // Updating opens the window on the focused shipment in edit mode, and the list stays on that
    // shipment.
    m_window = [&](data::RowSet& shipment) { EXPECT_TRUE(shipment.isEditing()); };
    page->sevkGuncelle();
    EXPECT_EQ(m_opened, 3);
    EXPECT_EQ(rs("Tbl_Sevkiyat").value(kId).toLongLong(), first);
}

// sevkleriGizle toggles the shipments part and the button text each call. When the part is hidden,
// the sales grid takes the freed height.
TEST_F(TradePageTest, HidingAndShowingTheShipmentsGivesTheSalesBackTheirHeight) {
    Page_Sevkiyat* page = makeShippingPage();
    page->resize(900, 800);
    page->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page));
    page->enter();
    // The sales grid is given 120 before hiding. Ending at kSalesHeight rather than 120 shows that
    // showing the part again sets the height from that constant, not from the earlier splitter
    // sizes.
    page->splitter()->setSizes({120, 500});
    QApplication::processEvents();

    page->sevkleriGizle();
    QApplication::processEvents();
    EXPECT_FALSE(page->shipmentsPart()->isVisible());
    EXPECT_EQ(page->toggleButton()->text(), QStringLiteral("Sevkleri Göster"));
    // Hidden: the sales grid is taller than the 500 the shipments part had.
    EXPECT_GT(page->salesGrid()->height(), 500);

    page->sevkleriGizle();
    QApplication::processEvents();
    EXPECT_TRUE(page->shipmentsPart()->isVisible());
    EXPECT_EQ(page->toggleButton()->text(), QStringLiteral("Sevkleri Gizle"));
    EXPECT_EQ(page->salesGrid()->height(), Page_Sevkiyat::kSalesHeight);
}

}  // namespace
