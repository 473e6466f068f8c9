#include "data/schema.h"

#include <QFile>

#include "core/paths.h"
#include "data/schema_upgrade.h"
#include "fb/statement.h"

namespace data {
namespace {

QString resourceText(const QString& name) {
    QFile f(QStringLiteral(":/db/") + name);
    if (!f.open(QIODevice::ReadOnly))
        throw fb::DbError(QStringLiteral("Şema betiği bulunamadı: %1").arg(name));
    return QString::fromUtf8(f.readAll());
}

}  // namespace

QString schemaScript(Schema schema) {
    return resourceText(schema == Schema::Registry ? QStringLiteral("registry.sql")
                                                   : QStringLiteral("company.sql"));
}

QString checkScript() {
    return resourceText(QStringLiteral("check.sql"));
}

void keepOpenOnServer(fb::Database& db) {
    const bool onServer = core::isServerPath(db.path());
    try {
        fb::Transaction tr(db);
        const qint64 linger =
            fb::Statement::scalar(tr, QStringLiteral("SELECT COALESCE(RDB$LINGER, 0) FROM RDB$DATABASE"))
                .toLongLong();
        if (onServer && linger < kServerLingerSeconds) {
            fb::Statement::run(tr, QStringLiteral("ALTER DATABASE SET LINGER TO %1").arg(kServerLingerSeconds));
        } else if (!onServer && linger != 0) {
            fb::Statement::run(tr, QStringLiteral("ALTER DATABASE DROP LINGER"));
        } else {
            return;
        }
        tr.commit();
    } catch (const fb::DbError&) {
        // Not the owner, or another program changes it at this moment: left as it is.
    }
}

void removeDatabase(const fb::ConnectParams& params) noexcept {
    if (!core::isServerPath(params.path)) {
        QFile::remove(params.path);
        return;
    }
    try {
        fb::Database::attach(params).drop();
    } catch (...) {
        // Left on the server, empty and unused.
    }
}

void createDatabase(const fb::ConnectParams& params, Schema schema) {
    const QString script = schemaScript(schema);
    // A local file is built without waiting for the disk on every statement, then switched
    // to forced writes; a server keeps its own setting for the build and is switched after.
    {
        fb::Database db = fb::Database::create(params, false);
        try {
            db.executeScript(script);
            recordSchemaVersion(db, currentSchemaVersion(schema));
            keepOpenOnServer(db);
        } catch (...) {
            // A half-built database is no database: it goes, here or on the server.
            try {
                db.drop();
            } catch (const fb::DbError&) {
            }
            throw;
        }
    }
    fb::Database::setForcedWrites(params, true);
}

}  // namespace data
