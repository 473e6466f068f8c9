#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace core {

// The program folder and the settings paths under it. Every function forms its path afresh
// from the disk as it is now; nothing is cached, so settings files are found wherever the
// installation currently keeps them. Paths use '/' as separator.
class ProgramFolder {
  public:
    // The executable's folder when it holds a folder "Ayarlar" (an installation that keeps its
    // settings beside the program); otherwise userDataFolder().
    static QString path();

    // The per-user data folder: <generic data location>/Zarvo/Zarvo Stok, e.g.
    // ~/.local/share/Zarvo/Zarvo Stok on Linux and %LOCALAPPDATA%/Zarvo/Zarvo Stok on Windows.
    // Independent of the application and organisation names set on QCoreApplication.
    static QString userDataFolder();

    // For tests and tools only (zarvo-admin --dir): path() returns this folder (made absolute)
    // instead of looking for one. An empty text removes the override. Never called by the
    // program itself.
    static void setOverride(const QString& folder);

    // <program folder>/Ayarlar
    static QString settingsFolder();
    // <program folder>/Ayarlar/<name>; name is one of the settingsfiles.h names.
    static QString settingsFile(QStringView name);
    static QString settingsFile(const QString& name) { return settingsFile(QStringView(name)); }
    // The file of value list 1 to 32; an empty text for any other number.
    static QString valueListFile(int listNumber);
    // <program folder>/Rapor, or <program folder>/Rapor/<subfolder> ("Cari", "Stok").
    static QString reportFolder(QStringView subfolder = {});
    static QString reportFolder(const QString& subfolder) {
        return reportFolder(QStringView(subfolder));
    }
};

// The folder of the files the program ships (schemas for reference, report templates,
// translations): <executable's folder>/../share/zarvo-stok for an installed program, found
// relative to the executable so that an installation under any prefix, or moved, still finds
// it. A program run from its build folder gets the source tree instead. Empty when neither
// exists.
QString shippedDataFolder();
// The same, for an executable in executableFolder.
QString shippedDataFolder(const QString& executableFolder);

// The value of "Veri Tabani Yol" in section "DB_YOL" of Ayarlar/Db_Ayar.ini, unchanged: a
// trailing separator stays (and doubles in the paths below). Empty when the file or key is
// missing.
QString databaseFolder();

// Writes the database folder into Ayarlar/Db_Ayar.ini (for installation tools; the program
// never writes this file). Returns false with *error set when it cannot be written.
[[nodiscard]] bool writeDatabaseFolder(const QString& dbFolder, QString* error = nullptr);

// A database folder of the form "host:/path", "host/port:/path", "[ipv6]:/path" or
// "inet://host/path" names a folder on a Firebird server, not a local one. A single letter
// before ':' is a Windows drive.
bool isServerPath(const QString& dbFolder);

// Database paths: the folder, '/', and the file's relative path, joined as they are (no
// normalisation, also for server folders).
QString registryPath(const QString& dbFolder);  // <folder>/FIRMA.FDB
QString templatePath(const QString& dbFolder);  // <folder>/Bos_Data/DATA.FDB

// <folder>/<dataYol>.Fdb, the extension matched without regard to letter case: for a local
// folder, an existing file whose extension is ".fdb" in any letter case is used (".Fdb" first,
// then ".FDB", then any other spelling; ".Fdb" when there is none). A server folder cannot be
// listed, and its file system may tell cases apart: there the path is the ".FDB" spelling that
// company databases are created with.
QString companyDatabasePath(const QString& dbFolder, const QString& dataYol);

// The paths to try, in order, when opening a company database: companyDatabasePath() for a
// local folder; for a server folder ".FDB", ".Fdb" and ".fdb", since files copied there from
// elsewhere may carry any of them.
QStringList companyDatabasePaths(const QString& dbFolder, const QString& dataYol);

}  // namespace core
