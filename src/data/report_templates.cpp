#include "data/report_templates.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include "data/installation.h"

namespace data {
namespace {

bool holdsTemplates(const QString& folder) {
    return QDirIterator(folder, {QStringLiteral("*.fr3")}, QDir::Files,
                        QDirIterator::Subdirectories)
        .hasNext();
}

}  // namespace

QString shippedReportTemplates(const QString& shippedData) {
    if (shippedData.isEmpty()) return {};
    for (const QString& sub : {QStringLiteral("/Rapor"), QStringLiteral("/templates/Rapor")}) {
        const QString folder = QDir::cleanPath(shippedData + sub);
        if (holdsTemplates(folder)) return folder;
    }
    return {};
}

QStringList installReportTemplates(const QString& installationDir, const QString& from) {
    QStringList written;
    if (from.isEmpty()) return written;
    // All or nothing: a failure takes back the copies made so far.
    struct Rollback {
        QStringList& files;
        bool done = false;
        ~Rollback() {
            if (!done)
                for (const QString& f : files) QFile::remove(f);
        }
    } rollback{written};
    const QDir source(from);
    const QString target = QDir(installationDir).absolutePath() + QStringLiteral("/Rapor");
    QDirIterator it(from, {QStringLiteral("*.fr3")}, QDir::Files, QDirIterator::Subdirectories);
    QStringList files;
    while (it.hasNext()) files << it.next();
    files.sort();  // the same order on every file system
    for (const QString& file : files) {
        const QString to = target + QLatin1Char('/') + source.relativeFilePath(file);
        // exists() follows a dangling link to nothing: a link the user placed is theirs too.
        if (QFileInfo::exists(to) || QFileInfo(to).isSymLink()) continue;
        const QString folder = QFileInfo(to).path();
        if (!QDir().mkpath(folder))
            throw InstallationError{QStringLiteral("Klasör oluşturulamadı: %1").arg(folder)};
        QFile in(file);
        if (!in.copy(to))
            throw InstallationError{QStringLiteral("Rapor şablonu kopyalanamadı: %1 → %2 (%3)")
                                        .arg(file, to, in.errorString())};
        // The shipped copy may be read-only; the installed one is the user's to design.
        QFile::setPermissions(
            to, QFile::permissions(to) | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
        written << to;
    }
    rollback.done = true;
    return written;
}

}  // namespace data
