// Copying a purchase or sale without processing (KOPYA_ISLEMSIZ): the marked row's next
// write in the marking transaction is stored as written, nothing else is affected.

#include "db/schema_fixture.h"

namespace schematest {
namespace {

// Tests the KOPYA_ISLEMSIZ procedure: marking an id in a transaction makes that row's next write
// stored as written, without recomputed TUTAR and date parts and without the stock and account
// movements it would otherwise produce. SetUp commits an account, an item and a 3 x 10 purchase on
// them. Each test marks a key reserved from the table's generator, writes the row, and reads its
// state back through purchaseState or rowText. A write that is processed shows the derived values
// and its produced movements.
class SchemaCopyTest : public SchemaTest {
  protected:
    void SetUp() override {
        m_account = addAccount(tr());
        m_item = addItem(tr());
        m_source = insertRow(tr(), "ALIS",
                             {{"TARIH", date(2024, 9, 9)},
                              {"CARI_KART_ID", m_account},
                              {"STOK_KART_ID", m_item},
                              {"MIKTAR", dec("3")},
                              {"BIRIM_FIYAT", dec("10")},
                              {"STOK_ISLE", 1},
                              {"CARI_ISLE", 1}});
        tr().commit();
    }
    // Passes the table name and the row key; a null key clears the mark, as ClearedMarkHasNoEffect
    // relies on.
    static void markCopy(Transaction& t, const char* table, const Value& id) {
        fb::Statement::run(t, "EXECUTE PROCEDURE KOPYA_ISLEMSIZ(:T, :ID)",
                           {{"T", table}, {"ID", id}});
    }
    // The copy as "Satır Kopyala" writes it: the source's values with TUTAR, GUN, AY, YIL
    // as they stood (here deliberately not the derived ones, to see them kept).
    void writeCopy(Transaction& t, qint64 copy) {
        // Writes 3 x 10 with TUTAR 31 instead of 30 and date parts 1/2/3 instead of 9/9/2024, so a
        // processed write is told apart from a kept one.
        insertRow(t, "ALIS",
                  {{"ID", copy},
                   {"TARIH", date(2024, 9, 9)},
                   {"CARI_KART_ID", m_account},
                   {"STOK_KART_ID", m_item},
                   {"MIKTAR", dec("3")},
                   {"BIRIM_FIYAT", dec("10")},
                   {"TUTAR", dec("31")},
                   {"GUN", 1},
                   {"AY", 2},
                   {"YIL", 3},
                   {"STOK_ISLE", 1},
                   {"CARI_ISLE", 1}});
    }
    // One string with the stored TUTAR and date parts plus the counts of produced stock and
    // account movements, e.g. "30.000000/9/9/2024 movements 1+1" for a processed copy.
    QString purchaseState(Transaction& t, qint64 id) {
        return rowText(t, "ALIS", id, "TUTAR, GUN, AY, YIL") +
               QStringLiteral(" movements %1+%2")
                   .arg(producedStockMovements(t, "ALIS", id).size())
                   .arg(producedAccountMovements(t, "ALIS", id).size());
    }

