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

// Creates a new database at params.path and builds the schema in it. Forced writes are on
// when it returns. Fails with DbError when the file already exists.
void createDatabase(const fb::ConnectParams& params, Schema schema);

}  // namespace data
