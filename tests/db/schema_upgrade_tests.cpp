// Schema versions: what a database records, and upgrading an older one to exactly what a fresh
// build of this version gives, data and all.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSet>

#include "data/schema.h"
#include "data/schema_upgrade.h"
#include "fb/script.h"
#include "schema_fixture.h"
#include "support/fb_fixture.h"
#include "support/temp_dir.h"

namespace {

using namespace schematest;
using testsupport::embedded;
using testsupport::TempDir;

// What the first version that recorded itself built.
fb::Database buildVersionOne(const QString& path) {
    // The caller owns the returned embedded attachment to the newly built file.
    testsupport::createFirstRecordedCompany(path);
    return fb::Database::attach(embedded(path));
}

// The lines of one description that the other lacks, "-" for the first and "+" for the second.
QString difference(const QStringList& upgraded, const QStringList& fresh) {
    // Lines compare as sets, so order and repeated lines don't count. Each reported line is cut to
    // 300 characters. An empty result means both descriptions hold the same lines.
    const QSet<QString> a(upgraded.begin(), upgraded.end());
    const QSet<QString> b(fresh.begin(), fresh.end());
    QString text;
    for (const QString& l : upgraded)
        if (!b.contains(l)) text += QStringLiteral("only upgraded: ") + l.left(300) + QLatin1Char('\n');
    for (const QString& l : fresh)
        if (!a.contains(l)) text += QStringLiteral("only fresh:    ") + l.left(300) + QLatin1Char('\n');
    return text;
}

QStringList freshDescription(const QString& path) {
    // Builds a new company database at path and returns its description, the reference an upgraded
    // database must match line for line.
    data::createDatabase(embedded(path), data::Schema::Company);
    fb::Database db = fb::Database::attach(embedded(path));
    return data::schemaDescription(db);
}

// The rows of the check queries: every derived value that differs from the rules.
QStringList checkFindings(fb::Database& db) {
    // The transaction is read-only, so running the checks changes nothing. Each statement of
    // checkScript runs in turn, and the first column of every row it returns is collected. An
    // empty list means no finding.
    fb::Transaction tr(db, fb::TransactionOptions{.readOnly = true});
    QStringList found;
    for (const fb::ScriptStatement& s : fb::splitScript(data::checkScript())) {
        fb::Statement q(tr, s.sql);
        q.execute();
        while (q.next()) found << q.value(0).toString();
    }
    return found;
}

// A little of everything that the upgrade must keep.
struct Books {
    // Ids of the rows writeBooks creates, so expectBooks can read them back after an upgrade.
    qint64 account = 0;
    qint64 item = 0;
    qint64 movement = 0;
};

// Everything is written in one committed transaction: Turkish letters in the names, one B account
// movement of 1250.75, one G stock movement of 12.5 at 3, and the same note on both cards and the
// movement.
Books writeBooks(fb::Database& db) {
    Books b;
    Transaction tr(db);
    b.account = addAccount(tr, QStringLiteral("ÇİĞDEM IŞIK"));
    b.item = addItem(tr, QStringLiteral("ŞEKER"));
    b.movement = addAccountMovement(tr, b.account, "B", "1250.75");
    addStockMovement(tr, b.item, "G", "12.5", "3");
    // The table name is spliced into the text because SQL can't take it as a parameter, while the
    // id is bound as :ID.
    for (const auto& [table, id] : {std::pair{"CARI_KART", b.account}, std::pair{"STOK_KART", b.item},
                                    std::pair{"CARI_HAREKET", b.movement}})
        fb::Statement::run(tr, QStringLiteral("UPDATE %1 SET NOTLAR = 'Işıl notu' WHERE ID = :ID")
                                   .arg(QLatin1String(table)),
                           {{QStringLiteral("ID"), id}});
    tr.commit();
    return b;
}

// Expects the totals the two movements gave, names and notes kept letter for letter, and
// NOT_GOSTER 1 on both cards that have a note.
void expectBooks(fb::Database& db, const Books& b) {
    Transaction tr(db);
    EXPECT_EQ(accountTotals(tr, b.account), totals("1250.75", "0", "B"));
    EXPECT_EQ(stockTotals(tr, b.item), totals("12.5", "0", "G"));
    EXPECT_EQ(rowText(tr, QStringLiteral("CARI_KART"), b.account, QStringLiteral("UNVANI")),
              QStringLiteral("ÇİĞDEM IŞIK"));
    EXPECT_EQ(rowText(tr, QStringLiteral("CARI_KART"), b.account, QStringLiteral("NOTLAR, NOT_GOSTER")),
              QStringLiteral("Işıl notu/1"));
    EXPECT_EQ(rowText(tr, QStringLiteral("STOK_KART"), b.item, QStringLiteral("NOTLAR, NOT_GOSTER")),
              QStringLiteral("Işıl notu/1"));
    EXPECT_EQ(rowText(tr, QStringLiteral("CARI_HAREKET"), b.movement, QStringLiteral("NOTLAR")),
              QStringLiteral("Işıl notu"));
}

// For both schemas, a fresh build records a version of at least 1, equal to what this program
// builds, and checkSchema calls it current.
TEST(SchemaVersionTest, WhatTheProgramBuildsRecordsItsVersion) {
    TempDir dir;
    for (const auto& [schema, file] : {std::pair{data::Schema::Company, QStringLiteral("c.fdb")},
                                       std::pair{data::Schema::Registry, QStringLiteral("r.fdb")}}) {
        data::createDatabase(embedded(dir.file(file)), schema);
        fb::Database db = fb::Database::attach(embedded(dir.file(file)));
        EXPECT_GE(data::currentSchemaVersion(schema), 1);
        EXPECT_EQ(data::schemaVersion(db), data::currentSchemaVersion(schema)) << file.toStdString();
        EXPECT_TRUE(data::checkSchema(db, schema).isCurrent());
    }
}

TEST(SchemaVersionTest, TheFirstRecordedVersionUpgradesToAFreshBuildWithItsData) {
    TempDir dir;
    // The reference is built in its own file by this same program, so any difference comes from
    // the upgrade.
    const QStringList fresh = freshDescription(dir.file(QStringLiteral("fresh.fdb")));
    const QString path = dir.file(QStringLiteral("old.fdb"));
    Books books;
    {
        // Scoped so this attachment closes before bringUpToDate attaches on its own.
        fb::Database db = buildVersionOne(path);
        books = writeBooks(db);
    }

    // As the program opens it: on an attachment of its own.
    QStringList steps;
    // found describes the database as it stood before upgrading, so it reports older. steps
    // collects every progress text the upgrade reports.
    const data::SchemaCheck found = data::bringUpToDate(embedded(path), data::Schema::Company, {},
                                                        [&](const QString& s) { steps << s; });

    EXPECT_TRUE(found.isOlder());
    EXPECT_FALSE(steps.isEmpty());
    fb::Database db = fb::Database::attach(embedded(path));
    EXPECT_EQ(data::schemaVersion(db), data::currentSchemaVersion(data::Schema::Company));
    // The upgraded schema must equal the fresh one, the books must survive, and the check queries
    // must find nothing.
    const QString diff = difference(data::schemaDescription(db), fresh);
    EXPECT_TRUE(diff.isEmpty()) << diff.toStdString();
    expectBooks(db, books);
    // The streamed second call runs only when the expectation fails, to print the findings.
    EXPECT_TRUE(checkFindings(db).isEmpty()) << checkFindings(db).join(QLatin1Char('\n')).toStdString();
    // Upgrading what is current does nothing.
    data::upgradeSchema(db, data::Schema::Company);
    EXPECT_EQ(data::schemaVersion(db), data::currentSchemaVersion(data::Schema::Company));
}

// A database from before versions were recorded: no version table and, built before the
// references to cards, plain indexes in their place.
void makeUnrecorded(fb::Database& db) {
    // Dropping SEMA_SURUM makes schemaVersion read 0. Each card reference is replaced by a plain
    // index on the same column.
    const QStringList sql = {
        QStringLiteral("DROP TABLE SEMA_SURUM"),
        QStringLiteral("ALTER TABLE CARI_HAREKET DROP CONSTRAINT FK_CARI_HAREKET_CARI"),
        QStringLiteral("ALTER TABLE STOK_HAREKET DROP CONSTRAINT FK_STOK_HAREKET_STOK"),
        QStringLiteral("ALTER TABLE STOK_HAREKET DROP CONSTRAINT FK_STOK_HAREKET_CARI"),
        QStringLiteral("ALTER TABLE ALIS DROP CONSTRAINT FK_ALIS_STOK"),
        QStringLiteral("ALTER TABLE ALIS DROP CONSTRAINT FK_ALIS_CARI"),
        QStringLiteral("ALTER TABLE SATIS DROP CONSTRAINT FK_SATIS_STOK"),
        QStringLiteral("ALTER TABLE SATIS DROP CONSTRAINT FK_SATIS_CARI"),
        QStringLiteral("CREATE INDEX CARI_HAREKET_CARI ON CARI_HAREKET (CARI_KART_ID)"),
        QStringLiteral("CREATE INDEX STOK_HAREKET_STOK ON STOK_HAREKET (STOK_KART_ID)"),
        QStringLiteral("CREATE INDEX STOK_HAREKET_CARI ON STOK_HAREKET (CARI_KART_ID)"),
        QStringLiteral("CREATE INDEX ALIS_STOK ON ALIS (STOK_KART_ID)"),
        QStringLiteral("CREATE INDEX ALIS_CARI ON ALIS (CARI_KART_ID)"),
        QStringLiteral("CREATE INDEX SATIS_STOK ON SATIS (STOK_KART_ID)"),
        QStringLiteral("CREATE INDEX SATIS_CARI ON SATIS (CARI_KART_ID)"),
    };
    for (const QString& s : sql) {
        Transaction tr(db);
        fb::Statement::run(tr, s);
        tr.commit();
    }
}

TEST(SchemaVersionTest, ADatabaseFromBeforeVersionsGetsItsReferencesAndVersion) {
    TempDir dir;
    const QStringList fresh = freshDescription(dir.file(QStringLiteral("fresh.fdb")));
    fb::Database db = buildVersionOne(dir.file(QStringLiteral("old.fdb")));
    const Books books = writeBooks(db);
    makeUnrecorded(db);
    ASSERT_EQ(data::schemaVersion(db), 0);

    // Upgraded by the attachment that wrote the books and still has the retired collation in
    // use: that collation goes the next time the database is opened.
    data::upgradeSchema(db, data::Schema::Company);
    // Releases the upgrading attachment so bringUpToDate opens the file alone, where it must find
    // nothing left to do.
    db = fb::Database();
    EXPECT_TRUE(data::bringUpToDate(embedded(dir.file(QStringLiteral("old.fdb"))),
                                    data::Schema::Company, {})
                    .isCurrent());
    db = fb::Database::attach(embedded(dir.file(QStringLiteral("old.fdb"))));

    const QString diff = difference(data::schemaDescription(db), fresh);
    EXPECT_TRUE(diff.isEmpty()) << diff.toStdString();
    expectBooks(db, books);
}

TEST(SchemaVersionTest, AnOrphanStopsTheFirstStepAndLeavesTheDatabaseAsItWas) {
    TempDir dir;
    fb::Database db = buildVersionOne(dir.file(QStringLiteral("old.fdb")));
    writeBooks(db);
    makeUnrecorded(db);
    {
        Transaction tr(db);
        // With FK_STOK_HAREKET_STOK dropped, the database accepts a movement naming a STOK_KART_ID
        // that no card here has. Restoring that reference during the upgrade must then fail.
        fb::Statement::run(tr, QStringLiteral("INSERT INTO STOK_HAREKET (ID, STOK_KART_ID, HAREKET_TIPI, "
                                              "GIRIS_CIKIS, MIKTAR) VALUES (GEN_ID(GEN_STOK_HAREKET_ID, 1), "
                                              "987654, 'SH', 'G', 1)"));
        tr.commit();
    }
    const QStringList before = data::schemaDescription(db);
    // The upgrade must throw fb::DbError naming the orphan; reaching FAIL means it went through
    // instead.
    try {
        data::upgradeSchema(db, data::Schema::Company);
        FAIL() << "upgraded a database with an orphan";
    } catch (const fb::DbError& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("kartı artık olmayan hareket"))) << e.text().toStdString();
    }
    // Version 0 and an unchanged description show the failed first step left nothing behind.
    EXPECT_EQ(data::schemaVersion(db), 0);
    EXPECT_EQ(data::schemaDescription(db), before);
}

