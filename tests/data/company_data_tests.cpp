/*
 * Tests CompanyData against a fresh embedded company database, built from company.sql for every
 * test. Row sets are fetched by name from CompanyData, then opened, appended and posted, then
 * saved or discarded through CompanyData. Results are checked on the row sets and through countIn,
 * which uses a second attachment and so sees only committed rows. SetUp connects the fixture and
 * TearDown disconnects it. The helpers add accounts and movements the way the program's windows
 * do, and several tests depend on whether a helper saves or only posts.
 */
#include <gtest/gtest.h>

#include "core/number_format.h"
#include "data/company_data.h"
#include "fb/statement.h"
#include "support/fb_fixture.h"
#include "support/recording_dialogs.h"

using core::Decimal;
using data::CompanyData;
using data::RowSet;

namespace {

// The parsed result is dereferenced without a check, so callers pass only well-formed amounts such
// as "150.25".
QVariant money(const char* text) { return QVariant::fromValue(*Decimal::parse(QString::fromLatin1(text))); }

class CompanyDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_path = m_dir.file(QStringLiteral("firma.fdb"));
        testsupport::createFromScript(m_path, QStringLiteral("company.sql"));
        m_data.connectTo(testsupport::embedded(m_path));
    }
    void TearDown() override { m_data.disconnect(); }

    RowSet& rs(const char* name) { return m_data.rowSet(QString::fromLatin1(name)); }

    // Opens the card set only on first use. The account is saved (committed), so its row outlives
    // a later discard. The ID can be read right after the save because a new row takes its key
    // when it is appended.
    qint64 addAccount(const QString& title, qint64 group = -1) {
        RowSet& kart = rs("Tbl_Cari_Kart");
        if (!kart.isOpen()) kart.open();
        kart.append();
        kart.setValue(QStringLiteral("UNVANI"), title);
        kart.setValue(QStringLiteral("CARI_GRUP_ID"), group);
        m_data.save(kart);
        return kart.value(QStringLiteral("ID")).toLongLong();
    }

    // A movement through Tbl_Cari_Hareket as the movement window writes it.
    void addMovement(qint64 account, const char* amount, const char* direction, const QString& documentNo = {}) {
        // Only posts the movement, so it stays in the open transaction until a test saves or
        // discards it.
        RowSet& h = rs("Tbl_Cari_Hareket");
        if (!h.isOpen()) h.open();
        h.append();
        h.setValue(QStringLiteral("CARI_KART_ID"), account);
        h.setValue(QStringLiteral("TARIH"), QDate(2024, 5, 1));
        h.setValue(QStringLiteral("ISLEM_YERI"), QStringLiteral("CH"));
        h.setValue(QStringLiteral("BORC_ALACAK"), QString::fromLatin1(direction));
        h.setValue(QStringLiteral("TUTAR"), money(amount));
        // A null documentNo leaves EVRAK_NO unset, and no duplicate check is then made.
        if (!documentNo.isNull()) h.setValue(QStringLiteral("EVRAK_NO"), documentNo);
        h.post();
    }

    qint64 countIn(const QString& sql) {
        fb::Database other = fb::Database::attach(testsupport::embedded(m_path));
        fb::Transaction tr(other);
        return fb::Statement::scalar(tr, sql).toLongLong();
    }

    testsupport::TempDir m_dir;
    QString m_path;
    CompanyData m_data;
};

// A database brought here from a server keeps no linger time: the embedded engine would hold
// the file from other programs after the program let it go.
TEST_F(CompanyDataTest, ALocalDatabaseKeepsNoLingerTime) {
    // Returns -1 if the query yields no row, which keeps that case apart from a real linger of 0.
    auto linger = [&] {
        auto st = m_data.Tbl_Tmp1(QStringLiteral("SELECT COALESCE(RDB$LINGER, 0) FROM RDB$DATABASE"));
        st->execute();
        return st->next() ? st->value(0).toLongLong() : -1;
    };
    // Disconnects first so that a separate attachment can set linger to 60. Reconnecting must then
    // bring it back to 0.
    m_data.disconnect();
    {
        fb::Database db = fb::Database::attach(testsupport::embedded(m_path));
        fb::Transaction tr(db);
        fb::Statement::run(tr, QStringLiteral("ALTER DATABASE SET LINGER TO 60"));
        tr.commit();
    }
    m_data.connectTo(testsupport::embedded(m_path));
    EXPECT_EQ(linger(), 0);
}

TEST_F(CompanyDataTest, EveryWrittenColumnIsAColumnOfItsRowSet) {
    for (const QString& name : m_data.rowSetNames()) {
        RowSet& r = m_data.rowSet(name);
        // Row sets without a table or SQL are skipped because they have nothing to open.
        if (r.definition().table.isEmpty() || r.sql().isEmpty()) continue;
        r.open();
        for (const QString& c : r.definition().written)
            EXPECT_GE(r.columnIndex(c), 0) << name.toStdString() << " " << c.toStdString();
        EXPECT_GE(r.columnIndex(r.definition().key), 0) << name.toStdString();
    }
}

