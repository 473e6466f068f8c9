// Backups of company databases through gbak: what comes back is what was saved, files that are
// no complete backup of ours are refused without touching anything, the backups folder keeps
// only the newest of each company, and a company's database is replaced only when nobody uses
// it. Real embedded databases, and one private Firebird server.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include "core/inifile.h"
#include "core/paths.h"
#include "data/backup.h"
#include "data/schema.h"
#include "fb/statement.h"
#include "support/fb_fixture.h"
#include "support/firebird_server.h"
#include "support/temp_dir.h"

namespace {

using testsupport::embedded;

// A company with one account and two movements of it.
void fillCompany(const fb::ConnectParams& params) {
    fb::Database db = fb::Database::attach(params);
    fb::Transaction tr(db);
    fb::Statement::run(
        tr, QStringLiteral("INSERT INTO CARI_KART (ID, UNVANI, CARI_KODU, CARI_GRUP_ID) "
                           "VALUES (GEN_ID(GEN_CARI_KART_ID, 1), 'Çağlar Işık', 'C1', -1)"));
    for (const char* amount : {"100.25", "40.5"})
        fb::Statement::run(
            tr,
            QStringLiteral("INSERT INTO CARI_HAREKET (ID, CARI_KART_ID, TARIH, BORC_ALACAK, TUTAR, "
                           "ISLEM_YERI) VALUES (GEN_ID(GEN_CARI_HAREKET_ID, 1), "
                           "GEN_ID(GEN_CARI_KART_ID, 0), DATE '2026-01-02', 'B', %1, 'CH')")
                .arg(QString::fromLatin1(amount)));
    tr.commit();
}

// What the company holds: its accounts with their movements and derived balances.
QString contents(const fb::ConnectParams& params) {
    fb::Database db = fb::Database::attach(params);
    fb::Transaction tr(db);
    fb::Statement q(
        tr, QStringLiteral(
                "SELECT K.UNVANI, K.TOPLAM_BAKIYE, (SELECT LIST(H.TUTAR, ';') FROM "
                "CARI_HAREKET H WHERE H.CARI_KART_ID = K.ID) FROM CARI_KART K ORDER BY K.ID"));
    q.execute();
    QStringList rows;
    while (q.next())
        rows << QStringLiteral("%1|%2|%3")
                    .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString());
    return rows.join(u'\n');
}

qint64 scalar(const fb::ConnectParams& params, const QString& sql) {
    fb::Database db = fb::Database::attach(params);
    fb::Transaction tr(db);
    return fb::Statement::scalar(tr, sql).toLongLong();
}

class BackupTest : public ::testing::Test {
  protected:
    void SetUp() override {
        core::ProgramFolder::setOverride(m_dir.path());
        testsupport::createFromScript(m_company, QStringLiteral("company.sql"));
        fillCompany(embedded(m_company));
    }
    void TearDown() override { core::ProgramFolder::setOverride(QString()); }

    QString file(const QString& name) const { return m_dir.file(name); }
    // A verified backup of the company.
    QString goodBackup() {
        const QString f = file(QStringLiteral("iyi.fbk"));
        if (!QFileInfo::exists(f)) data::backupDatabase(embedded(m_company), f);
        return f;
    }

    testsupport::TempDir m_dir;
    const QString m_company = m_dir.file(QStringLiteral("2024_10_00_00.FDB"));
};

TEST_F(BackupTest, ABackupRestoredAfterChangesGivesBackTheDataAsItWas) {
    const QString before = contents(embedded(m_company));
    ASSERT_FALSE(before.isEmpty());
    QStringList steps;
    const QString f = file(QStringLiteral("yedek.fbk"));
    // The company the user is logged in to is backed up while it stays open.
    fb::Database loggedIn = fb::Database::attach(embedded(m_company));
    data::backupDatabase(embedded(m_company), f, [&](const QString& s) { steps << s; });
    EXPECT_TRUE(QFileInfo(f).size() > 0);
    EXPECT_FALSE(QFileInfo::exists(f + QStringLiteral(".part")));
    EXPECT_TRUE(steps.contains(QStringLiteral("Yedek doğrulanıyor")))
        << steps.join(u'\n').toStdString();
    EXPECT_TRUE(steps.contains(QStringLiteral("Yedekleniyor: CARI_HAREKET")))
        << steps.join(u'\n').toStdString();

    {
        fb::Database db = fb::Database::attach(embedded(m_company));
        fb::Transaction tr(db);
        fb::Statement::run(tr, QStringLiteral("DELETE FROM CARI_HAREKET WHERE TUTAR > 50"));
        fb::Statement::run(tr, QStringLiteral("UPDATE CARI_KART SET UNVANI = 'Değişti'"));
        tr.commit();
    }
    ASSERT_NE(contents(embedded(m_company)), before);

    const QString restored = file(QStringLiteral("geri.FDB"));
    data::restoreDatabase(f, embedded(restored));
    EXPECT_EQ(contents(embedded(restored)), before);
    EXPECT_EQ(
        scalar(embedded(restored), QStringLiteral("SELECT MON$FORCED_WRITES FROM MON$DATABASE")),
        1);
    // The restored company is still sound by the check's rules, and keeps counting on.
    EXPECT_EQ(scalar(embedded(restored),
                     QStringLiteral("SELECT GEN_ID(GEN_CARI_HAREKET_ID, 0) FROM RDB$DATABASE")),
              scalar(embedded(m_company),
                     QStringLiteral("SELECT GEN_ID(GEN_CARI_HAREKET_ID, 0) FROM RDB$DATABASE")));
}

