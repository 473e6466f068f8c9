// The purchase and sale windows on a real company: what the database posts while the user
// types, saving and undoing everything written in the window, the value-list files, the panels,
// the keys, and opening a window from a movement by its origin.

#include <QDate>
#include <QFile>
#include <QLocale>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>

#include "../stock/movement_stock_fixture.h"
#include "accounts/origin_dispatch.h"
#include "accounts/statement_support.h"
#include "core/paths.h"
#include "core/valuelist.h"
#include "fb/statement.h"
#include "support/fb_fixture.h"
#include "trade/delivered_sum.h"
#include "trade/entry_windows.h"
#include "trade/frm_alis.h"
#include "trade/frm_satis.h"
#include "trade/trade_links.h"
#include "ui/code_combo.h"
#include "ui/lookup_combo.h"
#include "ui/property_list.h"
#include "ui/property_list_editors.h"

namespace {

using testsupport::type;
using testsupport::whenModal;
using trade::TradeEntryWindow;

// The Turkish literals in this file are UTF-8 bytes. QString::fromUtf8 keeps letters such as Ş and
// İ intact for comparison with what the window shows.
QString s(const char* text) {
    return QString::fromUtf8(text);
}

// One parameter of the purchase and sale tests. It holds the origin, used both as the table name
// and as ISLEM_YERI; the row set the window edits; the text of the ordinary movement type; and the
// one-letter directions of the stock and account movements for an ordinary record and for a
// return.
struct Kind {
    const char* origin;  // "ALIS", "SATIS": also the table
    const char* rowSet;
    const char* ordinaryType;
    const char* stockWay;  // the produced movements' directions, and those of a return
    const char* accountWay;
    const char* returnStockWay;
    const char* returnAccountWay;
};

// A purchase posts stock way G and account way A, and a return turns them to C and B. A sale is
// the mirror image: C and B, or G and A on a return.
const Kind kPurchase{"ALIS", "Tbl_Alis", "ALIŞ", "G", "A", "C", "B"};
const Kind kSale{"SATIS", "Tbl_Satis", "SATIŞ", "C", "B", "G", "A"};

// Lets gtest print a Kind in failure messages by its origin instead of as raw bytes.
void PrintTo(const Kind& k, std::ostream* os) {
    *os << k.origin;
}

// Gives the instantiated tests the suffixes ALIS and SATIS.
std::string kindName(const ::testing::TestParamInfo<Kind>& info) {
    return info.param.origin;
}

QString number(const fb::Value& v) {
    return QString::number(accounts::decimalOf(v).toDouble(), 'f', QLocale::FloatingPointShortest);
}

// Adds a second account, Yıldız Ticaret, to the stock movement fixture for the steps that switch
// cards. It also registers the trade windows so that links and origins can open them.
class EntryTest : public testsupport::StockMovementTest {
  protected:
    void SetUp() override {
        StockMovementTest::SetUp();
        fb::Transaction& tr = m_company.IBTransaction();
        m_otherAccount = fb::nextValue(tr, QStringLiteral("GEN_CARI_KART_ID"));
        fb::Statement::run(
            tr,
            QStringLiteral("insert into cari_kart (id, unvani, adres_1, tel_no_1) "
                           "values (:ID, 'Yıldız Ticaret', 'Atatürk Cad. 5', '0312 444 00 11')"),
            {{QStringLiteral("ID"), m_otherAccount}});
        // commitRetaining keeps the company transaction open for the windows while making the new
        // account part of the committed data.
        tr.commitRetaining();
        trade::registerEntryWindows();
    }
    void TearDown() override {
        // Empties the purchase and sale origin openers, which registering the windows set up, so
        // that none of them outlives this fixture's company.
        accounts::registerOriginOpener(accounts::kOriginPurchase, {});
        accounts::registerOriginOpener(accounts::kOriginSale, {});
        StockMovementTest::TearDown();
    }

    data::RowSet& records(const Kind& k) { return rs(k.rowSet); }

    // What the purchases or sales page does for "Ekle": a new record, written, in editing.
    qint64 startNew(const Kind& k) {
        data::RowSet& r = records(k);
        if (!r.isOpen()) r.open();
        trade::startTradeRecord(r);
        return r.value(QStringLiteral("ID")).toLongLong();
    }

    // Shows the kind's window on the current record; `act` runs in it and must close it.
    bool run(const Kind& k, std::function<void(TradeEntryWindow&)> act) {
        int result = -1;
        whenModal<TradeEntryWindow>([&result, act = std::move(act)](TradeEntryWindow& w) {
            QObject::connect(&w, &QDialog::finished, [&result](int r) { result = r; });
            act(w);
        });
        // Through the links the pages and statements use.
        if (QLatin1String(k.rowSet) == QLatin1String("Tbl_Alis"))
            trade::links().purchaseWindow(m_company, nullptr);
        else
            trade::links().saleWindow(m_company, nullptr);
        return result == QDialog::Accepted;
    }

    // Reads through the company's own transaction, so it sees rows the window has written but not
    // committed. With the default id 0, a filter of "id <> :I" counts every row whose id is not 0.
    qint64 count(const QString& sql, qint64 id = 0) {
        return fb::Statement::scalar(m_company.IBTransaction(), sql, {{QStringLiteral("I"), id}})
            .toLongLong();
    }
    qint64 committedCount(const QString& sql) {
        // A separate embedded connection sees only committed data. Comparing it with count tells
        // rows that are merely written apart from rows that were saved.
        fb::Database other = fb::Database::attach(testsupport::embedded(m_path));
        fb::Transaction tr(other);
        return fb::Statement::scalar(tr, sql, {}).toLongLong();
    }
    // Records of the kind, and the movements they produced, as this connection sees them.
    qint64 recordsAndMovements(const Kind& k) {
        // One record with both sides on counts 3: itself, one stock movement and one account
        // movement. The discard test builds its expected totals from this.
        const QString t = QString::fromLatin1(k.origin);
        return count(QStringLiteral("select count(*) from %1 where id <> :I").arg(t)) +
               count(QStringLiteral("select count(*) from stok_hareket where islem_yeri = '%1' and "
                                    "stok_kart_id <> :I")
                         .arg(t)) +
               count(QStringLiteral("select count(*) from cari_hareket where islem_yeri = '%1' and "
                                    "cari_kart_id <> :I")
                         .arg(t));
    }

