#pragma once

#include <QString>
#include <functional>

#include "fb/database.h"

namespace fb {
class Transaction;
}

namespace data {

// A step of setting up an installation that cannot be done, with a text for the user.
struct InstallationError {
    QString text;
};

// One installation folder: its settings and the databases its Db_Ayar.ini names. The program
// folder is pointed at it, so every settings path is formed exactly as the program forms it.
struct Installation {
    QString dir;
    // The database password to use instead of the one the environment or the credential
    // store gives: an installation that is being made has none stored yet.
    QString databasePassword;

    explicit Installation(const QString& folder);
    QString dbAyar() const;
    QString databaseFolder() const;
    fb::ConnectParams params(const QString& path) const;
    fb::ConnectParams registry() const;
};

// What a new installation is made of.
struct InstallationSettings {
    QString folder;
    // A local folder, or a folder on a Firebird server ("host:/path", "host/port:/path") that
    // exists on the server's machine. Empty: <folder>/Veri.
    QString databaseFolder;
    // Written to Db_Ayar.ini when not empty; otherwise the user comes from the environment.
    QString databaseUser;
    // For a server folder only: kept in the desktop's credential store under the folder's key,
    // never in a file. Empty: nothing is stored (ISC_PASSWORD, or one stored before, serves).
    QString databasePassword;
    QString adminName = QStringLiteral("YONETICI");
    QString adminPassword;
    // The first company; none when the code is empty.
    QString companyCode;
    QString companyTitle;
    // The first company is filled with the sample business.
    bool demoData = false;
};

// What was made.
struct InstallationResult {
    QString folder;
    QString databaseFolder;   // as Db_Ayar.ini holds it
    QString companyDatabase;  // base name of the first company's database, or empty
    int reportTemplates = 0;  // templates copied into Rapor (none when none were found)
};

// Called before each step with its description, from the thread that creates the installation.
using InstallationProgress = std::function<void(const QString& step)>;

// Throws InstallationError when the folder already holds an installation (its Db_Ayar.ini or,
// for a local database folder, its FIRMA.FDB).
void checkNoInstallation(const QString& folder, const QString& databaseFolder);

// Makes a whole installation: Ayarlar with Db_Ayar.ini and OzelAlanlar.ini, Rapor/Cari and
// Rapor/Stok with the shipped report templates (a template already there is kept), FIRMA.FDB
// with the administrator, the empty template Bos_Data/DATA.FDB (a local database folder only:
// on a server every company is built from the schema), and the first
// company. Throws InstallationError or fb::DbError; whatever it had made by then (folders,
// files, databases, the stored password) is removed again, so a failure leaves nothing behind.
// Points the program folder at the installation (core::ProgramFolder::setOverride). May run on
// a thread of its own; the credential store is then asked on the application's thread, which
// must go on running its event loop until this returns.
InstallationResult createInstallation(const InstallationSettings& settings,
                                      const InstallationProgress& progress = {});

// Adds a user to the registry with the password hashed (argon2id).
void addUser(fb::Transaction& tr, const QString& name, const QString& password, bool admin);

// Writes a company's row in the registry (not committed): its code, title and database name.
void addCompanyRow(fb::Transaction& tr, const QString& code, const QString& title,
                   const QString& dataYol);

// Adds a company row and its database and returns the database's base name; the database is
// removed again when the row cannot be written, so no orphan file stays behind.
QString addCompany(const Installation& inst, fb::Database& registry, const QString& code,
                   const QString& title);

}  // namespace data
