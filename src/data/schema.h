#pragma once

#include <QString>

#include "fb/database.h"

namespace data {

enum class Schema { Registry, Company };

// The SQL script of a schema, as built into the program from db/*.sql.
QString schemaScript(Schema schema);

// The queries that "zarvo-admin check" runs against a company database: each returns one row
// (WHAT, EXPECTED, ACTUAL) for every derived value that differs from what the rules give.
QString checkScript();

// Creates a new database at params.path and builds the schema in it, recording its version
// (schema_upgrade.h). Forced writes are on
// when it returns. Fails with DbError when the file already exists.
void createDatabase(const fb::ConnectParams& params, Schema schema);

// Removes a database that was made a moment ago and that nothing refers to (a step after it
// failed): the file here, or through the server there, whose files this program cannot reach.
// Never throws: what cannot be removed stays, empty and unused.
void removeDatabase(const fb::ConnectParams& params) noexcept;

// A Firebird 3 server (3.0.11 with ICU 72, as packaged) that closes a database using a
// collation tailored for Turkish and opens it again minutes later dies in the collation
// library, taking every user with it. The schema no longer uses such a collation, but a
// database made by an earlier version does until its upgrade, which opens it first. A database
// that stays open on the server after its last user leaves (its linger time) is not opened
// that way again while it lingers; so every database of ours on a server is given a linger
// time, renewed whenever it is opened. A database file
// opened here by the embedded engine has it taken away again, since that engine would keep the
// file from other programs for as long. A user without the right to change it (not the owner)
// leaves it as it is.
void keepOpenOnServer(fb::Database& db);
// The longest linger time that this engine keeps: it counts the time in microseconds in 32
// bits, so a longer one wraps around and ends sooner.
constexpr int kServerLingerSeconds = 4000;

}  // namespace data
