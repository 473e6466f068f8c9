/*
 * Builds the large company database the benchmarks run on, or reuses it if it already exists.
 * scaledSizes shrinks the default sizes by an environment divisor. defaultBenchPath names the file
 * after the movement counts and a hash of the schema script. benchDatabase either brings an
 * existing file up to date, or fills a new ".part" file with cards, then movements that point at
 * them, and runs the statements of upgrade step 4. The file is renamed to its final path only at
 * the very end, so a run that stops early never leaves a half-filled database there.
 */
#include "bench_data.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <cstdio>
#include <random>

#include "core/decimal.h"
#include "data/schema.h"
#include "data/schema_upgrade.h"
#include "fb/script.h"
#include "fb/statement.h"

namespace bench {
namespace {

using core::Decimal;

// Every attach in this file goes through these parameters: SYSDBA, with the third field left
// empty.
fb::ConnectParams embedded(const QString& path) { return {path, QStringLiteral("SYSDBA"), {}}; }

// The leading "\r" overwrites the same stderr line each time. The newline is printed only once
// done equals total, so the last count stays visible, e.g. "cari hareket: 20000/1000000 (12 s)".
void progress(const char* what, int done, int total, const QElapsedTimer& t) {
    std::fprintf(stderr, "\r%s: %d/%d (%.0f s)", what, done, total, double(t.elapsed()) / 1000.0);
    if (done == total) std::fprintf(stderr, "\n");
}

}  // namespace

Sizes scaledSizes() {
    Sizes s;
    // This is 0 when the variable is unset or not a number, so 0 and 1 both keep the defaults.
    const int scale = qEnvironmentVariableIntValue("ZARVO_BENCH_SCALE");
    if (scale > 1) {
        // With scale 100, accounts go from 10000 to 100 and movements from 1000000 to 10000. With
        // scale 1000, items would be 1, but std::max keeps them at 10.
        s.accounts = std::max(10, s.accounts / scale);
        s.items = std::max(10, s.items / scale);
        s.accountMovements /= scale;
        s.stockMovements /= scale;
    }
    return s;
}

QString defaultBenchPath(const Sizes& sizes) {
    // Named after the schema too, so a changed schema gets a database of its own.
    const QByteArray schema = QCryptographicHash::hash(data::schemaScript(data::Schema::Company).toUtf8(),
                                                       QCryptographicHash::Sha1)
                                  .toHex()
                                  .left(10);
    return QStringLiteral(ZARVO_BENCH_DATA_DIR "/company-%1-%2-%3.fdb")
        .arg(sizes.accountMovements)
        .arg(sizes.stockMovements)
        .arg(QString::fromLatin1(schema));
}

QString benchDatabase(const QString& path, Sizes sizes) {
    // An existing file is reused as it is; only the schema upgrade is applied to it.
    if (QFileInfo::exists(path)) {
        // Generated under an earlier schema version (the file's name follows the schema
        // script only): brought up to date as a login would, so the program connects to it.
        data::bringUpToDate(embedded(path), data::Schema::Company, [] {}, {});
        return path;
    }
    QDir().mkpath(QFileInfo(path).path());
    const QString partial = path + QStringLiteral(".part");
    // Removes any leftover ".part" file, so creation starts from an empty file.
    QFile::remove(partial);
    data::createDatabase(embedded(partial), data::Schema::Company);
    // The bulk load runs without forced writes; the file is switched back before use.
    fb::Database::setForcedWrites(embedded(partial), false);
    {
        fb::Database db = fb::Database::attach(embedded(partial));
        fb::Transaction tr(db);
        // The fixed seed gives the same sequence of random values on every build. Dates still
        // depend on the current day.
        std::mt19937 rng(42);
        // Both ends of the range can be drawn.
        auto between = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        QElapsedTimer t;
        t.start();

        fb::Statement account(tr, QStringLiteral(
            "INSERT INTO CARI_KART (ID, CARI_KODU, UNVANI, IL, CARI_GRUP_ID) "
            "VALUES (NEXT VALUE FOR GEN_CARI_KART_ID, :KOD, :UNVAN, :IL, -1)"));
        for (int i = 1; i <= sizes.accounts; ++i) {
            // Codes are zero-padded to six digits, e.g. i = 7 gives "120.000007".
            account.set(QStringLiteral("KOD"), QStringLiteral("120.%1").arg(i, 6, 10, QLatin1Char('0')));
            account.set(QStringLiteral("UNVAN"), QStringLiteral("Cari Hesap %1 Ticaret Ltd. Şti.").arg(i));
            account.set(QStringLiteral("IL"), i % 2 ? QStringLiteral("İSTANBUL") : QStringLiteral("İZMİR"));
            account.execute();
        }
        fb::Statement item(tr, QStringLiteral(
            "INSERT INTO STOK_KART (ID, KODU, ADI, BIRIM, STOK_GRUP_ID, ALIS_FIYATI, SATIS_FIYATI) "
            "VALUES (NEXT VALUE FOR GEN_STOK_KART_ID, :KOD, :AD, 'ADET', -1, :F, :F)"));
        for (int i = 1; i <= sizes.items; ++i) {
            item.set(QStringLiteral("KOD"), QStringLiteral("STK-%1").arg(i, 6, 10, QLatin1Char('0')));
            item.set(QStringLiteral("AD"), QStringLiteral("Ürün %1").arg(i));
            item.set(QStringLiteral("F"), QVariant::fromValue(Decimal(between(100, 100000), 2)));
            item.execute();
        }
        // Commits the cards but keeps the transaction and its prepared statements usable for the
        // movements.
        tr.commitRetaining();

        const QDate start = QDate::currentDate().addYears(-3);
        fb::Statement movement(tr, QStringLiteral(
            "INSERT INTO CARI_HAREKET (ID, CARI_KART_ID, TARIH, ACIKLAMA, EVRAK_TIPI, EVRAK_NO, "
            "BORC_ALACAK, TUTAR, ISLEM_YERI, VADE_TARIHI) VALUES (NEXT VALUE FOR GEN_CARI_HAREKET_ID, "
            ":CARI, :TARIH, 'FATURA', 'FATURA', :NO, :BA, :TUTAR, 'CH', :VADE)"));
        for (int i = 1; i <= sizes.accountMovements; ++i) {
            // Dates fall between three years ago and 1095 days after that.
            const QDate date = start.addDays(between(0, 1095));
            movement.set(QStringLiteral("CARI"), between(1, sizes.accounts));
            movement.set(QStringLiteral("TARIH"), date);
            movement.set(QStringLiteral("NO"), QStringLiteral("E-%1").arg(i));
            movement.set(QStringLiteral("BA"), between(0, 1) ? QStringLiteral("B") : QStringLiteral("A"));
            movement.set(QStringLiteral("TUTAR"), QVariant::fromValue(Decimal(between(100, 10000000), 2)));
            // Only every fourth movement gets a due date, 30 days after its date. For i = 4 or 8
            // it is set; for i = 1, 2 or 3 it is null.
            movement.set(QStringLiteral("VADE"), i % 4 ? fb::null() : QVariant(date.addDays(30)));
            movement.execute();
            // Commits every 20000 rows and after the last one. At 10000 movements that means a
            // single commit, at i = 10000.
            if (i % 20000 == 0 || i == sizes.accountMovements) {
                tr.commitRetaining();
                progress("cari hareket", i, sizes.accountMovements, t);
            }
        }
        fb::Statement stock(tr, QStringLiteral(
            "INSERT INTO STOK_HAREKET (ID, STOK_KART_ID, TARIH, ACIKLAMA, HAREKET_TIPI, EVRAK_NO, "
            "GIRIS_CIKIS, ISLEM_YERI, BIRIM, MIKTAR, BIRIM_FIYAT) VALUES (NEXT VALUE FOR "
            "GEN_STOK_HAREKET_ID, :STOK, :TARIH, 'FATURA', 'FATURA', :NO, :GC, 'SH', 'ADET', :M, :F)"));
        for (int i = 1; i <= sizes.stockMovements; ++i) {
            stock.set(QStringLiteral("STOK"), between(1, sizes.items));
            stock.set(QStringLiteral("TARIH"), start.addDays(between(0, 1095)));
            stock.set(QStringLiteral("NO"), QStringLiteral("S-%1").arg(i));
            // A draw of 1 or 2 gives "C" and a draw of 0 gives "G", so about two thirds of stock
            // movements are "C".
            stock.set(QStringLiteral("GC"), between(0, 2) ? QStringLiteral("C") : QStringLiteral("G"));
            stock.set(QStringLiteral("M"), QVariant::fromValue(Decimal(between(1, 5000), 2)));
            stock.set(QStringLiteral("F"), QVariant::fromValue(Decimal(between(100, 100000), 2)));
            stock.execute();
            if (i % 20000 == 0 || i == sizes.stockMovements) {
                tr.commitRetaining();
                progress("stok hareket", i, sizes.stockMovements, t);
            }
        }
        tr.commit();
        // The index statistics as a database upgraded to version 4 (or restored) has them:
        // taken when the indexes were built, they describe the empty tables.
        fb::Transaction st(db);
        // Statements that are only COMMIT are skipped, because the transaction st is committed
        // once, after the loop.
        for (const fb::ScriptStatement& s : fb::splitScript(data::upgradeStepScript(data::Schema::Company, 4)))
            if (s.sql.trimmed().compare(QLatin1String("COMMIT"), Qt::CaseInsensitive) != 0)
                fb::runStatement(st, s.sql);
        st.commit();
    }
    // Forced writes are switched back on while the file still has its ".part" name, so the final
    // file never appears with them off.
    fb::Database::setForcedWrites(embedded(partial), true);
    // The rename comes last, so the final path only ever holds a database that was fully built.
    QFile::rename(partial, path);
    return path;
}

}  // namespace bench