TEST_F(CompanyDataTest, SavedMovementIsReReadWithWhatTheDatabaseDerived) {
    const qint64 account = addAccount(QStringLiteral("Öztürk Gıda"));
    RowSet& h = rs("Tbl_Cari_Hareket");
    addMovement(account, "150.25", "B");
    // Re-read by key, joined title included, and back in editing at once.
    EXPECT_EQ(h.value(QStringLiteral("BORC_TUTAR")).value<Decimal>(), Decimal(15025, 2));
    EXPECT_EQ(h.value(QStringLiteral("ALACAK_TUTAR")).value<Decimal>(), Decimal(0, 0));
    EXPECT_EQ(h.value(QStringLiteral("YIL")).toLongLong(), 2024);
    EXPECT_EQ(h.value(QStringLiteral("UNVANI")).toString(), QStringLiteral("Öztürk Gıda"));
    EXPECT_EQ(h.state(), RowSet::State::Edit);

    // The card beside the movement shows the recomputed totals.
    RowSet& card = rs("Tbl_Cari_Hareket_Cari");
    card.open();
    EXPECT_EQ(card.value(QStringLiteral("TOPLAM_BORC")).value<Decimal>(), Decimal(15025, 2));

    // A further save of the same row is an update, not a second row.
    h.setValue(QStringLiteral("TUTAR"), money("100"));
    h.post();
    EXPECT_EQ(card.value(QStringLiteral("TOPLAM_BORC")).value<Decimal>(), Decimal(100, 0));
    m_data.save(h);
    EXPECT_EQ(countIn(QStringLiteral("SELECT COUNT(*) FROM CARI_HAREKET")), 1);
}

TEST_F(CompanyDataTest, NewRowTakesItsKeyAtOnceAndADiscardedOneLeavesAGap) {
    RowSet& kart = rs("Tbl_Cari_Kart");
    kart.open();
    kart.append();
    const qint64 first = kart.value(QStringLiteral("ID")).toLongLong();
    EXPECT_GT(first, 0);
    // The cancelled row's key was already drawn from the generator, so the next append gets first
    // + 1.
    kart.cancel();
    EXPECT_EQ(kart.rowCount(), 0);
    kart.append();
    EXPECT_EQ(kart.value(QStringLiteral("ID")).toLongLong(), first + 1);
}

TEST_F(CompanyDataTest, DetailFollowsItsMaster) {
    // The groups are inserted straight through the transaction, with IDs 1 and 2, so the accounts
    // can refer to them.
    fb::Statement::run(m_data.IBTransaction1(),
                       QStringLiteral("INSERT INTO CARI_GRUP (PR_ID, PR_PARENT, PR_NAME) VALUES (1, -1, 'Müşteriler')"));
    fb::Statement::run(m_data.IBTransaction1(),
                       QStringLiteral("INSERT INTO CARI_GRUP (PR_ID, PR_PARENT, PR_NAME) VALUES (2, -1, 'Tedarikçiler')"));
    addAccount(QStringLiteral("A"), 1);
    addAccount(QStringLiteral("B"), 2);
    addAccount(QStringLiteral("C"), 2);
    RowSet& groups = rs("Tbl_Cari_Grup_Liste");
    RowSet& accounts = rs("Tbl_Cari_Liste");
    groups.open();
    accounts.open();
    // The accounts list follows the current group row: the first row shows the one account in
    // group 1, and moving to the second row shows B and C.
    EXPECT_EQ(accounts.rowCount(), 1);
    groups.moveTo(1);
    ASSERT_EQ(accounts.rowCount(), 2);
    EXPECT_EQ(accounts.value(0, QStringLiteral("UNVANI")).toString(), QStringLiteral("B"));
    groups.moveTo(0);
    EXPECT_EQ(accounts.value(0, QStringLiteral("UNVANI")).toString(), QStringLiteral("A"));
}