    // The stock movement the record produced: "way quantity item", empty without one.
    QString stockSide(const Kind& k, qint64 id) {
        // Lists every stock movement tied to the record by the <origin>_id column, one "way
        // quantity item;" per row. Comparing the whole text with side() catches both a missing and
        // an extra movement.
        auto st = m_company.Tbl_Tmp(
            QStringLiteral("select giris_cikis, miktar, stok_kart_id from stok_hareket "
                           "where %1_id = :I")
                .arg(QLatin1String(k.origin).toString().toLower()));
        st->set(QStringLiteral("I"), id);
        st->execute();
        QString out;
        while (st->next())
            out += QStringLiteral("%1 %2 %3;")
                       .arg(st->value(0).toString(), number(st->value(1)), st->value(2).toString());
        // The temporary statement's cursor is closed before the company transaction runs its next
        // query.
        st->closeCursor();
        return out;
    }
    // The account movement it produced: "way amount account", empty without one.
    QString accountSide(const Kind& k, qint64 id) {
        // Rows with TAKSIT_SATIS set are left out, so the plan movements of a sale are not taken
        // for the sale's own account movement.
        auto st = m_company.Tbl_Tmp(
            QStringLiteral("select borc_alacak, tutar, cari_kart_id from cari_hareket "
                           "where %1_id = :I and coalesce(taksit_satis, 0) = 0")
                .arg(QLatin1String(k.origin).toString().toLower()));
        st->set(QStringLiteral("I"), id);
        st->execute();
        QString out;
        while (st->next())
            out += QStringLiteral("%1 %2 %3;")
                       .arg(st->value(0).toString(), number(st->value(1)), st->value(2).toString());
        st->closeCursor();
        return out;
    }
    // Builds the expected text in the format of stockSide and accountSide; side("G", 10, 7) gives
    // "G 10 7;".
    QString side(const char* way, int amount, qint64 card) {
        return QStringLiteral("%1 %2 %3;").arg(QLatin1String(way)).arg(amount).arg(card);
    }

