// Stock movements and items: derived quantities and amount, item totals, and the account
// movement that a stock movement with an account produces (R5, R6).

#include "db/schema_fixture.h"

namespace schematest {
namespace {

// Helpers reach a stock movement's account posting two ways: through its CARI_HAREKET_ID link and
// by counting account movements that point back through STOK_HAREKET_ID.
class SchemaStockTest : public SchemaTest {
  protected:
    // The account movement the stock movement names, "(no row)" when it names none.
    QString postingOf(qint64 stockMovement, const QString& columns) {
        // A NULL link means no posting; otherwise the linked row is shown, and rowText gives "(no
        // row)" if the link points at nothing.
        const Value posting = field(tr(), "STOK_HAREKET", stockMovement, "CARI_HAREKET_ID");
        if (fb::isNull(posting)) return QStringLiteral("(no row)");
        return rowText(tr(), "CARI_HAREKET", posting.toLongLong(), columns);
    }
    // Counts from the posting's side, so a posting that lost its link, or a second one, still
    // shows up.
    qint64 postingsOf(qint64 stockMovement) {
        return scalarInt(tr(), "SELECT COUNT(*) FROM CARI_HAREKET WHERE STOK_HAREKET_ID = :ID",
                         {{"ID", stockMovement}});
    }
};

// Each case uses a fresh item so totals start at zero, e.g. 5 × 2.5 = 12.500000. A NULL price or
// quantity still gives an amount of 0.000000, and a direction other than G or C counts as neither
// in nor out, leaving state K.
TEST_F(SchemaStockTest, DirectionDecidesInOrOutAndTheAmountIsQuantityTimesPrice) {
    const struct {
        const char* direction;
        const char* quantity;
        const char* price;
        const char* derived;  // TUTAR/GIRIS_MIKTARI/CIKIS_MIKTARI
        Totals item;
    } cases[] = {
        {"G", "5", "2.5", "12.500000/5.0000/0.0000", totals("5", "0", "G")},
        {"C", "8", "2.5", "20.000000/0.0000/8.0000", totals("0", "8", "C")},
        {"-", "3", "1", "3.000000/0.0000/0.0000", totals("0", "0", "K")},
        {"G", "8", nullptr, "0.000000/8.0000/0.0000", totals("8", "0", "G")},  // R1
        {"C", nullptr, "4", "0.000000/0.0000/0.0000", totals("0", "0", "K")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.direction) + " " + (c.quantity ? c.quantity : "(null)"));
        const qint64 item = addItem(tr());
        const qint64 id = addStockMovement(tr(), item, c.direction, c.quantity, c.price);
        EXPECT_EQ(rowText(tr(), "STOK_HAREKET", id, "TUTAR, GIRIS_MIKTARI, CIKIS_MIKTARI"),
                  c.derived);
        EXPECT_EQ(stockTotals(tr(), item), c.item);
    }
}

// One movement is changed step by step: 5 in; quantity 8 gives 8 × 2.5 = 20.000000; turning it to
// C moves 8 to out; a second 8 in balances at K; moving the row to the other item shifts its 8 out
// there.
TEST_F(SchemaStockTest, ItemTotalsFollowEveryChangeOfAMovement) {
    const qint64 item = addItem(tr(), "IRGAT ÇİVİSİ");
    const qint64 other = addItem(tr(), "ılgın");
    const qint64 id = addStockMovement(tr(), item, "G", "5", "2.5");
    // YIL and AY are derived from the default date 2024-03-10.
    EXPECT_EQ(rowText(tr(), "STOK_HAREKET", id, "YIL, AY"), "2024/3");
    EXPECT_EQ(stockTotals(tr(), item), totals("5", "0", "G"));

    updateRow(tr(), "STOK_HAREKET", id, {{"MIKTAR", dec("8")}});
    EXPECT_EQ(rowText(tr(), "STOK_HAREKET", id, "TUTAR"), "20.000000");
    EXPECT_EQ(stockTotals(tr(), item), totals("8", "0", "G"));
    updateRow(tr(), "STOK_HAREKET", id, {{"GIRIS_CIKIS", "C"}});
    EXPECT_EQ(stockTotals(tr(), item), totals("0", "8", "C"));
    addStockMovement(tr(), item, "G", "8", nullptr);
    EXPECT_EQ(stockTotals(tr(), item), totals("8", "8", "K"));

    updateRow(tr(), "STOK_HAREKET", id, {{"STOK_KART_ID", other}});
    EXPECT_EQ(stockTotals(tr(), item), totals("8", "0", "G"));
    EXPECT_EQ(stockTotals(tr(), other), totals("0", "8", "C"));
    // Writing the card itself leaves its totals alone.
    updateRow(tr(), "STOK_KART", other, {{"ADI", "ılgın"}, {"NOTLAR", "x"}});
    EXPECT_EQ(stockTotals(tr(), other), totals("0", "8", "C"));
    // The deleted row now belongs to other, so other returns to K; the commit lets
    // committedDifferences see the final state.
    deleteRow(tr(), "STOK_HAREKET", id);
    EXPECT_EQ(stockTotals(tr(), other), totals("0", "0", "K"));
    tr().commit();
    EXPECT_EQ(committedDifferences(), QStringList());
}

// Ten at 3 into an account gives a posting of 30.000000 on the credit side (A). The link, record
// and owner columns written by the caller are replaced or cleared, and the posting copies date,
// document and unit fields from the movement.
TEST_F(SchemaStockTest, MovementWithAnAccountPostsToIt) {
    const qint64 item = addItem(tr());
    const qint64 account = addAccount(tr());
    // Links written by the program are the database's to set.
    const qint64 id = addStockMovement(tr(), item, "G", "10", "3",
                                       {{"CARI_KART_ID", account},
                                        {"EVRAK_NO", "E-1"},
                                        {"ACIKLAMA", "mal geldi"},
                                        {"HAREKET_TIPI", "FATURA"},
                                        {"VADE_TARIHI", date(2024, 5, 1)},
                                        {"BIRIM", "KG"},
                                        {"CARI_HAREKET_ID", 9999},
                                        {"EDIT_RECORD", 5},
                                        {"CARI_KAYIT_TIPI", "X"},
                                        {"ALIS_ID", 3},
                                        {"SATIS_ID", 4}});
    // EDIT_RECORD 0 and CARI_KAYIT_TIPI A come from the database, not from the 5 and X written.
    EXPECT_EQ(rowText(tr(), "STOK_HAREKET", id, "EDIT_RECORD, CARI_KAYIT_TIPI, ALIS_ID, SATIS_ID"),
              "0/A/(null)/(null)");
    EXPECT_EQ(postingsOf(id), 1);
    EXPECT_EQ(postingOf(id,
                        "ISLEM_YERI, CARI_KART_ID, BORC_ALACAK, TUTAR, STOK_HAREKET_ID, "
                        "EDIT_RECORD, STOK_KART_ID, STOK_GIRIS_CIKIS, TARIH, VADE_TARIHI, "
                        "EVRAK_NO, ACIKLAMA, EVRAK_TIPI, BIRIM, MIKTAR, BIRIM_FIYAT"),
              QStringLiteral("SH/%1/A/30.000000/%2/1/%3/G/2024-03-10/2024-05-01/E-1/mal geldi/"
                             "FATURA/KG/10.0000/3.000000")
                  .arg(account)
                  .arg(id)
                  .arg(item));
    EXPECT_EQ(accountTotals(tr(), account), totals("0", "30", "A"));
    tr().commit();
    EXPECT_EQ(committedDifferences(), QStringList());
}

// The posting's direction is the opposite of the stock direction: in (G) credits the account, out
// (C) debits it, and - stays - with no effect on totals; 4 × 3 = 12 in each case.
TEST_F(SchemaStockTest, StockDirectionGivesTheAccountDirection) {
    const struct {
        const char* stock;
        const char* account;  // BORC_ALACAK of the produced movement = CARI_KAYIT_TIPI
        Totals totals;
    } cases[] = {
        {"G", "A", totals("0", "12", "A")},
        {"C", "B", totals("12", "0", "B")},
        {"-", "-", totals("0", "0", "K")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stock);
        const qint64 item = addItem(tr());
        const qint64 account = addAccount(tr());
        const qint64 id =
            addStockMovement(tr(), item, c.stock, "4", "3", {{"CARI_KART_ID", account}});
        EXPECT_EQ(postingOf(id, "BORC_ALACAK, STOK_GIRIS_CIKIS"),
                  QStringLiteral("%1/%2").arg(c.account, c.stock));
        EXPECT_EQ(rowText(tr(), "STOK_HAREKET", id, "CARI_KAYIT_TIPI"), c.account);
        EXPECT_EQ(accountTotals(tr(), account), c.totals);
    }
}

// One posting row stays with its stock movement through updates and moves when the account
// changes. It is removed when the account is cleared and returns when it is set again. It also
// disappears for an origin other than SH and is deleted with the movement.
TEST_F(SchemaStockTest, PostingFollowsItsStockMovementAndGoesWithIt) {
    const qint64 item = addItem(tr());
    const qint64 first = addAccount(tr());
    const qint64 second = addAccount(tr());
    const qint64 id = addStockMovement(tr(), item, "G", "10", "3", {{"CARI_KART_ID", first}});
    const Value posting = field(tr(), "STOK_HAREKET", id, "CARI_HAREKET_ID");

    // The same posting row follows; links written with the update are ignored.
    updateRow(tr(), "STOK_HAREKET", id,
              {{"MIKTAR", dec("4")},
               {"GIRIS_CIKIS", "C"},
               {"CARI_HAREKET_ID", fb::null()},
               {"EDIT_RECORD", 0}});
    EXPECT_EQ(field(tr(), "STOK_HAREKET", id, "CARI_HAREKET_ID"), posting);
    EXPECT_EQ(postingsOf(id), 1);
    // Quantity 4 at price 3, now going out, makes the posting a 12.000000 debit.
    EXPECT_EQ(postingOf(id, "BORC_ALACAK, TUTAR"), "B/12.000000");
    EXPECT_EQ(accountTotals(tr(), first), totals("12", "0", "B"));

    updateRow(tr(), "STOK_HAREKET", id, {{"CARI_KART_ID", second}});
    EXPECT_EQ(accountTotals(tr(), first), totals("0", "0", "K"));
    EXPECT_EQ(accountTotals(tr(), second), totals("12", "0", "B"));
    EXPECT_EQ(field(tr(), "STOK_HAREKET", id, "CARI_HAREKET_ID"), posting);

    // Clearing the account removes the posting and empties both link columns on the stock row.
    updateRow(tr(), "STOK_HAREKET", id, {{"CARI_KART_ID", fb::null()}});
    EXPECT_EQ(postingsOf(id), 0);
    EXPECT_EQ(rowText(tr(), "STOK_HAREKET", id, "CARI_HAREKET_ID, CARI_KAYIT_TIPI"),
              "(null)/(null)");
    EXPECT_EQ(accountTotals(tr(), second), totals("0", "0", "K"));

    updateRow(tr(), "STOK_HAREKET", id, {{"CARI_KART_ID", first}});
    EXPECT_EQ(accountTotals(tr(), first), totals("12", "0", "B"));
    // Another origin than "SH" posts nothing.
    updateRow(tr(), "STOK_HAREKET", id, {{"ISLEM_YERI", "XX"}});
    EXPECT_EQ(postingsOf(id), 0);
    EXPECT_EQ(accountTotals(tr(), first), totals("0", "0", "K"));
    updateRow(tr(), "STOK_HAREKET", id, {{"ISLEM_YERI", "SH"}});
    EXPECT_EQ(postingsOf(id), 1);

    deleteRow(tr(), "STOK_HAREKET", id);
    EXPECT_EQ(postingsOf(id), 0);
    EXPECT_EQ(accountTotals(tr(), first), totals("0", "0", "K"));
    EXPECT_EQ(stockTotals(tr(), item), totals("0", "0", "K"));
    tr().commit();
    EXPECT_EQ(committedDifferences(), QStringList());
}

// On update, fields that come from the stock movement are put back, while NOTLAR and BANKA keep
// what was written. A delete of the posting is refused with an error naming URETILMIS_HAREKET.
TEST_F(SchemaStockTest, PostingKeepsWhatComesFromItsOwnerAndCannotBeDeleted) {
    const qint64 item = addItem(tr());
    const qint64 account = addAccount(tr());
    const qint64 other = addAccount(tr());
    const qint64 id = addStockMovement(tr(), item, "G", "4", "3", {{"CARI_KART_ID", account}});
    const qint64 posting = field(tr(), "STOK_HAREKET", id, "CARI_HAREKET_ID").toLongLong();

    updateRow(tr(), "CARI_HAREKET", posting,
              {{"TUTAR", dec("1")},
               {"BORC_ALACAK", "B"},
               {"CARI_KART_ID", other},
               {"TARIH", date(2020, 1, 1)},
               {"EDIT_RECORD", 0},
               {"STOK_HAREKET_ID", fb::null()},
               {"NOTLAR", "not"},
               {"BANKA", "BANKA"}});
    EXPECT_EQ(rowText(tr(), "CARI_HAREKET", posting,
                      "CARI_KART_ID, BORC_ALACAK, TUTAR, TARIH, EDIT_RECORD, STOK_HAREKET_ID, "
                      "NOTLAR, BANKA"),
              QStringLiteral("%1/A/12.000000/2024-03-10/1/%2/not/BANKA").arg(account).arg(id));
    // The posting never moved to the other account, so that account's totals stay empty.
    EXPECT_EQ(accountTotals(tr(), other), totals("0", "0", "K"));

    const QString refused = errorOf([&] { deleteRow(tr(), "CARI_HAREKET", posting); });
    EXPECT_TRUE(refused.contains("URETILMIS_HAREKET")) << refused.toStdString();
    EXPECT_EQ(postingsOf(id), 1);
    tr().commit();
    EXPECT_EQ(committedDifferences(), QStringList());
}

// INSERT ... SELECT copies the link columns too; the copy still gets its own posting instead of
// sharing the original's, so the account is credited 12 twice, 24.
TEST_F(SchemaStockTest, CopiedMovementGetsAPostingOfItsOwn) {
    const qint64 item = addItem(tr());
    const qint64 account = addAccount(tr());
    const qint64 original =
        addStockMovement(tr(), item, "G", "4", "3", {{"CARI_KART_ID", account}});
    // A copy of every column but the key, links included.
    const qint64 copy = fb::nextValue(tr(), "GEN_STOK_HAREKET_ID");
    fb::Statement::run(tr(),
                       "INSERT INTO STOK_HAREKET (ID, STOK_KART_ID, CARI_KART_ID, TARIH, "
                       "GIRIS_CIKIS, MIKTAR, BIRIM_FIYAT, TUTAR, ISLEM_YERI, CARI_HAREKET_ID, "
                       "EDIT_RECORD, CARI_KAYIT_TIPI) SELECT :COPY, STOK_KART_ID, CARI_KART_ID, "
                       "TARIH, GIRIS_CIKIS, MIKTAR, BIRIM_FIYAT, TUTAR, ISLEM_YERI, "
                       "CARI_HAREKET_ID, EDIT_RECORD, CARI_KAYIT_TIPI FROM STOK_HAREKET "
                       "WHERE ID = :ID",
                       {{"COPY", copy}, {"ID", original}});
    EXPECT_EQ(postingsOf(original), 1);
    EXPECT_EQ(postingsOf(copy), 1);
    EXPECT_NE(field(tr(), "STOK_HAREKET", copy, "CARI_HAREKET_ID"),
              field(tr(), "STOK_HAREKET", original, "CARI_HAREKET_ID"));
    EXPECT_EQ(accountTotals(tr(), account), totals("0", "24", "A"));
    tr().commit();
    EXPECT_EQ(committedDifferences(), QStringList());
}

// An account movement written with the key one past the generator's current value must survive
// when the posting draws its own key. The account then shows 5 debit and 1 credit.
TEST_F(SchemaStockTest, PostingNeverTakesOverAKeyThatTheProgramUsedAhead) {
    const qint64 item = addItem(tr());
    const qint64 account = addAccount(tr());
    // An import writes its own keys, beyond what the generator has given out.
    const qint64 ahead =
        scalarInt(tr(), "SELECT GEN_ID(GEN_CARI_HAREKET_ID, 0) + 1 FROM RDB$DATABASE");
    addAccountMovement(tr(), account, "B", "5", {{"ID", ahead}});
    const qint64 id = addStockMovement(tr(), item, "G", "1", "1", {{"CARI_KART_ID", account}});
    // The posting skipped the taken key, and the imported row keeps its amount, origin and
    // EDIT_RECORD.
    EXPECT_NE(field(tr(), "STOK_HAREKET", id, "CARI_HAREKET_ID").toLongLong(), ahead);
    EXPECT_EQ(rowText(tr(), "CARI_HAREKET", ahead, "TUTAR, ISLEM_YERI, EDIT_RECORD"),
              "5.000000/CH/0");
    EXPECT_EQ(accountTotals(tr(), account), totals("5", "1", "B"));
}

}  // namespace
}  // namespace schematest
