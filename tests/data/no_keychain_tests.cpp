// Runs with no Secret Service reachable: a remembered login keeps no password anywhere, and
// the user is told once.
#include <gtest/gtest.h>

#include "core/inifile.h"
#include "data/login.h"
#include "data/password.h"
#include "support/fb_fixture.h"
#include "support/recording_dialogs.h"
#include "support/temp_installation.h"

namespace {

// Two remembered logins run in one installation; both must succeed, and only one information
// dialog may appear across both of them.
TEST(NoKeychain, PasswordIsNotRememberedAndTheUserIsToldOnce) {
    testsupport::TempInstallation inst;
    testsupport::RecordingDialogs dialogs;
    inst.addCompany(QStringLiteral("DEMO"), QStringLiteral("2024_10_00_00"));
    inst.addUser(QStringLiteral("ayşe"), data::hashPassword(QStringLiteral("gizli")));
    data::RegistryData registry;
    data::CompanyData company;
    data::CredentialStore store(QStringLiteral("Zarvo Stok test"));
    registry.connectTo(testsupport::embedded(inst.registryPath()));
    const QString acilis = inst.settingsFile(QStringLiteral("Acilis.ini"));
    data::LoginContext ctx{registry, company, inst.databaseFolder(), acilis,
                           inst.settingsFile(QStringLiteral("Db_Ayar.ini")), store, {}};

    // The second attempt shows that the notice is not repeated; the company is disconnected after
    // each attempt, so each login starts from the same state.
    for (int attempt = 0; attempt < 2; ++attempt) {
        ASSERT_EQ(data::login(ctx, {QStringLiteral("DEMO"), QStringLiteral("ayşe"), QStringLiteral("gizli"), true}),
                  data::LoginResult::LoggedIn);
        company.disconnect();
    }
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].caption, QStringLiteral("Bilgi"));
    // The remember flag ANIMSA is still saved as True; only the password is left out.
    EXPECT_EQ(core::IniFile::read(acilis, QStringLiteral("ACILIS"), QStringLiteral("ANIMSA")), QStringLiteral("True"));
    QFile f(acilis);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The raw bytes are searched for the typed password, so no copy of it may sit under any key of
    // the file.
    EXPECT_FALSE(f.readAll().contains("gizli"));
    // Reading the remembered login back through the store also yields no password.
    EXPECT_TRUE(data::readRememberedLogin(acilis, store).password.isEmpty());
    registry.disconnect();
}

}  // namespace
