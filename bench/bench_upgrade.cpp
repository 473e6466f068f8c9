// The upgrade of the large company across one version step that adds indexes (version 1 to 2:
// card and date on account and stock movements), through the program's upgrade and as the bare
// statements of the same step, each on a fresh copy of the database at version 1. Prints the
// figures; the database is built once by the shared data generator.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

#include "bench_data.h"
#include "data/schema_upgrade.h"
#include "fb/script.h"
#include "fb/statement.h"

namespace {

fb::ConnectParams embedded(const QString& path) {
    return {path, QStringLiteral("SYSDBA"), {}};
}

// A copy of the database taken back to version 1: the indexes of step 2 gone, its record too.
QString versionOneCopy(const QString& source, const QString& name) {
    const QString copy = QFileInfo(source).path() + QLatin1Char('/') + name;
    QFile::remove(copy);
    if (!QFile::copy(source, copy)) {
        std::fprintf(stderr, "cannot copy %s\n", qPrintable(source));
        std::exit(1);
    }
    fb::Database db = fb::Database::attach(embedded(copy));
    for (const char* sql : {"DROP INDEX CARI_HAREKET_CARI_TARIH", "DROP INDEX STOK_HAREKET_STOK_TARIH",
                            "DELETE FROM SEMA_SURUM", "INSERT INTO SEMA_SURUM (SURUM) VALUES (1)"}) {
        fb::Transaction tr(db);
        fb::Statement::run(tr, QString::fromLatin1(sql));
        tr.commit();
    }
    return copy;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (data::currentSchemaVersion(data::Schema::Company) != 2) {
        // The copy is made by undoing step 2; a later step needs its own undoing here.
        std::fprintf(stderr, "bench_upgrade measures the step to version 2 only\n");
    }
    const bench::Sizes sizes = bench::scaledSizes();
    const QString source = bench::benchDatabase(bench::defaultBenchPath(sizes), sizes);
    std::printf("database: %d account movements, %d stock movements, %.0f MB\n", sizes.accountMovements,
                sizes.stockMovements, QFileInfo(source).size() / 1e6);

    // Bare SQL: the statements of the step in one transaction and its record.
    {
        const QString copy = versionOneCopy(source, QStringLiteral("upgrade-bare.fdb"));
        fb::Database db = fb::Database::attach(embedded(copy));
        QElapsedTimer t;
        t.start();
        fb::Transaction tr(db);
        for (const fb::ScriptStatement& s :
             fb::splitScript(data::upgradeStepScript(data::Schema::Company, 2)))
            fb::runStatement(tr, s.sql);
        fb::Statement::run(tr, QStringLiteral("INSERT INTO SEMA_SURUM (SURUM) VALUES (2)"));
        tr.commit();
        std::printf("bare SQL, step 1 -> 2:         %8.2f s\n", t.elapsed() / 1000.0);
        db.close();
        QFile::remove(copy);
    }
    // The program's upgrade: version check, other connections, the step, its record.
    {
        const QString copy = versionOneCopy(source, QStringLiteral("upgrade-program.fdb"));
        fb::Database db = fb::Database::attach(embedded(copy));
        QElapsedTimer t;
        t.start();
        data::upgradeSchema(db, data::Schema::Company);
        std::printf("data::upgradeSchema, 1 -> 2:   %8.2f s\n", t.elapsed() / 1000.0);
        std::printf("version after: %d\n", data::schemaVersion(db));
        db.close();
        QFile::remove(copy);
    }
    return 0;
}
