// Purchases and sales: their derived values (R2, R3), the stock and account movements they
// produce (R4, R6, R11), shipments (R9) and what a deleted sale takes with it (R8).

#include "db/schema_fixture.h"

namespace schematest {
namespace {

// Drives the ALIS and SATIS tables through the fixture's transaction tr() and checks three things:
// the values the schema derives on those rows, the STOK_HAREKET and CARI_HAREKET rows they
// produce, and the account and item totals those rows move. Each test writes rows with insertRow,
// updateRow or addTrade, then reads them back two ways. rowText joins the asked columns with '/'
// and shows nulls as (null). producedStockMovements and producedAccountMovements return the ids of
// the movements an owner row produced. Tests that end in a commit also require
// committedDifferences to be empty, so the check rules agree with what was stored.
class SchemaTradeTest : public SchemaTest {
  protected:
    qint64 addPurchase(Fields fields) { return insertRow(tr(), "ALIS", std::move(fields)); }
    qint64 addSale(Fields fields) { return insertRow(tr(), "SATIS", std::move(fields)); }
    // A complete purchase or sale of quantity 10 at 12.5 that posts to both sides.
    qint64 addTrade(const QString& table, qint64 account, qint64 item, Fields more = {}) {
        // Every trade gets the same fixed values, so the parameterised cases can expect 10 × 12.5
        // = 125 on the account and 10 on the item. The fixed date keeps the day fields the same
        // from run to run.
        Fields f{{"TARIH", date(2024, 8, 1)},
                 {"CARI_KART_ID", account},
                 {"STOK_KART_ID", item},
                 {"MIKTAR", dec("10")},
                 {"BIRIM_FIYAT", dec("12.5")},
                 {"STOK_ISLE", 1},
                 {"CARI_ISLE", 1}};
        f.insert(f.end(), more.begin(), more.end());
        return insertRow(tr(), table, std::move(f));
    }
    // Only the number of produced rows matters where these two helpers are used, not their ids.
    std::size_t stockCount(const QString& owner, qint64 id) {
        return producedStockMovements(tr(), owner, id).size();
    }
    std::size_t accountCount(const QString& owner, qint64 id) {
        return producedAccountMovements(tr(), owner, id).size();
    }
};

// Even a row with no item, account or flags gets TUTAR 0 rather than null, and GUN, AY and YIL
// split from TARIH. With STOK_ISLE and CARI_ISLE unset, nothing is produced.
TEST_F(SchemaTradeTest, BlankNewRowsProduceNothing) {
    const qint64 purchase = addPurchase({{"TARIH", date(2024, 6, 15)}, {"SAAT", QTime(10, 30)}});
    EXPECT_EQ(rowText(tr(), "ALIS", purchase, "TUTAR, GUN, AY, YIL"), "0.000000/15/6/2024");
    const qint64 sale = addSale({{"TARIH", date(2024, 6, 16)}});
    // A sale with no MIKTAR and no shipment shows BEKLEYEN_MIKTAR 0 and no TESLIM_TARIHI.
    EXPECT_EQ(rowText(tr(), "SATIS", sale, "TUTAR, GUN, BEKLEYEN_MIKTAR, TESLIM_TARIHI"),
              "0.000000/16/0.0000/(null)");
    EXPECT_EQ(stockCount("ALIS", purchase) + accountCount("ALIS", purchase), 0u);
    EXPECT_EQ(stockCount("SATIS", sale) + accountCount("SATIS", sale), 0u);
}

TEST_F(SchemaTradeTest, PurchasePostsToItemAndSupplier) {
    const qint64 account = addAccount(tr(), "TEDARİKÇİ");
    const qint64 item = addItem(tr(), "UN");
    const qint64 id = addPurchase({{"TARIH", date(2024, 6, 15)}});
    // The row is inserted bare and filled here, so derivation and production run on update as well
    // as on insert. TUTAR 1 and GUN 1 are written on purpose and get overwritten: TUTAR = 12 ×
    // 7.25 = 87, and GUN = 15 from TARIH.
    updateRow(tr(), "ALIS", id,
              {{"CARI_KART_ID", account},
               {"STOK_KART_ID", item},
               {"MIKTAR", dec("12")},
               {"BIRIM_FIYAT", dec("7.25")},
               {"BIRIM", "KG"},
               {"EVRAK_NO", "A-1"},
               {"VADE_TARIHI", date(2024, 7, 15)},
               {"HAREKET_TIPI", "FATURA"},
               {"STOK_ISLE", 1},
               {"CARI_ISLE", 1},
               {"TUTAR", dec("1")},
               {"GUN", 1}});
    EXPECT_EQ(rowText(tr(), "ALIS", id, "TUTAR, GUN"), "87.000000/15");

    // Exactly one movement of each kind is produced. Each copies the owner's fields, carries
    // ISLEM_YERI ALIS and EDIT_RECORD 1, and takes ACIKLAMA from the table and type. The stock
    // movement has no CARI_HAREKET_ID.
    const auto stock = producedStockMovements(tr(), "ALIS", id);
    const auto posting = producedAccountMovements(tr(), "ALIS", id);
    ASSERT_EQ(stock.size(), 1u);
    ASSERT_EQ(posting.size(), 1u);
    EXPECT_EQ(rowText(tr(), "STOK_HAREKET", stock[0],
                      "ISLEM_YERI, STOK_KART_ID, CARI_KART_ID, GIRIS_CIKIS, MIKTAR, BIRIM_FIYAT, "
                      "TUTAR, BIRIM, EVRAK_NO, HAREKET_TIPI, TARIH, VADE_TARIHI, ACIKLAMA, "
                      "EDIT_RECORD, CARI_HAREKET_ID"),
              QStringLiteral("ALIS/%1/%2/G/12.0000/7.250000/87.000000/KG/A-1/FATURA/2024-06-15/"
                             "2024-07-15/ALIŞ/1/(null)")
                  .arg(item)
                  .arg(account));
    EXPECT_EQ(rowText(tr(), "CARI_HAREKET", posting[0],
                      "ISLEM_YERI, CARI_KART_ID, BORC_ALACAK, TUTAR, EVRAK_TIPI, ACIKLAMA, "
                      "STOK_KART_ID, STOK_GIRIS_CIKIS, VADE_TARIHI, EDIT_RECORD, TAKSIT_SATIS"),
              QStringLiteral("ALIS/%1/A/87.000000/FATURA/ALIŞ/%2/G/2024-07-15/1/(null)")
                  .arg(account)
                  .arg(item));
    // The third value of totals names the side that outweighs, K when both columns are equal, as
    // the later tests show. The supplier ends with 87 in the second column on side A, and the item
    // with 12 on G.
    EXPECT_EQ(accountTotals(tr(), account), totals("0", "87", "A"));
    EXPECT_EQ(stockTotals(tr(), item), totals("12", "0", "G"));

    // Later changes are followed by the same rows.
    updateRow(tr(), "ALIS", id, {{"MIKTAR", dec("2")}, {"EVRAK_NO", "A-2"}});
    // The same ids come back, so an update rewrites the produced rows in place. The posting
    // follows the change: 2 × 7.25 = 14.5 with EVRAK_NO A-2.
    EXPECT_EQ(producedStockMovements(tr(), "ALIS", id), stock);
    EXPECT_EQ(producedAccountMovements(tr(), "ALIS", id), posting);
    EXPECT_EQ(rowText(tr(), "CARI_HAREKET", posting[0], "TUTAR, EVRAK_NO"), "14.500000/A-2");
    // The item total becomes 2 rather than 12 + 2, because the old quantity is taken back before
    // the new one is posted.
    EXPECT_EQ(stockTotals(tr(), item), totals("2", "0", "G"));
    tr().commit();
    EXPECT_EQ(committedDifferences(), QStringList());
}

// One row of the type table. stock and posting hold the expected '/'-joined columns, and a null
// posting means no account movement may exist at all.
struct TypeCase {
    const char* table;
    const char* type;     // HAREKET_TIPI
    const char* stock;    // GIRIS_CIKIS/ACIKLAMA of the stock movement
    const char* posting;  // BORC_ALACAK/EVRAK_TIPI/ACIKLAMA/STOK_GIRIS_CIKIS, or none
    Totals accountAfter;  // of 10 x 12.5
    Totals itemAfter;
};

// Names each instance in gtest output by table and type; without it gtest would print the struct
// as raw bytes.
void PrintTo(const TypeCase& c, std::ostream* out) {
    *out << c.table << " " << (c.type ? c.type : "(null)");
}

class SchemaTradeTypeTest : public SchemaTradeTest,
                            public ::testing::WithParamInterface<TypeCase> {};

// HAREKET_TIPI alone decides the directions. A null or plain type goes the table's usual way, İADE
// reverses both the stock and the account side, and AÇILIŞ moves stock only.
TEST_P(SchemaTradeTypeTest, TypeDecidesTheDirections) {
    const TypeCase& c = GetParam();
    const qint64 account = addAccount(tr());
    const qint64 item = addItem(tr());
    const qint64 id = addTrade(c.table, account, item, {{"HAREKET_TIPI", text(c.type)}});
    const auto stock = producedStockMovements(tr(), c.table, id);
    const auto posting = producedAccountMovements(tr(), c.table, id);
    ASSERT_EQ(stock.size(), 1u);
    EXPECT_EQ(rowText(tr(), "STOK_HAREKET", stock[0], "GIRIS_CIKIS, ACIKLAMA"),
              QString::fromUtf8(c.stock));
    // When no posting is expected, the account totals must stay at 0/0 K.
    if (c.posting) {
        ASSERT_EQ(posting.size(), 1u);
        EXPECT_EQ(rowText(tr(), "CARI_HAREKET", posting[0],
                          "BORC_ALACAK, EVRAK_TIPI, ACIKLAMA, STOK_GIRIS_CIKIS"),
                  QString::fromUtf8(c.posting));
    } else {
        EXPECT_TRUE(posting.empty());
    }
    EXPECT_EQ(accountTotals(tr(), account), c.accountAfter);
    EXPECT_EQ(stockTotals(tr(), item), c.itemAfter);
    tr().commit();
    EXPECT_EQ(committedDifferences(), QStringList());
}

// EVRAK_TIPI repeats the type exactly as written, lower case included, or the table's own word
// when the type is null. The iade and açılış rows pass only if types match regardless of case.
INSTANTIATE_TEST_SUITE_P(
    Types, SchemaTradeTypeTest,
    ::testing::Values(TypeCase{"ALIS", nullptr, "G/ALIŞ", "A/ALIŞ/ALIŞ/G", totals("0", "125", "A"),
                               totals("10", "0", "G")},
                      TypeCase{"ALIS", "FATURA", "G/ALIŞ", "A/FATURA/ALIŞ/G",
                               totals("0", "125", "A"), totals("10", "0", "G")},
                      TypeCase{"ALIS", "İADE", "C/ALIŞ İADE", "B/İADE/ALIŞ İADE/C",
                               totals("125", "0", "B"), totals("0", "10", "C")},
                      // The types compare on the Turkish case-insensitive collation.
                      TypeCase{"ALIS", "iade", "C/ALIŞ İADE", "B/iade/ALIŞ İADE/C",
                               totals("125", "0", "B"), totals("0", "10", "C")},
                      TypeCase{"ALIS", "AÇILIŞ", "G/AÇILIŞ", nullptr, totals("0", "0", "K"),
                               totals("10", "0", "G")},
                      TypeCase{"SATIS", nullptr, "C/SATIŞ", "B/SATIŞ/SATIŞ/C",
                               totals("125", "0", "B"), totals("0", "10", "C")},
                      TypeCase{"SATIS", "SATIŞ", "C/SATIŞ", "B/SATIŞ/SATIŞ/C",
                               totals("125", "0", "B"), totals("0", "10", "C")},
                      TypeCase{"SATIS", "İADE", "G/SATIŞ İADE", "A/İADE/SATIŞ İADE/G",
                               totals("0", "125", "A"), totals("10", "0", "G")},
                      TypeCase{"SATIS", "açılış", "C/AÇILIŞ", nullptr, totals("0", "0", "K"),
                               totals("0", "10", "C")}));

// When both DOLU and BOS are given, MIKTAR is overwritten with DOLU − BOS and TUTAR follows. With
// either one missing, the typed MIKTAR stays.
TEST_F(SchemaTradeTest, NetQuantityOfAPurchaseIsFullLessEmptyWhenBothAreGiven) {
    // Traces at price 5: 20 − 2.5 = 17.5 replaces the typed 99, giving TUTAR 87.5. A missing side
    // keeps the typed 10 or 7. Equal sides give 0. 2 − 3 gives −1 even though nothing was typed.
    const struct {
        const char* full;
        const char* empty;
        const char* typed;
        const char* quantityAndAmount;  // MIKTAR/TUTAR at price 5
    } cases[] = {
        {"20", "2.5", "99", "17.5000/87.500000"},  {"20", nullptr, "10", "10.0000/50.000000"},
        {nullptr, "2.5", "7", "7.0000/35.000000"}, {"5", "5", "3", "0.0000/0.000000"},
        {"2", "3", nullptr, "-1.0000/-5.000000"},
    };
    // All rows share one item, so the stock total below is the sum of every case.
    const qint64 item = addItem(tr());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quantityAndAmount);
        const qint64 id = addPurchase({{"TARIH", date(2024, 1, 2)},
                                       {"STOK_KART_ID", item},
                                       {"STOK_ISLE", 1},
                                       {"DOLU", dec(c.full)},
                                       {"BOS", dec(c.empty)},
                                       {"MIKTAR", dec(c.typed)},
                                       {"BIRIM_FIYAT", dec("5")}});
        EXPECT_EQ(rowText(tr(), "ALIS", id, "MIKTAR, TUTAR"), c.quantityAndAmount);
    }
    // 17.5 + 10 + 7 + 0 − 1 = 33.5. The negative row lowers the G column instead of landing in C.
    EXPECT_EQ(stockTotals(tr(), item), totals("33.5", "0", "G"));
    tr().commit();
    EXPECT_EQ(committedDifferences(), QStringList());
}

