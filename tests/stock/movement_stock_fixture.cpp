/*
 * Gives stock tests a company with two items and writes stock movements straight into its database
 * through SQL on the company's own transaction. Each helper ends with commitRetaining, so other
 * connections see the rows while this connection keeps its transaction. SetUp must run before the
 * helpers, because it fills m_item and m_otherItem and registers the stock windows. TearDown
 * clears the administrator check and the search link that SetUp or a test installed. Counts and
 * totals are read on the same transaction, except committedStockMovementCount, which attaches a
 * second connection.
 */
#include "movement_stock_fixture.h"

#include <QLocale>

#include "accounts/origin_dispatch.h"
#include "accounts/statement_support.h"
#include "fb/statement.h"
#include "stock/frm_stok_islem.h"
#include "stock/stock_links.h"
#include "stock/stock_movement_support.h"
#include "stock/stock_movements.h"
#include "support/fb_fixture.h"
#include "ui/code_combo.h"
#include "ui/property_list.h"

namespace testsupport {

// Maps "G" to entry 0, "C" to entry 1 and any other code to entry 2, then emits activated as
// though the user picked that entry; for example "-" or "X" both give 2. A missing editor fails
// the ASSERT, which only returns from this helper.
void pickStockDirection(stock::Frm_Stok_Islem& window, const QString& code) {
    auto* combo = window.infoList()->editorAs<ui::CodeCombo>(QStringLiteral("GIRIS_CIKIS"));
    ASSERT_NE(combo, nullptr);
    const int index = code == QLatin1String("G") ? 0 : code == QLatin1String("C") ? 1 : 2;
    Q_EMIT combo->activated(index);
}

void StockMovementTest::SetUp() {
    MovementTest::SetUp();
    fb::Transaction& tr = m_company.IBTransaction();
    // Takes the key from the generator before the insert, so the id is known and returned without
    // reading it back; producer and unit are the same for every item.
    auto item = [&](const char* name, const char* code) {
        const qint64 id = fb::nextValue(tr, QStringLiteral("GEN_STOK_KART_ID"));
        fb::Statement::run(
            tr,
            QStringLiteral("insert into stok_kart (id, adi, kodu, uretici_adi, birim) "
                           "values (:ID, :A, :K, 'Demir AŞ', 'ADET')"),
            {{QStringLiteral("ID"), id},
             {QStringLiteral("A"), QString::fromUtf8(name)},
             {QStringLiteral("K"), QString::fromUtf8(code)}});
        return id;
    };
    m_item = item("Vida M8", "V-8");
    m_otherItem = item("Somun M8", "S-8");
    // commitRetaining makes both items visible to other connections while this transaction stays
    // open for the rest of the test.
    tr.commitRetaining();
    stock::registerStockMovementWindows();
    // With the check always passing, every test starts with full rights; a test that wants a
    // refusal clears the check itself.
    stock::setAdministratorCheck([] { return true; });
}

void StockMovementTest::TearDown() {
    // Clearing these drops test lambdas, which may capture a test's locals, before the base
    // fixture tears the company down.
    stock::setAdministratorCheck({});
    stock::links().search = {};
    MovementTest::TearDown();
}

// An item of 0 means m_item; the date, unit price 2 and islem_yeri 'SH' are the same for every row
// written here.
qint64 StockMovementTest::addStockMovement(const QString& direction, int quantity,
                                           const fb::Value& account, qint64 item) {
    fb::Transaction& tr = m_company.IBTransaction();
    const qint64 id = fb::nextValue(tr, QStringLiteral("GEN_STOK_HAREKET_ID"));
    fb::Statement::run(
        tr,
        QStringLiteral("insert into stok_hareket (id, stok_kart_id, cari_kart_id, tarih, "
                       "giris_cikis, miktar, birim_fiyat, islem_yeri) values "
                       "(:ID, :S, :C, '2024-05-01', :G, :M, 2, 'SH')"),
        {{QStringLiteral("ID"), id},
         {QStringLiteral("S"), item ? item : m_item},
         {QStringLiteral("C"), account},
         {QStringLiteral("G"), direction},
         {QStringLiteral("M"), quantity}});
    tr.commitRetaining();
    return id;
}

// For ALIS or SATIS this inserts only the purchase or sale row, with stok_isle = 1, and then reads
// back the stok_hareket row that the database wrote for it. Any other origin writes the movement
// itself, using the caller's owner as cari_hareket_id.
qint64 StockMovementTest::addProducedMovement(const QString& origin, int quantity, qint64& owner) {
    fb::Transaction& tr = m_company.IBTransaction();
    if (origin == QLatin1String("ALIS") || origin == QLatin1String("SATIS")) {
        const QString table = origin.toLower();
        // Table and generator names both come from origin: "SATIS" gives the generator
        // GEN_SATIS_ID and the table satis, with satis_id as the lookup column below.
        owner = fb::nextValue(tr, QStringLiteral("GEN_%1_ID").arg(origin));
        fb::Statement::run(
            tr,
            QStringLiteral("insert into %1 (id, tarih, stok_kart_id, miktar, birim_fiyat, "
                           "stok_isle) values (:ID, '2024-05-02', :S, :M, 3, 1)")
                .arg(table),
            {{QStringLiteral("ID"), owner},
             {QStringLiteral("S"), m_item},
             {QStringLiteral("M"), quantity}});
        const fb::Value id = fb::Statement::scalar(
            tr, QStringLiteral("select id from stok_hareket where %1_id = :O").arg(table),
            {{QStringLiteral("O"), owner}});
        tr.commitRetaining();
        return id.toLongLong();
    }
    // No window writes such a movement; the database takes it as produced only while its
    // key is announced.
    const qint64 id = fb::nextValue(tr, QStringLiteral("GEN_STOK_HAREKET_ID"));
    // Sets the key in the transaction's context just before the insert and resets it to null just
    // after, so that only this one row is announced; for key 57 the value is "STOK_HAREKET:57".
    fb::Statement::scalar(
        tr,
        QStringLiteral("select rdb$set_context('USER_TRANSACTION', 'ZS_URETIM', "
                       "'STOK_HAREKET:' || cast(:ID as varchar(12))) from rdb$database"),
        {{QStringLiteral("ID"), id}});
    fb::Statement::run(
        tr,
        QStringLiteral("insert into stok_hareket (id, stok_kart_id, tarih, giris_cikis, miktar, "
                       "islem_yeri, edit_record, cari_hareket_id) values "
                       "(:ID, :S, '2024-05-03', 'G', :M, :O, 1, :H)"),
        {{QStringLiteral("ID"), id},
         {QStringLiteral("S"), m_item},
         {QStringLiteral("M"), quantity},
         {QStringLiteral("O"), origin},
         {QStringLiteral("H"), owner}});
    fb::Statement::scalar(
        tr,
        QStringLiteral("select rdb$set_context('USER_TRANSACTION', 'ZS_URETIM', null) "
                       "from rdb$database"),
        {});
    tr.commitRetaining();
    return id;
}

qint64 StockMovementTest::stockMovementCount() {
    return fb::Statement::scalar(m_company.IBTransaction(),
                                 QStringLiteral("select count(*) from stok_hareket"), {})
        .toLongLong();
}

// A separate attachment sees only committed rows, whereas stockMovementCount also counts rows that
// are still uncommitted on the fixture's transaction.
qint64 StockMovementTest::committedStockMovementCount() {
    fb::Database other = fb::Database::attach(embedded(m_path));
    fb::Transaction tr(other);
    return fb::Statement::scalar(tr, QStringLiteral("select count(*) from stok_hareket"), {})
        .toLongLong();
}

// The column name is placed into the SQL text, so it must name a real STOK_KART column; an item of
// 0 means m_item.
QString StockMovementTest::itemTotal(const char* column, qint64 item) {
    const fb::Value value = fb::Statement::scalar(
        m_company.IBTransaction(),
        QStringLiteral("select %1 from stok_kart where id = :ID").arg(QLatin1String(column)),
        {{QStringLiteral("ID"), item ? item : m_item}});
    // Fixed notation with the shortest precision drops trailing zeros, so a stored 6.00 gives "6"
    // and 12.50 gives "12.5".
    return QString::number(accounts::decimalOf(value).toDouble(), 'f',
                           QLocale::FloatingPointShortest);
}

}  // namespace testsupport
