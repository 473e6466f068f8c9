// Runs inside a private D-Bus session with a real, unlocked Secret Service (see
// tests/support/with-secret-service.sh).
#include <gtest/gtest.h>

#include "core/inifile.h"
#include "data/login.h"
#include "data/password.h"
#include "support/fb_fixture.h"
#include "support/recording_dialogs.h"
#include "support/temp_installation.h"

namespace {

// Round trip through the store; the non-ASCII "Ş" has to come back unchanged.
TEST(Keychain, StoresReadsAndRemovesSecrets) {
    // A service name used only by tests, so no real user's entries are read or removed.
    data::CredentialStore store(QStringLiteral("Zarvo Stok test"));
    QString secret;
    ASSERT_EQ(store.write(QStringLiteral("k"), QStringLiteral("Şifre-1")), data::CredentialStore::Result::Ok)
        << store.lastError().toStdString();
    ASSERT_EQ(store.read(QStringLiteral("k"), &secret), data::CredentialStore::Result::Ok);
    EXPECT_EQ(secret, QStringLiteral("Şifre-1"));
    EXPECT_EQ(store.remove(QStringLiteral("k")), data::CredentialStore::Result::Ok);
    // After remove, a read reports NotFound rather than Ok with an empty secret.
    EXPECT_EQ(store.read(QStringLiteral("k"), &secret), data::CredentialStore::Result::NotFound);
}

TEST(Keychain, RememberedLoginKeepsThePasswordInTheStoreOnly) {
    testsupport::TempInstallation inst;
    testsupport::RecordingDialogs dialogs;
    inst.addCompany(QStringLiteral("DEMO"), QStringLiteral("2024_10_00_00"));
    // The registry holds only the hash of "gizli".
    inst.addUser(QStringLiteral("ayşe"), data::hashPassword(QStringLiteral("gizli")));
    data::RegistryData registry;
    data::CompanyData company;
    data::CredentialStore store(QStringLiteral("Zarvo Stok test"));
    registry.connectTo(testsupport::embedded(inst.registryPath()));
    const QString acilis = inst.settingsFile(QStringLiteral("Acilis.ini"));
    // The last member, a callback in the login tests, is left empty here.
    data::LoginContext ctx{registry, company, inst.databaseFolder(), acilis,
                           inst.settingsFile(QStringLiteral("Db_Ayar.ini")), store, {}};

    // The form is company, user, password and the remember box, which is ticked here.
    ASSERT_EQ(data::login(ctx, {QStringLiteral("DEMO"), QStringLiteral("ayşe"), QStringLiteral("gizli"), true}),
              data::LoginResult::LoggedIn);
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'\n').toStdString();
    EXPECT_EQ(core::IniFile::read(acilis, QStringLiteral("ACILIS"), QStringLiteral("ANIMSA")), QStringLiteral("True"));
    EXPECT_EQ(core::IniFile::read(acilis, QStringLiteral("ACILIS"), QStringLiteral("FIRMA")), QStringLiteral("DEMO"));
    EXPECT_EQ(core::IniFile::read(acilis, QStringLiteral("ACILIS"), QStringLiteral("KULLANICI")), QStringLiteral("ayşe"));
    // The remembered login is written to Acilis.ini with an empty SIFRE.
    EXPECT_EQ(core::IniFile::read(acilis, QStringLiteral("ACILIS"), QStringLiteral("SIFRE")), QString());
    QFile f(acilis);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The raw bytes are searched, so the password is not in the file under any key.
    EXPECT_FALSE(f.readAll().contains("gizli"));

    // The password of a remembered login is read back from the store, not from the file.
    const data::RememberedLogin remembered = data::readRememberedLogin(acilis, store);
    EXPECT_TRUE(remembered.remember);
    EXPECT_EQ(remembered.password, QStringLiteral("gizli"));

    // Logging in with the box clear forgets the password of the remembered login.
    company.disconnect();
    // The company is disconnected first, so this login opens it again.
    ASSERT_EQ(data::login(ctx, {QStringLiteral("DEMO"), QStringLiteral("ayşe"), QStringLiteral("gizli"), false}),
              data::LoginResult::LoggedIn);
    QString secret;
    // The store key is built from the company code and the user name.
    EXPECT_EQ(store.read(data::rememberedPasswordKey(QStringLiteral("DEMO"), QStringLiteral("ayşe")), &secret),
              data::CredentialStore::Result::NotFound);
    company.disconnect();
    registry.disconnect();
}

}  // namespace
