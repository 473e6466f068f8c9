/*
 * Each test gets a fresh company database file in its own temporary folder, built from the schema
 * script and opened through the embedded server. Rows are added with generator ids on the
 * program's IBTransaction1. They are committed with commitRetaining, which keeps that transaction
 * open for the code under test.
 */
#include "card_fixture.h"

#include "fb/statement.h"
#include "support/fb_fixture.h"

namespace accountstest {

void CardFixture::SetUp() {
    m_path = m_dir.file(QStringLiteral("firma.fdb"));
    testsupport::createFromScript(m_path, QStringLiteral("company.sql"));
    m_data.connectTo(testsupport::embedded(m_path));
}

void CardFixture::TearDown() {
    m_data.disconnect();
}

qint64 CardFixture::addGroup(const QString& name, qint64 parent) {
    fb::Transaction& tr = m_data.IBTransaction1();
    const qint64 id =
        fb::Statement::scalar(
            tr, QStringLiteral("select gen_id(GEN_CARI_GRUP_ID, 1) from rdb$database"))
            .toLongLong();
    fb::Statement::run(
        tr,
        QStringLiteral("insert into CARI_GRUP (PR_ID, PR_PARENT, PR_NAME) values (:ID, :P, :N)"),
        {{QStringLiteral("ID"), id}, {QStringLiteral("P"), parent}, {QStringLiteral("N"), name}});
    tr.commitRetaining();
    return id;
}

qint64 CardFixture::addAccount(const QString& title, const QVariant& group) {
    fb::Transaction& tr = m_data.IBTransaction1();
    const qint64 id =
        fb::Statement::scalar(
            tr, QStringLiteral("select gen_id(GEN_CARI_KART_ID, 1) from rdb$database"))
            .toLongLong();
    // A null title is stored as SQL null rather than as an empty text.
    fb::Statement::run(
        tr, QStringLiteral("insert into CARI_KART (ID, UNVANI, CARI_GRUP_ID) values (:ID, :U, :G)"),
        {{QStringLiteral("ID"), id},
         {QStringLiteral("U"), title.isNull() ? QVariant() : QVariant(title)},
         {QStringLiteral("G"), group}});
    tr.commitRetaining();
    return id;
}

qint64 CardFixture::committedCount(const QString& sql) {
    // A separate attachment with its own transaction sees only committed rows; both end when the
    // function returns.
    fb::Database other = fb::Database::attach(testsupport::embedded(m_path));
    fb::Transaction tr(other);
    return fb::Statement::scalar(tr, sql).toLongLong();
}

qint64 CardFixture::count(const QString& sql) {
    // The program's own transaction also sees its uncommitted writes.
    return fb::Statement::scalar(m_data.IBTransaction1(), sql).toLongLong();
}

}  // namespace accountstest
