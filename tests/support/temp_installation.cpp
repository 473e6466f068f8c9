/*
 * Builds a test installation: a settings file naming the database folder, plus a registry and an
 * empty template made from the SQL scripts, after which the program folder is pointed at it.
 * Helpers add companies and users by attaching to the registry and inserting rows in a committed
 * transaction. With a FirebirdServer, the files sit in a per-installation subfolder of the
 * server's data folder and every connection goes through the server. Without one, they are
 * embedded files under Veri.
 */
#include "support/temp_installation.h"

#include <QDir>
#include <QFileInfo>

#include "core/inifile.h"
#include "core/paths.h"
#include "fb/statement.h"
#include "support/fb_fixture.h"
#include "support/firebird_server.h"

namespace testsupport {

TempInstallation::TempInstallation(const FirebirdServer* server) : m_server(server) {
    // One mkpath creates databaseFolder() together with its Bos_Data child, so the registry and
    // template below have a folder to go in.
    QDir().mkpath(databaseFolder() + QStringLiteral("/Bos_Data"));
    QDir().mkpath(m_dir.path() + QStringLiteral("/Ayarlar"));
    if (!core::IniFile::write(settingsFile(QStringLiteral("Db_Ayar.ini")), QStringLiteral("DB_YOL"),
                              QStringLiteral("Veri Tabani Yol"), configuredFolder()))
        throw std::runtime_error("cannot write Db_Ayar.ini");
    createFromScript(registryPath(), QStringLiteral("registry.sql"));
    createFromScript(databaseFolder() + QStringLiteral("/Bos_Data/DATA.FDB"), QStringLiteral("company.sql"));
    // Set last. If anything above throws, the override was never set, and the destructor that
    // clears it does not run for a half-built object.
    core::ProgramFolder::setOverride(m_dir.path());
}

TempInstallation::~TempInstallation() { core::ProgramFolder::setOverride(QString()); }

QString TempInstallation::databaseFolder() const {
    // A folder per installation, so several installations can share one server.
    if (m_server) return m_server->localFolder() + QStringLiteral("/") + QFileInfo(m_dir.path()).fileName();
    return m_dir.path() + QStringLiteral("/Veri");
}

QString TempInstallation::configuredFolder() const {
    // Without a server, the configured folder and the local folder are the same.
    if (!m_server) return databaseFolder();
    return m_server->serverFolder() + QStringLiteral("/") + QFileInfo(m_dir.path()).fileName();
}

fb::ConnectParams TempInstallation::params(const QString& localPath) const {
    if (!m_server) return embedded(localPath);
    fb::ConnectParams p = m_server->params(QString());
    p.path = QStringLiteral("127.0.0.1/%1:%2").arg(m_server->port()).arg(localPath);
    return p;
}

void TempInstallation::registrySql(const QString& sql) {
    fb::Database db = fb::Database::attach(params(registryPath()));
    fb::Transaction tr(db);
    fb::Statement::run(tr, sql);
    tr.commit();
}

void TempInstallation::addCompany(const QString& code, const QString& dataYol, const QString& extension) {
    // The database file is created before its row is inserted, so the registry does not list a
    // company whose file is missing. The code doubles as the company title.
    createFromScript(databaseFolder() + QLatin1Char('/') + dataYol + extension, QStringLiteral("company.sql"));
    fb::Database db = fb::Database::attach(params(registryPath()));
    fb::Transaction tr(db);
    fb::Statement::run(tr, QStringLiteral("INSERT INTO FIRMA_TANIM (ID, FIRMA_KODU, UNVANI, DATA_YOL) VALUES (:ID, :K, :K, :Y)"),
                       {{QStringLiteral("ID"), fb::nextValue(tr, QStringLiteral("GEN_FIRMA_TANIM_ID"))},
                        {QStringLiteral("K"), code},
                        {QStringLiteral("Y"), dataYol}});
    tr.commit();
}

void TempInstallation::addUser(const QString& name, const QString& storedPassword, const QString& yonetici) {
    fb::Database db = fb::Database::attach(params(registryPath()));
    fb::Transaction tr(db);
    fb::Statement::run(tr, QStringLiteral("INSERT INTO KULLANICI (ID, KULLANICI_ADI, SIFRE, YONETICI) VALUES (:ID, :A, :S, :Y)"),
                       {{QStringLiteral("ID"), fb::nextValue(tr, QStringLiteral("GEN_FIRMA_TANIM_ID"))},
                        {QStringLiteral("A"), name},
                        {QStringLiteral("S"), storedPassword},
                        {QStringLiteral("Y"), yonetici}});
    tr.commit();
}

}  // namespace testsupport
