// Backup and restore of the large company (a million account and a million stock movements):
// the time gbak takes to write the backup, the time its verification takes (a restore into a
// scratch file and the check queries), the time of a restore into a new database, and the size
// of the backup file. One run each: these take minutes, and the figures vary with the disk.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

#include "bench_data.h"
#include "data/backup.h"
#include "fb/error.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const bench::Sizes sizes = bench::scaledSizes();
    const QString database = bench::benchDatabase(bench::defaultBenchPath(sizes), sizes);
    const fb::ConnectParams company{database, QStringLiteral("SYSDBA"), {}};
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bench.fbk"));
    try {
        QElapsedTimer clock;
        qint64 verifyStarted = -1;
        clock.start();
        data::backupDatabase(company, file, [&](const QString& step) {
            if (verifyStarted < 0 && step == QStringLiteral("Yedek doğrulanıyor"))
                verifyStarted = clock.elapsed();
        });
        const qint64 total = clock.elapsed();

        clock.restart();
        data::restoreDatabase(
            file, {dir.filePath(QStringLiteral("geri.fdb")), QStringLiteral("SYSDBA"), {}});
        const qint64 restore = clock.elapsed();

        std::printf("database:            %s (%.1f MB; %d account, %d stock movements)\n",
                    qPrintable(database), double(QFileInfo(database).size()) / 1048576.0,
                    sizes.accountMovements, sizes.stockMovements);
        std::printf("backup (gbak -b):    %.1f s\n", double(verifyStarted) / 1000.0);
        std::printf("verification:        %.1f s (restore into a scratch file and the check)\n",
                    double(total - verifyStarted) / 1000.0);
        std::printf("backupDatabase:      %.1f s in all\n", double(total) / 1000.0);
        std::printf("restoreDatabase:     %.1f s\n", double(restore) / 1000.0);
        std::printf("backup file size:    %.1f MB\n", double(QFileInfo(file).size()) / 1048576.0);
    } catch (const fb::DbError& e) {
        std::fprintf(stderr, "%s\n%s\n", qPrintable(e.text()), qPrintable(e.detail()));
        return 1;
    }
    return 0;
}