    qint64 m_otherAccount = 0;
};

// --- what a person does in the window ---

void pick(TradeEntryWindow& w, const char* row, qint64 key) {
    // Chooses a card the way a user does: it finds the combo row of the key and emits activated,
    // so the window's own handler sets the value. A failed ASSERT here leaves only this helper,
    // and the test goes on.
    auto* combo = w.infoList()->editorAs<ui::LookupCombo>(QString::fromLatin1(row));
    ASSERT_NE(combo, nullptr);
    const int at = combo->lookupModel()->rowOfKey(key);
    ASSERT_GE(at, 0);
    Q_EMIT combo->activated(at);
}

void clearPick(TradeEntryWindow& w, const char* row) {
    QWidget* combo = w.infoList()->editor(QString::fromLatin1(row));
    ASSERT_NE(combo, nullptr);
    // The row is focused first, so that the Delete key reaches its editor as typed input.
    w.infoList()->focusRow(QString::fromLatin1(row));
    QTest::keyClick(combo, Qt::Key_Delete);
}

// Movement types are chosen by their shown text, such as İADE; a text missing from the list fails
// with that text.
void pickType(TradeEntryWindow& w, const char* text) {
    auto* combo = w.infoList()->editorAs<ui::CodeCombo>(QStringLiteral("HAREKET_TIPI"));
    ASSERT_NE(combo, nullptr);
    const int at = combo->findText(s(text));
    ASSERT_GE(at, 0) << text;
    Q_EMIT combo->activated(at);
}

void tick(TradeEntryWindow& w, const char* row) {
    auto* box = w.infoList()->editorAs<ui::CheckEdit>(QString::fromLatin1(row));
    ASSERT_NE(box, nullptr);
    // click() toggles the box, so ticking a row twice turns its side off again, which the main
    // test relies on.
    box->click();
}

// A net quantity (or the sale's quantity) and a unit price, each written as it is confirmed.
void quantityAndPrice(TradeEntryWindow& w, const QString& quantity, const QString& price) {
    // An empty string leaves that field as it is, which the step table uses for a quantity or
    // price that does not change.
    if (!quantity.isEmpty()) type(w.infoList(), QStringLiteral("MIKTAR"), quantity);
    if (!price.isEmpty()) type(w.infoList(), QStringLiteral("BIRIM_FIYAT"), price);
}

// Keys reach the window's shortcuts only while it is the active window; a window that cannot be
// activated is given up, so that the test does not wait on it.
bool activate(TradeEntryWindow& w) {
    w.activateWindow();
    if (QTest::qWaitForWindowActive(&w)) return true;
    ADD_FAILURE() << "the window did not become active";
    // Discarding closes the modal window, so run returns instead of waiting on it.
    w.discard();
    return false;
}

QString shownAmount(TradeEntryWindow& w) {
    return number(w.infoList()->value(QStringLiteral("TUTAR")));
}

// Each TEST_P runs once for the purchase and once for the sale.
class PurchaseAndSale : public EntryTest, public ::testing::WithParamInterface<Kind> {};

TEST_P(PurchaseAndSale, PostsWhileTypingAndFollowsEveryEdit) {
    const Kind k = GetParam();
    const qint64 id = startNew(k);
    const bool saved = run(k, [&](TradeEntryWindow& w) {
        pickType(w, k.ordinaryType);
        pick(w, "CARI_KART_ID", m_account);
        pick(w, "STOK_KART_ID", m_item);
        tick(w, "CARI_ISLE");
        tick(w, "STOK_ISLE");
        quantityAndPrice(w, QStringLiteral("10"), QStringLiteral("3"));
        // The amount shows before anything is saved, and cannot be typed into.
        EXPECT_EQ(shownAmount(w), QStringLiteral("30"));
        EXPECT_TRUE(w.infoList()->isRowReadOnly(QStringLiteral("TUTAR")));
        // Before any save nothing is committed, yet the window's transaction already holds the
        // stock movement of 10 and the account movement of 30 (10 at price 3). Each confirmed
        // field writes the record and so posts its movements.
        EXPECT_EQ(
            committedCount(QStringLiteral("select count(*) from %1").arg(QLatin1String(k.origin))),
            0);
        EXPECT_EQ(stockSide(k, id), side(k.stockWay, 10, m_item));
        EXPECT_EQ(accountSide(k, id), side(k.accountWay, 30, m_account));

        // A step changes the type, and possibly the cards and values, then gives the quantity the
        // stock movement must show and the expected amount. İADE with quantity 5 at price 3 gives
        // 15. AÇILIŞ keeps 5 at a new price of 4, giving 20 with no account movement. The ordinary
        // type with 6 at 4 and the other cards gives 24.
        struct Step {
            const char* type;
            const char* quantity;  // typed; empty: as it was
            const char* price;
            bool otherCards;
            int shownQuantity;
            int amount;
        };
        // A return turns both movements round; an opening posts stock only.
        for (const Step& step :
             {Step{"İADE", "5", "", false, 5, 15}, Step{"AÇILIŞ", "", "4", false, 5, 20},
              Step{k.ordinaryType, "6", "", true, 6, 24}}) {
            SCOPED_TRACE(step.type);
            pickType(w, step.type);
            if (step.otherCards) {
                pick(w, "CARI_KART_ID", m_otherAccount);
                pick(w, "STOK_KART_ID", m_otherItem);
            }
            quantityAndPrice(w, s(step.quantity), s(step.price));
            EXPECT_EQ(shownAmount(w), QString::number(step.amount));
            // step.type is a UTF-8 literal, so it is compared byte for byte through std::string.
            const bool isReturn = step.type == std::string("İADE");
            const bool opening = step.type == std::string("AÇILIŞ");
            const qint64 item = step.otherCards ? m_otherItem : m_item;
            const qint64 account = step.otherCards ? m_otherAccount : m_account;
            EXPECT_EQ(stockSide(k, id),
                      side(isReturn ? k.returnStockWay : k.stockWay, step.shownQuantity, item));
            EXPECT_EQ(
                accountSide(k, id),
                opening ? QString()
                        : side(isReturn ? k.returnAccountWay : k.accountWay, step.amount, account));
        }

        // Off: the record posts nothing on that side.
        tick(w, "CARI_ISLE");
        tick(w, "STOK_ISLE");
        type(w.infoList(), QStringLiteral("BIRIM_FIYAT"), QStringLiteral("5"));
        EXPECT_EQ(stockSide(k, id), QString());
        EXPECT_EQ(accountSide(k, id), QString());
        // Only stock is turned back on. The saved record therefore keeps a stock movement of 6 of
        // the other item and no account movement.
        tick(w, "STOK_ISLE");
        type(w.infoList(), QStringLiteral("BIRIM_FIYAT"), QStringLiteral("5"));
        w.save();
    });
    EXPECT_TRUE(saved);
    // After Kaydet, the record and its one stock movement are committed. The record has left
    // editing, and the lookup and info row sets the window opened are closed again.
    EXPECT_EQ(
        committedCount(QStringLiteral("select count(*) from %1").arg(QLatin1String(k.origin))), 1);
    EXPECT_EQ(
        committedCount(QStringLiteral("select count(*) from stok_hareket where islem_yeri = '%1'")
                           .arg(QLatin1String(k.origin))),
        1);
    EXPECT_EQ(accountSide(k, id), QString());
    EXPECT_EQ(stockSide(k, id), side(k.stockWay, 6, m_otherItem));
    EXPECT_FALSE(records(k).isEditing());
    EXPECT_FALSE(rs("Tbl_Lkp_Cari").isOpen());
    EXPECT_FALSE(rs("Tbl_Bilgi_Stok").isOpen());
}

// Everything written in the window, the opener's new record included, goes with "Vazgeç".
TEST_P(PurchaseAndSale, VazgecLeavesNoRowAnywhere) {
    const Kind k = GetParam();
    auto fill = [&](TradeEntryWindow& w) {
        pick(w, "CARI_KART_ID", m_account);
        pick(w, "STOK_KART_ID", m_item);
        tick(w, "CARI_ISLE");
        tick(w, "STOK_ISLE");
        quantityAndPrice(w, QStringLiteral("2"), QStringLiteral("7"));
    };
    // With added 0 only the opener's record is filled; with added 2, addRecord adds two more. Each
    // filled record counts 3, so the window holds 3 or 9 rows before Vazgeç and 0 after it.
    for (int added : {0, 2}) {
        SCOPED_TRACE(added);
        startNew(k);
        EXPECT_FALSE(run(k, [&](TradeEntryWindow& w) {
            fill(w);
            for (int i = 0; i < added; ++i) {
                w.addRecord();
                fill(w);
            }
            EXPECT_EQ(recordsAndMovements(k), 3 * (added + 1));
            w.discard();
        }));
        EXPECT_EQ(recordsAndMovements(k), 0);
        // The separate connection confirms that no stock movement reached the database either.
        EXPECT_EQ(committedCount(QStringLiteral("select count(*) from stok_hareket")), 0);
    }

    // A saved record deleted and then given up stays as it was, with its movements.
    const qint64 id = startNew(k);
    ASSERT_TRUE(run(k, [&](TradeEntryWindow& w) {
        fill(w);
        w.save();
    }));
    // Reopens the saved record in editing, as the page does, before the window is shown on it.
    ASSERT_TRUE(records(k).locate(QStringLiteral("ID"), id));
    records(k).edit();
    EXPECT_FALSE(run(k, [&](TradeEntryWindow& w) {
        // The confirmation is answered yes. The delete removes the record and its movements inside
        // the window's transaction, and Vazgeç brings all 3 rows back.
        m_dialogs.answer(true);
        w.deleteRecord();
        EXPECT_EQ(recordsAndMovements(k), 0);
        w.discard();
    }));
    EXPECT_EQ(recordsAndMovements(k), 3);
    EXPECT_EQ(stockSide(k, id), side(k.stockWay, 2, m_item));
}

TEST_P(PurchaseAndSale, DeleteAsksAndRefusesOnNothing) {
    const Kind k = GetParam();
    const qint64 id = startNew(k);
    run(k, [&](TradeEntryWindow& w) {
        auto* sale = qobject_cast<trade::Frm_Satis*>(&w);
        // On the sale window, page 2 is brought forward first, to check that a delete brings page
        // 0 to the front.
        if (sale) sale->pages()->setCurrentIndex(2);
        // The first question is answered no, so the record must still exist afterwards.
        m_dialogs.answer(false);
        w.deleteRecord();
        // The sale's page comes to the front before the question.
        if (sale) {
            EXPECT_EQ(sale->pages()->currentIndex(), 0);
        }
        EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where id = :I")
                            .arg(QLatin1String(k.origin)),
                        id),
                  1);
        m_dialogs.answer(true);
        w.deleteRecord();
        EXPECT_EQ(records(k).rowCount(), 0);
        // A third delete, with no record left, gives an information message instead of a question,
        // which makes three dialogs in all.
        w.deleteRecord();
        w.save();
    });
    ASSERT_EQ(m_dialogs.shown().size(), 3);
    EXPECT_EQ(m_dialogs.shown()[0].text, s("Bu kaydı silmek istiyor musunuz?"));
    EXPECT_EQ(m_dialogs.shown()[0].caption, s("Dikkat"));
    EXPECT_EQ(m_dialogs.shown()[2].text, s("Silinecek kayıt bulunamadı."));
    EXPECT_FALSE(m_dialogs.shown()[2].question);
    // Kaydet after the delete commits the removal, so no record of the kind remains.
    EXPECT_EQ(
        committedCount(QStringLiteral("select count(*) from %1").arg(QLatin1String(k.origin))), 0);
}

