// The list widget on every account movement of the large company (1,000,000 rows; fewer with
// ZARVO_BENCH_SCALE): sorting by a text column and by an amount, a "contains" filter, the
// running balance, and what drawing costs. "Cold" runs start from a model that has read
// nothing yet (the first click on a header); "warm" runs reuse what the model has read.
//
// Run: bench_grid [--benchmark_filter=...]. Opening the row set itself (about 20 s for a
// million rows) happens once, before the first benchmark, and is not measured here.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollBar>
#include <memory>

#include "bench_data.h"
#include "data/row_set.h"
#include "ui/data_grid.h"
#include "ui/grid_model.h"

namespace {

using ui::GridBand;
using ui::GridColumn;
using ui::GridSort;

struct Movements {
    fb::Database db;
    std::unique_ptr<fb::Transaction> tr;
    std::unique_ptr<data::RowSet> rows;
};

Movements* g_movements = nullptr;

data::RowSet& movements() {
    if (!g_movements) {
        const bench::Sizes sizes = bench::scaledSizes();
        const QString path = bench::benchDatabase(bench::defaultBenchPath(sizes), sizes);
        g_movements = new Movements;
        g_movements->db = fb::Database::attach({path, QStringLiteral("SYSDBA"), {}});
        g_movements->tr = std::make_unique<fb::Transaction>(g_movements->db);
        data::RowSetDef def;
        def.name = QStringLiteral("Tbl_Cari_Hareket");
        def.sql = QStringLiteral(
            "select cari_hareket.*, cari_kart.unvani from cari_hareket left outer join cari_kart "
            "on "
            "cari_hareket.cari_kart_id = cari_kart.id order by cari_hareket.id desc");
        g_movements->rows = std::make_unique<data::RowSet>(*g_movements->tr, def);
        g_movements->rows->open();
    }
    return *g_movements->rows;
}

ui::GridColumns columns() {
    return {
        GridColumn::forField("TARIH", "Tarih")
            .inBand(GridBand::Left)
            .asDate()
            .withFooter(ui::GridSummary::Count, ",0"),
        GridColumn::forField("ID", "").inBand(GridBand::Left).hidden(),
        GridColumn::forField("UNVANI", "Cari Ünvanı"),
        GridColumn::forField("ACIKLAMA", "Açıklama"),
        GridColumn::forField("EVRAK_TIPI", "İşlem Şekli"),
        GridColumn::forField("EVRAK_NO", "Evrak No"),
        GridColumn::forField("VADE_TARIHI", "Vade Tarihi").asDate(),
        GridColumn::forField("BORC_TUTAR", "Borç Tutar").asMoney().hidden(),
        GridColumn::forField("ALACAK_TUTAR", "Alacak Tutar").asMoney().hidden(),
        GridColumn::forField("TUTAR", "İşlem Tutarı")
            .inBand(GridBand::Right)
            .asMoney()
            .withFooter(ui::GridSummary::Sum, ",0.00"),
        GridColumn::forField("BORC_ALACAK", " ").inBand(GridBand::Right),
        GridColumn::running("BAKIYE", "Bakiye", {{"BORC_TUTAR", 1}, {"ALACAK_TUTAR", -1}})
            .inBand(GridBand::Right),
    };
}

// A model that has read nothing but what showing the list needs (the running balance).
std::unique_ptr<ui::GridModel> freshModel() {
    auto model = std::make_unique<ui::GridModel>(columns());
    model->setRowSet(&movements());
    return model;
}

void sortCold(benchmark::State& state, const char* column, GridSort order) {
    for (auto _ : state) {
        state.PauseTiming();
        auto model = freshModel();
        const int c = model->columnOf(QString::fromLatin1(column));
        state.ResumeTiming();
        model->setSort({{c, order}});
        state.PauseTiming();
        model.reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = movements().rowCount();
}

void sortWarm(benchmark::State& state, const char* column) {
    auto model = freshModel();
    const int c = model->columnOf(QString::fromLatin1(column));
    model->setSort({{c, GridSort::Ascending}});
    bool descending = true;
    for (auto _ : state) {
        model->setSort({{c, descending ? GridSort::Descending : GridSort::Ascending}});
        descending = !descending;
    }
    state.counters["rows"] = movements().rowCount();
}

void BM_SortByTitleCold(benchmark::State& s) {
    sortCold(s, "UNVANI", GridSort::Ascending);
}
void BM_SortByDocumentNoCold(benchmark::State& s) {
    sortCold(s, "EVRAK_NO", GridSort::Ascending);
}
void BM_SortByAmountCold(benchmark::State& s) {
    sortCold(s, "TUTAR", GridSort::Descending);
}
void BM_SortByTitleWarm(benchmark::State& s) {
    sortWarm(s, "UNVANI");
}
void BM_SortByDocumentNoWarm(benchmark::State& s) {
    sortWarm(s, "EVRAK_NO");
}
void BM_SortByAmountWarm(benchmark::State& s) {
    sortWarm(s, "TUTAR");
}
BENCHMARK(BM_SortByTitleCold)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SortByDocumentNoCold)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SortByAmountCold)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SortByTitleWarm)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SortByDocumentNoWarm)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SortByAmountWarm)->Unit(benchmark::kMillisecond)->Iterations(5);