// The steps apply in order to the same row, so each expected count depends on every earlier
// change. A flag at 0 or null stops its own movement. A null item stops only the stock movement.
// Once the account is also null, nothing remains.
TEST_F(SchemaTradeTest, FlagsAndCardsDecideWhatIsProduced) {
    const qint64 account = addAccount(tr());
    const qint64 item = addItem(tr());
    for (const char* table : {"ALIS", "SATIS"}) {
        const qint64 id = addTrade(table, account, item);
        const struct {
            Fields change;
            std::size_t stock, posting;
        } steps[] = {
            {{{"STOK_ISLE", 0}}, 0, 1},
            {{{"STOK_ISLE", fb::null()}}, 0, 1},  // empty flag is off (R11)
            {{{"STOK_ISLE", 1}, {"CARI_ISLE", 0}}, 1, 0},
            {{{"CARI_ISLE", fb::null()}}, 1, 0},
            {{{"CARI_ISLE", 1}}, 1, 1},
            {{{"STOK_KART_ID", fb::null()}}, 0, 1},  // nothing to move (R4)
            {{{"CARI_KART_ID", fb::null()}}, 0, 0},
            {{{"STOK_KART_ID", item}, {"CARI_KART_ID", account}}, 1, 1},
        };
        for (const auto& s : steps) {
            // Only the first field of each change is traced, which is enough to tell the steps
            // apart.
            SCOPED_TRACE(std::string(table) + " " + s.change.front().first.toStdString() + "=" +
                         shown(s.change.front().second).toStdString());
            updateRow(tr(), table, id, s.change);
            EXPECT_EQ(stockCount(table, id), s.stock);
            EXPECT_EQ(accountCount(table, id), s.posting);
            // The check rules must agree after every step, not only at the end.
            EXPECT_EQ(checkDifferences(tr()), QStringList());
        }
    }
    // One purchase and one sale of the same 10 x 12.5 balance out.
    EXPECT_EQ(accountTotals(tr(), account), totals("125", "125", "K"));
    // The purchase puts 125 in the second account column and brings 10 in. The sale puts 125 in
    // the first column and takes 10 out. Both pairs therefore end equal, on K.
    EXPECT_EQ(stockTotals(tr(), item), totals("10", "10", "K"));
}

