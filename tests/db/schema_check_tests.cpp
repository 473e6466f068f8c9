// The consistency check (db/check.sql, run as "zarvo-admin check" runs it): silent on a
// consistent company, and each kind of damage is reported exactly, with nothing else.

#include <functional>

#include "db/schema_fixture.h"
#include "support/fb_fixture.h"

namespace schematest {
namespace {

// A small company that touches every rule the check recomputes.
struct Sample {
    // These are the ids of every row buildSample makes, so each damage can target one of them and
    // name it in its expected lines.
    qint64 account1, account2, item1, item2;
    qint64 movement;           // account movement of account1
    qint64 stockIn;            // item1 in, no account
    qint64 stockOut, posting;  // item2 out with account1, and its posting
    qint64 purchase, purchaseStock, purchasePosting;
    qint64 sale, saleStock, salePosting, shipment;
    qint64 sale2, sale2Stock, sale2Posting, sale2Plan, sale2Shipment;
};

// The totals follow from the rows. account1 has 100 plus the posting 4 × 3 = 12, so 112. account2
// has sales 2 × 12.5 + 1 × 4 = 29 against the purchase 3 × 10 = 30 plus the plan's 4, so 34. item1
// has 5 + 3 = 8 in. item2 has 4 + 2 + 1 = 7 out.
Sample buildSample(Transaction& tr) {
    Sample s{};
    s.account1 = addAccount(tr, "BİRİNCİ");
    s.account2 = addAccount(tr, "İKİNCİ");
    s.item1 = addItem(tr, "UN");
    s.item2 = addItem(tr, "ŞEKER");
    s.movement = addAccountMovement(tr, s.account1, "B", "100", {{"TARIH", date(2024, 2, 29)}});
    s.stockIn = addStockMovement(tr, s.item1, "G", "5", "2.5");
    s.stockOut = addStockMovement(tr, s.item2, "C", "4", "3", {{"CARI_KART_ID", s.account1}});
    // The outgoing movement with an account produces a posting, and its id is read back from the
    // movement's CARI_HAREKET_ID.
    s.posting = field(tr, "STOK_HAREKET", s.stockOut, "CARI_HAREKET_ID").toLongLong();

    // The purchase and both sales use account2 with both processing flags on, so each produces one
    // stock movement and one posting.
    const Fields trade{{"CARI_KART_ID", s.account2}, {"STOK_ISLE", 1}, {"CARI_ISLE", 1}};
    // The lambda copies the shared fields and appends the trade's own.
    auto with = [&](Fields more) {
        Fields f = trade;
        f.insert(f.end(), more.begin(), more.end());
        return f;
    };
    s.purchase = insertRow(tr, "ALIS",
                           with({{"TARIH", date(2024, 9, 9)},
                                 {"STOK_KART_ID", s.item1},
                                 {"MIKTAR", dec("3")},
                                 {"BIRIM_FIYAT", dec("10")}}));
    // The first produced row is taken; the check later expects exactly one stock movement per
    // purchase.
    s.purchaseStock = producedStockMovements(tr, "ALIS", s.purchase).at(0);
    s.purchasePosting = producedAccountMovements(tr, "ALIS", s.purchase).at(0);

    s.sale = insertRow(tr, "SATIS",
                       with({{"TARIH", date(2024, 8, 1)},
                             {"STOK_KART_ID", s.item2},
                             {"MIKTAR", dec("2")},
                             {"BIRIM_FIYAT", dec("12.5")}}));
    s.saleStock = producedStockMovements(tr, "SATIS", s.sale).at(0);
    s.salePosting = producedAccountMovements(tr, "SATIS", s.sale).at(0);
    // Delivering 1 of the sale's 2 on 2024-08-20 is what makes the check expect BEKLEYEN_MIKTAR 1
    // and TESLIM_TARIHI 2024-08-20.
    s.shipment = insertRow(
        tr, "SEVKIYAT", {{"SATIS_ID", s.sale}, {"TARIH", date(2024, 8, 20)}, {"MIKTAR", dec("1")}});
    updateRow(tr, "SATIS", s.sale, {{"TESLIM_MIKTARI", dec("1")}});

    s.sale2 = insertRow(tr, "SATIS",
                        with({{"TARIH", date(2024, 8, 2)},
                              {"STOK_KART_ID", s.item2},
                              {"MIKTAR", dec("1")},
                              {"BIRIM_FIYAT", dec("4")}}));
    s.sale2Stock = producedStockMovements(tr, "SATIS", s.sale2).at(0);
    s.sale2Posting = producedAccountMovements(tr, "SATIS", s.sale2).at(0);
    // The plan movement is the credit of 4 on account2, linked to sale2.
    s.sale2Plan =
        addAccountMovement(tr, s.account2, "A", "4", {{"SATIS_ID", s.sale2}, {"TAKSIT_SATIS", 1}});
    s.sale2Shipment =
        insertRow(tr, "SEVKIYAT", {{"SATIS_ID", s.sale2}, {"TARIH", date(2024, 8, 3)}});
    return s;
}

// The name doubles as the name of the test instance.
struct Damage {
    const char* name;
    // Plants the damage with the database's processing off; returns the lines the check
    // must report.
    std::function<QStringList(Transaction&, const Sample&)> plant;
};

void PrintTo(const Damage& d, std::ostream* out) {
    *out << d.name;
}

void run(Transaction& tr, const char* sql, const Fields& params = {}) {
    fb::Statement::run(tr, sql, params);
}

// This builds one report line in the check's "what | expected | actual" form. For example, "ALIS 5
// GUN | 9 | 31".
QString line(const QString& what, const QString& expected, const QString& actual) {
    return QStringLiteral("%1 | %2 | %3").arg(what, expected, actual);
}
QString key(qint64 id) {
    return QString::number(id);
}

class SchemaCheckTest : public SchemaTest {
  protected:
    // Every test starts from the sample, built and committed through the triggers, so the starting
    // state is consistent.
    void SetUp() override {
        m_sample = buildSample(tr());
        tr().commit();
    }