// A statement opens the window that owns a movement, from the account side and the stock side.
TEST_P(PurchaseAndSale, OpensFromMovementsByOrigin) {
    const Kind k = GetParam();
    const QString table = QString::fromLatin1(k.origin).toLower();
    fb::Transaction& tr = m_company.IBTransaction();
    const qint64 id = fb::nextValue(tr, QStringLiteral("GEN_%1_ID").arg(QLatin1String(k.origin)));
    // A record inserted straight into the table with both sides on, 4 at price 3, so the database
    // produces its movements with an amount of 12.
    fb::Statement::run(
        tr,
        QStringLiteral(
            "insert into %1 (id, tarih, cari_kart_id, stok_kart_id, miktar, birim_fiyat, "
            "stok_isle, cari_isle) values (:ID, '2024-05-02', :C, :S, 4, 3, 1, 1)")
            .arg(table),
        {{QStringLiteral("ID"), id},
         {QStringLiteral("C"), m_account},
         {QStringLiteral("S"), m_item}});
    // Another record, so that the window shows the one asked for and that alone.
    fb::Statement::run(
        tr, QStringLiteral("insert into %1 (id, miktar) values (:ID, 1)").arg(table),
        {{QStringLiteral("ID"),
          fb::nextValue(tr, QStringLiteral("GEN_%1_ID").arg(QLatin1String(k.origin)))}});
    // Both rows are committed here so that the later committedCount can see what the windows save.
    tr.commitRetaining();

    // Gives the movement column that holds the owning record's ID. The owner read from each
    // movement table must be the record inserted above.
    const QString column = accounts::originRecordColumn(QString::fromLatin1(k.origin));
    struct Opening {
        const char* movements;
        int amountBefore;
        const char* quantity;
        int amountAfter;
    };
    // The first opening, from the account movement, sets the quantity to 5, so the amount becomes
    // 15 at price 3. The second, from the stock movement, starts from that saved 15 and sets 6 for
    // 18, which shows the first save reached the record.
    for (const Opening& o :
         {Opening{"cari_hareket", 12, "5", 15}, Opening{"stok_hareket", 15, "6", 18}}) {
        SCOPED_TRACE(o.movements);
        const qint64 owner =
            fb::Statement::scalar(tr,
                                  QStringLiteral("select %1 from %2 where %1 is not null")
                                      .arg(column, QLatin1String(o.movements)),
                                  {})
                .toLongLong();
        ASSERT_EQ(owner, id);
        whenModal<TradeEntryWindow>([&](TradeEntryWindow& w) {
            // The window must open in mode 1, on a row set that holds the asked-for record alone
            // and is in editing.
            EXPECT_EQ(w.mode(), 1);
            EXPECT_EQ(records(k).rowCount(), 1);
            EXPECT_TRUE(records(k).isEditing());
            EXPECT_EQ(shownAmount(w), QString::number(o.amountBefore));
            EXPECT_EQ(w.itemText(QStringLiteral("ADI")), s("Vida M8"));
            type(w.infoList(), QStringLiteral("MIKTAR"), QString::fromLatin1(o.quantity));
            w.save();
        });
        EXPECT_TRUE(
            accounts::openByOrigin(m_company, QString::fromLatin1(k.origin), owner, nullptr));
        // After the window closes, the row set that the origin opened is closed again.
        EXPECT_FALSE(records(k).isOpen());
        EXPECT_EQ(accountSide(k, id), side(k.accountWay, o.amountAfter, m_account));
    }
    // Only the inserted record ends with quantity 6 in committed data; the second record keeps its
    // 1.
    EXPECT_EQ(committedCount(QStringLiteral("select count(*) from %1 where miktar = 6").arg(table)),
              1);
}

