#include "data/company_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/paths.h"
#include "data/schema.h"
#include "data/schema_upgrade.h"

namespace data {

QString newCompanyDatabaseName(const QDateTime& now,
                               const std::function<bool(const QString&)>& taken) {
    const QString base = now.toString(QStringLiteral("yyyy_HH_mm_ss"));
    QString name = base;
    for (int n = 2; taken(name); ++n) name = base + QStringLiteral("_%1").arg(n);
    return name;
}

bool companyDatabaseExists(const QString& databaseFolder, const QString& baseName) {
    if (core::isServerPath(databaseFolder)) return false;
    return QFileInfo::exists(core::companyDatabasePath(databaseFolder, baseName));
}

void createCompanyDatabase(const QString& databaseFolder, const QString& baseName,
                           const fb::ConnectParams& serverParams) {
    const QString target = databaseFolder + QStringLiteral("/") + baseName + QStringLiteral(".FDB");
    if (core::isServerPath(databaseFolder)) {
        fb::ConnectParams p = serverParams;
        p.path = target;
        createDatabase(p, Schema::Company);
        return;
    }
    const QString templ = core::templatePath(databaseFolder);
    if (!QFileInfo::exists(templ))
        throw fb::DbError(QStringLiteral("Boş veri tabanı şablonu bulunamadı: %1").arg(templ));
    if (companyDatabaseExists(databaseFolder, baseName))
        throw fb::DbError(QStringLiteral("Bu adla bir veri tabanı zaten var: %1").arg(target));
    // Copy under a temporary name and rename, so a failed copy never leaves a half file
    // under the company's name.
    const QString partial = target + QStringLiteral(".part");
    QFile::remove(partial);
    if (!QFile::copy(templ, partial)) {
        QFile::remove(partial);
        throw fb::DbError(QStringLiteral("Veri tabanı dosyası oluşturulamadı: %1").arg(target));
    }
    QFile::setPermissions(
        partial, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
    // A template left by an earlier version of the program gives a company of that version:
    // the copy is brought up to date before it gets the company's name.
    try {
        fb::ConnectParams p = serverParams;
        p.path = partial;
        fb::Database copy = fb::Database::attach(p);
        const SchemaCheck check = checkSchema(copy, Schema::Company);
        if (check.isNewer())
            throw fb::DbError(newerSchemaText(QStringLiteral("Boş veri tabanı şablonu (%1)").arg(templ), check));
        if (check.isOlder()) upgradeSchema(copy, Schema::Company);
    } catch (...) {
        QFile::remove(partial);
        throw;
    }
    if (!QFile::rename(partial, target)) {
        QFile::remove(partial);
        throw fb::DbError(QStringLiteral("Veri tabanı dosyası oluşturulamadı: %1").arg(target));
    }
}

}  // namespace data