// Files that are no complete backup of a company of ours: each is refused with the reason,
// and no database is left where the restore was to go.
TEST_F(BackupTest, FilesThatAreNoCompleteBackupOfOursAreRefusedAndNothingIsLeft) {
    const QByteArray good = [&] {
        QFile f(goodBackup());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }();
    QByteArray random(64 * 1024, '\0');
    QRandomGenerator gen(7);
    for (char& c : random) c = static_cast<char>(gen.bounded(256));

    // A sound gbak backup of a database that is not a company.
    const QString foreignDb = file(QStringLiteral("yabanci.fdb"));
    {
        fb::Database db = fb::Database::create(embedded(foreignDb));
        db.executeScript(QStringLiteral("CREATE TABLE BASKA (ID INTEGER);"));
    }
    const QString foreignBackup = file(QStringLiteral("yabanci.fbk"));
    ASSERT_EQ(
        QProcess::execute(QStringLiteral("gbak"), {QStringLiteral("-b"), foreignDb, foreignBackup}),
        0);

    struct Case {
        const char* name;
        QByteArray bytes;  // written to the file unless empty
        QString path;
        const char* expected;
    };
    const Case cases[] = {
        {"truncated", good.left(good.size() / 2), file(QStringLiteral("yarim.fbk")),
         "eksik, bozuk"},
        {"random bytes", random, file(QStringLiteral("rastgele.fbk")), "eksik, bozuk"},
        {"empty", QByteArray(), file(QStringLiteral("bos.fbk")), "eksik, bozuk"},
        {"foreign database", QByteArray(), foreignBackup, "bir firma yedeği değil"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!QFileInfo::exists(c.path)) {
            QFile f(c.path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.bytes);
        }
        const QString target = file(QStringLiteral("hedef.FDB"));
        try {
            data::restoreDatabase(c.path, embedded(target));
            ADD_FAILURE() << "restored";
        } catch (const fb::DbError& e) {
            EXPECT_TRUE(e.text().startsWith(QStringLiteral("Geri yüklenemedi: ")))
                << e.text().toStdString();
            EXPECT_TRUE(e.text().contains(QString::fromUtf8(c.expected))) << e.text().toStdString();
        }
        EXPECT_FALSE(QFileInfo::exists(target));
    }
}

TEST_F(BackupTest, ARestoreNeverReplacesAnExistingDatabase) {
    const QString backup = goodBackup();
    const QByteArray before = [&] {
        QFile f(m_company);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }();
    try {
        data::restoreDatabase(backup, embedded(m_company));
        ADD_FAILURE() << "restored over an existing database";
    } catch (const fb::DbError& e) {
        EXPECT_TRUE(e.text().startsWith(QStringLiteral("Geri yüklenecek veri tabanı zaten var")));
    }
    QFile f(m_company);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}

// The verification restores the backup and runs the check: a database that is not a company
// of ours fails it, and no file is left under the backup's name.
TEST_F(BackupTest, ABackupThatCannotBeVerifiedLeavesNoFile) {
    const QString foreignDb = file(QStringLiteral("yabanci.fdb"));
    {
        fb::Database db = fb::Database::create(embedded(foreignDb));
        db.executeScript(QStringLiteral("CREATE TABLE BASKA (ID INTEGER);"));
    }
    const QString f = file(QStringLiteral("yedek.fbk"));
    try {
        data::backupDatabase(embedded(foreignDb), f);
        ADD_FAILURE() << "verified";
    } catch (const fb::DbError& e) {
        EXPECT_TRUE(e.text().startsWith(QStringLiteral("Yedek doğrulanamadı")))
            << e.text().toStdString();
    }
    EXPECT_EQ(QDir(m_dir.path()).entryList({QStringLiteral("yedek*")}, QDir::Files), QStringList());

    // A missing database is told as such, and leaves nothing either.
    EXPECT_THROW(data::backupDatabase(embedded(file(QStringLiteral("yok.fdb"))), f), fb::DbError);
    EXPECT_EQ(QDir(m_dir.path()).entryList({QStringLiteral("yedek*")}, QDir::Files), QStringList());
}

