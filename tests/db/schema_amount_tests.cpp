// The exact amount quantity x unit price (R2): rounding, the range of NUMERIC(18,6) at both
// ends, and refusal beyond it wherever an amount is derived.

#include "db/schema_fixture.h"

namespace schematest {
namespace {

struct ProductCase {
    const char* quantity;  // NUMERIC(18,4)
    const char* price;     // NUMERIC(18,6)
    const char* amount;    // nullptr: refused with TUTAR_ARALIK_DISI
};

void PrintTo(const ProductCase& c, std::ostream* out) {
    *out << (c.quantity ? c.quantity : "(null)") << " x " << c.price;
}

class SchemaAmountTest : public SchemaTest, public ::testing::WithParamInterface<ProductCase> {
  protected:
    Value product(const char* quantity, const char* price) {
        return fb::Statement::scalar(
            tr(),
            "SELECT TUTAR_HESAPLA(CAST(:M AS NUMERIC(18,4)), CAST(:P AS NUMERIC(18,6))) "
            "FROM RDB$DATABASE",
            {{"M", dec(quantity)}, {"P", dec(price)}});
    }
};

TEST_P(SchemaAmountTest, ProductIsExactOrRefused) {
    const ProductCase& c = GetParam();
    if (c.amount) {
        EXPECT_EQ(shown(product(c.quantity, c.price)), c.amount);
    } else {
        const QString refused = errorOf([&] { product(c.quantity, c.price); });
        EXPECT_TRUE(refused.contains("TUTAR_ARALIK_DISI")) << refused.toStdString();
    }
}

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

    const QString movement = errorOf([&] {
        addStockMovement(tr(), item, "G", "100000000", "1000000", {{"CARI_KART_ID", account}});
    });
    const QString purchase = errorOf([&] {
        insertRow(tr(), "ALIS",
                  {{"STOK_KART_ID", item},
                   {"STOK_ISLE", 1},
                   {"DOLU", dec("100000000")},
                   {"BOS", dec("0")},
                   {"BIRIM_FIYAT", dec("1000000")}});
    });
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
    EXPECT_EQ(scalarInt(tr(), "SELECT COUNT(*) FROM STOK_HAREKET WHERE SATIS_ID IS NULL"), 0);
    EXPECT_EQ(scalarInt(tr(), "SELECT COUNT(*) FROM ALIS"), 0);
    EXPECT_EQ(accountTotals(tr(), account), totals("25", "0", "B"));
    EXPECT_EQ(stockTotals(tr(), item), totals("0", "2", "C"));
    tr().commit();
    EXPECT_EQ(committedDifferences(), QStringList());
}

}  // namespace
}  // namespace schematest
