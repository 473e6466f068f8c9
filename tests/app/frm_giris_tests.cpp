/*
 * Tests the login window against a temporary installation that holds two companies and one user.
 * Each test builds the window through window(). It is wired to the fixture's registry, company
 * data and credential store. It also gets a callback that counts main-window launches in
 * m_mainWindows, so a login that goes through shows up as that counter reaching one. The tests
 * drive the window with key and mouse events, then read the messages the recording dialog sink
 * collected and the settings files left on disk.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/frm_giris.h"
#include "core/inifile.h"
#include "core/qt_printers.h"
#include "data/password.h"
#include "support/recording_dialogs.h"
#include "support/temp_installation.h"

namespace {

class FrmGirisTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The second code has non-ASCII letters and comes second in the list, so the tests can
        // check both order and letter handling; its string argument is the same one the exact-code
        // test later reuses as DATA_YOL.
        m_inst.addCompany(QStringLiteral("DEMO"), QStringLiteral("2024_10_00_00"));
        m_inst.addCompany(QStringLiteral("İKİ"), QStringLiteral("2024_10_00_01"));
        // Only the hash goes into the registry; the tests type the plain "gizli" to log in.
        m_inst.addUser(QStringLiteral("YONETICI"), data::hashPassword(QStringLiteral("gizli")));
    }
    void TearDown() override {
        // Each test may leave a login connected, so both data objects are disconnected before the
        // next fixture is built.
        m_company.disconnect();
        m_registry.disconnect();
    }
    std::unique_ptr<app::Frm_Giris> window() {
        // The last argument runs in place of opening a main window; counting its calls lets a test
        // see whether a login succeeded.
        auto w = std::make_unique<app::Frm_Giris>(m_registry, m_company, m_store, [this] { ++m_mainWindows; });
        w->show();
        w->activateWindow();
        // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
        // returning void.
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        return w;
    }

    testsupport::TempInstallation m_inst;
    testsupport::RecordingDialogs m_dialogs;
    data::CredentialStore m_store{QStringLiteral("Zarvo Stok test")};
    data::RegistryData m_registry;
    data::CompanyData m_company;
    int m_mainWindows = 0;
};

TEST_F(FrmGirisTest, ListsTheCompaniesAndCancellingWritesNothing) {
    auto w = window();
    ASSERT_EQ(w->companyField()->count(), 2);
    EXPECT_EQ(w->companyField()->itemText(1), QStringLiteral("İKİ"));
    EXPECT_EQ(QApplication::focusWidget(), w->companyField());
    // The cancel button is found by its object name, so renaming it breaks this test.
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("iptal")), Qt::LeftButton);
    EXPECT_EQ(w->result(), QDialog::Rejected);
    EXPECT_EQ(m_mainWindows, 0);
    // The settings folder must still hold only the Db_Ayar.ini it started with; a cancelled login
    // must not create Acilis.ini or any other file.
    EXPECT_EQ(QDir(m_inst.dir() + QStringLiteral("/Ayarlar")).entryList(QDir::Files), QStringList{QStringLiteral("Db_Ayar.ini")});
}

// Return moves from company to user to password, and Up goes back one field; Return in the
// password field tries the login.
TEST_F(FrmGirisTest, KeysMoveThroughTheFieldsAndEnterLogsIn) {
    auto w = window();
    QWidget* company = w->companyField();
    company->setFocus();
    QTest::keyClicks(company, QStringLiteral("DEMO"));
    QTest::keyClick(company, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w->userField());
    QTest::keyClick(w->userField(), Qt::Key_Up);
    // Return from the company field is pressed again so the user field gets focus before typing.
    EXPECT_EQ(QApplication::focusWidget(), company);
    QTest::keyClick(company, Qt::Key_Return);
    QTest::keyClicks(w->userField(), QStringLiteral("YONETICI"));
    QTest::keyClick(w->userField(), Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), w->passwordField());
    QTest::keyClick(w->passwordField(), Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), w->userField());
    QTest::keyClick(w->userField(), Qt::Key_Return);

    QTest::keyClicks(w->passwordField(), QStringLiteral("yanlis"));
    QTest::keyClick(w->passwordField(), Qt::Key_Return);
    // A wrong password gives exactly one message and leaves focus in the password field for
    // another try.
    EXPECT_EQ(m_dialogs.texts(), QStringList{QStringLiteral("Yanlış Şifre")});
    EXPECT_EQ(QApplication::focusWidget(), w->passwordField());

    // keyClicks appends to the existing text, so the wrong password is cleared first.
    w->passwordField()->clear();
    QTest::keyClicks(w->passwordField(), QStringLiteral("gizli"));
    QTest::keyClick(w->passwordField(), Qt::Key_Return);
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_EQ(m_mainWindows, 1);
    EXPECT_TRUE(m_company.isConnected());
    // The remember box was never ticked, so a successful login is expected to store ANIMSA as
    // "False".
    EXPECT_EQ(core::IniFile::read(m_inst.settingsFile(QStringLiteral("Acilis.ini")), QStringLiteral("ACILIS"),
                                  QStringLiteral("ANIMSA")),
              QStringLiteral("False"));
}

TEST_F(FrmGirisTest, RememberedLoginTicksTheBoxAndFocusesOk) {
    // A remembered login is written before the window exists, so the window sees it while it is
    // built.
    ASSERT_TRUE(core::IniFile::write(m_inst.settingsFile(QStringLiteral("Acilis.ini")), QStringLiteral("ACILIS"),
                                     {{QStringLiteral("ANIMSA"), QStringLiteral("True")},
                                      {QStringLiteral("FIRMA"), QStringLiteral("İKİ")},
                                      {QStringLiteral("KULLANICI"), QStringLiteral("YONETICI")},
                                      {QStringLiteral("SIFRE"), QStringLiteral("eski-biçim")}}));
    auto w = window();
    EXPECT_TRUE(w->rememberBox()->isChecked());
    EXPECT_EQ(w->companyField()->currentText(), QStringLiteral("İKİ"));
    EXPECT_EQ(w->userField()->text(), QStringLiteral("YONETICI"));
    EXPECT_NE(w->passwordField()->text(), QStringLiteral("eski-biçim"));  // never read from the file
    // With every field filled from the file, the OK button is expected to have focus.
    EXPECT_EQ(QApplication::focusWidget(), w->okButton());
}

// Codes that differ in length or only in letter case: the typed code is looked up exactly and
// never completed or changed to a listed one.
TEST_F(FrmGirisTest, TheTypedCompanyCodeIsTakenExactlyAsTyped) {
    const QString folder = QStringLiteral("2024_10_00_00");  // DEMO's database serves them all
    // The four extra codes are prefixes, longer forms or case variants of one another, and all
    // point at DEMO's data folder, so any of them can really be opened.
    for (const char* code : {"AB", "A", "abc", "ABC"})
        m_inst.registrySql(QStringLiteral("INSERT INTO FIRMA_TANIM (ID, FIRMA_KODU, DATA_YOL) "
                                          "VALUES (GEN_ID(GEN_FIRMA_TANIM_ID, 1), '%1', '%2')")
                               .arg(QLatin1String(code), folder));
    const struct {
        const char* typed;
        const char* opened;  // empty: nothing happens
    } cases[] = {{"A", "A"}, {"ABC", "ABC"}, {"abc", "abc"}, {"Ab", ""}, {"aBC", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const QString typed = QString::fromLatin1(c.typed);
        // The fixture's counter and company connection are shared across cases and are reset
        // before each new window.
        m_mainWindows = 0;
        m_company.disconnect();
        auto w = window();
        QWidget* company = w->companyField();
        // Each new window must start with empty company text, or the typed code would be appended
        // to it.
        ASSERT_TRUE(w->companyField()->currentText().isEmpty());
        company->setFocus();
        QTest::keyClicks(company, typed);
        QTest::keyClick(company, Qt::Key_Return);
        EXPECT_EQ(w->companyField()->currentText(), typed);  // leaving the field changes nothing
        QTest::keyClicks(w->userField(), QStringLiteral("YONETICI"));
        QTest::keyClick(w->userField(), Qt::Key_Return);
        QTest::keyClicks(w->passwordField(), QStringLiteral("gizli"));
        QTest::keyClick(w->passwordField(), Qt::Key_Return);
        // No case, not even a refused one, may show a message; on failure the collected texts are
        // printed.
        EXPECT_TRUE(m_dialogs.shown().isEmpty()) << m_dialogs.texts().join(u'\n').toStdString();
        if (*c.opened) {
            EXPECT_EQ(m_mainWindows, 1);
            // The registry's current company record shows which code was actually opened.
            EXPECT_EQ(m_registry.company(QStringLiteral("FIRMA_KODU")).toString(), QLatin1String(c.opened));
        } else {
            EXPECT_EQ(m_mainWindows, 0);
            EXPECT_NE(w->result(), QDialog::Accepted);
            EXPECT_EQ(w->companyField()->currentText(), typed);
        }
    }
}

TEST_F(FrmGirisTest, AMissingRegistryIsShownAndNoLoginSucceeds) {
    // With the registry file gone, the window is expected to report it once while it opens and to
    // list no companies.
    QFile::remove(m_inst.registryPath());
    auto w = window();
    ASSERT_EQ(m_dialogs.shown().size(), 1);
    EXPECT_EQ(w->companyField()->count(), 0);
    w->companyField()->setEditText(QStringLiteral("DEMO"));
    w->userField()->setText(QStringLiteral("YONETICI"));
    w->passwordField()->setText(QStringLiteral("gizli"));
    // The OK handler is called directly, so the refusal does not depend on key handling.
    w->tamam();
    EXPECT_EQ(m_mainWindows, 0);
    EXPECT_NE(w->result(), QDialog::Accepted);
}

}  // namespace