TEST_F(BackupTest, FileNamesAndSettings) {
    const QDateTime when(QDate(2026, 12, 17), QTime(9, 5, 7));
    EXPECT_EQ(data::backupFileName(QStringLiteral("DEMO"), when),
              QStringLiteral("DEMO_20261217_090507.fbk"));
    EXPECT_EQ(data::backupFileName(QStringLiteral("A/B: Ş*"), when),
              QStringLiteral("A_B__Ş__20261217_090507.fbk"));

    EXPECT_EQ(data::backupFolder(), m_dir.path() + QStringLiteral("/Yedek"));
    EXPECT_TRUE(QFileInfo(m_dir.path() + QStringLiteral("/Yedek")).isDir());
    EXPECT_EQ(data::keptBackupCount(), data::kDefaultKeptBackups);

    data::setBackupSettings(file(QStringLiteral("baska/klasor")), 3);
    EXPECT_EQ(data::backupFolder(), file(QStringLiteral("baska/klasor")));
    EXPECT_EQ(data::keptBackupCount(), 3);
    const QString ini = m_dir.path() + QStringLiteral("/Ayarlar/Yedek.ini");
    EXPECT_EQ(core::IniFile::read(ini, QStringLiteral("YEDEK"), QStringLiteral("Sakla")),
              QStringLiteral("3"));
    EXPECT_THROW(data::setBackupSettings(QString(), 0), fb::DbError);
    EXPECT_EQ(data::keptBackupCount(), 3);
}

