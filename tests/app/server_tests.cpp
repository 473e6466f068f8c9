// The program on a Firebird server: the login window opens the typed company through the
// server, a company created as the company definitions window creates one opens at once, and
// a server that stops under the running main window is told, never fatal.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>

#include "app/application.h"
#include "app/frm_giris.h"
#include "app/frmanaform.h"
#include "data/company_files.h"
#include "data/password.h"
#include "data/schema.h"
#include "data/schema_upgrade.h"
#include "support/fb_fixture.h"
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

    // What a person does, one action at a time: each returns to the event loop before the next.
    template <typename F>
    void act(F&& action) {
        action();
        QCoreApplication::processEvents();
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
    // It stays open on the server after its users leave.
    auto linger = m_company.Tbl_Tmp1(QStringLiteral("SELECT RDB$LINGER FROM RDB$DATABASE"));
    linger->execute();
    ASSERT_TRUE(linger->next());
    EXPECT_EQ(linger->value(0).toLongLong(), data::kServerLingerSeconds);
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

// A company made by an earlier version, on the server: the administrator's login backs it up
// onto this machine and upgrades it through the server, and while another program has it open
// nothing is changed.
TEST_F(ServerTest, AnOlderCompanyOnTheServerIsBackedUpAndUpgradedAtLogin) {
    m_inst.addCompany(QStringLiteral("ESKI"), QStringLiteral("2024_10_00_00"));
    const QString local = m_inst.databaseFolder() + QStringLiteral("/2024_10_00_00.FDB");
    testsupport::createFirstRecordedCompany(local);
    markCompany(QStringLiteral("2024_10_00_00"), QStringLiteral("eski"));
    const fb::ConnectParams onServer = m_inst.params(local);
    auto version = [&] {
        fb::Database db = fb::Database::attach(onServer);
        return data::schemaVersion(db);
    };

    {
        fb::Database other = fb::Database::attach(onServer);
        m_dialogs.answer(true);
        EXPECT_FALSE(logIn(QStringLiteral("ESKI")));
        ASSERT_EQ(m_dialogs.shown().size(), 2) << m_dialogs.texts().join(u'\n').toStdString();
        EXPECT_TRUE(m_dialogs.shown()[1].text.contains(QStringLiteral("1 başka bağlantı")))
            << m_dialogs.shown()[1].text.toStdString();
        EXPECT_EQ(version(), 1);
    }
    m_dialogs.clear();
    m_dialogs.answer(true);
    ASSERT_TRUE(logIn(QStringLiteral("ESKI"))) << m_dialogs.texts().join(u'\n').toStdString();
    EXPECT_EQ(openCompanyMark(), QStringLiteral("eski"));
    EXPECT_EQ(version(), data::currentSchemaVersion(data::Schema::Company));
    const QStringList backups =
        QDir(m_inst.dir() + QStringLiteral("/Yedek")).entryList({QStringLiteral("ESKI_*.fbk")}, QDir::Files);
    // The attempt while another program had it open was refused before its backup.
    EXPECT_EQ(backups.size(), 1) << backups.join(u' ').toStdString();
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
        m_dialogs.answer(false);  // no reconnection while the server is away
        act([&] { m_main->showPage(page); });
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
        m_dialogs.answer(false);
        act([&] { m_main->runAction(action); });
        ASSERT_EQ(m_dialogs.shown().size(), 1) << "action " << action;
        EXPECT_TRUE(m_dialogs.shown().first().text.startsWith(QStringLiteral("Veri tabanı sunucusuyla bağlantı kesildi.")));
    }
    // Closing tells the broken connection once, and asks nothing.
    m_dialogs.clear();
    m_main->close();
    EXPECT_FALSE(m_main->isVisible());
    ASSERT_EQ(m_dialogs.shown().size(), 1) << m_dialogs.texts().join(u'\n').toStdString();
    EXPECT_FALSE(m_dialogs.shown().first().question);
}

