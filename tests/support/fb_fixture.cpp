#include "support/fb_fixture.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <stdexcept>

#include "fb/statement.h"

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
    // Built databases are kept between test processes, named after the script's content, so
    // a changed script is built afresh and an unchanged one only once per build folder.
    const QString script = readScript(scriptName);
    // The schema version that the program records in what it builds: its last upgrade step.
    const int version =
        QDir(sourceDir() + QStringLiteral("/db/upgrade/") + QFileInfo(scriptName).completeBaseName())
            .entryList({QStringLiteral("*.sql")}, QDir::Files)
            .size();
    const QString cacheDir = QStringLiteral(ZARVO_BINARY_DIR "/test-cache");
    const QString master = cacheDir + QLatin1Char('/') + scriptName + QLatin1Char('-') +
                           QString::fromLatin1(QCryptographicHash::hash(script.toUtf8(), QCryptographicHash::Sha1).toHex()) +
                           QStringLiteral("-%1.fdb").arg(version);
    if (!QFile::exists(master)) {
        QDir().mkpath(cacheDir);
        // Built under a name of this process and renamed, so parallel tests never see half a file.
        const QString building = master + QStringLiteral(".%1").arg(QCoreApplication::applicationPid());
        QFile::remove(building);
        {
            fb::Database db = fb::Database::create(embedded(building), false);
            db.executeScript(script);
            if (version > 0) {
                fb::Transaction tr(db);
                fb::Statement::run(tr, QStringLiteral("INSERT INTO SEMA_SURUM (SURUM) VALUES (:S)"),
                                   {{QStringLiteral("S"), version}});
                tr.commit();
            }
        }
        fb::Database::setForcedWrites(embedded(building), true);
        if (!QFile::rename(building, master)) QFile::remove(building);  // another process was first
    }
    QFile::remove(path);
    if (!QFile::copy(master, path)) throw std::runtime_error("cannot copy test database");
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

namespace {

void createVersionOne(const QString& path, const QString& fixture) {
    QFile f(sourceDir() + QStringLiteral("/tests/db/fixtures/") + fixture);
    if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read the version 1 schema");
    QFile::remove(path);
    {
        fb::Database db = fb::Database::create(embedded(path), false);
        db.executeScript(QString::fromUtf8(f.readAll()));
        fb::Transaction tr(db);
        fb::Statement::run(tr, QStringLiteral("INSERT INTO SEMA_SURUM (SURUM) VALUES (1)"));
        tr.commit();
    }
    fb::Database::setForcedWrites(embedded(path), true);
}

}  // namespace

void createFirstRecordedCompany(const QString& path) {
    createVersionOne(path, QStringLiteral("company_1.sql"));
}

void createFirstRecordedRegistry(const QString& path) {
    createVersionOne(path, QStringLiteral("registry_1.sql"));
}

EmptyDatabase::EmptyDatabase()
    : m_path(m_dir.file(QStringLiteral("test.fdb"))),
      m_db(fb::Database::create(embedded(m_path))) {}

}  // namespace testsupport
