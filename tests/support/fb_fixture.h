#pragma once

#include <QString>
#include <memory>

#include "fb/database.h"
#include "support/temp_dir.h"

namespace testsupport {

// Parameters for an embedded database file at path.
fb::ConnectParams embedded(const QString& path);

// Creates a database at path from one of the db/*.sql scripts. The first call in a process
// builds the schema into a cached copy; later calls copy that file, which is much faster
// than running the script again.
void createFromScript(const QString& path, const QString& scriptName);

// Creates a company database at path as the first version that recorded its schema version
// built it (tests/db/fixtures/company_1.sql), for upgrades.
void createFirstRecordedCompany(const QString& path);

// Creates a registry at path as version 1 built it (tests/db/fixtures/registry_1.sql).
void createFirstRecordedRegistry(const QString& path);

// A fresh empty database in a temporary folder.
class EmptyDatabase {
  public:
    EmptyDatabase();
    QString path() const { return m_path; }
    fb::ConnectParams params() const { return embedded(m_path); }
    fb::Database& db() { return m_db; }

  private:
    TempDir m_dir;
    QString m_path;
    fb::Database m_db;
};

}  // namespace testsupport