// The server restarts under the main window: the next page says so once and offers to
// connect again; with Yes the program goes on on a new connection, and closes without a word.
TEST_F(ServerTest, AfterAServerRestartTheProgramConnectsAgainWhenAsked) {
    m_inst.addCompany(QStringLiteral("MERKEZ"), QStringLiteral("2024_10_00_00"));
    ASSERT_TRUE(logIn(QStringLiteral("MERKEZ")));
    act([&] { m_main->showPage(1); });
    m_server.stop();

    // Asked while the server is still away: the attempt fails and is told.
    m_dialogs.clear();
    m_dialogs.answer(true);
    act([&] { m_main->showPage(2); });
    ASSERT_EQ(m_dialogs.shown().size(), 2) << m_dialogs.texts().join(u'\n').toStdString();
    EXPECT_TRUE(m_dialogs.shown()[0].question);
    EXPECT_TRUE(m_dialogs.shown()[0].text.endsWith(QStringLiteral("Sunucuya yeniden bağlanılsın mı?")));
    EXPECT_TRUE(m_dialogs.shown()[1].text.startsWith(QStringLiteral("Sunucuya yeniden bağlanılamadı.")));

    m_server.start();
    m_dialogs.clear();
    m_dialogs.answer(true);
    act([&] { m_main->showPage(1); });
    ASSERT_EQ(m_dialogs.shown().size(), 2) << m_dialogs.texts().join(u'\n').toStdString();
    EXPECT_EQ(m_dialogs.shown()[1].caption, QStringLiteral("Bilgi"));
    EXPECT_TRUE(m_dialogs.shown()[1].text.startsWith(QStringLiteral("Veri tabanı bağlantısı yeniden kuruldu.")));

    // The page that could not be entered is entered when asked for again.
    m_dialogs.clear();
    EXPECT_FALSE(m_company.rowSet(QStringLiteral("Tbl_Cari_Grup_Liste")).isOpen());
    act([&] { m_main->showPage(1); });
    EXPECT_TRUE(m_company.rowSet(QStringLiteral("Tbl_Cari_Grup_Liste")).isOpen());
    for (int page : {2, 0, 1}) act([&] { m_main->showPage(page); });
    EXPECT_EQ(openCompanyMark(), QString());
    EXPECT_TRUE(m_dialogs.shown().isEmpty()) << m_dialogs.texts().join(u'\n').toStdString();
    m_main->close();
    EXPECT_TRUE(m_dialogs.shown().isEmpty()) << m_dialogs.texts().join(u'\n').toStdString();
}

// What the server took back with the broken connection is written again on the new one: the
// row being edited keeps the user's values and is saved over what was stored before (a new row
// is inserted once); a row written in vain elsewhere in the list is counted and re-read away.
TEST_F(ServerTest, AReconnectionSavesTheRowBeingEditedAndCountsTheRest) {
    m_inst.addCompany(QStringLiteral("MERKEZ"), QStringLiteral("2024_10_00_00"));
    ASSERT_TRUE(logIn(QStringLiteral("MERKEZ")));
    data::RowSet& cards = m_company.rowSet(QStringLiteral("Tbl_Cari_Kart"));
    cards.open();
    auto addCard = [&](const QString& title) {
        cards.append();
        cards.setValue(QStringLiteral("UNVANI"), title);
        cards.post();
    };
    addCard(QStringLiteral("Kayıtlı"));
    m_company.save(cards);
    cards.setValue(QStringLiteral("TEL_NO_1"), QStringLiteral("111"));
    cards.post();                                  // written, not saved
    addCard(QStringLiteral("Boşa yazılan"));       // written, not saved, and left
    addCard(QStringLiteral("Yeni"));               // written, not saved, being entered

    m_server.stop();
    m_server.start();
    cards.setValue(QStringLiteral("ADRES_1"), QStringLiteral("Adres"));
    try {
        m_company.save(cards);
        FAIL() << "saved on a broken connection";
    } catch (const fb::DbError& e) {
        EXPECT_TRUE(e.isConnectionLost()) << e.text().toStdString();
    }
    EXPECT_EQ(m_company.reconnect(), 2);  // the phone of "Kayıtlı" and "Boşa yazılan"
    ASSERT_EQ(cards.state(), data::RowSet::State::Insert);
    EXPECT_EQ(cards.value(QStringLiteral("UNVANI")).toString(), QStringLiteral("Yeni"));
    EXPECT_EQ(cards.value(QStringLiteral("ADRES_1")).toString(), QStringLiteral("Adres"));
    m_company.save(cards);
    cards.refresh();

    QStringList stored;
    fb::Database db = fb::Database::attach(m_inst.params(m_inst.databaseFolder() + QStringLiteral("/2024_10_00_00.FDB")));
    fb::Transaction tr(db);
    fb::Statement st(tr, QStringLiteral("SELECT UNVANI, TEL_NO_1, ADRES_1 FROM CARI_KART ORDER BY ID"));
    st.execute();
    while (st.next())
        stored << QStringLiteral("%1|%2|%3").arg(st.value(0).toString(), st.value(1).toString(), st.value(2).toString());
    EXPECT_EQ(stored, (QStringList{QStringLiteral("Kayıtlı||"), QStringLiteral("Yeni||Adres")}));
    EXPECT_EQ(cards.rowCount(), 2);
}