// Moving the row to another item takes the whole 10 off the old item and onto the new one.
// Clearing the account deletes the posting, which leaves the account at 0/0 K.
TEST_F(SchemaTradeTest, ChangedItemOrAccountMovesTheTotals) {
    const qint64 account = addAccount(tr());
    const qint64 item = addItem(tr());
    const qint64 other = addItem(tr());
    const qint64 id = addTrade("ALIS", account, item);
    updateRow(tr(), "ALIS", id, {{"STOK_KART_ID", other}, {"CARI_KART_ID", fb::null()}});
    EXPECT_EQ(stockTotals(tr(), item), totals("0", "0", "K"));
    EXPECT_EQ(stockTotals(tr(), other), totals("10", "0", "G"));
    EXPECT_EQ(accountTotals(tr(), account), totals("0", "0", "K"));
    EXPECT_EQ(accountCount("ALIS", id), 0u);
}

// A produced movement keeps the owner's values and accepts edits only to its other columns. MIKTAR
// and GIRIS_CIKIS revert to the owner's 10 and direction while NOTLAR stays. TUTAR reverts to 125
// while OZEL_KOD_1 stays.
TEST_F(SchemaTradeTest, ProducedMovementsKeepTheirOwnersValuesAndCannotBeDeleted) {
    const qint64 account = addAccount(tr());
    const qint64 item = addItem(tr());
    for (const char* table : {"ALIS", "SATIS"}) {
        SCOPED_TRACE(table);
        const qint64 id = addTrade(table, account, item);
        // The trade is committed first, so the edits and refused deletes below act on stored rows.
        tr().commit();
        const qint64 stock = producedStockMovements(tr(), table, id).at(0);
        const qint64 posting = producedAccountMovements(tr(), table, id).at(0);

        updateRow(tr(), "STOK_HAREKET", stock,
                  {{"MIKTAR", dec("1000")}, {"GIRIS_CIKIS", "-"}, {"NOTLAR", "stok notu"}});
        EXPECT_EQ(rowText(tr(), "STOK_HAREKET", stock, "MIKTAR, NOTLAR"), "10.0000/stok notu");
        updateRow(tr(), "CARI_HAREKET", posting, {{"TUTAR", dec("1")}, {"OZEL_KOD_1", "K1"}});
        EXPECT_EQ(rowText(tr(), "CARI_HAREKET", posting, "TUTAR, OZEL_KOD_1"), "125.000000/K1");

        for (const auto& [movements, key] :
             {std::pair{"STOK_HAREKET", stock}, std::pair{"CARI_HAREKET", posting}}) {
            // errorOf returns the text of the error the call raised. Both movement tables must
            // refuse with a message naming URETILMIS_HAREKET.
            const QString refused = errorOf([&] { deleteRow(tr(), movements, key); });
            EXPECT_TRUE(refused.contains("URETILMIS_HAREKET"))
                << movements << " " << refused.toStdString();
        }
        // Both movements are still there after the refused deletes.
        EXPECT_EQ(stockCount(table, id), 1u);
        EXPECT_EQ(accountCount(table, id), 1u);
    }
    tr().commit();
    EXPECT_EQ(committedDifferences(), QStringList());
}

