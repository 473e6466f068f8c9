// "Tüm Kayıtlar" on the large company (1,000,000 movements; fewer with ZARVO_BENCH_SCALE):
// the movement list shown in a list widget (offscreen, 1000×700), sorted by the hidden key like
// the movements page, on a row set that reads in the background against one that reads every
// row in open().
//
// Counters, in milliseconds from the start of open():
//   first_screen_ms  the list is painted with its first rows and the event loop is free
//   all_rows_ms      the last row is in (and the list and its footers are exact)
//   max_stall_ms     the longest time the event loop was busy while rows arrived: how long a
//                    key press or a click may wait at worst
// The iteration time is all_rows_ms.
//
// Run: bench_incremental [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <vector>

#include "bench_data.h"
#include "data/row_set.h"
#include "ui/data_grid.h"

namespace {

using ui::GridBand;
using ui::GridColumn;
using ui::GridSort;

const QString kAll = QStringLiteral(
    "select cari_hareket.*,cari_kart.unvani from cari_hareket left outer join cari_kart on "
    "(cari_hareket.cari_kart_id = cari_kart.id) order by cari_hareket.id");

QString database() {
    const bench::Sizes sizes = bench::scaledSizes();
    return bench::benchDatabase(bench::defaultBenchPath(sizes), sizes);
}

// The movements page's list: date with the count, the hidden key sorted at first, amounts
// with their sums, the running balance.
ui::GridColumns columns() {
    return {
        GridColumn::forField("TARIH", "Tarih")
            .inBand(GridBand::Left)
            .asDate()
            .withFooter(ui::GridSummary::Count, ",0"),
        GridColumn::forField("ID", "")
            .inBand(GridBand::Left)
            .hidden()
            .sortedAtFirst(GridSort::Ascending),
        GridColumn::forField("UNVANI", "Cari Ünvanı"),
        GridColumn::forField("ACIKLAMA", "Açıklama"),
        GridColumn::forField("EVRAK_TIPI", "İşlem Şekli"),
        GridColumn::forField("EVRAK_NO", "Evrak No"),
        GridColumn::forField("VADE_TARIHI", "Vade Tarihi").asDate(),
        GridColumn::forField("ALACAK_TUTAR", "Alacak Tutar")
            .asMoney()
            .hidden()
            .withFooter(ui::GridSummary::Sum, ",0.00"),
        GridColumn::forField("BORC_TUTAR", "Borç Tutar")
            .asMoney()
            .hidden()
            .withFooter(ui::GridSummary::Sum, ",0.00"),
        GridColumn::forField("TUTAR", "İşlem Tutarı").inBand(GridBand::Right).asMoney(),
        GridColumn::forField("BORC_ALACAK", " ").inBand(GridBand::Right),
        GridColumn::running("BAKIYE", "Bakiye", {{"BORC_TUTAR", 1}, {"ALACAK_TUTAR", -1}})
            .inBand(GridBand::Right),
    };
}

struct Figures {
    double firstScreenMs = 0;
    double allRowsMs = 0;
    double maxStallMs = 0;
    int rows = 0;
};

// Opens the list once. firstRows 0 reads every row in open(); the page sorts by the key the
// rows arrive in, `sortBy` names another column to sort by instead.
Figures openList(fb::Transaction& tr, int firstRows, const char* sortBy) {
    data::RowSetDef def;
    def.name = QStringLiteral("Tbl_Cari_Hareket");
    def.sql = kAll;
    def.table = QStringLiteral("CARI_HAREKET");
    def.key = QStringLiteral("ID");
    data::RowSet rows(tr, def);
    rows.setIncremental(firstRows);
    ui::DataGrid grid;
    grid.setObjectName(QStringLiteral("hareketler"));
    grid.setColumns(columns());
    if (sortBy) grid.setSorting({{QString::fromLatin1(sortBy), GridSort::Ascending}});
    grid.setRowSet(&rows);
    grid.resize(1000, 700);
    grid.show();
    QApplication::processEvents();

    Figures f;
    QElapsedTimer clock;
    clock.start();
    rows.open();
    grid.repaint();  // paints now, as the event loop would at its next turn
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    f.firstScreenMs = double(clock.nsecsElapsed()) / 1e6;

    // A ticking timer sees the gaps between the turns of the event loop.
    QElapsedTimer sinceTick;
    sinceTick.start();
    QTimer tick;
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        f.maxStallMs = std::max(f.maxStallMs, double(sinceTick.nsecsElapsed()) / 1e6);
        sinceTick.restart();
    });
    if (rows.isFetching()) {
        QEventLoop loop;
        QObject::connect(&rows, &data::RowSet::fetchFinished, &loop, &QEventLoop::quit);
        tick.start();
        loop.exec();
        tick.stop();
    }
    f.allRowsMs = double(clock.nsecsElapsed()) / 1e6;
    f.rows = grid.rowCount();
    return f;
}

void run(benchmark::State& state, int firstRows, const char* sortBy) {
    fb::Database db = fb::Database::attach({database(), QStringLiteral("SYSDBA"), {}});
    fb::Transaction tr(db);
    std::vector<Figures> all;
    for (auto _ : state) {
        const Figures f = openList(tr, firstRows, sortBy);
        state.SetIterationTime(f.allRowsMs / 1000.0);
        all.push_back(f);
    }
    // Medians: the machine is shared and noisy.
    auto median = [&all](double Figures::*field) {
        std::vector<double> v;
        for (const Figures& f : all) v.push_back(f.*field);
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    state.counters["first_screen_ms"] = median(&Figures::firstScreenMs);
    state.counters["all_rows_ms"] = median(&Figures::allRowsMs);
    state.counters["max_stall_ms"] = median(&Figures::maxStallMs);
    state.counters["rows"] = all.empty() ? 0 : all.back().rows;
}

void BM_OpenAllAtOnce(benchmark::State& s) {
    run(s, 0, nullptr);
}
void BM_OpenIncremental(benchmark::State& s) {
    run(s, 200, nullptr);
}
// Sorted by a text the rows do not arrive in: the list re-sorts now and then while rows come.
void BM_OpenIncrementalSortedByTitle(benchmark::State& s) {
    run(s, 200, "UNVANI");
}
BENCHMARK(BM_OpenAllAtOnce)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_OpenIncremental)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_OpenIncrementalSortedByTitle)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
