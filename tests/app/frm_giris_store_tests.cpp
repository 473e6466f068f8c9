// The login window while the credential store is asked. Built twice: inside a private D-Bus
// session with a real, unlocked Secret Service, and with no store reachable
// (ZARVO_NO_CREDENTIAL_STORE).
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/frm_giris.h"
#include "data/login.h"
#include "data/password.h"
#include "support/recording_dialogs.h"
#include "support/temp_installation.h"

namespace {

// A second "&Tamam", Enter in the password, "İ&ptal" and Escape, all while the first login
// waits for the store: none of them runs anything, and the login ends once.
TEST(FrmGirisStore, TheWindowTakesNoInputWhileTheStoreIsAsked) {
    testsupport::TempInstallation inst;
    testsupport::RecordingDialogs dialogs;
    inst.addCompany(QStringLiteral("DEMO"), QStringLiteral("2024_10_00_00"));
    inst.addUser(QStringLiteral("YONETICI"), data::hashPassword(QStringLiteral("gizli")));
    data::RegistryData registry;
    data::CompanyData company;
    data::CredentialStore store(QStringLiteral("Zarvo Stok test"));
    int mainWindows = 0;
    {
        app::Frm_Giris w(registry, company, store, [&] { ++mainWindows; });
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        w.companyField()->setEditText(QStringLiteral("DEMO"));
        w.userField()->setText(QStringLiteral("YONETICI"));
        w.passwordField()->setText(QStringLiteral("gizli"));
        w.rememberBox()->setChecked(true);

        bool sawBusy = false;
        bool okEnabled = true;
        int mainWindowsMeanwhile = -1;
        // Runs inside the first login, from the event loop that waits for the store.
        QTimer::singleShot(0, &w, [&] {
            sawBusy = w.isBusy();
            okEnabled = w.okButton()->isEnabled();
            QTest::mouseClick(w.okButton(), Qt::LeftButton);
            QTest::keyClick(w.passwordField(), Qt::Key_Return);
            w.tamam();
            QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("iptal")), Qt::LeftButton);
            QTest::keyClick(&w, Qt::Key_Escape);
            mainWindowsMeanwhile = mainWindows;
        });
        QTest::mouseClick(w.okButton(), Qt::LeftButton);

        EXPECT_TRUE(sawBusy);
        EXPECT_FALSE(okEnabled);
        EXPECT_EQ(mainWindowsMeanwhile, 1);
        EXPECT_EQ(mainWindows, 1);
        EXPECT_EQ(w.result(), QDialog::Accepted);
        EXPECT_FALSE(w.isBusy());
        EXPECT_TRUE(w.okButton()->isEnabled());
    }
#ifdef ZARVO_NO_CREDENTIAL_STORE
    // The failure is told in Turkish; the store's own words only follow as the detail.
    ASSERT_EQ(dialogs.shown().size(), 1);
    const QString text = dialogs.shown()[0].text;
    EXPECT_TRUE(text.startsWith(QStringLiteral(
                    "Parolanız hatırlanmayacak: Bu masaüstünde parola deposu bulunamadı.")) ||
                text.startsWith(QStringLiteral(
                    "Parolanız hatırlanmayacak: Parola deposu isteği yerine getiremedi.")))
        << text.toStdString();
#else
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'\n').toStdString();
    QString secret;
    EXPECT_EQ(
        store.read(data::rememberedPasswordKey(QStringLiteral("DEMO"), QStringLiteral("YONETICI")),
                   &secret),
        data::CredentialStore::Result::Ok);
    EXPECT_EQ(secret, QStringLiteral("gizli"));
#endif
    company.disconnect();
    registry.disconnect();
}

}  // namespace