// Deleting the owner removes both movements and takes their amounts off both totals. Because the
// purchase was committed first, the rollback returns to that state and restores the movements and
// totals together with the purchase.
TEST_F(SchemaTradeTest, DeletedPurchaseTakesItsMovementsAndARollbackBringsThemBack) {
    const qint64 account = addAccount(tr());
    const qint64 item = addItem(tr());
    const qint64 id = addTrade("ALIS", account, item);
    tr().commit();
    deleteRow(tr(), "ALIS", id);
    EXPECT_EQ(stockCount("ALIS", id) + accountCount("ALIS", id), 0u);
    EXPECT_EQ(stockTotals(tr(), item), totals("0", "0", "K"));
    EXPECT_EQ(accountTotals(tr(), account), totals("0", "0", "K"));
    tr().rollback();
    EXPECT_EQ(stockCount("ALIS", id), 1u);
    EXPECT_EQ(accountCount("ALIS", id), 1u);
    EXPECT_EQ(stockTotals(tr(), item), totals("10", "0", "G"));
    EXPECT_EQ(accountTotals(tr(), account), totals("0", "125", "A"));
}

// TESLIM_TARIHI tracks the latest shipment date. BEKLEYEN_MIKTAR is MIKTAR less the stored
// TESLIM_MIKTARI and may go below zero.
TEST_F(SchemaTradeTest, ShipmentsSetTheDeliveryDateAndThePendingQuantityFollows) {
    const qint64 account = addAccount(tr());
    const qint64 item = addItem(tr());
    const qint64 sale = addTrade("SATIS", account, item);
    // With nothing delivered, the whole MIKTAR of 10 is pending.
    EXPECT_EQ(rowText(tr(), "SATIS", sale, "BEKLEYEN_MIKTAR, TESLIM_TARIHI"), "10.0000/(null)");
    auto ship = [&](QDate day, const char* quantity) {
        return insertRow(tr(), "SEVKIYAT",
                         {{"SATIS_ID", sale}, {"TARIH", day}, {"MIKTAR", dec(quantity)}});
    };
    ship(QDate(2024, 8, 5), "4");
    // The shipments arrive out of order, and TESLIM_TARIHI takes the latest date, 08-05, not the
    // one inserted last.
    ship(QDate(2024, 8, 3), "3");
    EXPECT_EQ(rowText(tr(), "SATIS", sale, "TESLIM_TARIHI"), "2024-08-05");

    // The sale window writes the delivered quantity; a written delivery date is replaced.
    auto delivered = [&] {
        // The date written here is replaced by the latest shipment date. TESLIM_MIKTARI is set
        // only by this statement in this test, to the sum of the sale's shipments.
        updateRow(tr(), "SATIS", sale, {{"TESLIM_TARIHI", date(2000, 1, 1)}});
        fb::Statement::run(tr(),
                           "UPDATE SATIS SET TESLIM_MIKTARI = (SELECT SUM(MIKTAR) FROM SEVKIYAT "
                           "WHERE SATIS_ID = :ID) WHERE ID = :ID",
                           {{"ID", sale}});
    };
    delivered();
    // 4 + 3 = 7 delivered, leaving 10 − 7 = 3 pending.
    EXPECT_EQ(rowText(tr(), "SATIS", sale, "TESLIM_MIKTARI, BEKLEYEN_MIKTAR, TESLIM_TARIHI"),
              "7.0000/3.0000/2024-08-05");
    const qint64 last = ship(QDate(2024, 8, 9), "5");
    delivered();
    // 12 delivered against 10 leaves −2. The count below shows a negative amount is not counted as
    // pending.
    EXPECT_EQ(rowText(tr(), "SATIS", sale, "TESLIM_MIKTARI, BEKLEYEN_MIKTAR, TESLIM_TARIHI"),
              "12.0000/-2.0000/2024-08-09");
    EXPECT_EQ(scalarInt(tr(), "SELECT COUNT(*) FROM SATIS WHERE BEKLEYEN_MIKTAR > 0"), 0);

    // Raising MIKTAR to 20 recomputes against the stored 12, giving 8 pending and TUTAR 20 × 12.5
    // = 250. The produced stock movement now takes 20 out.
    updateRow(tr(), "SATIS", sale, {{"MIKTAR", dec("20")}});
    EXPECT_EQ(rowText(tr(), "SATIS", sale, "BEKLEYEN_MIKTAR, TUTAR"), "8.0000/250.000000");
    EXPECT_EQ(stockTotals(tr(), item), totals("0", "20", "C"));
    // Moving the 08-09 shipment to 08-01 drops the delivery date back to the next latest, 08-05.
    // Deleting every shipment clears it to null.
    updateRow(tr(), "SEVKIYAT", last, {{"TARIH", date(2024, 8, 1)}});
    EXPECT_EQ(rowText(tr(), "SATIS", sale, "TESLIM_TARIHI"), "2024-08-05");
    fb::Statement::run(tr(), "DELETE FROM SEVKIYAT WHERE SATIS_ID = :ID", {{"ID", sale}});
    EXPECT_EQ(rowText(tr(), "SATIS", sale, "TESLIM_TARIHI"), "(null)");
    tr().commit();
    EXPECT_EQ(committedDifferences(), QStringList());
}

