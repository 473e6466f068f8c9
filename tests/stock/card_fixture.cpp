/*
 * Builds a temporary installation with one company database and two users, then logs in through
 * the program's own login path. It connects m_registry and m_company so every test starts with an
 * open company. The add helpers write rows in the company's IBTransaction1 and commit them with
 * commitRetaining, so the rows are permanent while that transaction stays usable. The two counters
 * differ in who looks: count asks IBTransaction1, which also sees its own uncommitted work, while
 * committedCount asks a separate attachment, which sees only committed rows.
 */
#include "card_fixture.h"

#include "data/login.h"
#include "data/password.h"
#include "fb/statement.h"
#include "support/fb_fixture.h"

namespace stocktest {

void StockFixture::SetUp() {
    m_inst.addCompany(QStringLiteral("DEMO"), QStringLiteral("2024_10_00_00"));
    // Built from the same string passed to addCompany, so committedCount attaches to that
    // company's file.
    m_path = m_inst.databaseFolder() + QStringLiteral("/2024_10_00_00.FDB");
    m_inst.addUser(QStringLiteral("patron"), data::hashPassword(QStringLiteral("p")),
                   QStringLiteral("True"));
    m_inst.addUser(QStringLiteral("kasiyer"), data::hashPassword(QStringLiteral("k")),
                   QStringLiteral("False"));
    // Each test starts logged in as "patron"; a test may call logIn again to switch users.
    logIn(QStringLiteral("patron"));
}

void StockFixture::logIn(const QString& user) {
    // Both connections are dropped first, so a second logIn in the same test reconnects from
    // scratch instead of reusing an open attachment.
    if (m_company.isConnected()) m_company.disconnect();
    if (m_registry.isConnected()) m_registry.disconnect();
    m_registry.connectTo(testsupport::embedded(m_inst.registryPath()));
    data::LoginContext ctx{m_registry,
                           m_company,
                           m_inst.databaseFolder(),
                           m_inst.settingsFile(QStringLiteral("Acilis.ini")),
                           m_inst.settingsFile(QStringLiteral("Db_Ayar.ini")),
                           m_store,
                           {}};
    // Any user other than "patron" gets "k", which matches only the hash stored for "kasiyer" in
    // SetUp.
    const QString password =
        user == QLatin1String("patron") ? QStringLiteral("p") : QStringLiteral("k");
    ASSERT_EQ(data::login(ctx, {QStringLiteral("DEMO"), user, password, false}),
              data::LoginResult::LoggedIn);
}

void StockFixture::TearDown() {
    // Company first, then registry, the same order logIn uses.
    m_company.disconnect();
    m_registry.disconnect();
}

qint64 StockFixture::addGroup(const QString& name, qint64 parent) {
    fb::Transaction& tr = m_company.IBTransaction1();
    const qint64 id = fb::nextValue(tr, QStringLiteral("GEN_STOK_GRUP_ID"));
    // PR_PARENT defaults to -1; the group tests treat that value as a top-level group.
    fb::Statement::run(
        tr,
        QStringLiteral("insert into STOK_GRUP (PR_ID, PR_PARENT, PR_NAME) values (:ID, :P, :N)"),
        {{QStringLiteral("ID"), id}, {QStringLiteral("P"), parent}, {QStringLiteral("N"), name}});
    // commitRetaining makes the row visible to committedCount's separate connection and keeps
    // IBTransaction1 open for the code under test.
    tr.commitRetaining();
    return id;
}

qint64 StockFixture::addItem(const QString& name, const QVariant& group, const QString& code) {
    fb::Transaction& tr = m_company.IBTransaction1();
    const qint64 id = fb::nextValue(tr, QStringLiteral("GEN_STOK_KART_ID"));
    fb::Statement::run(tr,
                       QStringLiteral("insert into STOK_KART (ID, ADI, KODU, STOK_GRUP_ID) "
                                      "values (:ID, :A, :K, :G)"),
                       {{QStringLiteral("ID"), id},
                        {QStringLiteral("A"), name.isNull() ? QVariant() : QVariant(name)},
                        {QStringLiteral("K"), code.isNull() ? QVariant() : QVariant(code)},
                        {QStringLiteral("G"), group}});
    tr.commitRetaining();
    return id;
}

qint64 StockFixture::addMovement(qint64 item, const QString& direction, int quantity) {
    fb::Transaction& tr = m_company.IBTransaction1();
    const qint64 id = fb::nextValue(tr, QStringLiteral("GEN_STOK_HAREKET_ID"));
    fb::Statement::run(tr,
                       QStringLiteral("insert into STOK_HAREKET (ID, STOK_KART_ID, TARIH, "
                                      "GIRIS_CIKIS, MIKTAR, ISLEM_YERI) values (:ID, :K, "
                                      "'2024-05-01', :D, :M, 'SH')"),
                       {{QStringLiteral("ID"), id},
                        {QStringLiteral("K"), item},
                        {QStringLiteral("D"), direction},
                        {QStringLiteral("M"), qint64(quantity)}});
    tr.commitRetaining();
    return id;
}

qint64 StockFixture::committedCount(const QString& sql) {
    // A fresh attachment with its own transaction, so rows the program wrote but has not committed
    // do not show up in the result.
    fb::Database other = fb::Database::attach(testsupport::embedded(m_path));
    fb::Transaction tr(other);
    return fb::Statement::scalar(tr, sql).toLongLong();
}

qint64 StockFixture::count(const QString& sql) {
    return fb::Statement::scalar(m_company.IBTransaction1(), sql).toLongLong();
}

}  // namespace stocktest
