#pragma once

#include <QString>

#include "fb/database.h"

namespace data {

// The database user name and password are configuration values, the same pair for the
// registry and every company database:
// - user name: key "Kullanici" in section "DB_YOL" of Db_Ayar.ini, else the environment
//   variable ISC_USER, else SYSDBA (the embedded engine checks no password);
// - password: the environment variable ISC_PASSWORD, else the credential store entry named
//   after the database folder (set with "zarvo-admin db-password"). It is looked up only for
//   a path that goes through a Firebird server, and never read from a settings file.
fb::ConnectParams connectParams(const QString& databasePath, const QString& dbAyarIni,
                                const QString& databaseFolder);

// The credential store key of a database folder's password.
QString databasePasswordKey(const QString& databaseFolder);

}  // namespace data
