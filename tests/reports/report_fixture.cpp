/*
 * Gives each report test a fresh company database built from the company.sql script and connected
 * through an embedded connection. Helpers insert accounts and movements, each taking its id from a
 * generator and committing while keeping the transaction open. writeTemplate wraps band XML in a
 * one-page report document. texts flattens the prepared pages into their text items.
 */
#include "report_fixture.h"

#include <QFile>

#include "core/decimal.h"
#include "fb/statement.h"
#include "support/fb_fixture.h"

namespace reportstest {

// The database file lives in the fixture's temporary folder, so no two tests share data.
void ReportFixture::SetUp() {
    m_path = m_dir.file(QStringLiteral("firma.fdb"));
    testsupport::createFromScript(m_path, QStringLiteral("company.sql"));
    m_data.connectTo(testsupport::embedded(m_path));
}

void ReportFixture::TearDown() {
    m_data.disconnect();
}

qint64 ReportFixture::addAccount(const QString& title) {
    fb::Transaction& tr = m_data.IBTransaction();
    const qint64 id =
        fb::Statement::scalar(
            tr, QStringLiteral("select gen_id(GEN_CARI_KART_ID, 1) from rdb$database"))
            .toLongLong();
    fb::Statement::run(tr, QStringLiteral("insert into CARI_KART (ID, UNVANI) values (:ID, :U)"),
                       {{QStringLiteral("ID"), id}, {QStringLiteral("U"), title}});
    tr.commitRetaining();
    return id;
}

qint64 ReportFixture::addMovement(qint64 account, const QString& text, const QString& amount) {
    fb::Transaction& tr = m_data.IBTransaction();
    const qint64 id =
        fb::Statement::scalar(
            tr, QStringLiteral("select gen_id(GEN_CARI_HAREKET_ID, 1) from rdb$database"))
            .toLongLong();
    // Every movement is a debit ('B') dated 2026-03-01. The amount is parsed as a Decimal before
    // it is bound.
    fb::Statement::run(
        tr,
        QStringLiteral("insert into CARI_HAREKET (ID, CARI_KART_ID, ACIKLAMA, TUTAR, BORC_ALACAK, "
                       "TARIH) values (:ID, :C, :A, :T, 'B', '2026-03-01')"),
        {{QStringLiteral("ID"), id},
         {QStringLiteral("C"), account},
         {QStringLiteral("A"), text},
         {QStringLiteral("T"), QVariant::fromValue(*core::Decimal::parse(amount))}});
    tr.commitRetaining();
    return id;
}

QString ReportFixture::writeTemplate(const QString& name, const QString& bands) {
    const QString path = m_dir.file(name);
    QFile file(path);
    // A failed open is only an EXPECT, so the test goes on and the path is still returned.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<report format=\"1\">"
                              "<page>%1</page></report>\n")
                   .arg(bands)
                   .toUtf8());
    return path;
}

QStringList ReportFixture::texts(const report::PreparedReport& pages) {
    QStringList out;
    for (int p = 0; p < pages.pageCount(); ++p)
        for (const report::DisplayItem& d : pages.page(p).items)
            if (d.kind == report::DisplayItem::Kind::Text) out << d.text;
    return out;
}

}  // namespace reportstest