INSTANTIATE_TEST_SUITE_P(Trade, PurchaseAndSale, ::testing::Values(kPurchase, kSale), kindName);

// --- the sale window's own parts ---

class SaleWindow : public EntryTest {
  protected:
    // What the plan page writes: a plan movement of the current sale.
    void addPlanMovement(int amount) {
        // The plan row set must already be open, as the sale window has it. The row is an account
        // movement marked TAKSIT_SATIS = 1 and tied to the current sale by SATIS_ID.
        data::RowSet& plan = rs("Tbl_Satis_Taksit");
        ASSERT_TRUE(plan.isOpen());
        plan.append();
        plan.setValue(QStringLiteral("CARI_KART_ID"), m_account);
        plan.setValue(QStringLiteral("TARIH"), QDate::currentDate());
        plan.setValue(QStringLiteral("BORC_ALACAK"), QStringLiteral("A"));
        plan.setValue(QStringLiteral("TUTAR"), amount);
        plan.setValue(QStringLiteral("ISLEM_YERI"), QStringLiteral("CH"));
        plan.setValue(QStringLiteral("SATIS_ID"), rs("Tbl_Satis").value(QStringLiteral("ID")));
        plan.setValue(QStringLiteral("TAKSIT_SATIS"), 1);
        plan.post();
    }
    // What the shipment page writes: a shipment of the current sale, and the delivered sum.
    void addShipment(int quantity) {
        // Opens the shipments if needed, appends one for the current sale, posts it and recomputes
        // the delivered sum, as the shipments page does.
        data::RowSet& shipments = rs("Tbl_Sevkiyat");
        if (!shipments.isOpen()) shipments.open();
        shipments.append();
        shipments.setValue(QStringLiteral("SATIS_ID"), rs("Tbl_Satis").value(QStringLiteral("ID")));
        shipments.setValue(QStringLiteral("TARIH"), QDate::currentDate());
        shipments.setValue(QStringLiteral("MIKTAR"), quantity);
        shipments.post();
        trade::updateDeliveredSum(m_company);
    }
    qint64 detailRows() {
        // Counts the plan movements and the shipments as the window's transaction sees them.
        return count(QStringLiteral(
                   "select count(*) from cari_hareket where taksit_satis = 1 and id <> :I")) +
               count(QStringLiteral("select count(*) from sevkiyat where id <> :I"));
    }
};

TEST_F(SaleWindow, PlanAndShipmentsGoWithTheSale) {
    // keep false discards the window and keep true saves it. Each round must leave 0 or 1 of the
    // sale, its plan movement, its shipment and its stock movement in committed data.
    for (bool keep : {false, true}) {
        SCOPED_TRACE(keep);
        const qint64 id = startNew(kSale);
        const bool saved = run(kSale, [&](TradeEntryWindow& w) {
            pick(w, "CARI_KART_ID", m_account);
            pick(w, "STOK_KART_ID", m_item);
            quantityAndPrice(w, QStringLiteral("8"), QStringLiteral("5"));
            // Ticking alone writes the sale, and the database posts its stock at once.
            tick(w, "STOK_ISLE");
            EXPECT_EQ(stockSide(kSale, id), side("C", 8, m_item));
            addPlanMovement(15);
            addShipment(3);
            EXPECT_EQ(number(w.infoList()->value(QStringLiteral("TESLIM_MIKTARI"))),
                      QStringLiteral("3"));
            // With 3 delivered, raising the quantity from 8 to 10 leaves 7 pending, while the
            // delivered sum stays at 3.
            type(w.infoList(), QStringLiteral("MIKTAR"), QStringLiteral("10"));
            EXPECT_EQ(number(w.infoList()->value(QStringLiteral("BEKLEYEN_MIKTAR"))),
                      QStringLiteral("7"));
            EXPECT_EQ(number(w.infoList()->value(QStringLiteral("TESLIM_MIKTARI"))),
                      QStringLiteral("3"));
            // A shipment still being typed is written by "Kaydet".
            rs("Tbl_Sevkiyat").setValue(QStringLiteral("EVRAK_NO"), QStringLiteral("IR-1"));
            // One plan movement and one shipment exist so far in the window's transaction.
            EXPECT_EQ(detailRows(), 2);
            if (keep)
                w.save();
            else
                w.discard();
        });
        EXPECT_EQ(saved, keep);
        EXPECT_EQ(committedCount(QStringLiteral("select count(*) from satis")), keep ? 1 : 0);
        EXPECT_EQ(committedCount(
                      QStringLiteral("select count(*) from cari_hareket where taksit_satis = 1")),
                  keep ? 1 : 0);
        EXPECT_EQ(
            committedCount(QStringLiteral("select count(*) from sevkiyat where evrak_no = 'IR-1'")),
            keep ? 1 : 0);
        EXPECT_EQ(committedCount(QStringLiteral("select count(*) from stok_hareket")),
                  keep ? 1 : 0);
        EXPECT_FALSE(rs("Tbl_Satis_Taksit").isOpen());
        // The shipments row set is closed at the end of each round, so the next round opens it
        // anew.
        rs("Tbl_Sevkiyat").close();
    }
}

