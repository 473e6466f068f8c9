#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "data/schema.h"
#include "fb/database.h"

namespace data {

// Every database records the schema versions it went through in table SEMA_SURUM; the highest
// is its version. db/company.sql and db/registry.sql build the newest version, and
// db/upgrade/<schema>/NNN.sql takes a database from version NNN-1 to NNN, step 001 from a
// database built before versions were recorded (version 0 here).

// The version that this program builds and works with: the number of the last step.
int currentSchemaVersion(Schema schema);

// The script of one step, 1 to currentSchemaVersion(schema).
QString upgradeStepScript(Schema schema, int version);

// The version the database records; 0 when it has no record (built before versions were).
int schemaVersion(fb::Database& db);

// Adds the record of a version (the table must exist).
void recordSchemaVersion(fb::Database& db, int version);

// What this program can do with a database as it finds it.
struct SchemaCheck {
    int found = 0;    // the database's version
    int current = 0;  // the program's
    bool isCurrent() const { return found == current; }
    bool isOlder() const { return found < current; }
    bool isNewer() const { return found > current; }
};
SchemaCheck checkSchema(fb::Database& db, Schema schema);

// "Bu veri tabanı programdan yeni bir sürümle …": why a newer database is left alone.
QString newerSchemaText(const QString& what, const SchemaCheck& check);

// The number of other users' connections to the database, as far as this user may see them.
int otherAttachments(fb::Database& db);

using UpgradeProgress = std::function<void(const QString& step)>;

// Takes the database from its version to the program's, one step at a time. A step runs in one
// transaction, so a failing step leaves the database at the version before it; a step that has
// to use what it created marks that with COMMIT, and a failure after such a mark leaves the
// database partly changed (the caller takes a backup first). Refused while another connection
// is open: a table in use by another program cannot be changed safely. A database newer than
// the program is refused and left untouched. Throws fb::DbError with a Turkish text.
void upgradeSchema(fb::Database& db, Schema schema, const UpgradeProgress& progress = {});

// Brings the database at params to the program's version: a newer one is refused (DbError,
// untouched); for an older one backup is called first (it throws to stop the upgrade), once no
// other connection is open, and then the steps run. Returns what was found.
SchemaCheck bringUpToDate(const fb::ConnectParams& params, Schema schema,
                          const std::function<void()>& backup,
                          const UpgradeProgress& progress = {});

// Drops the collations that earlier versions declared and that no column uses any more (the
// Turkish-tailored TR_CI). The engine refuses while a statement compiled with one is still
// loaded anywhere on the server, so a step cannot drop it safely: this is tried after every
// upgrade and whenever a database is found current, and a refusal leaves it for the next time
// (an unused collation is never loaded). Never throws.
void dropRetiredCollations(fb::Database& db) noexcept;

// The metadata of the database as sorted lines (tables, columns with types, indexes,
// constraints, triggers, procedures, generators, exceptions, collations, and the text of
// every trigger and procedure), without the names the engine makes up: two databases with the
// same lines have the same schema.
QStringList schemaDescription(fb::Database& db);

}  // namespace data