    // Damage is planted the way a fault would leave it: with the triggers switched off, by
    // an attachment that sees the triggers off.
    QStringList plant(const Damage& damage) {
        {
            // A separate attachment switches off every user trigger on a table. A relation name
            // excludes database-level triggers, and a system flag of 0 excludes system triggers.
            // Requiring at least 11 guards against planting with the triggers still on because the
            // query found none.
            fb::Database admin = attach();
            Transaction ddl(admin);
            QStringList triggers;
            fb::Statement q(ddl,
                            "SELECT TRIM(RDB$TRIGGER_NAME) FROM RDB$TRIGGERS "
                            "WHERE RDB$RELATION_NAME IS NOT NULL AND RDB$SYSTEM_FLAG = 0");
            q.execute();
            while (q.next()) triggers << q.value(0).toString();
            EXPECT_GE(triggers.size(), 11);
            for (const QString& name : triggers)
                fb::Statement::run(ddl, QStringLiteral("ALTER TRIGGER %1 INACTIVE").arg(name));
            ddl.commit();
        }
        // The planting runs on a new attachment made after the trigger change was committed.
        fb::Database damaging = attach();
        Transaction t(damaging);
        QStringList expected = damage.plant(t, m_sample);
        t.commit();
        // The expected lines are sorted before they are compared with the report, so a planter may
        // list them in any order.
        expected.sort();
        return expected;
    }

