#pragma once

#include <QString>
#include <vector>

namespace fb {

class Database;
class Transaction;

struct ScriptStatement {
    QString sql;
    int line = 0;  // line of the script on which the statement starts, from 1
};

// Splits an SQL script into statements. The terminator is ';' until "SET TERM x ;" makes it
// x; terminators inside quotes and comments do not count. "SET TERM" itself and the client
// settings "SET SQL DIALECT", "SET NAMES" and "SET AUTODDL" are consumed here and not
// returned. Whitespace-only statements are dropped.
std::vector<ScriptStatement> splitScript(const QString& script);

// Executes one statement of a script in the transaction, as it stands: it takes no parameters,
// so ":NAME" stays what it is in PSQL, a variable.
void runStatement(Transaction& tr, const QString& sql);

// Executes each statement of the script in a transaction of its own and commits it, so
// that an object is usable by the statements after it. A failure stops the script with a
// DbError that names the line.
void runScript(Database& db, const QString& script);

}  // namespace fb
