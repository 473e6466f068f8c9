#pragma once

#include <QString>

#include "fb/database.h"
#include "support/temp_dir.h"

namespace testsupport {

class FirebirdServer;

// A whole installation in a temporary folder: Ayarlar with Db_Ayar.ini, the database folder
// Veri with FIRMA.FDB, the template Bos_Data/DATA.FDB and any companies added. The program
// folder points at it for as long as the object lives.
//
// Given a server, the databases live in the server's folder and Db_Ayar.ini names them through
// it ("127.0.0.1/<port>:<folder>"), as an office installation does; databaseFolder() stays the
// local folder the files are in, and every database of the installation is reached through
// the server.
class TempInstallation {
public:
    explicit TempInstallation(const FirebirdServer* server = nullptr);
    ~TempInstallation();

    QString dir() const { return m_dir.path(); }
    QString databaseFolder() const;
    // The database folder as Db_Ayar.ini holds it.
    QString configuredFolder() const;
    // How this installation reaches one of its database files.
    fb::ConnectParams params(const QString& localPath) const;
    QString settingsFile(const QString& name) const { return m_dir.path() + QStringLiteral("/Ayarlar/") + name; }
    QString registryPath() const { return databaseFolder() + QStringLiteral("/FIRMA.FDB"); }

    // Adds a company row and its database file named <dataYol><extension>.
    void addCompany(const QString& code, const QString& dataYol, const QString& extension = QStringLiteral(".FDB"));
    // Adds a user; the password is stored as given (use data::hashPassword for a hash).
    void addUser(const QString& name, const QString& storedPassword, const QString& yonetici = QStringLiteral("True"));

    // Runs one statement on the registry in a transaction of its own and commits it.
    void registrySql(const QString& sql);

private:
    TempDir m_dir;
    const FirebirdServer* m_server;
};

}  // namespace testsupport