// Deleting a sale removes every CARI_HAREKET row whose SATIS_ID names it, its shipments and its
// produced movements. The second sale and the unrelated movement are left alone.
TEST_F(SchemaTradeTest, DeletedSaleTakesItsPaymentPlanShipmentsAndPostings) {
    const qint64 account = addAccount(tr(), "MÜŞTERİ");
    const qint64 item = addItem(tr());
    const qint64 sale = addTrade("SATIS", account, item);
    const qint64 kept = addTrade("SATIS", account, item);
    // Payment plan rows are the program's own rows that name the sale.
    for (const qint64 owner : {sale, kept}) {
        // The down payment is inserted with only the link fields and completed by an update, as a
        // plain CH row.
        const qint64 down =
            insertRow(tr(), "CARI_HAREKET",
                      {{"CARI_KART_ID", account}, {"SATIS_ID", owner}, {"TAKSIT_SATIS", 1}});
        updateRow(tr(), "CARI_HAREKET", down,
                  {{"ISLEM_YERI", "CH"},
                   {"TARIH", date(2024, 8, 1)},
                   {"BORC_ALACAK", "A"},
                   {"ACIKLAMA", "PEŞİNAT"},
                   {"TUTAR", dec("25")}});
        addAccountMovement(
            tr(), account, "A", "100",
            {{"SATIS_ID", owner}, {"TAKSIT_SATIS", 1}, {"VADE_TARIHI", date(2024, 9, 1)}});
        insertRow(tr(), "SEVKIYAT", {{"SATIS_ID", owner}, {"TARIH", date(2024, 8, 5)}});
    }
    addAccountMovement(tr(), account, "B", "3");  // unrelated
    // The down payment and the installment both count here with EDIT_RECORD 0. The produced
    // posting does not, because it carries EDIT_RECORD 1 and no TAKSIT_SATIS.
    EXPECT_EQ(scalarInt(tr(),
                        "SELECT COUNT(*) FROM CARI_HAREKET WHERE SATIS_ID = :ID AND "
                        "TAKSIT_SATIS = 1 AND EDIT_RECORD = 0",
                        {{"ID", sale}}),
              2);
    // First column: 2 sales × 125 + 3 = 253. Second column: 2 × (25 + 100) = 250. The side is B
    // because the first column is larger.
    EXPECT_EQ(accountTotals(tr(), account), totals("253", "250", "B"));
    tr().commit();

    deleteRow(tr(), "SATIS", sale);
    EXPECT_EQ(
        scalarInt(tr(), "SELECT COUNT(*) FROM CARI_HAREKET WHERE SATIS_ID = :ID", {{"ID", sale}}),
        0);
    EXPECT_EQ(scalarInt(tr(), "SELECT COUNT(*) FROM SEVKIYAT WHERE SATIS_ID = :ID", {{"ID", sale}}),
              0);
    EXPECT_EQ(stockCount("SATIS", sale), 0u);
    // Taking away the deleted sale's 125 and its 25 + 100 leaves 253 − 125 = 128 and 250 − 125 =
    // 125.
    EXPECT_EQ(accountTotals(tr(), account), totals("128", "125", "B"));
    EXPECT_EQ(stockTotals(tr(), item), totals("0", "10", "C"));
    tr().commit();
    EXPECT_EQ(committedDifferences(), QStringList());
}

}  // namespace
}  // namespace schematest
