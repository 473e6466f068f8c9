/*
 * Implements PageFixture. SetUp creates the company database file in a temporary directory from
 * company.sql and connects m_company to it as embedded. Each add helper takes the next id from a
 * generator, inserts one row in m_company's IBTransaction and commits it retaining, so the row is
 * durable while the same transaction stays usable for the page. committedCount reads through a
 * second attachment, which sees only committed data.
 */
#include "page_fixture.h"

#include "fb/database.h"
#include "fb/statement.h"
#include "support/fb_fixture.h"

namespace testsupport {

void PageFixture::SetUp() {
    m_path = m_dir.file(QStringLiteral("firma.fdb"));
    // The schema must exist before connectTo, which opens the file at m_path.
    createFromScript(m_path, QStringLiteral("company.sql"));
    m_company.connectTo(embedded(m_path));
}

void PageFixture::TearDown() { m_company.disconnect(); }

// parent defaults to -1 in the header, and that value is written as pr_parent for a top-level
// group.
qint64 PageFixture::addGroup(const QString& name, qint64 parent) {
    fb::Transaction& tr = m_company.IBTransaction();
    const qint64 id = fb::nextValue(tr, QStringLiteral("GEN_CARI_GRUP_ID"));
    fb::Statement::run(tr, QStringLiteral("insert into cari_grup (pr_id, pr_parent, pr_name) values (:ID, :P, :N)"),
                       {{QStringLiteral("ID"), id}, {QStringLiteral("P"), parent}, {QStringLiteral("N"), name}});
    commit();
    return id;
}

qint64 PageFixture::addAccount(const QString& title, qint64 group, const QString& notes) {
    fb::Transaction& tr = m_company.IBTransaction();
    const qint64 id = fb::nextValue(tr, QStringLiteral("GEN_CARI_KART_ID"));
    fb::Statement::run(tr,
                       QStringLiteral("insert into cari_kart (id, unvani, cari_grup_id, notlar) values (:ID, :T, :G, :N)"),
                       {{QStringLiteral("ID"), id},
                        {QStringLiteral("T"), title},
                        {QStringLiteral("G"), group},
                        {QStringLiteral("N"), notes.isEmpty() ? fb::Value() : fb::Value(notes)}});
    commit();
    return id;
}

qint64 PageFixture::addMovement(qint64 account, const QString& direction, int amount, const fb::Value& due,
                                const QString& origin) {
    fb::Transaction& tr = m_company.IBTransaction();
    const qint64 id = fb::nextValue(tr, QStringLiteral("GEN_CARI_HAREKET_ID"));
    // The movement date is a fixed literal; due and origin come from the arguments, with origin
    // "CH" and a null due by default.
    fb::Statement::run(tr,
                       QStringLiteral("insert into cari_hareket (id, cari_kart_id, tarih, borc_alacak, tutar, "
                                      "islem_yeri, vade_tarihi) values (:ID, :K, '2024-05-01', :D, :T, :O, :V)"),
                       {{QStringLiteral("ID"), id},
                        {QStringLiteral("K"), account},
                        {QStringLiteral("D"), direction},
                        {QStringLiteral("T"), qint64(amount)},
                        {QStringLiteral("O"), origin},
                        {QStringLiteral("V"), due}});
    commit();
    return id;
}

// commitRetaining keeps IBTransaction open, so later helpers and the page go on using it.
void PageFixture::commit() { m_company.IBTransaction().commitRetaining(); }

qint64 PageFixture::committedCount(const QString& sql) {
    // A separate attachment with its own transaction, committed after the read, cannot see
    // uncommitted work of m_company.
    fb::Database other = fb::Database::attach(embedded(m_path));
    fb::Transaction tr(other);
    const qint64 n = fb::Statement::scalar(tr, sql).toLongLong();
    tr.commit();
    return n;
}

}  // namespace testsupport