// A further sale keeps what the pages were typing for the sale before, and the pages follow
// the new sale.
TEST_F(SaleWindow, AnotherSaleKeepsThePendingShipment) {
    startNew(kSale);
    run(kSale, [&](TradeEntryWindow& w) {
        auto* sale = qobject_cast<trade::Frm_Satis*>(&w);
        ASSERT_NE(sale, nullptr);
        // The shipments page shows the sale's shipments when it comes to the front; the edit
        // is made there, as the shipment window leaves it.
        sale->pages()->setCurrentIndex(2);
        addShipment(2);
        rs("Tbl_Sevkiyat").setValue(QStringLiteral("EVRAK_NO"), QStringLiteral("IR-2"));
        // A new record brings page 0 forward and writes the pending IR-2 edit. The shipments then
        // follow the new sale, which has none.
        w.addRecord();
        EXPECT_EQ(sale->pages()->currentIndex(), 0);
        EXPECT_EQ(count(QStringLiteral(
                      "select count(*) from sevkiyat where evrak_no = 'IR-2' and id <> :I")),
                  1);
        EXPECT_EQ(rs("Tbl_Sevkiyat").rowCount(), 0);
        // The window's transaction now holds two sales, the opener's and the added one.
        EXPECT_EQ(count(QStringLiteral("select count(*) from satis where id <> :I")), 2);
        w.discard();
    });
    // Vazgeç takes the written shipment away along with both sales.
    EXPECT_EQ(detailRows(), 0);
    rs("Tbl_Sevkiyat").close();
}

// --- the purchase window's own parts ---

using PurchaseWindow = EntryTest;

// DOLU 12 less BOS 2 gives a MIKTAR of 10, and at price 2 the amount is 20.
TEST_F(PurchaseWindow, NetQuantityFromFullAndEmpty) {
    startNew(kPurchase);
    run(kPurchase, [&](TradeEntryWindow& w) {
        type(w.infoList(), QStringLiteral("BIRIM_FIYAT"), QStringLiteral("2"));
        type(w.infoList(), QStringLiteral("DOLU"), QStringLiteral("12"));
        type(w.infoList(), QStringLiteral("BOS"), QStringLiteral("2"));
        EXPECT_EQ(number(w.infoList()->value(QStringLiteral("MIKTAR"))), QStringLiteral("10"));
        EXPECT_EQ(shownAmount(w), QStringLiteral("20"));
        w.discard();
    });
}

TEST_F(PurchaseWindow, AccountAndItemPanels) {
    qint64 newItem = 0;
    // A movement of 100 on the fixture's account (way B) and a stock entry of 7 for its item, so
    // their panels show a balance state and a total.
    addMovement(QStringLiteral("B"), 100);
    addStockMovement(QStringLiteral("G"), 7);
    startNew(kPurchase);
    run(kPurchase, [&](TradeEntryWindow& w) {
        EXPECT_EQ(w.accountText(QStringLiteral("UNVANI")), QString());
        pick(w, "CARI_KART_ID", m_account);
        EXPECT_EQ(w.accountText(QStringLiteral("UNVANI")), s("Öztürk Gıda"));
        EXPECT_EQ(w.accountText(QStringLiteral("TEL_NO_1")), s("0212 555 11 22"));
        EXPECT_EQ(w.accountText(QStringLiteral("BAKIYE_DURUM")), s("BİZE BORÇLU"));
        EXPECT_EQ(w.accountText(QStringLiteral("TOPLAM_BORC")), accounts::moneyText(100));
        pick(w, "CARI_KART_ID", m_otherAccount);
        EXPECT_EQ(w.accountText(QStringLiteral("UNVANI")), s("Yıldız Ticaret"));
        EXPECT_EQ(w.accountText(QStringLiteral("ADRES_1")), s("Atatürk Cad. 5"));
        // The other account has no movements, so its total is what moneyText gives for a null
        // value.
        EXPECT_EQ(w.accountText(QStringLiteral("TOPLAM_BORC")),
                  QString(accounts::moneyText(QVariant())));
        // Clearing the account empties every panel field, the total included.
        clearPick(w, "CARI_KART_ID");
        EXPECT_EQ(w.accountText(QStringLiteral("UNVANI")), QString());
        EXPECT_EQ(w.accountText(QStringLiteral("TOPLAM_BORC")), QString());

        pick(w, "STOK_KART_ID", m_item);
        EXPECT_EQ(w.itemText(QStringLiteral("ADI")), s("Vida M8"));
        EXPECT_EQ(w.itemText(QStringLiteral("KODU")), s("V-8"));
        EXPECT_EQ(w.itemText(QStringLiteral("BAKIYE_DURUM")), s("STOK MEVCUT"));
        // A new purchase keeps showing the last cards until it has its own.
        w.addRecord();
        EXPECT_EQ(w.itemText(QStringLiteral("ADI")), s("Vida M8"));
        // "Seç": the stock search sets the item and writes the purchase, as that window does.
        stock::links().search = [&](data::CompanyData&, stock::SearchPurpose purpose, QWidget*) {
            EXPECT_EQ(purpose, stock::SearchPurpose::PurchaseItem);
            // An item made there, after the window read its lists.
            fb::Transaction& tr = m_company.IBTransaction();
            newItem = fb::nextValue(tr, QStringLiteral("GEN_STOK_KART_ID"));
            fb::Statement::run(
                tr,
                QStringLiteral(
                    "insert into stok_kart (id, adi, kodu) values (:ID, 'Pul M8', 'P-8')"),
                {{QStringLiteral("ID"), newItem}});
            data::RowSet& r = records(kPurchase);
            r.setValue(QStringLiteral("STOK_KART_ID"), newItem);
            r.post();
            return false;
        };
        w.chooseItem();
        EXPECT_EQ(w.itemText(QStringLiteral("ADI")), s("Pul M8"));
        // The new card has no movements, so its state is STOK YOK.
        EXPECT_EQ(w.itemText(QStringLiteral("BAKIYE_DURUM")), s("STOK YOK"));
        EXPECT_EQ(
            w.infoList()->editorAs<ui::LookupCombo>(QStringLiteral("STOK_KART_ID"))->currentText(),
            s("Pul M8"));
        w.discard();
    });
}