    qint64 m_account = 0;
    qint64 m_item = 0;
    qint64 m_source = 0;
};

TEST_F(SchemaCopyTest, CopyIsStoredAsWrittenOnceThenProcessed) {
    // The key is taken from the generator first because the mark must name the row before it is
    // inserted.
    const qint64 copy = fb::nextValue(tr(), "GEN_ALIS_ID");
    markCopy(tr(), "ALIS", copy);
    writeCopy(tr(), copy);
    // Stored as written, with no movements.
    EXPECT_EQ(purchaseState(tr(), copy), "31.000000/1/2/3 movements 0+0");
    // After the marked write the transaction's context variable reads null, so the mark applies to
    // one write only.
    EXPECT_EQ(
        shown(fb::Statement::scalar(tr(),
                                    "SELECT RDB$GET_CONTEXT('USER_TRANSACTION', 'ALIS_KOPYA_ID') "
                                    "FROM RDB$DATABASE")),
        "(null)");

    // Another purchase in the same transaction is processed as usual.
    const qint64 other = insertRow(tr(), "ALIS",
                                   {{"TARIH", date(2024, 9, 10)},
                                    {"STOK_KART_ID", m_item},
                                    {"MIKTAR", dec("2")},
                                    {"BIRIM_FIYAT", dec("2")},
                                    {"STOK_ISLE", 1},
                                    {"TUTAR", dec("77")}});
    // Processed: 2 x 2 = 4 replaces the given 77, and the date parts come from TARIH. Without
    // CARI_KART_ID it produces one stock movement and no account movement.
    EXPECT_EQ(purchaseState(tr(), other), "4.000000/10/9/2024 movements 1+0");

    // The first save from the purchase window posts the copy.
    updateRow(tr(), "ALIS", copy, {{"EVRAK_NO", "K-1"}});
    // The second write of the copy is processed; stock in is 3 (source) + 3 (copy) + 2 (other) =
    // 8.
    EXPECT_EQ(purchaseState(tr(), copy), "30.000000/9/9/2024 movements 1+1");
    EXPECT_EQ(stockTotals(tr(), m_item), totals("8", "0", "G"));
    EXPECT_EQ(checkDifferences(tr()), QStringList());

    tr().rollback();
    // The rollback removes both new purchases, leaving only the source's 3 in stock.
    EXPECT_EQ(scalarInt(tr(), "SELECT COUNT(*) FROM ALIS"), 1);
    EXPECT_EQ(stockTotals(tr(), m_item), totals("3", "0", "G"));
}

TEST_F(SchemaCopyTest, SaleCopyKeepsDeliveryValues) {
    const qint64 sale = insertRow(tr(), "SATIS",
                                  {{"TARIH", date(2024, 8, 1)},
                                   {"CARI_KART_ID", m_account},
                                   {"STOK_KART_ID", m_item},
                                   {"MIKTAR", dec("2")},
                                   {"BIRIM_FIYAT", dec("12.5")},
                                   {"STOK_ISLE", 1},
                                   {"CARI_ISLE", 1}});
    // One of the two units is shipped, so the source sale holds delivered 1, pending 1 and the
    // shipment date.
    insertRow(tr(), "SEVKIYAT",
              {{"SATIS_ID", sale}, {"TARIH", date(2024, 8, 20)}, {"MIKTAR", dec("1")}});
    updateRow(tr(), "SATIS", sale, {{"TESLIM_MIKTARI", dec("1")}});
    tr().commit();

    const qint64 copy = fb::nextValue(tr(), "GEN_SATIS_ID");
    markCopy(tr(), "SATIS", copy);
    fb::Statement::run(
        tr(),
        "INSERT INTO SATIS (ID, TARIH, CARI_KART_ID, STOK_KART_ID, MIKTAR, BIRIM_FIYAT, TUTAR, "
        "GUN, AY, YIL, STOK_ISLE, CARI_ISLE, HAREKET_TIPI, TESLIM_MIKTARI, BEKLEYEN_MIKTAR, "
        "TESLIM_TARIHI) SELECT :COPY, TARIH, CARI_KART_ID, STOK_KART_ID, MIKTAR, BIRIM_FIYAT, "
        "TUTAR, GUN, AY, YIL, STOK_ISLE, CARI_ISLE, HAREKET_TIPI, TESLIM_MIKTARI, "
        "BEKLEYEN_MIKTAR, TESLIM_TARIHI FROM SATIS WHERE ID = :ID",
        {{"COPY", copy}, {"ID", sale}});
    const QString delivery = "TESLIM_MIKTARI, BEKLEYEN_MIKTAR, TESLIM_TARIHI";
    // The marked copy keeps the source's delivery values unchanged and produces no stock movement.
    EXPECT_EQ(rowText(tr(), "SATIS", copy, delivery), "1.0000/1.0000/2024-08-20");
    EXPECT_EQ(producedStockMovements(tr(), "SATIS", copy).size(), 0u);

    // The copy has no shipments of its own: its first save says so.
    updateRow(tr(), "SATIS", copy, {{"TESLIM_MIKTARI", dec("0")}});
    // With delivered set to 0 the save is processed: pending becomes the full 2, the delivery date
    // is cleared, and both movements appear.
    EXPECT_EQ(rowText(tr(), "SATIS", copy, delivery), "0.0000/2.0000/(null)");
    EXPECT_EQ(producedStockMovements(tr(), "SATIS", copy).size(), 1u);
    EXPECT_EQ(producedAccountMovements(tr(), "SATIS", copy).size(), 1u);
    tr().commit();
    EXPECT_EQ(committedDifferences(), QStringList());
}

TEST_F(SchemaCopyTest, ClearedMarkHasNoEffect) {
    const qint64 copy = fb::nextValue(tr(), "GEN_ALIS_ID");
    markCopy(tr(), "ALIS", copy);
    // Marking null before the write clears the earlier mark, so writeCopy is processed as a normal
    // purchase.
    markCopy(tr(), "ALIS", fb::null());
    writeCopy(tr(), copy);
    EXPECT_EQ(purchaseState(tr(), copy), "30.000000/9/9/2024 movements 1+1");
}

TEST_F(SchemaCopyTest, MarkBelongsToItsTransactionOnly) {
    const qint64 copy = fb::nextValue(tr(), "GEN_ALIS_ID");
    markCopy(tr(), "ALIS", copy);

    // Another transaction of the same attachment that writes the marked key is processed.
    {
        Transaction same(db());
        // A second transaction on the same attachment writes the marked key and gets full
        // processing; the mark stays with tr().
        writeCopy(same, copy);
        EXPECT_EQ(purchaseState(same, copy), "30.000000/9/9/2024 movements 1+1");
        same.rollback();
    }
    // So is another attachment's ordinary update, at the same time as the copy is written.
    fb::Database otherDb = attach();
    Transaction other(otherDb);
    // The other attachment's update is processed despite the given TUTAR 1 and GUN 1: 4 x 10 = 40,
    // with the dates from TARIH.
    updateRow(other, "ALIS", m_source, {{"MIKTAR", dec("4")}, {"TUTAR", dec("1")}, {"GUN", 1}});
    writeCopy(tr(), copy);
    EXPECT_EQ(purchaseState(other, m_source), "40.000000/9/9/2024 movements 1+1");
    EXPECT_EQ(purchaseState(tr(), copy), "31.000000/1/2/3 movements 0+0");
    other.commit();
    tr().commit();

    Transaction reader(db());
    EXPECT_EQ(purchaseState(reader, m_source), "40.000000/9/9/2024 movements 1+1");
    EXPECT_EQ(purchaseState(reader, copy), "31.000000/1/2/3 movements 0+0");
    // After both commit, only the source produced movements: stock 4 in and account 40 out, while
    // the copy adds nothing.
    EXPECT_EQ(stockTotals(reader, m_item), totals("4", "0", "G"));
    EXPECT_EQ(accountTotals(reader, m_account), totals("0", "40", "A"));
}

}  // namespace
}  // namespace schematest
