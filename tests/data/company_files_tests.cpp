/*
 * Tests how a new company database is named and how it is made from the template. A name is the
 * year followed by the hour, minute and second of the given time, with "_2", "_3" and so on added
 * for as long as the isTaken predicate reports the name as used. Creation copies Bos_Data/DATA.FDB
 * into the folder as <name>.FDB. An older template yields a company at the current schema while
 * the template itself keeps its version. Each case that fails throws fb::DbError and leaves the
 * folder as it was: no template, a template newer than the program, or an existing file of that
 * name.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSet>

#include "data/company_files.h"
#include "data/schema_upgrade.h"
#include "support/fb_fixture.h"
#include "support/temp_dir.h"

namespace {

TEST(CompanyFiles, NameIsYearAndTimeOfDayWithASuffixWhenTaken) {
    const QDateTime at(QDate(2024, 3, 9), QTime(14, 5, 33));
    QSet<QString> taken;
    auto isTaken = [&](const QString& n) { return taken.contains(n); };
    // The month and day play no part: 9 March 2024 at 14:05:33 gives "2024_14_05_33".
    EXPECT_EQ(data::newCompanyDatabaseName(at, isTaken), QStringLiteral("2024_14_05_33"));
    taken << QStringLiteral("2024_14_05_33");
    // With the plain name taken the suffix starts at 2, not 1.
    EXPECT_EQ(data::newCompanyDatabaseName(at, isTaken), QStringLiteral("2024_14_05_33_2"));
    taken << QStringLiteral("2024_14_05_33_2");
    EXPECT_EQ(data::newCompanyDatabaseName(at, isTaken), QStringLiteral("2024_14_05_33_3"));
    // A one-digit hour is zero-padded, so 9:00:00 gives "09_00_00".
    EXPECT_EQ(data::newCompanyDatabaseName(QDateTime(QDate(2025, 1, 1), QTime(9, 0, 0)), isTaken),
              QStringLiteral("2025_09_00_00"));
}

TEST(CompanyFiles, CopiesTheTemplateAndNeverOverwrites) {
    testsupport::TempDir dir;
    const QString folder = dir.path();
    // Bos_Data exists but is still empty, so the first call finds no template.
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/Bos_Data")));
    // Without a template nothing is created.
    EXPECT_THROW(data::createCompanyDatabase(folder, QStringLiteral("2024_01_02_03"), {}),
                 fb::DbError);
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/2024_01_02_03.FDB")));

    // A template left by an earlier version gives a company of this version; the template stays.
    const QString templ = folder + QStringLiteral("/Bos_Data/DATA.FDB");
    // This database is read back as schema version 1 below, older than the current company schema.
    testsupport::createFirstRecordedCompany(templ);
    data::createCompanyDatabase(folder, QStringLiteral("2024_01_02_03"), testsupport::embedded({}));
    {
        fb::Database made = fb::Database::attach(testsupport::embedded(folder + QStringLiteral("/2024_01_02_03.FDB")));
        EXPECT_TRUE(data::checkSchema(made, data::Schema::Company).isCurrent());
        fb::Database t = fb::Database::attach(testsupport::embedded(templ));
        // Upgrading the copy must not touch the template it came from.
        EXPECT_EQ(data::schemaVersion(t), 1);
    }
    // A template of a newer version gives nothing.
    {
        fb::Database t = fb::Database::attach(testsupport::embedded(templ));
        // One past the current version, so the template is newer than the program.
        data::recordSchemaVersion(t, data::currentSchemaVersion(data::Schema::Company) + 1);
    }
    EXPECT_THROW(data::createCompanyDatabase(folder, QStringLiteral("2024_01_02_04"), testsupport::embedded({})),
                 fb::DbError);
    // The refused copy leaves no 2024_01_02_04.FDB behind.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("2024_01_02_03.FDB")});

    // An existing file, whatever the letter case of its extension, is never replaced.
    QFile other(folder + QStringLiteral("/2024_09_09_09.fdb"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("other company");
    other.close();
    // The lower-case ".fdb" file counts as the company's database.
    EXPECT_TRUE(data::companyDatabaseExists(folder, QStringLiteral("2024_09_09_09")));
    EXPECT_THROW(data::createCompanyDatabase(folder, QStringLiteral("2024_09_09_09"), {}),
                 fb::DbError);
    ASSERT_TRUE(other.open(QIODevice::ReadOnly));
    // The refused create left the other company's bytes unchanged.
    EXPECT_EQ(other.readAll(), QByteArray("other company"));
}

}  // namespace
