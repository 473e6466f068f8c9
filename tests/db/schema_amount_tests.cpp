// The exact amount quantity x unit price (R2): rounding, the range of NUMERIC(18,6) at both
// ends, and refusal beyond it wherever an amount is derived. The card totals keep to the
// same ranges: a write that would take one beyond is refused, and a journal that already
// holds such a total still reads.

#include "db/schema_fixture.h"

namespace schematest {
namespace {

// A null quantity stands for a NULL quantity, which the product treats as 0.
struct ProductCase {
    const char* quantity;  // NUMERIC(18,4)
    const char* price;     // NUMERIC(18,6)
    const char* amount;    // nullptr: refused with TUTAR_ARALIK_DISI
};

// gtest prints a case with this. The table never has a null price, so only the quantity is
// guarded.
void PrintTo(const ProductCase& c, std::ostream* out) {
    *out << (c.quantity ? c.quantity : "(null)") << " x " << c.price;
}

class SchemaAmountTest : public SchemaTest, public ::testing::WithParamInterface<ProductCase> {
  protected:
    // TUTAR_HESAPLA is evaluated on the one-row RDB$DATABASE. Its arguments are cast to the column
    // types so the function sees NUMERIC(18,4) and NUMERIC(18,6).
    Value product(const char* quantity, const char* price) {
        return fb::Statement::scalar(
            tr(),
            "SELECT TUTAR_HESAPLA(CAST(:M AS NUMERIC(18,4)), CAST(:P AS NUMERIC(18,6))) "
            "FROM RDB$DATABASE",
            {{"M", dec(quantity)}, {"P", dec(price)}});
    }
};

// A case with an expected amount must compute exactly that text. Otherwise the error must name
// TUTAR_ARALIK_DISI.
TEST_P(SchemaAmountTest, ProductIsExactOrRefused) {
    const ProductCase& c = GetParam();
    if (c.amount) {
        EXPECT_EQ(shown(product(c.quantity, c.price)), c.amount);
    } else {
        const QString refused = errorOf([&] { product(c.quantity, c.price); });
        EXPECT_TRUE(refused.contains("TUTAR_ARALIK_DISI")) << refused.toStdString();
    }
}

// Worked cases: 0.5 × 0.000001 = 0.0000005 rounds to 0.000001, while 0.4999 × 0.000001 =
// 0.0000004999 rounds to 0. 922337203685477.5807 × 0.000001 = 922337203.6854775807 rounds up to
// .685478. The largest NUMERIC(18,6) is 9223372036854.775807, so 1.0001 × that exceeds it.
// 10000000 × 1000000 = 1e13 is likewise refused.
INSTANTIATE_TEST_SUITE_P(
    Products, SchemaAmountTest,
    ::testing::Values(
        ProductCase{"1.2345", "6.789012", "8.381035"},  // 8.3810353140
        ProductCase{"0.5", "0.000001", "0.000001"},     // half rounds away from zero
        ProductCase{"-0.5", "0.000001", "-0.000001"},
        ProductCase{"-2.5", "1.000001", "-2.500003"},  // -2.5000025
        ProductCase{"0.4999", "0.000001", "0.000000"},
        ProductCase{"0.0001", "0.000001", "0.000000"},
        ProductCase{"-3.3333", "-3.333333", "11.110999"},  // 11.1109988889
        ProductCase{nullptr, "5", "0.000000"},             // R1
        // A plain NUMERIC product has scale 10 and overflows from about 922 million on.
        ProductCase{"1000", "1000000.5", "1000000500.000000"},
        ProductCase{"1000000", "1000000", "1000000000000.000000"},
        ProductCase{"922337203685477.5807", "0.000001", "922337203.685478"},
        ProductCase{"9223372.0368", "1000000", "9223372036800.000000"},
        // Both ends of the range are exact ...
        ProductCase{"1", "9223372036854.775807", "9223372036854.775807"},
        ProductCase{"-1", "9223372036854.775807", "-9223372036854.775807"},
        ProductCase{"-922337203685477.5808", "0.01", "-9223372036854.775808"},
        // ... and one step beyond is refused.
        ProductCase{"1.0001", "9223372036854.775807", nullptr},
        ProductCase{"-922337203685477.5808", "0.010001", nullptr},
        ProductCase{"10000000", "1000000", nullptr},
        ProductCase{"922337203685477.5807", "9223372036854.775807", nullptr}));

class SchemaAmountRangeTest : public SchemaTest {};

// The purchase posts 1000 × 1000000.5 = 1000000500 to the account's credit. The outgoing stock
// movement linked to the account posts 1 × 9223372036854.775807 to its debit, so the debit lands
// exactly on the top of the range.
TEST_F(SchemaAmountRangeTest, BillionsReachTheCardsExactly) {
    const qint64 account = addAccount(tr());
    const qint64 item = addItem(tr());
    insertRow(tr(), "ALIS",
              {{"TARIH", date(2024, 1, 1)},
               {"CARI_KART_ID", account},
               {"STOK_KART_ID", item},
               {"MIKTAR", dec("1000")},
               {"BIRIM_FIYAT", dec("1000000.5")},
               {"STOK_ISLE", 1},
               {"CARI_ISLE", 1}});
    const qint64 movement =
        addStockMovement(tr(), item, "C", "1", "9223372036854.775807", {{"CARI_KART_ID", account}});
    EXPECT_EQ(rowText(tr(), "STOK_HAREKET", movement, "TUTAR"), "9223372036854.775807");
    EXPECT_EQ(accountTotals(tr(), account), totals("9223372036854.775807", "1000000500", "B"));
    tr().commit();
    EXPECT_EQ(committedDifferences(), QStringList());
}

// A sale of 2 × 12.5 = 25 is committed first, so the later checks can show that the refused writes
// left it unchanged.
TEST_F(SchemaAmountRangeTest, OutOfRangeWritesAreRefusedAndNothingIsStored) {
    const qint64 account = addAccount(tr());
    const qint64 item = addItem(tr());
    const qint64 sale = insertRow(tr(), "SATIS",
                                  {{"TARIH", date(2024, 1, 1)},
                                   {"CARI_KART_ID", account},
                                   {"STOK_KART_ID", item},
                                   {"MIKTAR", dec("2")},
                                   {"BIRIM_FIYAT", dec("12.5")},
                                   {"STOK_ISLE", 1},
                                   {"CARI_ISLE", 1}});
    tr().commit();

    // 100000000 × 1000000 = 1e14 exceeds the range.
    const QString movement = errorOf([&] {
        addStockMovement(tr(), item, "G", "100000000", "1000000", {{"CARI_KART_ID", account}});
    });
    // The purchase's quantity is DOLU - BOS = 100000000, times 1000000.
    const QString purchase = errorOf([&] {
        insertRow(tr(), "ALIS",
                  {{"STOK_KART_ID", item},
                   {"STOK_ISLE", 1},
                   {"DOLU", dec("100000000")},
                   {"BOS", dec("0")},
                   {"BIRIM_FIYAT", dec("1000000")}});
    });
    // 99999999 × 999999, close to 1e14, also exceeds the range, so the update is refused as a
    // whole.
    const QString saleUpdate = errorOf([&] {
        updateRow(tr(), "SATIS", sale,
                  {{"MIKTAR", dec("99999999")}, {"BIRIM_FIYAT", dec("999999")}});
    });
    // The user reads the exception's own message.
    for (const QString& refused : {movement, purchase, saleUpdate}) {
        EXPECT_TRUE(
            refused.contains("Tutar çok büyük: miktar × birim fiyat izin verilen aralığı aşıyor"))
            << refused.toStdString();
    }
    EXPECT_EQ(rowText(tr(), "SATIS", sale, "MIKTAR, TUTAR"), "2.0000/25.000000");
    // The only stock movement belongs to the sale, so a count of zero here means the refused
    // movement left no row.
    EXPECT_EQ(scalarInt(tr(), "SELECT COUNT(*) FROM STOK_HAREKET WHERE SATIS_ID IS NULL"), 0);
    EXPECT_EQ(scalarInt(tr(), "SELECT COUNT(*) FROM ALIS"), 0);
    EXPECT_EQ(accountTotals(tr(), account), totals("25", "0", "B"));
    // Only the sale's 2 went out of the item, and the refused purchase added nothing.
    EXPECT_EQ(stockTotals(tr(), item), totals("0", "2", "C"));
    tr().commit();
    EXPECT_EQ(committedDifferences(), QStringList());
}

// Card totals: 5.000.000.000.000 twice does not fit an account's NUMERIC(18,6) total, and
// 500.000.000.000.000 twice does not fit an item's NUMERIC(18,4) quantity.
const char* const kHalfAmount = "5000000000000";
const char* const kHalfQuantity = "500000000000000";

// The helpers read the stored card columns as text, so a total that does not fit shows as
// "(null)".
class SchemaTotalRangeTest : public SchemaTest {
  protected:
    QString accountShown(Transaction& t, qint64 account) {
        return rowText(t, "CARI_KART", account,
                       "TOPLAM_BORC, TOPLAM_ALACAK, TOPLAM_BAKIYE, BAKIYE_DURUM");
    }
    QString itemShown(Transaction& t, qint64 item) {
        return rowText(t, "STOK_KART", item,
                       "GIREN_MIKTAR, CIKAN_MIKTAR, KALAN_MIKTAR, BAKIYE_DURUM");
    }
    // Table and column names are spliced into the SQL text; only the card id is bound as a
    // parameter.
    qint64 count(Transaction& t, const char* table, const char* cardColumn, qint64 card) {
        return scalarInt(t,
                         QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = :ID")
                             .arg(QLatin1String(table), QLatin1String(cardColumn)),
                         {{"ID", card}});
    }
};

TEST_F(SchemaTotalRangeTest, AMovementThatTakesAnAccountTotalOutOfRangeIsRefused) {
    const QString refusal = QStringLiteral(
        "Hesap toplamı çok büyük: bu hareketle \"TAŞAN\" hesabının borç, alacak veya bakiye "
        "toplamı izin verilen aralığı aşıyor");
    struct Case {
        const char* name;
        const char* direction;
        const char* amount;
        bool refused;
    };
    // Each case starts from a committed debit of 5e12. Another debit gives 1e13 and is refused. A
    // credit of -5e12 keeps both sides in range but makes the balance 5e12 - (-5e12) = 1e13. A
    // credit of 5e12 brings the balance back to 0 and state K.
    const Case cases[] = {
        {"debit", "B", kHalfAmount, true},
        {"balance", "A", "-5000000000000", true},  // debit and credit each fit, their balance not
        {"back to zero", "A", kHalfAmount, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case uses a new card named "TAŞAN", the name the refusal message quotes.
        const qint64 account = addAccount(tr(), "TAŞAN");
        addAccountMovement(tr(), account, "B", kHalfAmount);
        // Committing the starting movement first means the checks below see it whatever the
        // refused write undoes.
        tr().commit();
        const QString error =
            errorOf([&] { addAccountMovement(tr(), account, c.direction, c.amount); });
        // Saving what is left commits what was accepted, never half of the refused write.
        tr().commit();
        if (c.refused) {
            EXPECT_TRUE(error.contains(refusal)) << error.toStdString();
            // Only the starting movement remains on the card.
            EXPECT_EQ(count(tr(), "CARI_HAREKET", "CARI_KART_ID", account), 1);
            EXPECT_EQ(accountTotals(tr(), account), totals(kHalfAmount, "0", "B"));
        } else {
            EXPECT_EQ(error, QString());
            EXPECT_EQ(accountTotals(tr(), account), totals(kHalfAmount, kHalfAmount, "K"));
        }
    }
    // A produced movement is refused with its owner: the sale is not stored either.
    const qint64 account = addAccount(tr(), "TAŞAN");
    addAccountMovement(tr(), account, "B", kHalfAmount);
    tr().commit();
    const QString sale = errorOf([&] {
        insertRow(tr(), "SATIS",
                  {{"TARIH", date(2024, 1, 1)},
                   {"CARI_KART_ID", account},
                   {"MIKTAR", dec("1")},
                   {"BIRIM_FIYAT", dec(kHalfAmount)},
                   {"CARI_ISLE", 1}});
    });
    EXPECT_TRUE(sale.contains(refusal)) << sale.toStdString();
    tr().commit();
    EXPECT_EQ(scalarInt(tr(), "SELECT COUNT(*) FROM SATIS"), 0);
    EXPECT_EQ(committedDifferences(), QStringList());
}

// The item already holds 5e14 in, committed. A second 5e14 in, linked to an account, is refused:
// neither the stock movement nor its posting is stored. An equal 5e14 out then fits and leaves
// state K.
TEST_F(SchemaTotalRangeTest, AStockMovementThatTakesAQuantityOutOfRangeIsRefused) {
    const qint64 account = addAccount(tr());
    const qint64 item = addItem(tr(), "TAŞAN");
    addStockMovement(tr(), item, "G", kHalfQuantity, "0");
    tr().commit();
    const QString error = errorOf([&] {
        addStockMovement(tr(), item, "G", kHalfQuantity, "0", {{"CARI_KART_ID", account}});
    });
    tr().commit();
    EXPECT_TRUE(
        error.contains("Stok miktarı çok büyük: bu hareketle \"TAŞAN\" stoğunun giren, "
                       "çıkan veya kalan miktarı izin verilen aralığı aşıyor"))
        << error.toStdString();
    EXPECT_EQ(count(tr(), "STOK_HAREKET", "STOK_KART_ID", item), 1);
    EXPECT_EQ(count(tr(), "CARI_HAREKET", "CARI_KART_ID", account), 0);
    EXPECT_EQ(stockTotals(tr(), item), totals(kHalfQuantity, "0", "G"));
    addStockMovement(tr(), item, "C", kHalfQuantity, "0");
    tr().commit();
    EXPECT_EQ(stockTotals(tr(), item), totals(kHalfQuantity, kHalfQuantity, "K"));
    EXPECT_EQ(committedDifferences(), QStringList());
}

TEST_F(SchemaTotalRangeTest, AChangeWhoseDifferenceDoesNotFitStillPosts) {
    // -5e12 to +5e12: the change of 1e13 fits no NUMERIC(18,6), the totals before and after do.
    const qint64 account = addAccount(tr());
    // The insert leaves a debit total of -5e12, which fits. The update must move it to +5e12
    // without ever storing the 1e13 difference.
    const qint64 movement = addAccountMovement(tr(), account, "B", "-5000000000000");
    updateRow(tr(), "CARI_HAREKET", movement, {{"TUTAR", dec(kHalfAmount)}});
    EXPECT_EQ(accountTotals(tr(), account), totals(kHalfAmount, "0", "B"));
    const qint64 item = addItem(tr());
    // The same holds for quantities: -5e14 to +5e14 is a change of 1e15, beyond NUMERIC(18,4).
    const qint64 stock = addStockMovement(tr(), item, "G", "-500000000000000", "0");
    updateRow(tr(), "STOK_HAREKET", stock, {{"MIKTAR", dec(kHalfQuantity)}});
    EXPECT_EQ(stockTotals(tr(), item), totals(kHalfQuantity, "0", "G"));
    tr().commit();
    EXPECT_EQ(committedDifferences(), QStringList());
}

TEST_F(SchemaTotalRangeTest, TotalsThatTwoAttachmentsTakeOutOfRangeTogetherStillRead) {
    // Each attachment stays within range on its own slot; only their commits together do not.
    const qint64 account = addAccount(tr(), "ORTAK");
    const qint64 item = addItem(tr(), "ORTAK");
    tr().commit();
    // The second attachment does not see the first's uncommitted movement, so each passes the
    // range check with 5e12 and 5e14. Only after both commit does the sum reach 1e13 and 1e15.
    fb::Database other = attach();
    Transaction theirs(other);
    const qint64 mine = addAccountMovement(tr(), account, "B", kHalfAmount);
    addStockMovement(tr(), item, "G", kHalfQuantity, "0");
    EXPECT_EQ(errorOf([&] { addAccountMovement(theirs, account, "B", kHalfAmount); }), QString());
    EXPECT_EQ(errorOf([&] { addStockMovement(theirs, item, "G", kHalfQuantity, "0"); }), QString());
    theirs.commit();
    tr().commit();

    // The cards read, with the totals that do not fit empty, in a group list and a search.
    EXPECT_EQ(accountShown(tr(), account), "(null)/0.000000/(null)/(null)");
    EXPECT_EQ(itemShown(tr(), item), "(null)/0.0000/(null)/(null)");
    // "ORTAK" folds to "ortak", so the folded prefix search still finds the card even though its
    // total is NULL.
    EXPECT_EQ(scalarInt(tr(),
                        "SELECT COUNT(*) FROM CARI_KART WHERE CARI_GRUP_ID IS NULL "
                        "AND TOPLAM_BAKIYE IS NULL AND LOWER(REPLACE(REPLACE(UNVANI COLLATE "
                        "UTF8, 'İ', 'i'), 'I', 'ı')) STARTING WITH 'ort'"),
              1);
    EXPECT_EQ(scalarInt(tr(), "SELECT COUNT(*) FROM STOK_KART WHERE KALAN_MIKTAR IS NULL"), 1);
    const QString card = "CARI_KART " + QString::number(account);
    const QString stockCard = "STOK_KART " + QString::number(item);
    // The check reports only the totals whose recomputed value is beyond the range, with "aralık
    // dışı" as expected and "(boş)" as stored. The credit and out totals of 0 are not listed.
    EXPECT_EQ(committedDifferences(),
              (QStringList{card + " TOPLAM_BAKIYE | aralık dışı | (boş)",
                           card + " TOPLAM_BORC | aralık dışı | (boş)",
                           stockCard + " GIREN_MIKTAR | aralık dışı | (boş)",
                           stockCard + " KALAN_MIKTAR | aralık dışı | (boş)"}));

    // A connect cannot merge these cards, and still succeeds and loses nothing.
    {
        // A fresh attachment opens without error and reads the same nulls.
        fb::Database next = attach();
        Transaction t(next);
        EXPECT_EQ(accountShown(t, account), "(null)/0.000000/(null)/(null)");
    }
    // Taking one movement back brings the card back.
    deleteRow(tr(), "CARI_HAREKET", mine);
    tr().commit();
    EXPECT_EQ(accountTotals(tr(), account), totals(kHalfAmount, "0", "B"));
}

}  // namespace
}  // namespace schematest
