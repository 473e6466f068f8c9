// Opening the movements list on every movement of the large company ("Tüm Kayıtlar"): the row
// set against a bare fetch of the same rows through the access layer. Reports time and memory.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>

#include "bench_data.h"
#include "data/company_data.h"
#include "fb/statement.h"

namespace {

// Each movement is joined with its account's title and ordered newest first. Both benchmarks use
// this SQL, so they fetch the same rows.
const QString kAll = QStringLiteral(
    "select cari_hareket.*,cari_kart.unvani from cari_hareket left outer join cari_kart on "
    "(cari_hareket.cari_kart_id = cari_kart.id) order by cari_hareket.id desc");

// Resident and peak resident memory of the process, in MB.
double procStatusMb(const char* key) {
    QFile f(QStringLiteral("/proc/self/status"));
    // Returns 0 where /proc is unavailable, so the memory counters then read as zero.
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key)) return line.mid(int(qstrlen(key))).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

QString database() {
    const bench::Sizes sizes = bench::scaledSizes();
    return bench::benchDatabase(bench::defaultBenchPath(sizes), sizes);
}

// rss_mb is the growth in resident size since the benchmark started. peak_mb is the whole
// process's peak, which includes earlier benchmarks in the same run.
void report(benchmark::State& state, qint64 rows, double rssBefore) {
    state.counters["rows"] = double(rows);
    state.counters["rss_mb"] = procStatusMb("VmRSS:") - rssBefore;
    state.counters["peak_mb"] = procStatusMb("VmHWM:");
}

void BM_BareFetch(benchmark::State& state) {
    fb::Database db = fb::Database::attach({database(), QStringLiteral("SYSDBA"), {}});
    const double before = procStatusMb("VmRSS:");
    qint64 rows = 0;
    for (auto _ : state) {
        // A new transaction is opened each iteration, and rows is reset so the counter reflects
        // only the last pass.
        fb::Transaction tr(db);
        fb::Statement s(tr, kAll);
        s.execute();
        rows = 0;
        while (s.next()) {
            // DoNotOptimize keeps the value reads from being dropped, so each column is really
            // converted.
            for (int i = 0; i < s.columnCount(); ++i) benchmark::DoNotOptimize(s.value(i));
            ++rows;
        }
    }
    report(state, rows, before);
}
BENCHMARK(BM_BareFetch)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RowSetOpenAll(benchmark::State& state) {
    data::CompanyData company;
    company.connectTo({database(), QStringLiteral("SYSDBA"), {}});
    // The named row set from the company module has its query replaced with the same SQL as the
    // bare fetch.
    data::RowSet& movements = company.rowSet(QStringLiteral("Tbl_Cari_Hareket"));
    movements.setSql(kAll);
    const double before = procStatusMb("VmRSS:");
    for (auto _ : state) {
        // Closing first makes each open reload every row from scratch. The row count is read after
        // the last open, before the close below.
        movements.close();
        movements.open();
    }
    report(state, movements.rowCount(), before);
    movements.close();
    company.disconnect();
}
BENCHMARK(BM_RowSetOpenAll)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