TEST_F(PurchaseWindow, CompanyCaptionsReplaceTheCustomLabels) {
    fb::Transaction& tr1 = m_company.IBTransaction1();
    // The captions come from TANIMLAR through the second transaction. An empty caption must
    // replace the custom label with an empty one.
    fb::Statement::run(
        tr1,
        QStringLiteral("update tanimlar set alis_ozel_alan_1 = 'Sürücü', alis_ozel_alan_2 = ''"),
        {});
    tr1.commitRetaining();
    // The definitions row set is refreshed if it is already open, so the window reads the new
    // captions.
    if (rs("Tbl_Tanimlar").isOpen()) rs("Tbl_Tanimlar").refresh();
    startNew(kPurchase);
    run(kPurchase, [&](TradeEntryWindow& w) {
        EXPECT_EQ(w.detailList()->caption(QStringLiteral("OZEL_ALAN_1")), s("Sürücü"));
        EXPECT_EQ(w.detailList()->caption(QStringLiteral("OZEL_ALAN_2")), QString());
        w.discard();
    });
}

TEST_F(PurchaseWindow, ValueListFilesCreatedEmptyAndSavedOnKaydet) {
    const QString eden = core::ProgramFolder::valueListFile(23);
    const QString alan = core::ProgramFolder::valueListFile(24);
    // eden starts with no file and alan with one entry. Opening the window must create the missing
    // file empty and leave alan as it is.
    QFile::remove(eden);
    ASSERT_TRUE(core::ValueList::write(alan, {s("Ali")}, nullptr));

    startNew(kPurchase);
    run(kPurchase, [&](TradeEntryWindow& w) {
        EXPECT_TRUE(QFile::exists(eden));
        EXPECT_TRUE(core::ValueList::read(eden).isEmpty());
        // A name typed in a window that is then given up leaves the list file untouched.
        type(w.sideList(), QStringLiteral("TESLIM_EDEN"), s("Veli"));
        w.discard();
    });
    // Given up: the lists stay as they were.
    EXPECT_TRUE(core::ValueList::read(eden).isEmpty());

    startNew(kPurchase);
    run(kPurchase, [&](TradeEntryWindow& w) {
        type(w.sideList(), QStringLiteral("TESLIM_EDEN"), s("Mehmet Kaya"));
        w.save();
    });
    // Kaydet adds the typed name to its own list and does not touch the other list.
    EXPECT_EQ(core::ValueList::read(eden), QStringList{s("Mehmet Kaya")});
    EXPECT_EQ(core::ValueList::read(alan), QStringList{s("Ali")});
}

// Tab and Enter walk the fields in the same order, past the amount, "Seç" and the notes, and
// from the last field back to the first.
TEST_F(PurchaseWindow, TabAndEnterWalkTheFieldsInOrder) {
    // The expected walk ends back at TARIH, so the key is pressed one time fewer than the list is
    // long.
    const QStringList order = {QStringLiteral("TARIH"),        QStringLiteral("SAAT"),
                               QStringLiteral("HAREKET_TIPI"), QStringLiteral("CARI_KART_ID"),
                               QStringLiteral("STOK_KART_ID"), QStringLiteral("DOLU"),
                               QStringLiteral("BOS"),          QStringLiteral("MIKTAR"),
                               QStringLiteral("BIRIM"),        QStringLiteral("BIRIM_FIYAT"),
                               QStringLiteral("CARI_ISLE"),    QStringLiteral("STOK_ISLE"),
                               QStringLiteral("EVRAK_NO"),     QStringLiteral("VADE_TARIHI"),
                               QStringLiteral("ARAC_TURU"),    QStringLiteral("ARAC_PLAKA"),
                               QStringLiteral("OZEL_ALAN_1"),  QStringLiteral("OZEL_ALAN_2"),
                               QStringLiteral("OZEL_ALAN_3"),  QStringLiteral("TESLIM_EDEN"),
                               QStringLiteral("TESLIM_ALAN"),  QStringLiteral("TARIH")};
    // Maps the focused widget to its row by climbing its parents to one whose object name is in
    // the order, since focus may sit in an inner part of an editor.
    auto rowOf = [&](QWidget* f) {
        for (; f; f = f->parentWidget())
            if (order.contains(f->objectName())) return f->objectName();
        return QString();
    };
    startNew(kPurchase);
    run(kPurchase, [&](TradeEntryWindow& w) {
        if (!activate(w)) return;
        // The same walk is checked for Tab and for Return, each starting again from TARIH.
        for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Return}) {
            SCOPED_TRACE(key == Qt::Key_Tab ? "Tab" : "Enter");
            w.infoList()->focusRow(QStringLiteral("TARIH"));
            QStringList walked = {rowOf(QApplication::focusWidget())};
            for (int i = 1; i < order.size(); ++i) {
                QTest::keyClick(QApplication::focusWidget(), key);
                walked << rowOf(QApplication::focusWidget());
            }
            EXPECT_EQ(walked, order);
        }
        w.discard();
    });
}

