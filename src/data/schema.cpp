#include "data/schema.h"

#include <QFile>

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

void createDatabase(const fb::ConnectParams& params, Schema schema) {
    const QString script = schemaScript(schema);
    // A local file is built without waiting for the disk on every statement, then switched
    // to forced writes; a server keeps its own setting for the build and is switched after.
    {
        fb::Database db = fb::Database::create(params, false);
        try {
            db.executeScript(script);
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
