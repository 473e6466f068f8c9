#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

#include "fb/database.h"

namespace data {

// Backups of company databases in the engine's own backup format, made and read by its gbak
// tool. A local path is read or written by gbak's embedded engine; "host:/path" goes through
// the server, and the backup file is still written and read on this machine (gbak streams
// it). The user and password reach gbak through its environment (ISC_USER, ISC_PASSWORD),
// never on its command line, where every user of the machine could read them.
//
// gbak runs as a child process while a local event loop keeps the caller's windows painted;
// a window that starts one should be blocked by a modal progress dialog meanwhile.

// A line of progress for the user (a short Turkish step).
using BackupProgress = std::function<void(const QString& step)>;

// Writes a backup of the database at db into file, then verifies it: restores it into a
// scratch file in a temporary folder with the embedded engine and runs the check queries of
// checkScript() there (any difference or failure: not verified); the scratch file is removed.
// The file appears only once verified. Throws fb::DbError with a Turkish text on failure,
// leaving no partial file behind; an existing file is never overwritten.
void backupDatabase(const fb::ConnectParams& db, const QString& file,
                    const BackupProgress& progress = {});

// Restores the backup in file into target, which must not exist. Refuses (fb::DbError, nothing
// left behind) a file that is not a complete backup of a company database of ours: truncated,
// not a backup at all, or the backup of a database without the company tables. The restored
// database has forced writes on and, on a server, a linger time (keepOpenOnServer).
void restoreDatabase(const QString& file, const fb::ConnectParams& target,
                     const BackupProgress& progress = {});

// The backups folder: key "Klasor" of section "YEDEK" in Ayarlar/Yedek.ini, else
// <program folder>/Yedek. Created when missing.
QString backupFolder();
// How many backups of each company backupCompany() keeps: key "Sakla" of the same section,
// 10 when missing or not a positive number.
int keptBackupCount();
// Writes both keys (an empty folder stands for the default one). Throws fb::DbError with a
// Turkish text when the file cannot be written or kept is not positive.
void setBackupSettings(const QString& folder, int kept);
constexpr int kDefaultKeptBackups = 10;

// "<KOD>_yyyyMMdd_HHmmss.fbk": the company code with every character that a file name cannot
// hold on any system (and blanks) replaced by '_'.
QString backupFileName(const QString& code, const QDateTime& when);

// backupDatabase() into backupFolder()/backupFileName(code, now), then removes that company's
// oldest backups beyond keptBackupCount() (only files named after its code, as
// backupFileName() names them), and takes the database's index statistics again (a failure
// there is told as a step and does not undo the backup). Returns the new file's path.
QString backupCompany(const fb::ConnectParams& db, const QString& code,
                      const BackupProgress& progress = {});

// Takes the engine's index statistics of the database again. The engine measures an index
// only when it builds it (and on a restore); a company database is built empty and fills for
// years, so without this its statements are planned on the tables it had at first. A backup
// of a company ends with it; it changes no data. Throws fb::DbError when it cannot.
void refreshIndexStatistics(const fb::ConnectParams& db);

// Puts the backup in file in place of a company's database, never losing the one in use:
// 1. restores file into replacement (a new database beside current, not yet used by anyone);
// 2. backs current up (backupCompany under code);
// 3. makes sure nobody else has current open (otherwise "in use": nothing is replaced);
// 4. switchTo() points the company at the replacement (its registry row, committed);
// 5. removes current, which nobody refers to any more.
// Any failure in steps 1 to 4 removes the replacement again and leaves the company as it was.
// Returns the path of the backup of current.
// releaseOwn, when given, is called after step 2: this program lets go of current there, when
// it has it open itself (the company the user is logged in to); after a failure the caller
// opens current again.
QString replaceDatabase(const QString& file, const fb::ConnectParams& current,
                        const fb::ConnectParams& replacement, const QString& code,
                        const std::function<void()>& switchTo, const BackupProgress& progress = {},
                        const std::function<void()>& releaseOwn = {});

// True when a database exists at params.path: the file here, or one that the server opens.
bool databaseExists(const fb::ConnectParams& params);

}  // namespace data