TEST(SchemaVersionTest, ANewerDatabaseIsRefusedAndLeftUntouched) {
    TempDir dir;
    const QString path = dir.file(QStringLiteral("new.fdb"));
    data::createDatabase(embedded(path), data::Schema::Company);
    fb::Database db = fb::Database::attach(embedded(path));
    // Records a version one past what this program knows.
    const int newer = data::currentSchemaVersion(data::Schema::Company) + 1;
    data::recordSchemaVersion(db, newer);
    const QStringList before = data::schemaDescription(db);

    const data::SchemaCheck check = data::checkSchema(db, data::Schema::Company);
    EXPECT_TRUE(check.isNewer());
    try {
        data::upgradeSchema(db, data::Schema::Company);
        FAIL() << "upgraded a newer database";
    } catch (const fb::DbError& e) {
        // The message must also contain the recorded version number.
        EXPECT_TRUE(e.text().contains(QStringLiteral("programın yeni sürümünü kurun"))) << e.text().toStdString();
        EXPECT_TRUE(e.text().contains(QString::number(newer)));
    }
    EXPECT_EQ(data::schemaVersion(db), newer);
    EXPECT_EQ(data::schemaDescription(db), before);
}

TEST(SchemaVersionTest, AnUpgradeWaitsUntilEveryoneElseHasLeft) {
    TempDir dir;
    const QString path = dir.file(QStringLiteral("old.fdb"));
    // The builder's own attachment is closed at once, leaving db as the only attachment.
    buildVersionOne(path).close();
    fb::Database db = fb::Database::attach(embedded(path));
    {
        // While other is open, the upgrade is refused with a count of other attachments and the
        // version stays at 1. Once other leaves scope, the same call succeeds.
        fb::Database other = fb::Database::attach(embedded(path));
        try {
            data::upgradeSchema(db, data::Schema::Company);
            FAIL() << "upgraded under another connection";
        } catch (const fb::DbError& e) {
            EXPECT_TRUE(e.text().contains(QStringLiteral("1 başka bağlantı"))) << e.text().toStdString();
        }
        EXPECT_EQ(data::schemaVersion(db), 1);
    }
    data::upgradeSchema(db, data::Schema::Company);
    EXPECT_TRUE(data::checkSchema(db, data::Schema::Company).isCurrent());
}

