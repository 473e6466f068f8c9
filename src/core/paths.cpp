#include "core/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include "core/inifile.h"
#include "core/settingsfiles.h"

namespace core {
namespace {

QString& overrideFolder() {
    static QString folder;
    return folder;
}

// Program-folder paths only: the database folder is never joined through this (its trailing
// separator must stay visible).
QString join(const QString& folder, QStringView name) {
    QString joined = folder;
    if (!joined.endsWith(u'/')) joined += u'/';
    return joined.append(name);
}

QString executableFolder() {
    if (!QCoreApplication::instance()) return {};
    return QCoreApplication::applicationDirPath();
}

bool holdsSettingsFolder(const QString& folder) {
    return !folder.isEmpty() && QFileInfo(join(folder, u"Ayarlar")).isDir();
}

// The spellings of the company database's extension, in the order they are preferred.
constexpr QStringView kCompanyExtension = u".Fdb";
constexpr QStringView kCreatedExtension = u".FDB";

// Another existing spelling of <base>.fdb in the folder of base, or an empty text.
QString otherExtensionSpelling(const QString& base) {
    const QFileInfo baseInfo(base);
    const QString stem = baseInfo.fileName();
    if (stem.isEmpty()) return {};
    const QStringList names =
        baseInfo.dir().entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& name : names) {
        if (name.size() == stem.size() + kCompanyExtension.size() && name.startsWith(stem) &&
            name.endsWith(kCompanyExtension, Qt::CaseInsensitive))
            return name.right(kCompanyExtension.size());
    }
    return {};
}

}  // namespace

QString ProgramFolder::path() {
    if (!overrideFolder().isEmpty()) return overrideFolder();
    const QString executable = executableFolder();
    if (holdsSettingsFolder(executable)) return executable;
    return userDataFolder();
}

QString ProgramFolder::userDataFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Zarvo/Zarvo Stok");
}

void ProgramFolder::setOverride(const QString& folder) {
    overrideFolder() =
        folder.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

QString ProgramFolder::settingsFolder() {
    return join(path(), u"Ayarlar");
}

QString ProgramFolder::settingsFile(QStringView name) {
    return join(settingsFolder(), name);
}

QString ProgramFolder::valueListFile(int listNumber) {
    const QStringView name = settingsfiles::valueListFileName(listNumber);
    return name.isEmpty() ? QString() : settingsFile(name);
}

QString ProgramFolder::reportFolder(QStringView subfolder) {
    const QString reports = join(path(), u"Rapor");
    return subfolder.isEmpty() ? reports : join(reports, subfolder);
}

QString shippedDataFolder() {
    return shippedDataFolder(executableFolder());
}

QString shippedDataFolder(const QString& executableFolder) {
    if (executableFolder.isEmpty()) return {};
    const QString installed =
        QDir::cleanPath(join(executableFolder, QStringLiteral(ZARVO_SHIPPED_DATA_RELATIVE)));
    if (QFileInfo(installed).isDir()) return installed;
    // A build folder keeps no copy of the shipped files; the sources are beside it.
    const QString build = QDir::cleanPath(QStringLiteral(ZARVO_BUILD_FOLDER));
    const QString executable = QDir::cleanPath(executableFolder);
    if (executable == build || executable.startsWith(build + u'/')) {
        const QString source = QDir::cleanPath(QStringLiteral(ZARVO_SOURCE_FOLDER));
        if (QFileInfo(source).isDir()) return source;
    }
    return {};
}

QString databaseFolder() {
    return IniFile::read(ProgramFolder::settingsFile(settingsfiles::kDbAyar),
                         settingsfiles::kDbAyarSection.toString(),
                         settingsfiles::kDbAyarFolderKey.toString());
}

bool writeDatabaseFolder(const QString& dbFolder, QString* error) {
    return IniFile::write(ProgramFolder::settingsFile(settingsfiles::kDbAyar),
                          settingsfiles::kDbAyarSection.toString(),
                          settingsfiles::kDbAyarFolderKey.toString(), dbFolder, error);
}

bool isServerPath(const QString& dbFolder) {
    // inet://, inet4://, inet6://, wnet://, xnet://: a protocol of two letters or more.
    static const QRegularExpression protocol(QStringLiteral("^[A-Za-z][A-Za-z0-9]+://"));
    if (protocol.match(dbFolder).hasMatch()) return true;
    if (dbFolder.startsWith(u'[')) return true;  // [IPv6 address]:path
    const qsizetype colon = dbFolder.indexOf(u':');
    if (colon < 2) return false;  // no colon, or a drive letter
    const QStringView host = QStringView(dbFolder).first(colon);
    return !host.startsWith(u'/') && !host.startsWith(u'\\') && !host.startsWith(u'.') &&
           !host.contains(u'\\');
}

QString registryPath(const QString& dbFolder) {
    return dbFolder + QStringLiteral("/FIRMA.FDB");
}

QString templatePath(const QString& dbFolder) {
    return dbFolder + QStringLiteral("/Bos_Data/DATA.FDB");
}

QString companyDatabasePath(const QString& dbFolder, const QString& dataYol) {
    const QString base = dbFolder + u'/' + dataYol;
    // A server's file system may tell letter cases apart and cannot be listed from here: ask
    // for the spelling that every company database of this program is created with.
    if (isServerPath(dbFolder)) return base + kCreatedExtension.toString();
    for (const QStringView extension : {kCompanyExtension, kCreatedExtension}) {
        const QString candidate = base + extension.toString();
        if (QFileInfo(candidate).isFile()) return candidate;
    }
    const QString other = otherExtensionSpelling(base);
    return other.isEmpty() ? base + kCompanyExtension.toString() : base + other;
}

QStringList companyDatabasePaths(const QString& dbFolder, const QString& dataYol) {
    if (!isServerPath(dbFolder)) return {companyDatabasePath(dbFolder, dataYol)};
    const QString base = dbFolder + u'/' + dataYol;
    return {base + kCreatedExtension.toString(), base + kCompanyExtension.toString(),
            base + QStringLiteral(".fdb")};
}

}  // namespace core
