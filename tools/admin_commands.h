#pragma once

#include <QStringList>
#include <QTextStream>

namespace admin {

// Runs one zarvo-admin command line (without the program name). Returns the exit status:
// 0 on success only. Messages for the user go to out, errors to err.
int run(const QStringList& args, QTextStream& out, QTextStream& err);

}  // namespace admin