TEST_F(CompanyDataTest, DocumentNumberWarning) {
    // Records every dialog text instead of showing it, so warnings can be compared.
    testsupport::RecordingDialogs dialogs;
    const qint64 a = addAccount(QStringLiteral("A"));
    const qint64 b = addAccount(QStringLiteral("B"));
    addMovement(a, "1", "B", QStringLiteral("F-1"));
    addMovement(a, "1", "B", QString());  // empty: no check
    EXPECT_TRUE(dialogs.texts().isEmpty());

    // The duplicate check spans all accounts. It warns once, and the movement is still posted with
    // F-1.
    addMovement(b, "1", "A", QStringLiteral("F-1"));  // another account's number still counts
    EXPECT_EQ(dialogs.texts(), QStringList{data::kDuplicateDocumentNumber});
    RowSet& h = rs("Tbl_Cari_Hareket");
    EXPECT_EQ(h.value(QStringLiteral("EVRAK_NO")).toString(), QStringLiteral("F-1"));  // saved all the same

    dialogs.clear();
    // Re-posting a row with its own unchanged number, or with an unused number, raises no warning.
    h.setValue(QStringLiteral("TUTAR"), money("2"));  // saved again, number unchanged
    h.post();
    h.setValue(QStringLiteral("EVRAK_NO"), QStringLiteral("F-2"));  // changed to a new number
    h.post();
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

TEST_F(CompanyDataTest, SaveAndDiscardSpanEveryRowSetOfTheTransaction) {
    const qint64 account = addAccount(QStringLiteral("A"));
    fb::Statement::run(m_data.IBTransaction1(),
                       QStringLiteral("INSERT INTO STOK_KART (ID, ADI) VALUES (1, 'Ürün')"));
    // Committed here so that the discard below cannot remove the stock card.
    m_data.IBTransaction1().commitRetaining();

    auto addStock = [&] {
        RowSet& s = rs("Tbl_Stok_Hareket");
        if (!s.isOpen()) s.open();
        s.append();
        s.setValue(QStringLiteral("STOK_KART_ID"), 1);
        s.setValue(QStringLiteral("GIRIS_CIKIS"), QStringLiteral("G"));
        s.setValue(QStringLiteral("MIKTAR"), money("3"));
        s.setValue(QStringLiteral("ISLEM_YERI"), QStringLiteral("SH"));
        s.post();
    };
    addMovement(account, "10", "B");
    addStock();
    // Discarding through the account movements also drops the stock movement, because both share
    // one transaction. Saving through the stock set below commits both in the same way.
    m_data.discard(rs("Tbl_Cari_Hareket"));
    EXPECT_EQ(countIn(QStringLiteral("SELECT COUNT(*) FROM CARI_HAREKET")), 0);
    EXPECT_EQ(countIn(QStringLiteral("SELECT COUNT(*) FROM STOK_HAREKET")), 0);

    addMovement(account, "10", "B");
    addStock();
    m_data.save(rs("Tbl_Stok_Hareket"));
    EXPECT_EQ(countIn(QStringLiteral("SELECT COUNT(*) FROM CARI_HAREKET")), 1);
    EXPECT_EQ(countIn(QStringLiteral("SELECT COUNT(*) FROM STOK_HAREKET")), 1);
}

TEST_F(CompanyDataTest, DisconnectKeepsWhatWasNeitherSavedNorDiscarded) {
    addMovement(addAccount(QStringLiteral("A")), "5", "A");
    // Rows that were posted but neither saved nor discarded are kept when disconnecting.
    m_data.disconnect();
    EXPECT_EQ(countIn(QStringLiteral("SELECT COUNT(*) FROM CARI_HAREKET")), 1);
}

TEST_F(CompanyDataTest, AfterSavingASaleItStaysInEditingOnTheSameRow) {
    RowSet& satis = rs("Tbl_Satis");
    satis.open();
    satis.append();
    const qint64 id = satis.value(QStringLiteral("ID")).toLongLong();
    satis.setValue(QStringLiteral("MIKTAR"), money("2"));
    satis.setValue(QStringLiteral("BIRIM_FIYAT"), money("7.5"));
    satis.post();
    EXPECT_EQ(satis.state(), RowSet::State::Edit);
    EXPECT_EQ(satis.value(QStringLiteral("ID")).toLongLong(), id);
    // TUTAR is derived on post: 2 × 7.5 = 15.
    EXPECT_EQ(satis.value(QStringLiteral("TUTAR")).value<Decimal>(), Decimal(15, 0));
}

TEST_F(CompanyDataTest, FormatsFollowTheDefinitions) {
    RowSet& t = rs("Tbl_Tanimlar");
    t.open();
    // The definitions table holds a single row, so each case overwrites the same settings.
    ASSERT_EQ(t.rowCount(), 1);
    struct Case {
        QVariant money, quantity;
        int moneyDecimals, quantityDecimals;
    };
    const Case cases[] = {
        {3, 1, 3, 1},
        {7, 5, 3, 1},  // outside the tables: both stay
        {6, 4, 6, 4},
        {QVariant(), QVariant(), 0, 0},  // empty reads as 0
        {2, 6, 2, 0},
    };
    // Each case saves the row and applies it to the global formats, and each count is accepted or
    // kept on its own. In the last case money takes 2, while quantity refuses 6 and keeps the 0
    // from the case before.
    for (const Case& c : cases) {
        t.setValue(QStringLiteral("PARA_ONDALIK"), c.money);
        t.setValue(QStringLiteral("MIKTAR_ONDALIK"), c.quantity);
        m_data.save(t);
        m_data.applyFormats();
        EXPECT_EQ(core::moneyFormat().decimals(), c.moneyDecimals) << c.money.toString().toStdString();
        EXPECT_EQ(core::quantityFormat().decimals(), c.quantityDecimals) << c.quantity.toString().toStdString();
    }
    // With 2 money decimals, -1234.5 shows with dot thousands, a comma for decimals and a trailing
    // space.
    EXPECT_EQ(core::moneyFormat().display(Decimal(-12345, 1)), QStringLiteral("-1.234,50 "));
    // The formats are global, so they are reset here and later tests do not inherit this test's
    // values.
    core::moneyFormat().apply(2, 6);
    core::quantityFormat().apply(2, 4);
}

}  // namespace
