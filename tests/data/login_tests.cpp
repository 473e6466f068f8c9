/*
 * Tests data::login and the schema checks made when a database is opened, against a temporary
 * installation. It has two companies, DEMO stored as ".FDB" and KÜÇÜK as ".fdb", and two users:
 * "ayşe" with a hashed password and "eski" with the plain "1234". The fixture builds a fresh
 * LoginContext for each login, with a callback that counts main windows, a backup that copies the
 * database file and a collector for progress steps. RecordingDialogs records every message shown
 * and supplies the answer to a question. Each test checks the LoginResult, the dialogs shown,
 * Acilis.ini, the connection state and the schema versions of company and registry.
 */
#include <gtest/gtest.h>

#include "core/inifile.h"
#include "data/login.h"
#include "data/password.h"
#include "data/schema_upgrade.h"
#include "fb/statement.h"
#include "support/fb_fixture.h"
#include "support/recording_dialogs.h"
#include "support/temp_installation.h"

using data::LoginForm;
using data::LoginResult;

namespace {

class LoginTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_inst.addCompany(QStringLiteral("DEMO"), QStringLiteral("2024_10_00_00"));
        m_inst.addCompany(QStringLiteral("KÜÇÜK"), QStringLiteral("2024_11_00_00"), QStringLiteral(".fdb"));
        m_inst.addUser(QStringLiteral("ayşe"), data::hashPassword(QStringLiteral("gizli")));
        // "eski" keeps a plain password and is not an administrator, which the administrator and
        // upgrade tests rely on.
        m_inst.addUser(QStringLiteral("eski"), QStringLiteral("1234"), QStringLiteral("False"));
        // Only the registry is connected here; the company is connected only by a successful
        // login.
        m_registry.connectTo(testsupport::embedded(m_inst.registryPath()));
    }
    void TearDown() override {
        m_company.disconnect();
        m_registry.disconnect();
    }

    // A fresh context on every call, so each login gets the same main-window counter, backup and
    // progress collector. The remember box defaults to clear.
    LoginResult login(const QString& company, const QString& user, const QString& password, bool remember = false) {
        data::LoginContext ctx{m_registry, m_company, m_inst.databaseFolder(), acilis(),
                               m_inst.settingsFile(QStringLiteral("Db_Ayar.ini")), m_store,
                               [this] { ++m_mainWindows; }};
        // Set after the aggregate initialisation, because the upgrade path calls this backup.
        ctx.backup = m_backup;
        ctx.progress = [this](const QString& step) { m_progress << step; };
        return data::login(ctx, LoginForm{company, user, password, remember});
    }
    // DEMO was added without an extension argument, so its file ends in ".FDB".
    QString demoPath() const { return m_inst.databaseFolder() + QStringLiteral("/2024_10_00_00.FDB"); }
    // Reads the version through an attachment of its own, not through m_company.
    int demoVersion() const {
        fb::Database db = fb::Database::attach(testsupport::embedded(demoPath()));
        return data::schemaVersion(db);
    }
    QString acilis() const { return m_inst.settingsFile(QStringLiteral("Acilis.ini")); }
    QString acilisValue(const char* key) const {
        return core::IniFile::read(acilis(), QStringLiteral("ACILIS"), QString::fromLatin1(key));
    }

    testsupport::TempInstallation m_inst;
    testsupport::RecordingDialogs m_dialogs;
    // A service of its own, so that no test touches a real user's entries.
    data::CredentialStore m_store{QStringLiteral("Zarvo Stok test")};
    data::RegistryData m_registry;
    data::CompanyData m_company;
    int m_mainWindows = 0;
    // The backup taken before an upgrade: a copy of the file, which the database is closed for.
    QStringList m_backups;
    // Copies the database to yedek-N.fdb, where N is the number of backups taken so far, so the
    // first is yedek-0.fdb. It records the company code and returns the file name. A failed copy,
    // such as onto an existing file, throws DbError.
    std::function<QString(const fb::ConnectParams&, const QString&, const data::UpgradeProgress&)> m_backup =
        [this](const fb::ConnectParams& db, const QString& company, const data::UpgradeProgress&) {
            const QString file = m_inst.dir() + QStringLiteral("/yedek-%1.fdb").arg(m_backups.size());
            if (!QFile::copy(db.path, file)) throw fb::DbError(QStringLiteral("kopyalanamadı"));
            m_backups << company;
            return file;
        };
    QStringList m_progress;
};