// A card whose change was written and then lost is saved again over the values stored before,
// with what the user typed since.
TEST_F(ServerTest, AReconnectionPutsAnEditedCardBackOverWhatWasStored) {
    m_inst.addCompany(QStringLiteral("MERKEZ"), QStringLiteral("2024_10_00_00"));
    ASSERT_TRUE(logIn(QStringLiteral("MERKEZ")));
    data::RowSet& cards = m_company.rowSet(QStringLiteral("Tbl_Cari_Kart"));
    cards.open();
    cards.append();
    cards.setValue(QStringLiteral("UNVANI"), QStringLiteral("Kart"));
    m_company.save(cards);
    cards.setValue(QStringLiteral("TEL_NO_1"), QStringLiteral("111"));
    cards.post();

    m_server.stop();
    m_server.start();
    cards.setValue(QStringLiteral("ADRES_1"), QStringLiteral("Adres"));
    EXPECT_THROW(cards.post(), fb::DbError);
    EXPECT_EQ(m_company.reconnect(), 0);
    ASSERT_EQ(cards.state(), data::RowSet::State::Edit);
    EXPECT_TRUE(fb::isNull(cards.oldValue(QStringLiteral("TEL_NO_1"))));
    m_company.save(cards);

    auto check = m_company.Tbl_Tmp1(QStringLiteral("SELECT TEL_NO_1, ADRES_1 FROM CARI_KART"));
    check->execute();
    ASSERT_TRUE(check->next());
    EXPECT_EQ(check->value(0).toString(), QStringLiteral("111"));
    EXPECT_EQ(check->value(1).toString(), QStringLiteral("Adres"));
}

// A server left idle past five minutes, first with nobody attached and then under a logged-in
// program left open on a list: each time the next access works and the server stays up. The
// company is made through the server, as a real one is, and both databases are closed by the
// server meanwhile (no linger time): a server that opened again after such a wait a database
// with the collation tailored for Turkish used to die there.
// ZARVO_IDLE_TEST_MS sets another idle time, for a longer run by hand.
TEST_F(ServerTest, AServerLeftIdleStaysUp) {
    const int kIdleMs = qEnvironmentVariableIsSet("ZARVO_IDLE_TEST_MS")
                            ? qEnvironmentVariableIntValue("ZARVO_IDLE_TEST_MS")
                            : 310'000;
    data::createCompanyDatabase(m_inst.configuredFolder(), QStringLiteral("2024_10_00_00"),
                                m_inst.params(QString()));
    m_inst.registrySql(QStringLiteral("INSERT INTO FIRMA_TANIM (ID, FIRMA_KODU, UNVANI, DATA_YOL) "
                                      "VALUES (GEN_ID(GEN_FIRMA_TANIM_ID, 1), 'MERKEZ', 'Merkez', '2024_10_00_00')"));
    for (const QString& path : {m_inst.registryPath(),
                                m_inst.databaseFolder() + QStringLiteral("/2024_10_00_00.FDB")}) {
        fb::Database db = fb::Database::attach(m_inst.params(path));
        fb::Transaction tr(db);
        fb::Statement::run(tr, QStringLiteral("ALTER DATABASE DROP LINGER"));
        tr.commit();
    }
    QTest::qWait(kIdleMs);
    ASSERT_TRUE(m_server.isRunning());
    ASSERT_TRUE(logIn(QStringLiteral("MERKEZ"))) << m_dialogs.texts().join(u'\n').toStdString();
    m_main->showPage(1);
    m_dialogs.clear();

    QTest::qWait(kIdleMs);
    for (int page : {2, 0, 1}) m_main->showPage(page);
    EXPECT_TRUE(m_server.isRunning());
    EXPECT_TRUE(m_dialogs.shown().isEmpty()) << m_dialogs.texts().join(u'\n').toStdString();
}

}  // namespace
