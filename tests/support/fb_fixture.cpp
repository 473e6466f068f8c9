#include "support/fb_fixture.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <stdexcept>

namespace testsupport {

fb::ConnectParams embedded(const QString& path) {
    return fb::ConnectParams{path, QStringLiteral("SYSDBA"), QString()};
}

namespace {

QString readScript(const QString& name) {
    QFile f(sqlScript(name));
    if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + name.toStdString());
    return QString::fromUtf8(f.readAll());
}

}  // namespace

void createFromScript(const QString& path, const QString& scriptName) {
    static TempDir cacheDir;
    static QHash<QString, QString> cached;
    QString& master = cached[scriptName];
    if (master.isEmpty()) {
        const QString built = cacheDir.file(scriptName + QStringLiteral(".fdb"));
        {
            fb::Database db = fb::Database::create(embedded(built), false);
            db.executeScript(readScript(scriptName));
        }
        fb::Database::setForcedWrites(embedded(built), true);
        master = built;
    }
    QFile::remove(path);
    if (!QFile::copy(master, path)) throw std::runtime_error("cannot copy test database");
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

EmptyDatabase::EmptyDatabase()
    : m_path(m_dir.file(QStringLiteral("test.fdb"))),
      m_db(fb::Database::create(embedded(m_path))) {}

}  // namespace testsupport