// A step missing from the program, or a gap in the numbers, would stop the chain short.
TEST(SchemaVersionTest, EveryStepInTheSourceIsBuiltIn) {
    for (const auto& [schema, folder] : {std::pair{data::Schema::Company, QStringLiteral("company")},
                                         std::pair{data::Schema::Registry, QStringLiteral("registry")}}) {
        // Counts the .sql files in the source tree's upgrade folder for each schema. The version
        // this program builds must equal that count.
        const QStringList files =
            QDir(testsupport::sourceDir() + QStringLiteral("/db/upgrade/") + folder)
                .entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
        EXPECT_EQ(data::currentSchemaVersion(schema), files.size()) << files.join(QLatin1Char(' ')).toStdString();
    }
}

TEST(SchemaVersionTest, ARegistryFromBeforeVersionsUpgradesToAFreshBuildWithItsData) {
    TempDir dir;
    data::createDatabase(embedded(dir.file(QStringLiteral("fresh.fdb"))), data::Schema::Registry);
    fb::Database fresh = fb::Database::attach(embedded(dir.file(QStringLiteral("fresh.fdb"))));
    testsupport::createFirstRecordedRegistry(dir.file(QStringLiteral("old.fdb")));
    fb::Database db = fb::Database::attach(embedded(dir.file(QStringLiteral("old.fdb"))));
    {
        Transaction tr(db);
        // Dropping SEMA_SURUM makes the registry read as version 0. The FIRMA_TANIM row with
        // Turkish letters must survive the upgrade.
        fb::Statement::run(tr, QStringLiteral("DROP TABLE SEMA_SURUM"));
        fb::Statement::run(tr, QStringLiteral("INSERT INTO FIRMA_TANIM (ID, FIRMA_KODU, UNVANI, NOTLAR) "
                                              "VALUES (1, 'IŞIK', 'Işık Ltd', 'İlk not')"));
        tr.commit();
    }
    ASSERT_EQ(data::schemaVersion(db), 0);
    data::upgradeSchema(db, data::Schema::Registry);
    EXPECT_EQ(data::schemaVersion(db), data::currentSchemaVersion(data::Schema::Registry));
    // Compares against the registry built fresh at the start of the test.
    const QString diff = difference(data::schemaDescription(db), data::schemaDescription(fresh));
    EXPECT_TRUE(diff.isEmpty()) << diff.toStdString();
    Transaction tr(db);
    EXPECT_EQ(rowText(tr, QStringLiteral("FIRMA_TANIM"), 1, QStringLiteral("FIRMA_KODU, UNVANI, NOTLAR")),
              QStringLiteral("IŞIK/Işık Ltd/İlk not"));
}

}  // namespace
