// The program on a Firebird server: the login window opens the typed company through the
// server, a company created as the company definitions window creates one opens at once, and
// a server that stops under the running main window is told, never fatal.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "app/application.h"
#include "app/frm_giris.h"
#include "app/frmanaform.h"
#include "data/company_files.h"
#include "data/password.h"
#include "fb/statement.h"
#include "support/firebird_server.h"
#include "support/recording_dialogs.h"
#include "support/temp_installation.h"

namespace {

class ServerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        m_inst.addUser(QStringLiteral("YONETICI"), data::hashPassword(QStringLiteral("gizli")));
    }
    void TearDown() override {
        m_main.reset();
        for (auto disconnect : {std::function<void()>([this] { m_company.disconnect(); }),
                                std::function<void()>([this] { m_registry.disconnect(); })}) {
            try {
                disconnect();
            } catch (const fb::DbError&) {
                // the server was stopped on purpose
            }
        }
    }

    // Logs in through the login window, as a person types it.
    bool logIn(const QString& code) {
        app::Frm_Giris w(m_registry, m_company, m_store, [this] {
            m_main = std::make_unique<app::FRMANAFORM>(m_registry, m_company);
            app::installWindows(*m_main, m_registry, m_company);
            m_main->show();
        });
        w.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
        w.companyField()->setFocus();
        QTest::keyClicks(w.companyField(), code);
        QTest::keyClick(w.companyField(), Qt::Key_Return);
        QTest::keyClicks(w.userField(), QStringLiteral("YONETICI"));
        QTest::keyClick(w.userField(), Qt::Key_Return);
        QTest::keyClicks(w.passwordField(), QStringLiteral("gizli"));
        QTest::keyClick(w.passwordField(), Qt::Key_Return);
        return w.result() == QDialog::Accepted;
    }

    // The company title that the open company database holds in its definitions.
    QString openCompanyMark() {
        auto st = m_company.Tbl_Tmp1(QStringLiteral("SELECT FIRST 1 CARI_KART_OZEL_ALAN_1 FROM TANIMLAR"));
        st->execute();
        return st->next() ? st->value(0).toString() : QString();
    }
    void markCompany(const QString& dataYol, const QString& mark) {
        fb::Database db = fb::Database::attach(m_inst.params(m_inst.databaseFolder() + u'/' + dataYol + QStringLiteral(".FDB")));
        fb::Transaction tr(db);
        fb::Statement::run(tr, QStringLiteral("UPDATE TANIMLAR SET CARI_KART_OZEL_ALAN_1 = :M"), {{QStringLiteral("M"), mark}});
        tr.commit();
    }

    testsupport::FirebirdServer m_server;
    testsupport::TempInstallation m_inst{&m_server};
    testsupport::RecordingDialogs m_dialogs;
    data::CredentialStore m_store{QStringLiteral("Zarvo Stok test")};
    data::RegistryData m_registry;
    data::CompanyData m_company;
    std::unique_ptr<app::FRMANAFORM> m_main;
};

TEST_F(ServerTest, LoginOpensTheTypedCompanyThroughTheServer) {
    m_inst.addCompany(QStringLiteral("MERKEZ"), QStringLiteral("2024_10_00_00"));
    m_inst.addCompany(QStringLiteral("SUBE"), QStringLiteral("2024_10_00_01"));
    markCompany(QStringLiteral("2024_10_00_00"), QStringLiteral("merkez"));
    markCompany(QStringLiteral("2024_10_00_01"), QStringLiteral("şube"));

    ASSERT_TRUE(logIn(QStringLiteral("SUBE"))) << m_dialogs.texts().join(u'\n').toStdString();
    EXPECT_TRUE(m_dialogs.shown().isEmpty()) << m_dialogs.texts().join(u'\n').toStdString();
    EXPECT_TRUE(m_company.databasePath().startsWith(m_inst.configuredFolder()));
    EXPECT_EQ(openCompanyMark(), QStringLiteral("şube"));
}

// A company database that the program creates on the server (as the company definitions
// window and zarvo-admin do) opens at the next login.
TEST_F(ServerTest, ACompanyCreatedOnTheServerOpensAtLogin) {
    data::createCompanyDatabase(m_inst.configuredFolder(), QStringLiteral("2026_09_15_00"),
                                m_inst.params(QString()));
    m_inst.registrySql(QStringLiteral("INSERT INTO FIRMA_TANIM (ID, FIRMA_KODU, UNVANI, DATA_YOL) "
                                      "VALUES (GEN_ID(GEN_FIRMA_TANIM_ID, 1), 'YENI', 'Yeni', '2026_09_15_00')"));
    ASSERT_TRUE(logIn(QStringLiteral("YENI"))) << m_dialogs.texts().join(u'\n').toStdString();
    EXPECT_TRUE(m_company.isConnected());
    EXPECT_TRUE(m_company.databasePath().endsWith(QStringLiteral("/2026_09_15_00.FDB")));
}

// Files brought to the server from elsewhere may carry another spelling of the extension.
TEST_F(ServerTest, AnotherSpellingOfTheExtensionIsFoundOnTheServer) {
    m_inst.addCompany(QStringLiteral("ESKI"), QStringLiteral("ESKI_DATA"), QStringLiteral(".Fdb"));
    ASSERT_TRUE(logIn(QStringLiteral("ESKI"))) << m_dialogs.texts().join(u'\n').toStdString();
    EXPECT_TRUE(m_company.databasePath().endsWith(QStringLiteral("/ESKI_DATA.Fdb")));
}

// The server stops under the running program: every page and administrator entry says the
// connection broke, and the program goes on.
TEST_F(ServerTest, AStoppedServerIsToldAndTheProgramGoesOn) {
    m_inst.addCompany(QStringLiteral("MERKEZ"), QStringLiteral("2024_10_00_00"));
    ASSERT_TRUE(logIn(QStringLiteral("MERKEZ")));
    ASSERT_TRUE(m_main);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_main.get()));
    m_dialogs.clear();

    m_server.stop();
    for (int page : {1, 2, 0}) {
        m_dialogs.clear();
        m_main->showPage(page);
        EXPECT_EQ(m_main->currentPage(), page);
        ASSERT_FALSE(m_dialogs.shown().isEmpty()) << "page " << page;
        EXPECT_TRUE(m_dialogs.shown().first().text.startsWith(QStringLiteral("Veri tabanı sunucusuyla bağlantı kesildi.")))
            << m_dialogs.shown().first().text.toStdString();
        EXPECT_EQ(m_dialogs.shown().first().caption, QStringLiteral("Hata"));
        // The engine's English ("Error reading data from the connection") is no help to a user.
        EXPECT_FALSE(m_dialogs.shown().first().text.contains(QStringLiteral("connection"),
                                                             Qt::CaseInsensitive))
            << m_dialogs.shown().first().text.toStdString();
    }
    for (int action : {2, 3, 10}) {
        m_dialogs.clear();
        m_main->runAction(action);
        ASSERT_EQ(m_dialogs.shown().size(), 1) << "action " << action;
        EXPECT_TRUE(m_dialogs.shown().first().text.startsWith(QStringLiteral("Veri tabanı sunucusuyla bağlantı kesildi.")));
    }
    m_dialogs.clear();
    m_main->close();
    EXPECT_FALSE(m_main->isVisible());
}

}  // namespace
