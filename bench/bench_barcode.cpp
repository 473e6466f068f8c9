// A barcode reader sends several codes a second: one scan in the entry mode of the barcode
// window, from Enter to the committed movement and the cleared field, through the real window
// (offscreen), beside the bare statements of the same round trip (find the item by its
// barcode, insert the movement, commit). A third figure is a scan of a part of a barcode, the
// path that no index serves.
//
// Run: bench_barcode [--benchmark_filter=...]. By default a small company (1,000 items,
// 20,000 stock movements) built on the first run under the benchmark data folder;
// ZARVO_BENCH_LARGE=1 takes the large company of the other benchmarks (ZARVO_BENCH_SCALE
// shrinks it). Every run works on a copy, so the movements it records stay out of the shared
// database. Medians of five repetitions are reported.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "bench_data.h"
#include "core/decimal.h"
#include "data/company_data.h"
#include "fb/statement.h"
#include "stock/frm_barkod_okut.h"

namespace {

fb::ConnectParams params(const QString& path) {
    return {path, QStringLiteral("SYSDBA"), {}};
}

bench::Sizes companySizes() {
    if (qEnvironmentVariableIntValue("ZARVO_BENCH_LARGE") == 1) return bench::scaledSizes();
    bench::Sizes sizes;
    sizes.accounts = 100;
    sizes.items = 1000;
    sizes.accountMovements = 1000;
    sizes.stockMovements = 20000;
    return sizes;
}

// The company of the run: a copy of the benchmark database whose items all have a barcode.
struct Company {
    QTemporaryDir dir;
    QString path;
    int items = 0;

    Company() {
        const bench::Sizes sizes = companySizes();
        const QString source = bench::benchDatabase(bench::defaultBenchPath(sizes), sizes);
        path = dir.filePath(QStringLiteral("barkod.fdb"));
        if (!QFile::copy(source, path)) qFatal("cannot copy %s", qPrintable(source));
        QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        fb::Database db = fb::Database::attach(params(path));
        fb::Transaction tr(db);
        fb::Statement::run(tr, QStringLiteral("update STOK_KART set BARKOD = '869' || "
                                              "lpad(cast(ID as varchar(10)), 10, '0')"));
        items = int(fb::Statement::scalar(tr, QStringLiteral("select count(*) from STOK_KART"))
                        .toLongLong());
        tr.commit();
    }

    // The barcode of the n-th item (ids run from 1 in the generated company).
    static QString barcode(int n) {
        return QStringLiteral("869") + QStringLiteral("%1").arg(n, 10, 10, QLatin1Char('0'));
    }
};

Company& company() {
    static Company instance;
    return instance;
}

// Enter in the barcode field of the open window: the field is filled as a reader types it
// (not measured), the figure runs from Enter until the movement is committed and the field is
// empty again.
void BM_ScanEntryWindow(benchmark::State& state) {
    Company& c = company();
    data::CompanyData data;
    data.connectTo(params(c.path));
    stock::Frm_Barkod_Okut window(data, stock::BarcodeMode::Entry);
    window.show();
    QApplication::processEvents();
    QLineEdit* field = window.barcodeField();
    field->setFocus();
    int n = 0;
    for (auto _ : state) {
        field->setText(Company::barcode(n++ % c.items + 1));
        QElapsedTimer t;
        t.start();
        QTest::keyClick(field, Qt::Key_Return);
        const qint64 ns = t.nsecsElapsed();
        if (!field->text().isEmpty()) state.SkipWithError("the scan was not recorded");
        state.SetIterationTime(double(ns) / 1e9);
    }
    window.reject();
    data.disconnect();
}
BENCHMARK(BM_ScanEntryWindow)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(100)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The same round trip in bare statements on one connection.
void BM_ScanEntryBareSql(benchmark::State& state) {
    Company& c = company();
    fb::Database db = fb::Database::attach(params(c.path));
    fb::Transaction tr(db);
    // The window's lookup: the folded barcode through its index (digits fold to themselves).
    fb::Statement find(tr, QStringLiteral("select first 11 ID from STOK_KART where "
                                          "LOWER(REPLACE(REPLACE(BARKOD COLLATE UTF8, 'İ', 'i'), "
                                          "'I', 'ı')) = :B"));
    fb::Statement insert(
        tr, QStringLiteral("insert into STOK_HAREKET (ID, STOK_KART_ID, TARIH, ISLEM_YERI, MIKTAR, "
                           "GIRIS_CIKIS, HAREKET_TIPI) values (gen_id(GEN_STOK_HAREKET_ID, 1), :S, "
                           ":T, 'SH', :M, 'G', 'AÇIK HESAP')"));
    const QVariant one = QVariant::fromValue(core::Decimal::fromInteger(1));
    double commitUs = 0;
    int n = 0;
    for (auto _ : state) {
        const QString code = Company::barcode(n++ % c.items + 1);
        QElapsedTimer t;
        t.start();
        find.set(QStringLiteral("B"), code);
        find.execute();
        qint64 item = 0;
        int found = 0;
        while (find.next()) {
            item = find.value(0).toLongLong();
            ++found;
        }
        if (found == 1) {
            insert.set(QStringLiteral("S"), item);
            insert.set(QStringLiteral("T"), QDate::currentDate());
            insert.set(QStringLiteral("M"), one);
            insert.execute();
            const qint64 beforeCommit = t.nsecsElapsed();
            tr.commitRetaining();
            commitUs += double(t.nsecsElapsed() - beforeCommit) / 1e3;
        }
        const qint64 ns = t.nsecsElapsed();
        if (found != 1) state.SkipWithError("no item for the barcode");
        state.SetIterationTime(double(ns) / 1e9);
    }
    // The share of the forced write to disk that every commit waits for.
    state.counters["commit_us"] = commitUs / double(state.iterations());
    tr.commit();
}
BENCHMARK(BM_ScanEntryBareSql)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(100)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// A scan of the last digits of a barcode: no barcode equals it, so every barcode is searched
// for it (no index serves a contained text).
void BM_ScanPartOfBarcodeWindow(benchmark::State& state) {
    Company& c = company();
    data::CompanyData data;
    data.connectTo(params(c.path));
    stock::Frm_Barkod_Okut window(data, stock::BarcodeMode::Entry);
    window.show();
    QApplication::processEvents();
    QLineEdit* field = window.barcodeField();
    field->setFocus();
    int n = 0;
    for (auto _ : state) {
        field->setText(Company::barcode(n++ % c.items + 1).right(6));
        QElapsedTimer t;
        t.start();
        QTest::keyClick(field, Qt::Key_Return);
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
    }
    window.reject();
    data.disconnect();
}
BENCHMARK(BM_ScanPartOfBarcodeWindow)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(100)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
