#pragma once

#include <QString>
#include <functional>

#include "fb/database.h"

namespace fb {

// Writes the engine's own backup of the local database at params into file, through the
// service manager of the engine inside this process. The embedded engine lets one program at a
// time open a database file, so the backup tool, a program of its own, cannot read a company
// that this program has open; the engine in here can. Each line of the engine's verbose
// account goes to line. Throws DbError with the engine's words when the backup fails.
void backupInProcess(const ConnectParams& params, const QString& file,
                     const std::function<void(const QString& line)>& line);

}  // namespace fb