TEST_F(LoginTest, NothingHappensForAnUnknownCompanyOrAnEmptyField) {
    struct Case {
        const char* company;
        const char* user;
        const char* password;
    };
    // Each row must be refused with no dialog: an unknown code, a code that differs only in letter
    // case, a prefix of a code, an empty user and an empty password.
    const Case cases[] = {
        {"YOK", "ayşe", "gizli"},
        {"demo", "ayşe", "gizli"},  // letter case counts
        {"DEM", "ayşe", "gizli"},   // whole value
        {"DEMO", "", "gizli"},
        {"DEMO", "ayşe", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(login(QString::fromUtf8(c.company), QString::fromUtf8(c.user), QString::fromUtf8(c.password)),
                  LoginResult::Silent)
            << c.company << "/" << c.user;
    }
    EXPECT_TRUE(m_dialogs.shown().isEmpty());
    EXPECT_FALSE(m_company.isConnected());
    EXPECT_EQ(m_mainWindows, 0);
    // A silent refusal writes no Acilis.ini.
    EXPECT_FALSE(QFile::exists(acilis()));
}

TEST_F(LoginTest, WrongUserOrPasswordIsToldWithAnErrorIcon) {
    // User names match with letter case, so "AYŞE" is an unknown user, while "Gizli" is a wrong
    // password for a known user.
    EXPECT_EQ(login(QStringLiteral("DEMO"), QStringLiteral("AYŞE"), QStringLiteral("gizli")), LoginResult::WrongUser);
    EXPECT_EQ(login(QStringLiteral("DEMO"), QStringLiteral("ayşe"), QStringLiteral("Gizli")), LoginResult::WrongPassword);
    ASSERT_EQ(m_dialogs.shown().size(), 2);
    EXPECT_EQ(m_dialogs.shown()[0].text, data::kWrongUser);
    EXPECT_EQ(m_dialogs.shown()[1].text, data::kWrongPassword);
    for (const auto& s : m_dialogs.shown()) {
        EXPECT_EQ(s.caption, QStringLiteral("Uyarı"));
        EXPECT_EQ(s.icon, core::Dialogs::Icon::Error);
    }
    EXPECT_FALSE(m_company.isConnected());
}

// KÜÇÜK exercises non-ASCII codes and a lower-case extension together.
TEST_F(LoginTest, SuccessOpensTheCompanyAndRemembersNothingWhenTheBoxIsClear) {
    ASSERT_EQ(login(QStringLiteral("KÜÇÜK"), QStringLiteral("ayşe"), QStringLiteral("gizli")), LoginResult::LoggedIn)
        << m_dialogs.texts().join(u'\n').toStdString();
    EXPECT_TRUE(m_company.isConnected());
    EXPECT_TRUE(m_company.databasePath().endsWith(QStringLiteral("2024_11_00_00.fdb")));  // ".Fdb" in any case
    EXPECT_EQ(m_mainWindows, 1);
    EXPECT_EQ(m_registry.company(QStringLiteral("FIRMA_KODU")).toString(), QStringLiteral("KÜÇÜK"));
    EXPECT_EQ(m_registry.user(QStringLiteral("KULLANICI_ADI")).toString(), QStringLiteral("ayşe"));

    EXPECT_EQ(acilisValue("ANIMSA"), QStringLiteral("False"));
    const auto section = core::IniFile::readSection(acilis(), QStringLiteral("ACILIS"));
    // ANIMSA plus three other keys, and with the box clear only ANIMSA holds a value.
    ASSERT_EQ(section.size(), 4);
    for (const auto& [key, value] : section)
        if (key != QLatin1String("ANIMSA")) EXPECT_TRUE(value.isEmpty()) << key.toStdString();
}

// After a login with the plain "1234", the row holds a hash that still verifies against "1234".
TEST_F(LoginTest, ThePlainPasswordOfAnEarlierVersionBecomesAHash) {
    ASSERT_EQ(login(QStringLiteral("DEMO"), QStringLiteral("eski"), QStringLiteral("1234")), LoginResult::LoggedIn);
    fb::Database db = fb::Database::attach(testsupport::embedded(m_inst.registryPath()));
    fb::Transaction tr(db);
    const QString stored =
        fb::Statement::scalar(tr, QStringLiteral("SELECT SIFRE FROM KULLANICI WHERE KULLANICI_ADI = 'eski'")).toString();
    EXPECT_TRUE(data::isPasswordHash(stored));
    EXPECT_TRUE(data::verifyPassword(stored, QStringLiteral("1234")));
}

// A second DEMO row pointing at 2024_12_00_00; the login must pick the one added first.
TEST_F(LoginTest, TheFirstCompanyWithTheCodeIsUsed) {
    m_inst.addCompany(QStringLiteral("DEMO"), QStringLiteral("2024_12_00_00"));
    ASSERT_EQ(login(QStringLiteral("DEMO"), QStringLiteral("ayşe"), QStringLiteral("gizli")), LoginResult::LoggedIn);
    EXPECT_TRUE(m_company.databasePath().contains(QStringLiteral("2024_10_00_00")));
}

TEST_F(LoginTest, AMissingCompanyDatabaseKeepsTheLoginOpen) {
    QFile::remove(m_inst.databaseFolder() + QStringLiteral("/2024_10_00_00.FDB"));
    // The remember box is ticked, yet on failure nothing is remembered and no main window opens.
    EXPECT_EQ(login(QStringLiteral("DEMO"), QStringLiteral("ayşe"), QStringLiteral("gizli"), true), LoginResult::Failed);
    ASSERT_EQ(m_dialogs.shown().size(), 1);
    // The error names the missing database file.
    EXPECT_TRUE(m_dialogs.shown()[0].text.contains(QStringLiteral("2024_10_00_00"))) << m_dialogs.texts()[0].toStdString();
    EXPECT_EQ(m_mainWindows, 0);
    EXPECT_FALSE(QFile::exists(acilis()));
}

TEST_F(LoginTest, AdministratorCheckReadsTheUsersRowEachTime) {
    ASSERT_EQ(login(QStringLiteral("DEMO"), QStringLiteral("eski"), QStringLiteral("1234")), LoginResult::LoggedIn);
    // checkAdministrator shows a warning when the user is not an administrator.
    EXPECT_FALSE(m_registry.checkAdministrator());
    ASSERT_EQ(m_dialogs.shown().size(), 1);
    EXPECT_EQ(m_dialogs.shown()[0].text, data::kNoRight);
    EXPECT_EQ(m_dialogs.shown()[0].caption, QStringLiteral("Uyarı"));
    EXPECT_EQ(m_dialogs.shown()[0].icon, core::Dialogs::Icon::Warning);

    // Only the exact value 'True' grants the right: lower case, empty and a trailing space all
    // fail.
    for (const char* value : {"true", "", "TRUE "}) {
        m_inst.registrySql(QStringLiteral("UPDATE KULLANICI SET YONETICI = '%1' WHERE KULLANICI_ADI = 'eski'")
                               .arg(QString::fromLatin1(value)));
        m_registry.transaction().commitRetaining();  // start a fresh view of the registry
        EXPECT_FALSE(m_registry.isAdministrator()) << value;
    }
    // No commitRetaining here, yet checkAdministrator sees the new value because it reads the row
    // again.
    m_inst.registrySql(QStringLiteral("UPDATE KULLANICI SET YONETICI = 'True' WHERE KULLANICI_ADI = 'eski'"));
    EXPECT_TRUE(m_registry.checkAdministrator());
}

// A company made by an earlier version is upgraded only at an administrator's word, after a
// backup; anyone else, and an administrator who says no, leaves it as it is.
TEST_F(LoginTest, AnOlderCompanyIsUpgradedAtAnAdministratorsLoginAfterABackup) {
    // Replaces DEMO with a version-1 database, older than the program.
    testsupport::createFirstRecordedCompany(demoPath());
    const int current = data::currentSchemaVersion(data::Schema::Company);

    // "eski" is no administrator and is refused. "ayşe" is then demoted and refused too.
    EXPECT_EQ(login(QStringLiteral("DEMO"), QStringLiteral("eski"), QStringLiteral("1234")), LoginResult::Failed);
    m_inst.registrySql(QStringLiteral("UPDATE KULLANICI SET YONETICI = 'False' WHERE KULLANICI_ADI = 'ayşe'"));
    EXPECT_EQ(login(QStringLiteral("DEMO"), QStringLiteral("ayşe"), QStringLiteral("gizli")), LoginResult::Failed);
    // The first dialog comes from the login of "eski"; the second is the one for the demoted
    // "ayşe".
    ASSERT_EQ(m_dialogs.shown().size(), 2);
    EXPECT_TRUE(m_dialogs.shown()[1].text.contains(QStringLiteral("yalnızca bir yönetici başlatabilir")))
        << m_dialogs.shown()[1].text.toStdString();
    // A non-administrator is told, not asked.
    EXPECT_FALSE(m_dialogs.shown()[1].question);

    m_inst.registrySql(QStringLiteral("UPDATE KULLANICI SET YONETICI = 'True' WHERE KULLANICI_ADI = 'ayşe'"));
    m_dialogs.clear();
    // An administrator who answers no: no backup, the version stays 1 and the company is not
    // connected.
    m_dialogs.answer(false);
    EXPECT_EQ(login(QStringLiteral("DEMO"), QStringLiteral("ayşe"), QStringLiteral("gizli")), LoginResult::Failed);
    EXPECT_EQ(m_dialogs.shown().size(), 1);
    EXPECT_TRUE(m_backups.isEmpty());
    EXPECT_EQ(demoVersion(), 1);
    EXPECT_FALSE(m_company.isConnected());

    m_dialogs.clear();
    // With yes the backup is taken for DEMO before the upgrade, progress is reported and the main
    // window opens.
    m_dialogs.answer(true);
    ASSERT_EQ(login(QStringLiteral("DEMO"), QStringLiteral("ayşe"), QStringLiteral("gizli")), LoginResult::LoggedIn)
        << m_dialogs.texts().join(u'\n').toStdString();
    EXPECT_EQ(m_backups, QStringList{QStringLiteral("DEMO")});
    EXPECT_FALSE(m_progress.isEmpty());
    EXPECT_TRUE(m_company.isConnected());
    EXPECT_EQ(m_mainWindows, 1);
    ASSERT_EQ(m_dialogs.shown().size(), 2);
    // The closing message names the backup file.
    EXPECT_TRUE(m_dialogs.shown()[1].text.contains(QStringLiteral("yedek-0.fdb")));
    // Disconnected before demoVersion attaches to the same file.
    m_company.disconnect();
    EXPECT_EQ(demoVersion(), current);
    // The backup is the database as it was.
    fb::Database backup = fb::Database::attach(testsupport::embedded(m_inst.dir() + QStringLiteral("/yedek-0.fdb")));
    // The backup keeps the version the database had before the upgrade.
    EXPECT_EQ(data::schemaVersion(backup), 1);
}

// A version one past the program's: no backup, no connection and the stored version is left as it
// was.
TEST_F(LoginTest, ACompanyNewerThanTheProgramIsRefusedUntouched) {
    const int newer = data::currentSchemaVersion(data::Schema::Company) + 1;
    {
        fb::Database db = fb::Database::attach(testsupport::embedded(demoPath()));
        data::recordSchemaVersion(db, newer);
    }
    EXPECT_EQ(login(QStringLiteral("DEMO"), QStringLiteral("ayşe"), QStringLiteral("gizli")), LoginResult::Failed);
    ASSERT_EQ(m_dialogs.shown().size(), 1);
    EXPECT_TRUE(m_dialogs.shown()[0].text.contains(QStringLiteral("programın yeni sürümünü kurun")));
    EXPECT_FALSE(m_company.isConnected());
    EXPECT_TRUE(m_backups.isEmpty());
    EXPECT_EQ(demoVersion(), newer);
}

// No user is known before the registry is read: the program that opens it alone brings it up
// to date, and a newer one is not opened at all.
TEST_F(LoginTest, TheRegistryIsUpgradedWhenOpenedAloneAndANewerOneRefused) {
    // Dropping SEMA_SURUM removes the recorded version; reconnecting alone must record the current
    // one again.
    m_registry.disconnect();
    m_inst.registrySql(QStringLiteral("DROP TABLE SEMA_SURUM"));
    m_registry.connectTo(testsupport::embedded(m_inst.registryPath()));
    const int current = data::currentSchemaVersion(data::Schema::Registry);
    {
        fb::Database db = fb::Database::attach(testsupport::embedded(m_inst.registryPath()));
        EXPECT_EQ(data::schemaVersion(db), current);
        // Marks the registry one version ahead of the program.
        data::recordSchemaVersion(db, current + 1);
    }
    m_registry.disconnect();
    try {
        // Connecting must throw; the message names FIRMA.FDB.
        m_registry.connectTo(testsupport::embedded(m_inst.registryPath()));
        FAIL() << "opened a newer registry";
    } catch (const fb::DbError& e) {
        EXPECT_TRUE(e.text().startsWith(QStringLiteral("Firma kayıtlarının veri tabanı (FIRMA.FDB), bu programdan daha yeni")))
            << e.text().toStdString();
    }
    // After the refusal the registry is left disconnected.
    EXPECT_FALSE(m_registry.isConnected());
}

}  // namespace