TEST_F(PurchaseWindow, KeysEnterEscAndFunctionKeys) {
    startNew(kPurchase);
    const bool saved = run(kPurchase, [&](TradeEntryWindow& w) {
        if (!activate(w)) return;
        // Focus opens on the date.
        EXPECT_EQ(QApplication::focusWidget(), w.infoList()->editor(QStringLiteral("TARIH")));
        // Escape alone must not close the window.
        QTest::keyClick(&w, Qt::Key_Escape);
        EXPECT_TRUE(w.isVisible());
        w.notes()->setFocus();
        QTest::keyClicks(w.notes(), QStringLiteral("Kantar fisi"));
        // Return in the notes moves focus on without adding a line break, so the note stays one
        // line.
        QTest::keyClick(w.notes(), Qt::Key_Return);
        EXPECT_EQ(w.notes()->toPlainText(), s("Kantar fisi"));
        EXPECT_NE(QApplication::focusWidget(), w.notes());
        QWidget* focused = QApplication::focusWidget();
        // F2 saves. If nothing has focus, the key goes to the window itself.
        QTest::keyClick(focused ? focused : &w, Qt::Key_F2);
    });
    EXPECT_TRUE(saved);
    EXPECT_EQ(
        committedCount(QStringLiteral("select count(*) from alis where notlar = 'Kantar fisi'")),
        1);

    startNew(kPurchase);
    EXPECT_FALSE(run(kPurchase, [&](TradeEntryWindow& w) {
        if (!activate(w)) return;
        // F3 must close the window without saving. If the window stays open, it is discarded so
        // that run can return.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
        if (w.isVisible()) {
            ADD_FAILURE() << "F3 left the window open";
            w.discard();
        }
    }));
    // One purchase remains, the one saved with F2; the record opened for F3 went with its window.
    EXPECT_EQ(count(QStringLiteral("select count(*) from alis where id <> :I")), 1);
}

}  // namespace

// A copy stored as copied ("Satır Kopyala" marks it so that its insert is not processed) is
// posted to stock and account by "Kaydet", also when nothing in it was changed.
TEST_P(PurchaseAndSale, ACopySavedUntouchedIsPosted) {
    const Kind& k = GetParam();
    // The source record is filled and posted through the row set, then committed, so the database
    // has produced its movements.
    const qint64 source = startNew(k);
    data::RowSet& r = records(k);
    r.setValue(QStringLiteral("CARI_KART_ID"), m_account);
    r.setValue(QStringLiteral("STOK_KART_ID"), m_item);
    r.setValue(QStringLiteral("MIKTAR"), QVariant::fromValue(core::Decimal::fromInteger(3)));
    r.setValue(QStringLiteral("BIRIM_FIYAT"), QVariant::fromValue(core::Decimal::fromInteger(10)));
    r.setValue(QStringLiteral("CARI_ISLE"), 1);
    r.setValue(QStringLiteral("STOK_ISLE"), 1);
    r.post();
    m_company.IBTransaction().commitRetaining();

    const QString table = QString::fromLatin1(k.origin);
    const qint64 copy = fb::nextValue(m_company.IBTransaction(),
                                      QStringLiteral("GEN_%1_ID").arg(table));
    // KOPYA_ISLEMSIZ is called with the table and the next ID before the copy is inserted. As the
    // check below expects, this marks that ID so its insert produces no movements.
    fb::Statement::run(m_company.IBTransaction(),
                       QStringLiteral("execute procedure KOPYA_ISLEMSIZ('%1', :ID)").arg(table),
                       {{QStringLiteral("ID"), copy}});
    fb::Statement::run(m_company.IBTransaction(),
                       QStringLiteral("insert into %1 (ID, TARIH, CARI_KART_ID, STOK_KART_ID, MIKTAR, "
                                      "BIRIM_FIYAT, TUTAR, CARI_ISLE, STOK_ISLE) select :ID, TARIH, "
                                      "CARI_KART_ID, STOK_KART_ID, MIKTAR, BIRIM_FIYAT, TUTAR, CARI_ISLE, "
                                      "STOK_ISLE from %1 where ID = :S")
                           .arg(table),
                       {{QStringLiteral("ID"), copy}, {QStringLiteral("S"), source}});
    const QString produced =
        QStringLiteral("select count(*) from %1 where %2_ID = :I");
    // The copy has no account movement yet.
    ASSERT_EQ(count(produced.arg(QStringLiteral("cari_hareket"), table), copy), 0);
    // A refresh lets the row set see the inserted copy, which is then located and opened in
    // editing.
    r.refresh();
    ASSERT_TRUE(r.locate(QStringLiteral("ID"), copy));
    r.edit();
    // Kaydet with nothing changed must still post one account movement and one stock movement for
    // the copy.
    EXPECT_TRUE(run(k, [](TradeEntryWindow& w) { w.save(); }));
    EXPECT_EQ(committedCount(QStringLiteral("select count(*) from cari_hareket where %1_ID = %2")
                                 .arg(table)
                                 .arg(copy)),
              1);
    EXPECT_EQ(committedCount(QStringLiteral("select count(*) from stok_hareket where %1_ID = %2")
                                 .arg(table)
                                 .arg(copy)),
              1);
}