// "contains" on the title: the first letter typed reads the column, each further one only
// compares the distinct titles and walks the rows.
void BM_FilterContainsCold(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto model = freshModel();
        const int c = model->columnOf(QStringLiteral("UNVANI"));
        state.ResumeTiming();
        model->setFilter(c, {QStringLiteral("hesap 12"), false});
        benchmark::DoNotOptimize(model->filteredRowCount());
        state.PauseTiming();
        model.reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = movements().rowCount();
}
BENCHMARK(BM_FilterContainsCold)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_FilterContainsWarm(benchmark::State& state) {
    auto model = freshModel();
    const int c = model->columnOf(QStringLiteral("UNVANI"));
    model->setFilter(c, {QStringLiteral("hesap"), false});
    const QString typed[] = {QStringLiteral("hesap 1"), QStringLiteral("hesap 12"),
                             QStringLiteral("HESAP 123")};
    int i = 0;
    qint64 shown = 0;
    for (auto _ : state) {
        model->setFilter(c, {typed[i++ % 3], false});
        shown = model->filteredRowCount();
    }
    state.counters["rows"] = movements().rowCount();
    state.counters["shown"] = double(shown);
}
BENCHMARK(BM_FilterContainsWarm)->Unit(benchmark::kMillisecond)->Iterations(9);

// A filter on a column with a million distinct texts.
void BM_FilterDocumentNoCold(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto model = freshModel();
        const int c = model->columnOf(QStringLiteral("EVRAK_NO"));
        state.ResumeTiming();
        model->setFilter(c, {QStringLiteral("77"), false});
        benchmark::DoNotOptimize(model->filteredRowCount());
        state.PauseTiming();
        model.reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = movements().rowCount();
}
BENCHMARK(BM_FilterDocumentNoCold)->Unit(benchmark::kMillisecond)->Iterations(3);

// The running balance: read from the row set the first time (with the rest of showing the
// list), afterwards recomputed over the new order after every sort or filter.
void BM_RunningValueCold(benchmark::State& state) {
    for (auto _ : state) {
        auto model = freshModel();
        benchmark::DoNotOptimize(model->rowCount());
        state.PauseTiming();
        model.reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = movements().rowCount();
}
BENCHMARK(BM_RunningValueCold)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_RunningValueRecompute(benchmark::State& state) {
    auto model = freshModel();
    for (auto _ : state) model->setAllExpanded(true);  // items and running values again
    state.counters["rows"] = movements().rowCount();
}
BENCHMARK(BM_RunningValueRecompute)->Unit(benchmark::kMillisecond)->Iterations(9);

// data() for one screen of cells at the top and at the bottom of the sorted list: the cost
// per cell must not depend on the row's place or the list's length.
void BM_DataPerCell(benchmark::State& state) {
    static std::unique_ptr<ui::GridModel> model;
    if (!model) {
        model = freshModel();
        model->setSort({{model->columnOf(QStringLiteral("UNVANI")), GridSort::Ascending}});
    }
    const int screen = 40;
    const int first = state.range(0) == 0 ? 0 : model->rowCount() - screen;
    qint64 cells = 0;
    for (auto _ : state) {
        for (int r = first; r < first + screen; ++r)
            for (int c = 0; c < model->columnCount(); ++c) {
                benchmark::DoNotOptimize(model->data(model->index(r, c), Qt::DisplayRole));
                ++cells;
            }
    }
    state.SetItemsProcessed(cells);
}
BENCHMARK(BM_DataPerCell)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The widget: attaching the million rows, and drawing one screen after a page of scrolling.
void BM_GridAttach(benchmark::State& state) {
    for (auto _ : state) {
        ui::DataGrid grid;
        grid.setColumns(columns());
        grid.resize(1280, 720);
        grid.show();
        grid.setRowSet(&movements());
        QApplication::processEvents();
        state.PauseTiming();
        grid.setRowSet(nullptr);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GridAttach)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_GridScrollFrame(benchmark::State& state) {
    ui::DataGrid grid;
    grid.setColumns(columns());
    grid.resize(1280, 720);
    grid.show();
    grid.setRowSet(&movements());
    grid.setSorting({{QStringLiteral("UNVANI"), GridSort::Ascending}});
    QApplication::processEvents();
    QScrollBar* bar = grid.findChild<QScrollBar*>(QStringLiteral("liste_dikey"));
    // Pages spread over the whole list, so the rows drawn come from everywhere.
    const int pages = 50;
    int page = 0;
    for (auto _ : state) {
        bar->setValue(int(qint64(bar->maximum()) * (page++ % pages) / pages));
        benchmark::DoNotOptimize(grid.grab());
    }
    grid.setRowSet(nullptr);
}
BENCHMARK(BM_GridScrollFrame)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_movements) {
        g_movements->rows.reset();
        g_movements->tr.reset();
        delete g_movements;
    }
    return 0;
}