TEST_F(BackupTest, ACompanysBackupKeepsOnlyItsNewestAndLeavesOthersAlone) {
    data::setBackupSettings(QString(), 2);
    const QString folder = data::backupFolder();
    const QStringList present = {QStringLiteral("DEMO_20240101_000000.fbk"),
                                 QStringLiteral("DEMO_20250101_000000.fbk"),
                                 QStringLiteral("DEMO_20230101_000000.fbk"),
                                 QStringLiteral("DEMO_X_20200101_000000.fbk"),
                                 QStringLiteral("DEMO.fbk"),
                                 QStringLiteral("BASKA_20200101_000000.fbk")};
    for (const QString& n : present) {
        QFile f(folder + u'/' + n);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString made = data::backupCompany(embedded(m_company), QStringLiteral("DEMO"));
    EXPECT_EQ(QFileInfo(made).path(), folder);
    EXPECT_TRUE(QFileInfo(made).fileName().startsWith(QStringLiteral("DEMO_2")));
    EXPECT_GT(QFileInfo(made).size(), 0);

    QStringList left = QDir(folder).entryList(QDir::Files, QDir::Name);
    QStringList expected = {QStringLiteral("BASKA_20200101_000000.fbk"), QStringLiteral("DEMO.fbk"),
                            QStringLiteral("DEMO_20250101_000000.fbk"), QFileInfo(made).fileName(),
                            QStringLiteral("DEMO_X_20200101_000000.fbk")};
    expected.sort();
    EXPECT_EQ(left, expected);

    // A second backup within the same second gets a name of its own and the oldest goes.
    const QString second = data::backupCompany(embedded(m_company), QStringLiteral("DEMO"));
    EXPECT_NE(second, made);
    EXPECT_TRUE(QFileInfo::exists(made));
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/DEMO_20250101_000000.fbk")));
}

TEST_F(BackupTest, ReplacingPutsTheBackupInPlaceAndKeepsABackupOfTheOldOne) {
    const QString before = contents(embedded(m_company));
    const QString f = goodBackup();
    {
        fb::Database db = fb::Database::attach(embedded(m_company));
        fb::Transaction tr(db);
        fb::Statement::run(tr, QStringLiteral("UPDATE CARI_KART SET UNVANI = 'Sonra'"));
        tr.commit();
    }
    const QString after = contents(embedded(m_company));
    const QString replacement = file(QStringLiteral("2026_10_00_00.FDB"));

    // Open by someone else: nothing replaced, nothing switched, no replacement left.
    {
        fb::Database user = fb::Database::attach(embedded(m_company));
        bool switched = false;
        try {
            data::replaceDatabase(f, embedded(m_company), embedded(replacement),
                                  QStringLiteral("DEMO"), [&] { switched = true; });
            ADD_FAILURE() << "replaced while in use";
        } catch (const fb::DbError& e) {
            EXPECT_TRUE(e.text().startsWith(QStringLiteral("Firma veri tabanı kullanımda")))
                << e.text().toStdString();
        }
        EXPECT_FALSE(switched);
        EXPECT_FALSE(QFileInfo::exists(replacement));
    }
    EXPECT_EQ(contents(embedded(m_company)), after);

    // A failing switch (the registry refuses) leaves everything as it was, too.
    EXPECT_THROW(
        data::replaceDatabase(f, embedded(m_company), embedded(replacement), QStringLiteral("DEMO"),
                              [] { throw fb::DbError(QStringLiteral("kayıt yazılamadı")); }),
        fb::DbError);
    EXPECT_FALSE(QFileInfo::exists(replacement));
    EXPECT_EQ(contents(embedded(m_company)), after);

    int switched = 0;
    const QString saved = data::replaceDatabase(f, embedded(m_company), embedded(replacement),
                                                QStringLiteral("DEMO"), [&] { ++switched; });
    EXPECT_EQ(switched, 1);
    EXPECT_EQ(contents(embedded(replacement)), before);
    EXPECT_FALSE(QFileInfo::exists(m_company));
    // The old database lives on in its backup.
    const QString old = file(QStringLiteral("eski.FDB"));
    data::restoreDatabase(saved, embedded(old));
    EXPECT_EQ(contents(embedded(old)), after);
}

// Through a server: the backup of a company on it is written here, and restored through it
// into a new database that lingers on the server like the ones the program creates.
TEST(BackupServerTest, BackupAndRestoreOfACompanyOnAServer) {
    testsupport::FirebirdServer server;
    testsupport::TempDir here;
    const QString name = QStringLiteral("2024_10_00_00.FDB");
    testsupport::createFromScript(server.localFolder() + u'/' + name,
                                  QStringLiteral("company.sql"));
    const fb::ConnectParams company = server.params(name);
    fillCompany(company);
    const QString before = contents(company);

    const QString f = here.file(QStringLiteral("sunucu.fbk"));
    data::backupDatabase(company, f);
    ASSERT_GT(QFileInfo(f).size(), 0);

    const fb::ConnectParams restored = server.params(QStringLiteral("2026_10_00_00.FDB"));
    EXPECT_FALSE(data::databaseExists(restored));
    data::restoreDatabase(f, restored);
    EXPECT_TRUE(data::databaseExists(restored));
    EXPECT_EQ(contents(restored), before);
    EXPECT_EQ(scalar(restored, QStringLiteral("SELECT RDB$LINGER FROM RDB$DATABASE")),
              data::kServerLingerSeconds);
    // Restoring again over it is refused.
    EXPECT_THROW(data::restoreDatabase(f, restored), fb::DbError);
    EXPECT_EQ(contents(restored), before);

    // Replacing a company that someone has open on the server is refused; once they have left,
    // the replacement takes its place and the old one goes.
    core::ProgramFolder::setOverride(here.path());
    const fb::ConnectParams replacement = server.params(QStringLiteral("2026_11_00_00.FDB"));
    {
        fb::Database user = fb::Database::attach(restored);
        try {
            data::replaceDatabase(f, restored, replacement, QStringLiteral("SUNUCU"), [] {});
            ADD_FAILURE() << "replaced while in use";
        } catch (const fb::DbError& e) {
            EXPECT_TRUE(e.text().startsWith(QStringLiteral("Firma veri tabanı kullanımda")))
                << e.text().toStdString();
        }
        EXPECT_FALSE(data::databaseExists(replacement));
    }
    bool switched = false;
    const QString saved = data::replaceDatabase(f, restored, replacement, QStringLiteral("SUNUCU"),
                                                [&] { switched = true; });
    core::ProgramFolder::setOverride(QString());
    EXPECT_TRUE(switched);
    EXPECT_TRUE(QFileInfo(saved).fileName().startsWith(QStringLiteral("SUNUCU_")));
    EXPECT_EQ(contents(replacement), before);
    EXPECT_EQ(scalar(replacement, QStringLiteral("SELECT RDB$LINGER FROM RDB$DATABASE")),
              data::kServerLingerSeconds);
    EXPECT_FALSE(data::databaseExists(restored));
}

}  // namespace
