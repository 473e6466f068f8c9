// The upgrade to version 4 takes the index statistics again, so that a database filled after
// its indexes were built has its statements planned on what it holds.

#include <gtest/gtest.h>

#include "core/paths.h"
#include "data/backup.h"
#include "data/schema.h"
#include "data/schema_upgrade.h"
#include "fb/statement.h"
#include "support/fb_fixture.h"
#include "support/temp_dir.h"

namespace {

using testsupport::embedded;

double statistics(fb::Database& db, const char* index) {
    fb::Transaction tr(db, fb::TransactionOptions{.readOnly = true});
    return fb::Statement::scalar(tr,
                                 QStringLiteral("select rdb$statistics from rdb$indices where "
                                                "rdb$index_name = :N"),
                                 {{QStringLiteral("N"), QString::fromLatin1(index)}})
        .toDouble();
}

// Twenty accounts with a movement each, written after the indexes were built.
void fillTwentyAccounts(fb::Transaction& tr) {
    fb::Statement account(
        tr, QStringLiteral(
            "insert into CARI_KART (ID, UNVANI) values (gen_id(GEN_CARI_KART_ID, 1), :U)"));
    for (int i = 0; i < 20; ++i) {
        account.set(QStringLiteral("U"), QStringLiteral("Hesap %1").arg(i));
        account.execute();
    }
    fb::Statement::run(
        tr,
        QStringLiteral(
        "insert into CARI_HAREKET (ID, CARI_KART_ID, TARIH, BORC_ALACAK, TUTAR) "
        "select gen_id(GEN_CARI_HAREKET_ID, 1), ID, dateadd(ID day to date '2026-01-01'), "
        "'B', 10 from CARI_KART"));
}

TEST(IndexStatisticsTest, UpgradeFromVersionThreeMeasuresTheIndexesOnTheRowsThereAre) {
    testsupport::TempDir dir;
    const QString path = dir.file(QStringLiteral("eski.fdb"));
    data::createDatabase(embedded(path), data::Schema::Company);
    {
        fb::Database db = fb::Database::attach(embedded(path));
        fb::Transaction tr(db);
        // Filled after its indexes were built, as every company is, then taken back to
        // version 3.
        fillTwentyAccounts(tr);
        fb::Statement::run(tr, QStringLiteral("delete from SEMA_SURUM"));
        fb::Statement::run(tr, QStringLiteral("insert into SEMA_SURUM (SURUM) values (3)"));
        tr.commit();
        EXPECT_EQ(data::schemaVersion(db), 3);
        EXPECT_EQ(statistics(db, "CARI_HAREKET_CARI_TARIH"), 0.0);
    }

    data::bringUpToDate(
        embedded(path), data::Schema::Company, [] {}, [](const QString&) {});

    fb::Database db = fb::Database::attach(embedded(path));
    EXPECT_EQ(data::schemaVersion(db), data::currentSchemaVersion(data::Schema::Company));
    EXPECT_GE(data::currentSchemaVersion(data::Schema::Company), 4);
    // One in the twenty distinct accounts (with their dates) and titles.
    EXPECT_NEAR(statistics(db, "CARI_HAREKET_CARI_TARIH"), 1.0 / 20, 1e-6);
    EXPECT_NEAR(statistics(db, "PK_CARI_KART"), 1.0 / 20, 1e-6);
    // The data stays as it was.
    fb::Transaction tr(db, fb::TransactionOptions{.readOnly = true});
    EXPECT_EQ(
        fb::Statement::scalar(tr, QStringLiteral("select count(*) from CARI_HAREKET")).toInt(), 20);
}

// A company made at the newest version starts empty too; its backups take the statistics
// again as it fills.
TEST(IndexStatisticsTest, ABackupMeasuresTheIndexesOfTheCompanyAgain) {
    testsupport::TempDir dir;
    core::ProgramFolder::setOverride(dir.path());
    const QString path = dir.file(QStringLiteral("firma.fdb"));
    data::createDatabase(embedded(path), data::Schema::Company);
    {
        fb::Database db = fb::Database::attach(embedded(path));
        fb::Transaction tr(db);
        fillTwentyAccounts(tr);
        tr.commit();
        EXPECT_EQ(statistics(db, "CARI_HAREKET_CARI_TARIH"), 0.0);
    }
    QStringList steps;
    data::backupCompany(embedded(path), QStringLiteral("A"),
                        [&steps](const QString& s) { steps << s; });
    core::ProgramFolder::setOverride(QString());

    EXPECT_TRUE(steps.contains(QStringLiteral("İndeks istatistikleri güncelleniyor")));
    fb::Database db = fb::Database::attach(embedded(path));
    EXPECT_NEAR(statistics(db, "CARI_HAREKET_CARI_TARIH"), 1.0 / 20, 1e-6);
}

}  // namespace
