/*
 * Drives the zarvo-admin executable end to end. Each test runs it as a child process with a
 * password in its environment, checks its exit status and output, and then opens the resulting
 * Firebird files, embedded or through a FirebirdServer, to confirm what was made. admin() wraps
 * the process, and rows() reads any query into string rows. The tests cover init, check, company
 * and user add, backup, restore and upgrade, along with the ways each can refuse.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include "core/inifile.h"
#include "data/password.h"
#include "data/schema_upgrade.h"
#include "fb/statement.h"
#include "support/fb_fixture.h"
#include "support/firebird_server.h"
#include "support/temp_dir.h"

namespace {

// Exit status and everything the program wrote to stdout and stderr, decoded as UTF-8.
struct AdminRun {
    int status;
    QString out;
    QString err;
};

// Runs the real zarvo-admin with a password in its environment and no terminal.
AdminRun admin(const QStringList& args, const QString& password = QStringLiteral("Ç0k-gizli")) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The inherited variable is dropped first, so an empty password argument really leaves it
    // unset. The default password contains Ç, so it travels as non-ASCII text.
    env.remove(QStringLiteral("ZARVO_ADMIN_PASSWORD"));
    if (!password.isEmpty()) env.insert(QStringLiteral("ZARVO_ADMIN_PASSWORD"), password);
    p.setProcessEnvironment(env);
    // Standard input is the null device, so any prompt reads end of file instead of waiting for a
    // terminal.
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(QStringLiteral(ZARVO_ADMIN_EXE), args);
    // Waits up to 120 s, and the results are read whether or not the process finished in time.
    p.waitForFinished(120000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// Opens dbPath embedded and returns every row with each column turned into a string; a COUNT(*) of
// 50 becomes "50". Callers index the result as rows[row][column].
QList<QStringList> rows(const QString& dbPath, const QString& sql) {
    fb::Database db = fb::Database::attach(testsupport::embedded(dbPath));
    fb::Transaction tr(db);
    fb::Statement s(tr, sql);
    s.execute();
    QList<QStringList> out;
    while (s.next()) {
        QStringList row;
        for (int i = 0; i < s.columnCount(); ++i) row << s.value(i).toString();
        out << row;
    }
    return out;
}

TEST(Admin, InitLaysOutACompleteDemoInstallation) {
    testsupport::TempDir tmp;
    const QString dir = tmp.file(QStringLiteral("kurulum"));
    // A template of the user's own already in the folder stays as it is.
    ASSERT_TRUE(QDir().mkpath(dir + QStringLiteral("/Rapor/Cari")));
    const QString own = dir + QStringLiteral("/Rapor/Cari/Zarf.fr3");
    {
        QFile f(own);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("kendi zarfım");
    }
    const AdminRun r = admin({QStringLiteral("init"), dir, QStringLiteral("--demo")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();

    // The shipped report templates, from the source tree for this build.
    const QString shipped = QStringLiteral(ZARVO_SOURCE_DIR "/templates/Rapor");
    // Walks every .fr3 under the shipped folder recursively and maps each one to the same relative
    // path under the installation's Rapor folder.
    QDirIterator templates(shipped, {QStringLiteral("*.fr3")}, QDir::Files, QDirIterator::Subdirectories);
    int count = 0;
    while (templates.hasNext()) {
        const QString from = templates.next();
        const QString to = dir + QStringLiteral("/Rapor/") + QDir(shipped).relativeFilePath(from);
        QFile a(from), b(to);
        ASSERT_TRUE(a.open(QIODevice::ReadOnly));
        ASSERT_TRUE(b.open(QIODevice::ReadOnly)) << to.toStdString();
        // Each copy matches its source byte for byte. The one pre-existing file must still hold
        // the user's bytes.
        EXPECT_EQ(b.readAll(), to == own ? QByteArray("kendi zarfım") : a.readAll()) << to.toStdString();
        ++count;
    }
    // More than 20 guards against a walk that found nothing and so checked nothing.
    EXPECT_GT(count, 20);
    // One shipped file was already present, so the report counts one fewer: with 25 templates
    // found, the message must say 24.
    EXPECT_TRUE(r.out.contains(QStringLiteral("Rapor şablonları: %1 dosya kopyalandı").arg(count - 1)))
        << r.out.toStdString();

    for (const char* sub : {"Ayarlar", "Rapor/Cari", "Rapor/Stok", "Veri/Bos_Data"})
        EXPECT_TRUE(QDir(dir + QLatin1Char('/') + QLatin1String(sub)).exists()) << sub;
    // The settings hold the database folder as the absolute path of Veri under the installation.
    const QString dbFolder =
        core::IniFile::read(dir + QStringLiteral("/Ayarlar/Db_Ayar.ini"), QStringLiteral("db_yol"),
                            QStringLiteral("veri tabani yol"));
    EXPECT_EQ(dbFolder, QDir(dir).absolutePath() + QStringLiteral("/Veri"));
    EXPECT_TRUE(QFile::exists(dir + QStringLiteral("/Ayarlar/OzelAlanlar.ini")));
    EXPECT_TRUE(QFile::exists(dbFolder + QStringLiteral("/Bos_Data/DATA.FDB")));

    // Init with default options makes exactly one administrator, YONETICI, whose stored value is a
    // hash that verifies against the environment password.
    const auto users = rows(dbFolder + QStringLiteral("/FIRMA.FDB"),
                            QStringLiteral("SELECT KULLANICI_ADI, SIFRE, YONETICI FROM KULLANICI"));
    ASSERT_EQ(users.size(), 1);
    EXPECT_EQ(users[0][0], QStringLiteral("YONETICI"));
    EXPECT_TRUE(data::isPasswordHash(users[0][1]));
    EXPECT_TRUE(data::verifyPassword(users[0][1], QStringLiteral("Ç0k-gizli")));
    EXPECT_EQ(users[0][2], QStringLiteral("True"));

    // Exactly one DEMO company, whose DATA_YOL names a <DATA_YOL>.FDB file in the database folder.
    const auto companies = rows(dbFolder + QStringLiteral("/FIRMA.FDB"),
                                QStringLiteral("SELECT FIRMA_KODU, DATA_YOL FROM FIRMA_TANIM"));
    ASSERT_EQ(companies.size(), 1);
    EXPECT_EQ(companies[0][0], QStringLiteral("DEMO"));
    EXPECT_TRUE(
        QFile::exists(dbFolder + QLatin1Char('/') + companies[0][1] + QStringLiteral(".FDB")));

    // The sample company is filled through the triggers, and its derived values check out.
    const QString demo = dbFolder + QLatin1Char('/') + companies[0][1] + QStringLiteral(".FDB");
    // Six scalar subqueries over RDB$DATABASE yield a single row, so every count sits in
    // counts[0].
    const auto counts = rows(demo, QStringLiteral(
        "SELECT (SELECT COUNT(*) FROM CARI_KART), (SELECT COUNT(*) FROM STOK_KART), "
        "(SELECT COUNT(*) FROM CARI_HAREKET WHERE TAKSIT_SATIS = 1), (SELECT COUNT(*) FROM SEVKIYAT), "
        "(SELECT COUNT(*) FROM CARI_HAREKET WHERE ISLEM_YERI = 'SATIS'), "
        "(SELECT COUNT(DISTINCT EVRAK_TIPI) FROM CARI_HAREKET WHERE ISLEM_YERI = 'CH') FROM RDB$DATABASE"));
    EXPECT_EQ(counts[0][0], QStringLiteral("50"));
    EXPECT_EQ(counts[0][1], QStringLiteral("100"));
    EXPECT_GT(counts[0][2].toInt(), 0);
    EXPECT_GT(counts[0][3].toInt(), 0);
    EXPECT_GT(counts[0][4].toInt(), 0);
    EXPECT_EQ(counts[0][5], QStringLiteral("20"));  // every document type
    // A check over the whole installation must find no difference in the fresh demo and report its
    // oldest active transaction. A second run with --sweep must finish a sweep.
    const AdminRun check = admin({QStringLiteral("check"), QStringLiteral("--dir"), dir});
    EXPECT_EQ(check.status, 0) << check.out.toStdString() << check.err.toStdString();
    EXPECT_TRUE(check.out.contains(QStringLiteral("DEMO: fark yok"))) << check.out.toStdString();
    EXPECT_TRUE(check.out.contains(QStringLiteral("DEMO: en eski etkin işlem "))) << check.out.toStdString();
    const AdminRun swept = admin({QStringLiteral("check"), QStringLiteral("--sweep"), QStringLiteral("--dir"), dir});
    EXPECT_EQ(swept.status, 0) << swept.out.toStdString() << swept.err.toStdString();
    EXPECT_TRUE(swept.out.contains(QStringLiteral("DEMO: süpürme tamamlandı"))) << swept.out.toStdString();

    // A damaged total is found and reported, and the check fails.
    {
        // Removing the totals row of account 1 puts it out of step with its movements. A check of
        // that single file with --db must then exit 1 and print what it expected.
        fb::Database db = fb::Database::attach(testsupport::embedded(demo));
        fb::Transaction tr(db);
        fb::Statement::run(tr, QStringLiteral("DELETE FROM CARI_TOPLAM WHERE CARI_KART_ID = 1"));
        tr.commit();
    }
    const AdminRun damaged = admin({QStringLiteral("check"), QStringLiteral("--db"), demo});
    EXPECT_EQ(damaged.status, 1);
    EXPECT_TRUE(damaged.out.contains(QStringLiteral("beklenen"))) << damaged.out.toStdString();

    // A second init into the same folder is refused and changes nothing.
    const AdminRun again = admin({QStringLiteral("init"), dir});
    EXPECT_NE(again.status, 0);
    EXPECT_TRUE(again.err.contains(QStringLiteral("zaten bir kurulum var")))
        << again.err.toStdString();
}

// An office installation: the databases are made through the server, in its folder, and the
// settings name the server's folder as given; a folder the server lacks leaves nothing behind.
TEST(Admin, InitMakesTheDatabasesThroughAServer) {
    // The server also sets ISC_USER and ISC_PASSWORD in this process, and admin() passes them on
    // because it starts from systemEnvironment().
    testsupport::FirebirdServer server;
    testsupport::TempDir tmp;
    const QString dir = tmp.file(QStringLiteral("kurulum"));
    // A --db-dir naming a subfolder the server lacks must fail before anything is written, so not
    // even Ayarlar appears.
    const AdminRun missing = admin({QStringLiteral("init"), dir, QStringLiteral("--db-dir"),
                                    server.serverFolder() + QStringLiteral("/yok")});
    EXPECT_NE(missing.status, 0);
    EXPECT_FALSE(QDir(dir + QStringLiteral("/Ayarlar")).exists());

    const AdminRun r = admin({QStringLiteral("init"), dir, QStringLiteral("--demo"),
                              QStringLiteral("--db-dir"), server.serverFolder()});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // The server form of the folder is stored exactly as given, not turned into a local path.
    EXPECT_EQ(core::IniFile::read(dir + QStringLiteral("/Ayarlar/Db_Ayar.ini"), QStringLiteral("db_yol"),
                                  QStringLiteral("veri tabani yol")),
              server.serverFolder());
    // QDir::Files lists only files directly in the folder, so the template inside Bos_Data is not
    // counted. The two files are FIRMA.FDB and the demo company, which is whatever is left once
    // the registry is removed from the list.
    QStringList files = QDir(server.localFolder()).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), 2) << files.join(u' ').toStdString();
    ASSERT_TRUE(files.removeOne(QStringLiteral("FIRMA.FDB"))) << files.join(u' ').toStdString();
    // The demo is opened through the server, as the installation itself reaches it.
    fb::Database demo = fb::Database::attach(server.params(files.first()));
    fb::Transaction tr(demo);
    EXPECT_GT(fb::Statement::scalar(tr, QStringLiteral("SELECT COUNT(*) FROM CARI_KART")).toLongLong(), 0);
}

TEST(Admin, CheckGoesOnPastAQueryThatDamageBreaks) {
    testsupport::TempDir tmp;
    const QString path = tmp.file(QStringLiteral("firma.fdb"));
    testsupport::createFromScript(path, QStringLiteral("company.sql"));
    {
        fb::Database db = fb::Database::attach(testsupport::embedded(path));
        fb::Transaction ddl(db);
        // The trigger is turned off in its own committed transaction before the insert, so the raw
        // row below goes in without whatever that trigger does.
        fb::Statement::run(ddl, QStringLiteral("ALTER TRIGGER T_STOK_HAREKET_BIU INACTIVE"));
        ddl.commit();
    }
    {
        // A stock movement whose amount cannot be recomputed (the check's stock movement query
        // fails on it), and a shipment of a missing sale that a later query reports.
        fb::Database db = fb::Database::attach(testsupport::embedded(path));
        fb::Transaction tr(db);
        // MIKTAR 100000000 times BIRIM_FIYAT 1000000 is 10^14, the amount that, per the comment
        // above, makes the check's recomputing query fail, while TUTAR holds 0.
        fb::Statement::run(
            tr, QStringLiteral("INSERT INTO STOK_HAREKET (ID, TARIH, YIL, AY, GIRIS_CIKIS, MIKTAR, "
                               "BIRIM_FIYAT, TUTAR, GIRIS_MIKTARI, CIKIS_MIKTARI, EDIT_RECORD) "
                               "VALUES (1, '2024-01-01', 2024, 1, 'G', 100000000, 1000000, 0, "
                               "100000000, 0, 0)"));
        // SATIS_ID 7 names a sale that does not exist in the fresh database.
        fb::Statement::run(tr, QStringLiteral("INSERT INTO SEVKIYAT (ID, SATIS_ID) VALUES (1, 7)"));
        tr.commit();
    }
    // The run must exit 1, report the failed query with its error text, still go on to report the
    // shipment, and end with a total of 2.
    const AdminRun r = admin({QStringLiteral("check"), QStringLiteral("--db"), path});
    EXPECT_EQ(r.status, 1) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("sorgu çalışmadı")) &&
                r.out.contains(QStringLiteral("Tutar çok büyük")))
        << r.out.toStdString();
    EXPECT_TRUE(
        r.out.contains(QStringLiteral("SEVKIYAT 1 SATIS_ID: beklenen var olan satış, "
                                      "bulunan 7")))
        << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral(": 2 fark"))) << r.out.toStdString();
}

TEST(Admin, CompaniesAndUsersAreAdded) {
    testsupport::TempDir tmp;
    const QString dir = tmp.file(QStringLiteral("k"));
    // --admin-user makes the first user ahmet, as checked below.
    ASSERT_EQ(admin({QStringLiteral("init"), dir, QStringLiteral("--admin-user"),
                     QStringLiteral("ahmet")})
                  .status,
              0);
    const QStringList dirArg{QStringLiteral("--dir"), dir};

    // Two companies in the same second still get databases of their own.
    ASSERT_EQ(admin(QStringList{QStringLiteral("company"), QStringLiteral("add"),
                                QStringLiteral("A1"), QStringLiteral("Birinci Şirket")} +
                    dirArg)
                  .status,
              0);
    ASSERT_EQ(admin(QStringList{QStringLiteral("company"), QStringLiteral("add"),
                                QStringLiteral("A2"), QStringLiteral("İkinci Şirket")} +
                    dirArg)
                  .status,
              0);
    const QString registry = dir + QStringLiteral("/Veri/FIRMA.FDB");
    const auto companies =
        rows(registry,
             QStringLiteral("SELECT FIRMA_KODU, UNVANI, DATA_YOL FROM FIRMA_TANIM ORDER BY ID"));
    ASSERT_EQ(companies.size(), 2);
    EXPECT_EQ(companies[1][1], QStringLiteral("İkinci Şirket"));
    // The two DATA_YOL values differ. The first matches four digits and then three two-digit
    // groups with an optional _N suffix, as in 1234_56_78_90 or 1234_56_78_90_2.
    EXPECT_NE(companies[0][2], companies[1][2]);
    EXPECT_TRUE(companies[0][2].contains(
        QRegularExpression(QStringLiteral("^\\d{4}_\\d\\d_\\d\\d_\\d\\d(_\\d+)?$"))));

    // ayşe is added with the password parola. Adding the same name again, this time with the
    // default password, must be refused.
    ASSERT_EQ(
        admin(QStringList{QStringLiteral("user"), QStringLiteral("add"), QStringLiteral("ayşe")} +
                  dirArg,
              QStringLiteral("parola"))
            .status,
        0);
    const AdminRun dup =
        admin(QStringList{QStringLiteral("user"), QStringLiteral("add"), QStringLiteral("ayşe")} +
              dirArg);
    EXPECT_NE(dup.status, 0);
    // Rows are ordered by ID, so the init's ahmet comes first. ayşe comes second with YONETICI
    // False and a stored value that verifies against parola.
    const auto users =
        rows(registry,
             QStringLiteral("SELECT KULLANICI_ADI, YONETICI, SIFRE FROM KULLANICI ORDER BY ID"));
    ASSERT_EQ(users.size(), 2);
    EXPECT_EQ(users[0][0], QStringLiteral("ahmet"));
    EXPECT_EQ(users[1][1], QStringLiteral("False"));
    EXPECT_TRUE(data::verifyPassword(users[1][2], QStringLiteral("parola")));

    // The installation with both companies and both users passes check.
    const AdminRun check = admin(QStringList{QStringLiteral("check")} + dirArg);
    EXPECT_EQ(check.status, 0) << check.out.toStdString() << check.err.toStdString();
}

TEST(Admin, RefusesWithoutAPasswordOrInstallation) {
    testsupport::TempDir tmp;
    const QString dir = tmp.file(QStringLiteral("k"));
    // An empty password removes ZARVO_ADMIN_PASSWORD entirely. Init must fail, name the variable
    // on stderr, and leave the folder uncreated.
    const AdminRun noPassword = admin({QStringLiteral("init"), dir}, QString());
    EXPECT_NE(noPassword.status, 0);
    EXPECT_TRUE(noPassword.err.contains(QStringLiteral("ZARVO_ADMIN_PASSWORD")))
        << noPassword.err.toStdString();
    EXPECT_FALSE(QDir(dir).exists());  // nothing half-made is left behind

    // company add against a folder with no installation fails with a message on stderr.
    const AdminRun noInstall =
        admin({QStringLiteral("company"), QStringLiteral("add"), QStringLiteral("X"),
               QStringLiteral("Y"), QStringLiteral("--dir"), dir});
    EXPECT_NE(noInstall.status, 0);
    EXPECT_TRUE(noInstall.err.contains(QStringLiteral("Kurulum bulunamadı")))
        << noInstall.err.toStdString();

    // --help succeeds and an unknown command fails.
    EXPECT_EQ(admin({QStringLiteral("--help")}).status, 0);
    EXPECT_NE(admin({QStringLiteral("uçur")}).status, 0);
}

// backup writes a verified file; restore makes a new company of it, refuses to overwrite an
// existing one unless told, and with --replace switches the company to the backup's data.
TEST(Admin, BackupAndRestoreOfACompany) {
    testsupport::TempDir tmp;
    const QString dir = tmp.file(QStringLiteral("kurulum"));
    ASSERT_EQ(admin({QStringLiteral("init"), dir, QStringLiteral("--demo")}).status, 0);
    const QString registry = dir + QStringLiteral("/Veri/FIRMA.FDB");
    // Looks up a company's DATA_YOL in the registry, or returns an empty string when no row
    // matches, which the KOPYA check below relies on.
    auto dataYol = [&](const QString& code) {
        const auto r = rows(
            registry,
            QStringLiteral("SELECT DATA_YOL FROM FIRMA_TANIM WHERE FIRMA_KODU = '%1'").arg(code));
        return r.isEmpty() ? QString() : r[0][0];
    };
    // Counts the accounts in a company's own database and returns the count as a string for direct
    // comparison.
    auto accounts = [&](const QString& code) {
        return rows(dir + QStringLiteral("/Veri/") + dataYol(code) + QStringLiteral(".FDB"),
                    QStringLiteral("SELECT COUNT(*) FROM CARI_KART"))[0][0];
    };
    const QString demoAccounts = accounts(QStringLiteral("DEMO"));

    AdminRun r =
        admin({QStringLiteral("backup"), QStringLiteral("DEMO"), QStringLiteral("--dir"), dir});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("Yedek doğrulanıyor"))) << r.out.toStdString();
    // Exactly one DEMO_*.fbk is in Yedek, and the output names its full path.
    const QStringList made =
        QDir(dir + QStringLiteral("/Yedek")).entryList({QStringLiteral("DEMO_*.fbk")});
    ASSERT_EQ(made.size(), 1);
    const QString file = dir + QStringLiteral("/Yedek/") + made[0];
    EXPECT_TRUE(r.out.contains(QStringLiteral("Yedek alındı: %1 (").arg(file)))
        << r.out.toStdString();

    // A restore under the new code KOPYA adds a row with its own DATA_YOL and the same account
    // count as DEMO.
    r = admin(
        {QStringLiteral("restore"), file, QStringLiteral("KOPYA"), QStringLiteral("--dir"), dir});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    ASSERT_FALSE(dataYol(QStringLiteral("KOPYA")).isEmpty());
    EXPECT_NE(dataYol(QStringLiteral("KOPYA")), dataYol(QStringLiteral("DEMO")));
    EXPECT_EQ(accounts(QStringLiteral("KOPYA")), demoAccounts);

    const QString demoBefore = dataYol(QStringLiteral("DEMO"));
    {
        // Deleting accounts that have no movements and adding one makes DEMO's count differ from
        // the backup's, so the --replace restore below can be seen to bring the old data back.
        fb::Database db = fb::Database::attach(testsupport::embedded(
            dir + QStringLiteral("/Veri/") + demoBefore + QStringLiteral(".FDB")));
        fb::Transaction tr(db);
        fb::Statement::run(tr,
                           QStringLiteral("DELETE FROM CARI_KART WHERE NOT EXISTS (SELECT 1 FROM "
                                          "CARI_HAREKET H WHERE H.CARI_KART_ID = CARI_KART.ID)"));
        fb::Statement::run(tr,
                           QStringLiteral("INSERT INTO CARI_KART (ID, UNVANI, CARI_GRUP_ID) VALUES "
                                          "(GEN_ID(GEN_CARI_KART_ID, 1), 'Sonradan', -1)"));
        tr.commit();
    }
    ASSERT_NE(accounts(QStringLiteral("DEMO")), demoAccounts);
    // A restore onto an existing code without --replace exits 1, names the option on stderr and
    // leaves DATA_YOL unchanged.
    r = admin(
        {QStringLiteral("restore"), file, QStringLiteral("DEMO"), QStringLiteral("--dir"), dir});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("--replace"))) << r.err.toStdString();
    EXPECT_EQ(dataYol(QStringLiteral("DEMO")), demoBefore);

    // With --replace, DEMO points at a new file holding the backup's data and the old file is
    // deleted.
    r = admin({QStringLiteral("restore"), file, QStringLiteral("DEMO"), QStringLiteral("--replace"),
               QStringLiteral("--dir"), dir});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_NE(dataYol(QStringLiteral("DEMO")), demoBefore);
    EXPECT_EQ(accounts(QStringLiteral("DEMO")), demoAccounts);
    EXPECT_FALSE(
        QFile::exists(dir + QStringLiteral("/Veri/") + demoBefore + QStringLiteral(".FDB")));
    // The replaced data is kept in a backup of its own.
    EXPECT_EQ(QDir(dir + QStringLiteral("/Yedek")).entryList({QStringLiteral("DEMO_*.fbk")}).size(),
              2);

    // A backup of an unknown code exits 1 and names the code on stderr.
    r = admin({QStringLiteral("backup"), QStringLiteral("YOK"), QStringLiteral("--dir"), dir});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("Firma bulunamadı: YOK"))) << r.err.toStdString();
}

// Every company older than the program is backed up and brought up to date, the template too;
// a current one is left alone and a newer one is refused without stopping the others.
TEST(Admin, UpgradeBacksUpAndBringsEveryCompanyUpToDate) {
    testsupport::TempDir tmp;
    const QString dir = tmp.file(QStringLiteral("k"));
    ASSERT_EQ(admin({QStringLiteral("init"), dir, QStringLiteral("--demo")}).status, 0);
    const QStringList dirArg{QStringLiteral("--dir"), dir};
    // ESKI is created current, then its file and the template are overwritten with the first
    // recorded schema, so upgrade finds two old databases.
    ASSERT_EQ(admin(QStringList{QStringLiteral("company"), QStringLiteral("add"), QStringLiteral("ESKI"),
                                QStringLiteral("Eski Şirket")} + dirArg).status, 0);
    const QString folder = dir + QStringLiteral("/Veri");
    const QString registry = folder + QStringLiteral("/FIRMA.FDB");
    const QString eski = folder + QLatin1Char('/') +
                         rows(registry, QStringLiteral("SELECT DATA_YOL FROM FIRMA_TANIM WHERE FIRMA_KODU = 'ESKI'"))[0][0] +
                         QStringLiteral(".FDB");
    testsupport::createFirstRecordedCompany(eski);
    testsupport::createFirstRecordedCompany(folder + QStringLiteral("/Bos_Data/DATA.FDB"));
    {
        fb::Database db = fb::Database::attach(testsupport::embedded(eski));
        fb::Transaction tr(db);
        // A row with non-ASCII text that must come through the upgrade unchanged.
        fb::Statement::run(tr, QStringLiteral("INSERT INTO CARI_KART (ID, CARI_KODU, UNVANI, CARI_GRUP_ID) "
                                              "VALUES (1, '120.001', 'Işıl Ünal', -1)"));
        tr.commit();
    }
    const int current = data::currentSchemaVersion(data::Schema::Company);

    // A template lost from the installation comes back; one the user changed stays changed.
    const QString lost = dir + QStringLiteral("/Rapor/Stok/Stok_Ekstre.fr3");
    const QString changed = dir + QStringLiteral("/Rapor/Cari/Cari_Ekstre.fr3");
    // One template is deleted and another rewritten, so upgrade should copy back only the missing
    // one.
    ASSERT_TRUE(QFile::remove(lost));
    {
        QFile f(changed);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("değiştirdim");
    }

    // upgrade without --all is refused.
    EXPECT_NE(admin(QStringList{QStringLiteral("upgrade")} + dirArg).status, 0);
    // With --all: exactly one template is copied, ESKI goes from version 1 to the current version,
    // DEMO is reported current, and the template is brought up to date as well.
    const AdminRun r = admin(QStringList{QStringLiteral("upgrade"), QStringLiteral("--all")} + dirArg);
    EXPECT_EQ(r.status, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("Rapor şablonları: 1 yeni dosya kopyalandı"))) << r.out.toStdString();
    EXPECT_TRUE(QFile::exists(lost));
    {
        QFile f(changed);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("değiştirdim"));
    }
    EXPECT_TRUE(r.out.contains(QStringLiteral("ESKI: şema yükseltildi, sürüm 1 → %1").arg(current))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("DEMO: güncel"))) << r.out.toStdString();
    for (const QString& path : {eski, folder + QStringLiteral("/Bos_Data/DATA.FDB")}) {
        fb::Database db = fb::Database::attach(testsupport::embedded(path));
        EXPECT_EQ(data::schemaVersion(db), current) << path.toStdString();
    }
    EXPECT_EQ(rows(eski, QStringLiteral("SELECT UNVANI FROM CARI_KART"))[0][0], QStringLiteral("Işıl Ünal"));
    // The backup taken first holds the company as it was.
    const QRegularExpression backupLine(QStringLiteral("ESKI: yedek alındı: (\\S+)"));
    const auto m = backupLine.match(r.out);
    ASSERT_TRUE(m.hasMatch()) << r.out.toStdString();
    EXPECT_TRUE(QFile::exists(m.captured(1)));
    EXPECT_EQ(admin(QStringList{QStringLiteral("check")} + dirArg).status, 0);

    {
        fb::Database db = fb::Database::attach(testsupport::embedded(eski));
        // ESKI is marked one version newer than the program. upgrade then exits 1 for it but still
        // reports DEMO as current.
        data::recordSchemaVersion(db, current + 1);
    }
    const AdminRun newer = admin(QStringList{QStringLiteral("upgrade"), QStringLiteral("--all")} + dirArg);
    EXPECT_EQ(newer.status, 1);
    EXPECT_TRUE(newer.out.contains(QStringLiteral("ESKI: yükseltilemedi"))) << newer.out.toStdString();
    EXPECT_TRUE(newer.out.contains(QStringLiteral("DEMO: güncel"))) << newer.out.toStdString();
}

}  // namespace
