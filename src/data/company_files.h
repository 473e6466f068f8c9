#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

#include "fb/database.h"

namespace data {

// The base name of a new company database: the four-digit year and the time of day as
// "yyyy_HH_mm_ss" (2024_14_05_33). When that name is taken (a second company created in the
// same second of the day in the same year), "_2", "_3", ... is appended, so a new company
// never shares or overwrites another's database.
QString newCompanyDatabaseName(const QDateTime& now,
                               const std::function<bool(const QString&)>& taken);

// True when a database file with this base name exists in the folder (".FDB" in any letter
// case), or, for a folder on a Firebird server, always false: the server is asked instead.
bool companyDatabaseExists(const QString& databaseFolder, const QString& baseName);

// Creates the company database <folder>/<baseName>.FDB as a copy of the template
// <folder>/Bos_Data/DATA.FDB. A folder on a Firebird server cannot be copied into: there the
// schema is built through the server instead. Throws DbError with a text for the user when
// the template is missing, the target exists or the copy fails; nothing is left behind then.
void createCompanyDatabase(const QString& databaseFolder, const QString& baseName,
                           const fb::ConnectParams& serverParams);

}  // namespace data
