// Making an installation whose databases are on a Firebird server: the database password goes
// to the credential store and nowhere else. Built twice: against a real Secret Service, and
// with none reachable (ZARVO_NO_CREDENTIAL_STORE).
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QEventLoop>
#include <QFile>
#include <QThread>
#include <exception>
#include <memory>

#include "core/inifile.h"
#include "core/paths.h"
#include "data/connection_settings.h"
#include "data/credential_store.h"
#include "data/installation.h"
#include "fb/error.h"
#include "fb/statement.h"
#include "support/temp_dir.h"

#ifndef ZARVO_NO_CREDENTIAL_STORE
#include "support/firebird_server.h"
#endif

namespace {

class InstallationTest : public ::testing::Test {
  protected:
    void TearDown() override { core::ProgramFolder::setOverride(QString()); }

    data::InstallationSettings serverSettings(const QString& serverFolder,
                                              const QString& password) const {
        data::InstallationSettings s;
        s.folder = m_tmp.file(QStringLiteral("kurulum"));
        s.databaseFolder = serverFolder;
        s.databaseUser = QStringLiteral("SYSDBA");
        s.databasePassword = password;
        s.adminPassword = QStringLiteral("gizli");
        s.companyCode = QStringLiteral("A");
        s.companyTitle = QStringLiteral("A Ticaret");
        return s;
    }

    testsupport::TempDir m_tmp;
    data::CredentialStore m_store;
};

#ifndef ZARVO_NO_CREDENTIAL_STORE

// Every file under folder whose bytes hold text.
QStringList filesHolding(const QString& folder, const QString& text) {
    QStringList found;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly) && f.readAll().contains(text.toUtf8()))
            found << f.fileName();
    }
    return found;
}

// Makes the installation on a thread of its own, as the first-run window does, while this one
// waits in its event loop; returns what it threw.
std::exception_ptr makeOnAThread(const data::InstallationSettings& s,
                                 data::InstallationResult* made,
                                 const data::InstallationProgress& progress = {}) {
    std::exception_ptr failure;
    std::unique_ptr<QThread> worker(QThread::create([&] {
        try {
            *made = data::createInstallation(s, progress);
        } catch (...) {
            failure = std::current_exception();
        }
    }));
    QEventLoop loop;
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    loop.exec();
    worker->wait();
    return failure;
}

TEST_F(InstallationTest, OnAServerTheUserGoesToTheSettingsAndThePasswordToTheStore) {
    testsupport::FirebirdServer server;
    const QString key = data::databasePasswordKey(server.serverFolder());
    QStringList steps;
    data::InstallationResult made;
    ASSERT_FALSE(makeOnAThread(serverSettings(server.serverFolder(), server.password()), &made,
                               [&steps](const QString& step) { steps << step; }));
    EXPECT_EQ(made.databaseFolder, server.serverFolder());
    EXPECT_TRUE(
        steps.contains(QStringLiteral("Veri tabanı parolası parola deposuna kaydediliyor...")));

    const QString dbAyar = m_tmp.file(QStringLiteral("kurulum/Ayarlar/Db_Ayar.ini"));
    EXPECT_EQ(core::IniFile::read(dbAyar, QStringLiteral("DB_YOL"), QStringLiteral("Kullanici")),
              QStringLiteral("SYSDBA"));
    QString stored;
    ASSERT_EQ(m_store.read(key, &stored), data::CredentialStore::Result::Ok)
        << m_store.lastError().toStdString();
    EXPECT_EQ(stored, server.password());
    EXPECT_EQ(filesHolding(m_tmp.path(), server.password()), QStringList());

    // The registry holds the company, through the server.
    fb::Database registry = fb::Database::attach(server.params(QStringLiteral("FIRMA.FDB")));
    fb::Transaction tr(registry);
    EXPECT_EQ(
        fb::Statement::scalar(tr, QStringLiteral("SELECT FIRMA_KODU FROM FIRMA_TANIM")).toString(),
        QStringLiteral("A"));
    tr.commit();
    registry.close();
    m_store.remove(key);
}

// A step that fails after the password was stored gives the store back what it held before
// (nothing, or an older password) and leaves no database on the server.
TEST_F(InstallationTest, AFailureGivesTheStoreBackWhatItHeld) {
    testsupport::FirebirdServer server;
    const QString key = data::databasePasswordKey(server.serverFolder());
    for (const bool heldOne : {false, true}) {
        SCOPED_TRACE(heldOne ? "an older password" : "none");
        if (heldOne) {
            ASSERT_EQ(m_store.write(key, QStringLiteral("eski")),
                      data::CredentialStore::Result::Ok);
        }
        data::InstallationSettings s = serverSettings(server.serverFolder(), server.password());
        s.companyCode = QString(31, u'K');  // one more than the registry's column holds
        data::InstallationResult made;
        const std::exception_ptr failure = makeOnAThread(s, &made);
        ASSERT_TRUE(failure);
        EXPECT_THROW(std::rethrow_exception(failure), fb::DbError);
        QString stored;
        if (heldOne) {
            EXPECT_EQ(m_store.read(key, &stored), data::CredentialStore::Result::Ok);
            EXPECT_EQ(stored, QStringLiteral("eski"));
        } else {
            EXPECT_EQ(m_store.read(key, &stored), data::CredentialStore::Result::NotFound);
        }
        EXPECT_FALSE(QFileInfo::exists(s.folder));
        EXPECT_EQ(QDir(server.localFolder()).entryList(QDir::Files), QStringList());
    }
    m_store.remove(key);
}

#else

// Without a credential store the password has nowhere to go: nothing is made.
TEST_F(InstallationTest, WithoutACredentialStoreNothingIsMade) {
    const data::InstallationSettings s =
        serverSettings(QStringLiteral("127.0.0.1/3050:/yok"), QStringLiteral("gizli"));
    try {
        data::createInstallation(s);
        FAIL() << "made without a credential store";
    } catch (const data::InstallationError& e) {
        EXPECT_TRUE(e.text.startsWith(QStringLiteral("Parola deposuna yazılamadı: ")))
            << e.text.toStdString();
    }
    EXPECT_EQ(QDir(m_tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

#endif

}  // namespace