    Sample m_sample;
};

// The empty database is made straight from the script and read in a read-only snapshot, and even
// then the check must report nothing.
TEST_F(SchemaCheckTest, NothingToReportOnAnEmptyOrAConsistentCompany) {
    testsupport::TempDir dir;
    const QString empty = dir.file("bos.fdb");
    testsupport::createFromScript(empty, "company.sql");
    fb::Database emptyDb = fb::Database::attach(testsupport::embedded(empty));
    Transaction t(emptyDb, fb::TransactionOptions{.readOnly = true, .snapshot = true});
    EXPECT_EQ(checkDifferences(t), QStringList());

    EXPECT_EQ(committedDifferences(), QStringList());
    // These totals are the ones traced from buildSample's rows.
    EXPECT_EQ(accountTotals(tr(), m_sample.account1), totals("112", "0", "B"));
    EXPECT_EQ(accountTotals(tr(), m_sample.account2), totals("29", "34", "A"));
    EXPECT_EQ(stockTotals(tr(), m_sample.item1), totals("8", "0", "G"));
    EXPECT_EQ(stockTotals(tr(), m_sample.item2), totals("0", "7", "C"));
}

// A database made before the references were kept by the database may hold movements whose
// card is gone.
TEST_F(SchemaCheckTest, OrphansOfAnOlderDatabaseAreReported) {
    {
        fb::Database admin = attach();
        Transaction ddl(admin);
        // Dropping the foreign keys lets rows reference cards that do not exist, as in an older
        // database.
        run(ddl, "ALTER TABLE CARI_HAREKET DROP CONSTRAINT FK_CARI_HAREKET_CARI");
        run(ddl, "ALTER TABLE STOK_HAREKET DROP CONSTRAINT FK_STOK_HAREKET_STOK");
        ddl.commit();
    }
    // Cards 999 and 998 do not exist, so each movement is reported against its missing card.
    const QStringList expected = plant(Damage{"Orphans", [](Transaction& t, const Sample&) {
        run(t, "INSERT INTO CARI_HAREKET (ID, CARI_KART_ID, BORC_TUTAR, ALACAK_TUTAR, EDIT_RECORD) "
               "VALUES (9001, 999, 0, 0, 0)");
        run(t, "INSERT INTO STOK_HAREKET (ID, STOK_KART_ID, TUTAR, GIRIS_MIKTARI, CIKIS_MIKTARI, EDIT_RECORD) "
               "VALUES (9002, 998, 0, 0, 0, 0)");
        return QStringList{line("CARI_HAREKET 9001 CARI_KART_ID", "(var olan bir cari kart)", "999"),
                           line("STOK_HAREKET 9002 STOK_KART_ID", "(var olan bir stok kartı)", "998")};
    }});
    EXPECT_EQ(committedDifferences(), expected);
}

class SchemaCheckDamageTest : public SchemaCheckTest,
                              public ::testing::WithParamInterface<Damage> {};

TEST_P(SchemaCheckDamageTest, ReportsExactlyTheDamage) {
    const QStringList expected = plant(GetParam());
    EXPECT_EQ(committedDifferences(), expected);
}

const Damage kDamages[] = {
    {"AccountMovementDebit",
     [](Transaction& t, const Sample& s) {
         // The movement's debit is reported against the 100 recomputed from its fields. For the
         // card, the expected value is recomputed from the movements, 1 + 12 = 13, and the actual
         // is the stored 112.
         run(t, "UPDATE CARI_HAREKET SET BORC_TUTAR = 1 WHERE ID = :ID", {{"ID", s.movement}});
         const QString card = "CARI_KART " + key(s.account1);
         return QStringList{
             line("CARI_HAREKET " + key(s.movement) + " BORC_TUTAR", "100.000000", "1.000000"),
             line(card + " TOPLAM_BORC", "13.000000", "112.000000"),
             line(card + " TOPLAM_BAKIYE", "13.000000", "112.000000")};
     }},
    {"AccountMovementMonth",
     [](Transaction& t, const Sample& s) {
         // AY is recomputed from the date 2024-02-29, so the expected value is 2.
         run(t, "UPDATE CARI_HAREKET SET AY = 13 WHERE ID = :ID", {{"ID", s.movement}});
         return QStringList{line("CARI_HAREKET " + key(s.movement) + " AY", "2", "13")};
     }},
    {"AccountJournal",
     [](Transaction& t, const Sample& s) {
         // ROWS 1 touches one journal slot. account2 then reads 39 debit against the recomputed
         // 29. Its balance becomes 39 - 34 = 5 instead of -5, and its state flips from A to B.
         run(t, "UPDATE CARI_TOPLAM SET BORC = BORC + 10 WHERE CARI_KART_ID = :ID ROWS 1",
             {{"ID", s.account2}});
         const QString card = "CARI_KART " + key(s.account2);
         return QStringList{line(card + " TOPLAM_BORC", "29.000000", "39.000000"),
                            line(card + " TOPLAM_BAKIYE", "-5.000000", "5.000000"),
                            line(card + " BAKIYE_DURUM", "A", "B")};
     }},
    {"AccountJournalWithoutCard",
     [](Transaction& t, const Sample&) {
         // A journal row with no card should hold 0.
         run(t, "INSERT INTO CARI_TOPLAM (CARI_KART_ID, YUVA, BORC, ALACAK) VALUES (999, 0, 5, 0)");
         return QStringList{line("CARI_TOPLAM 999 BORC", "0.000000", "5.000000")};
     }},
    // Journals of an older database, whose writers let a total go beyond its range: the
    // cards read it as empty and the check names them instead of failing.
    {"AccountJournalBeyondRange",
     [](Transaction& t, const Sample& s) {
         // Slots 1001 and 1002 add 1e13 to account1's debit. The card cannot hold that and reads
         // empty, while the movements still give 112.
         run(t,
             "INSERT INTO CARI_TOPLAM (CARI_KART_ID, YUVA, BORC, ALACAK) "
             "SELECT :ID, 1000 + R.N, 5000000000000, 0 FROM (SELECT 1 AS N FROM RDB$DATABASE "
             "UNION ALL SELECT 2 FROM RDB$DATABASE) R",
             {{"ID", s.account1}});
         const QString card = "CARI_KART " + key(s.account1);
         return QStringList{line(card + " TOPLAM_BORC", "112.000000", "(boş)"),
                            line(card + " TOPLAM_BAKIYE", "112.000000", "(boş)"),
                            line(card + " BAKIYE_DURUM", "B", "(boş)")};
     }},
    {"AccountMovementsBeyondRange",
     [](Transaction& t, const Sample& s) {
         // The movements and their journal rows agree, but their sum of 1e13 plus 112 is out of
         // range both when recomputed and when stored.
         for (int i = 0; i < 2; ++i) {
             run(t,
                 "INSERT INTO CARI_HAREKET (ID, CARI_KART_ID, TARIH, YIL, AY, ISLEM_YERI, "
                 "BORC_ALACAK, TUTAR, BORC_TUTAR, ALACAK_TUTAR, EDIT_RECORD) VALUES (NEXT VALUE "
                 "FOR GEN_CARI_HAREKET_ID, :ID, '2024-01-01', 2024, 1, 'CH', 'B', "
                 "5000000000000, 5000000000000, 0, 0)",
                 {{"ID", s.account1}});
             run(t,
                 "INSERT INTO CARI_TOPLAM (CARI_KART_ID, YUVA, BORC, ALACAK) "
                 "VALUES (:ID, :YUVA, 5000000000000, 0)",
                 {{"ID", s.account1}, {"YUVA", 1000 + i}});
         }
         const QString card = "CARI_KART " + key(s.account1);
         return QStringList{line(card + " TOPLAM_BORC", "aralık dışı", "(boş)"),
                            line(card + " TOPLAM_BAKIYE", "aralık dışı", "(boş)")};
     }},
    {"AccountJournalWithoutCardBeyondRange",
     [](Transaction& t, const Sample&) {
         // Two credits of -5e12 for card 999 sum to -1e13, so the actual value itself is out of
         // range.
         run(t,
             "INSERT INTO CARI_TOPLAM (CARI_KART_ID, YUVA, BORC, ALACAK) "
             "SELECT 999, R.N, 0, -5000000000000 FROM (SELECT 0 AS N FROM RDB$DATABASE "
             "UNION ALL SELECT 1 FROM RDB$DATABASE) R");
         return QStringList{line("CARI_TOPLAM 999 ALACAK", "0.000000", "aralık dışı")};
     }},
    {"StockJournalBeyondRange",
     [](Transaction& t, const Sample& s) {
         // Out becomes 1e15 in the journal. The recomputed values are 0 out and 8 remaining, and
         // the in total is untouched, so it is not reported.
         run(t,
             "INSERT INTO STOK_TOPLAM (STOK_KART_ID, YUVA, GIREN, CIKAN) "
             "SELECT :ID, 1000 + R.N, 0, 500000000000000 FROM (SELECT 1 AS N FROM RDB$DATABASE "
             "UNION ALL SELECT 2 FROM RDB$DATABASE) R",
             {{"ID", s.item1}});
         const QString card = "STOK_KART " + key(s.item1);
         return QStringList{line(card + " CIKAN_MIKTAR", "0.0000", "(boş)"),
                            line(card + " KALAN_MIKTAR", "8.0000", "(boş)"),
                            line(card + " BAKIYE_DURUM", "G", "(boş)")};
     }},
    {"StockMovementsBeyondRange",
     [](Transaction& t, const Sample& s) {
         // Without journal rows the stored card still shows 0 in and 7 out. Recomputed, the in
         // total is 1e15, beyond the range, so the expected state is empty.
         for (int i = 0; i < 2; ++i)
             run(t,
                 "INSERT INTO STOK_HAREKET (ID, STOK_KART_ID, TARIH, YIL, AY, ISLEM_YERI, "
                 "GIRIS_CIKIS, MIKTAR, BIRIM_FIYAT, TUTAR, GIRIS_MIKTARI, CIKIS_MIKTARI, "
                 "EDIT_RECORD) VALUES (NEXT VALUE FOR GEN_STOK_HAREKET_ID, :ID, '2024-01-01', "
                 "2024, 1, 'SH', 'G', 500000000000000, 0, 0, 500000000000000, 0, 0)",
                 {{"ID", s.item2}});
         const QString card = "STOK_KART " + key(s.item2);
         return QStringList{line(card + " GIREN_MIKTAR", "aralık dışı", "0.0000"),
                            line(card + " KALAN_MIKTAR", "aralık dışı", "-7.0000"),
                            line(card + " BAKIYE_DURUM", "(boş)", "C")};
     }},
    {"StockMovementOut",
     [](Transaction& t, const Sample& s) {
         // With 7 out on stockIn, item1's recomputed out is 7 and its remaining quantity is 8 - 7
         // = 1.
         run(t, "UPDATE STOK_HAREKET SET CIKIS_MIKTARI = 7 WHERE ID = :ID", {{"ID", s.stockIn}});
         const QString card = "STOK_KART " + key(s.item1);
         return QStringList{
             line("STOK_HAREKET " + key(s.stockIn) + " CIKIS_MIKTARI", "0.0000", "7.0000"),
             line(card + " CIKAN_MIKTAR", "7.0000", "0.0000"),
             line(card + " KALAN_MIKTAR", "1.0000", "8.0000")};
     }},
    {"StockMovementAmount",
     [](Transaction& t, const Sample& s) {
         // The expected amount is 5 × 2.5 = 12.5.
         run(t, "UPDATE STOK_HAREKET SET TUTAR = 1 WHERE ID = :ID", {{"ID", s.stockIn}});
         return QStringList{
             line("STOK_HAREKET " + key(s.stockIn) + " TUTAR", "12.500000", "1.000000")};
     }},
    {"StockMovementYear",
     [](Transaction& t, const Sample& s) {
         run(t, "UPDATE STOK_HAREKET SET YIL = 1999 WHERE ID = :ID", {{"ID", s.stockIn}});
         return QStringList{line("STOK_HAREKET " + key(s.stockIn) + " YIL", "2024", "1999")};
     }},
    {"StockJournal",
     [](Transaction& t, const Sample& s) {
         // With 2 more in, item2 reads 2 in and -5 remaining, against the recomputed 0 and -7.
         run(t, "UPDATE STOK_TOPLAM SET GIREN = GIREN + 2 WHERE STOK_KART_ID = :ID ROWS 1",
             {{"ID", s.item2}});
         const QString card = "STOK_KART " + key(s.item2);
         return QStringList{line(card + " GIREN_MIKTAR", "0.0000", "2.0000"),
                            line(card + " KALAN_MIKTAR", "-7.0000", "-5.0000")};
     }},
    {"StockJournalWithoutCard",
     [](Transaction& t, const Sample&) {
         run(t, "INSERT INTO STOK_TOPLAM (STOK_KART_ID, YUVA, GIREN, CIKAN) VALUES (998, 0, 3, 0)");
         return QStringList{line("STOK_TOPLAM 998 GIREN", "0.0000", "3.0000")};
     }},
    {"StockMovementLostItsPosting",
     [](Transaction& t, const Sample& s) {
         // The stock movement's link now points at no posting. account1's recomputed debit loses
         // that posting's 12.
         run(t, "DELETE FROM CARI_HAREKET WHERE ID = :ID", {{"ID", s.posting}});
         const QString card = "CARI_KART " + key(s.account1);
         return QStringList{line("STOK_HAREKET " + key(s.stockOut) + " CARI_HAREKET_ID",
                                 "üretilmiş cari hareket", key(s.posting) + " (eşleşmiyor)"),
                            line(card + " TOPLAM_BORC", "100.000000", "112.000000"),
                            line(card + " TOPLAM_BAKIYE", "100.000000", "112.000000")};
     }},
    {"PostingLostItsStockMovement",
     [](Transaction& t, const Sample& s) {
         // The posting is left with no owner. item2's recomputed out drops from 7 to 7 - 4 = 3.
         run(t, "DELETE FROM STOK_HAREKET WHERE ID = :ID", {{"ID", s.stockOut}});
         const QString card = "STOK_KART " + key(s.item2);
         return QStringList{line("CARI_HAREKET " + key(s.posting), "yok",
                                 "var (stok hareketi " + key(s.stockOut) + ")"),
                            line(card + " CIKAN_MIKTAR", "3.0000", "7.0000"),
                            line(card + " KALAN_MIKTAR", "-3.0000", "-7.0000")};
     }},
    {"PostingDirectionOfStockMovement",
     [](Transaction& t, const Sample& s) {
         run(t, "UPDATE STOK_HAREKET SET CARI_KAYIT_TIPI = 'X' WHERE ID = :ID",
             {{"ID", s.stockOut}});
         return QStringList{line("STOK_HAREKET " + key(s.stockOut) + " CARI_KAYIT_TIPI", "B", "X")};
     }},
    {"PostingLinkWithoutAccount",
     [](Transaction& t, const Sample& s) {
         // stockIn has no account, so its posting link must be empty.
         run(t, "UPDATE STOK_HAREKET SET CARI_HAREKET_ID = :P WHERE ID = :ID",
             {{"P", s.movement}, {"ID", s.stockIn}});
         return QStringList{
             line("STOK_HAREKET " + key(s.stockIn) + " CARI_HAREKET_ID", "(boş)", key(s.movement))};
     }},
    {"PostingColumnOfStockMovement",
     [](Transaction& t, const Sample& s) {
         // The produced posting must carry the same EVRAK_NO as its stock movement, which is empty
         // here.
         run(t, "UPDATE CARI_HAREKET SET EVRAK_NO = 'X' WHERE ID = :ID", {{"ID", s.posting}});
         return QStringList{line("CARI_HAREKET " + key(s.posting) + " EVRAK_NO", "(boş)", "X")};
     }},
    {"PurchaseLostItsStockMovement",
     [](Transaction& t, const Sample& s) {
         // The purchase has no stock movement left, so item1's recomputed in is 8 - 3 = 5.
         run(t, "DELETE FROM STOK_HAREKET WHERE ID = :ID", {{"ID", s.purchaseStock}});
         const QString card = "STOK_KART " + key(s.item1);
         return QStringList{line("ALIS " + key(s.purchase) + " stok hareketi", "1", "0"),
                            line(card + " GIREN_MIKTAR", "5.0000", "8.0000"),
                            line(card + " KALAN_MIKTAR", "5.0000", "8.0000")};
     }},
    {"PurchaseWithTwoStockMovements",
     [](Transaction& t, const Sample& s) {
         // The copy gets a new id from the generator but keeps ALIS_ID, so the purchase owns two
         // movements and item1's recomputed in is 8 + 3 = 11.
         run(t,
             "INSERT INTO STOK_HAREKET (ID, STOK_KART_ID, CARI_KART_ID, TARIH, ACIKLAMA, "
             "HAREKET_TIPI, EVRAK_NO, GIRIS_CIKIS, TUTAR, GIRIS_MIKTARI, CIKIS_MIKTARI, YIL, AY, "
             "ISLEM_YERI, VADE_TARIHI, BIRIM, MIKTAR, BIRIM_FIYAT, EDIT_RECORD, ALIS_ID) "
             "SELECT GEN_ID(GEN_STOK_HAREKET_ID, 1), STOK_KART_ID, CARI_KART_ID, TARIH, "
             "ACIKLAMA, HAREKET_TIPI, EVRAK_NO, GIRIS_CIKIS, TUTAR, GIRIS_MIKTARI, "
             "CIKIS_MIKTARI, YIL, AY, ISLEM_YERI, VADE_TARIHI, BIRIM, MIKTAR, BIRIM_FIYAT, "
             "EDIT_RECORD, ALIS_ID FROM STOK_HAREKET WHERE ID = :ID",
             {{"ID", s.purchaseStock}});
         const QString card = "STOK_KART " + key(s.item1);
         return QStringList{line("ALIS " + key(s.purchase) + " stok hareketi", "1", "2"),
                            line(card + " GIREN_MIKTAR", "11.0000", "8.0000"),
                            line(card + " KALAN_MIKTAR", "11.0000", "8.0000")};
     }},
    {"PurchaseStockMovementColumn",
     [](Transaction& t, const Sample& s) {
         run(t, "UPDATE STOK_HAREKET SET BIRIM = 'KG' WHERE ID = :ID", {{"ID", s.purchaseStock}});
         return QStringList{line("STOK_HAREKET " + key(s.purchaseStock) + " BIRIM", "(boş)", "KG")};
     }},
    {"PurchaseDay",
     [](Transaction& t, const Sample& s) {
         // GUN is recomputed from the purchase date 2024-09-09.
         run(t, "UPDATE ALIS SET GUN = 31 WHERE ID = :ID", {{"ID", s.purchase}});
         return QStringList{line("ALIS " + key(s.purchase) + " GUN", "9", "31")};
     }},
    {"PurchaseNetQuantity",
     [](Transaction& t, const Sample& s) {
         // MIKTAR is recomputed as DOLU - BOS = 10 - 2 = 8.
         run(t, "UPDATE ALIS SET DOLU = 10, BOS = 2 WHERE ID = :ID", {{"ID", s.purchase}});
         return QStringList{line("ALIS " + key(s.purchase) + " MIKTAR", "8.0000", "3.0000")};
     }},
    {"SalePostingAmount",
     [](Transaction& t, const Sample& s) {
         // TUTAR is recomputed as 2 × 12.5 = 25. The stored BORC_TUTAR of 25 no longer matches the
         // 1 in TUTAR, so both lines appear. The card is not reported because BORC_TUTAR is
         // unchanged.
         run(t, "UPDATE CARI_HAREKET SET TUTAR = 1 WHERE ID = :ID", {{"ID", s.salePosting}});
         const QString what = "CARI_HAREKET " + key(s.salePosting);
         return QStringList{line(what + " TUTAR", "25.000000", "1.000000"),
                            line(what + " BORC_TUTAR", "1.000000", "25.000000")};
     }},
    {"SaleDelivery",
     [](Transaction& t, const Sample& s) {
         // BEKLEYEN_MIKTAR is recomputed as 2 - 1 = 1, and TESLIM_TARIHI comes from the shipment's
         // date.
         run(t,
             "UPDATE SATIS SET BEKLEYEN_MIKTAR = 100, TESLIM_TARIHI = '2001-01-01' "
             "WHERE ID = :ID",
             {{"ID", s.sale}});
         const QString what = "SATIS " + key(s.sale);
         return QStringList{line(what + " BEKLEYEN_MIKTAR", "1.0000", "100.0000"),
                            line(what + " TESLIM_TARIHI", "2024-08-20", "2001-01-01")};
     }},
    {"DeletedSaleLeftItsRows",
     [](Transaction& t, const Sample& s) {
         // With the triggers off, deleting the sale leaves all four of its rows pointing at it.
         // The totals are not reported because those rows still exist.
         run(t, "DELETE FROM SATIS WHERE ID = :ID", {{"ID", s.sale2}});
         const QString owner = "var (SATIS " + key(s.sale2) + ")";
         return QStringList{
             line("STOK_HAREKET " + key(s.sale2Stock), "yok", owner),
             line("CARI_HAREKET " + key(s.sale2Posting), "yok", owner),
             line("CARI_HAREKET " + key(s.sale2Plan) + " SATIS_ID", "var olan satış", key(s.sale2)),
             line("SEVKIYAT " + key(s.sale2Shipment) + " SATIS_ID", "var olan satış",
                  key(s.sale2))};
     }},
    {"EmptyEditRecord",
     [](Transaction& t, const Sample& s) {
         // EDIT_RECORD must be 0 or 1, never empty.
         run(t, "UPDATE CARI_HAREKET SET EDIT_RECORD = NULL WHERE ID = :ID", {{"ID", s.movement}});
         return QStringList{
             line("CARI_HAREKET " + key(s.movement) + " EDIT_RECORD", "0 veya 1", "(boş)")};
     }},
    {"ProgramRowWithALink",
     [](Transaction& t, const Sample& s) {
         // A program row is a movement not produced by a purchase, so its ALIS_ID must stay empty.
         run(t, "UPDATE CARI_HAREKET SET ALIS_ID = :A WHERE ID = :ID",
             {{"A", s.purchase}, {"ID", s.movement}});
         return QStringList{
             line("CARI_HAREKET " + key(s.movement) + " ALIS_ID", "(boş)", key(s.purchase))};
     }},
};

// Instances are named after their damage, so each name in kDamages has to be unique and usable as
// a test name.
INSTANTIATE_TEST_SUITE_P(Damages, SchemaCheckDamageTest, ::testing::ValuesIn(kDamages),
                         [](const ::testing::TestParamInfo<Damage>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace schematest
