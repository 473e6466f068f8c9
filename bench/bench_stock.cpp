// The stock windows on large data: the statement of an item with 50,000 movements (running
// remaining quantity shown), and "Tüm Kayıtlar" on the stock movements page of the large
// company (1,000,000 stock movements; fewer with ZARVO_BENCH_SCALE). Each window figure runs
// from the command to the first screen drawn with the event loop idle again; all_rows_ms is the
// time until the last row has arrived. Beside them, the bare statement of the same work: its
// first screen of rows, and all of them.
//
// Run: bench_stock [--benchmark_filter=...]. The statement's company (one item, 50,000
// movements) is built on the first run under the benchmark data folder.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>

#include "accounts/latest_n_selector.h"
#include "bench_data.h"
#include "core/paths.h"
#include "data/company_data.h"
#include "data/row_set.h"
#include "fb/statement.h"
#include "stock/frm_stok_hareket.h"
#include "stock/page_stok_hareketler.h"
#include "stock/stock_movement_support.h"
#include "ui/data_grid.h"

namespace {

QTemporaryDir& programFolder() {
    static QTemporaryDir dir;
    return dir;
}

fb::ConnectParams params(const QString& path) { return {path, QStringLiteral("SYSDBA"), {}}; }

void settle(QWidget& w) {
    w.repaint();
    QApplication::processEvents();
}

// The company of one item with 50,000 movements.
QString statementDatabase() {
    bench::Sizes sizes;
    sizes.accounts = 1;
    sizes.items = 1;
    sizes.accountMovements = 0;
    sizes.stockMovements = 50000;
    return bench::benchDatabase(bench::defaultBenchPath(sizes), sizes);
}

qint64 onlyItem(fb::Transaction& tr) {
    return fb::Statement::scalar(tr, QStringLiteral("select min(id) from stok_kart"), {}).toLongLong();
}

const QString kStatementSql =
    QStringLiteral("select ") + stock::kMovementsFrom +
    QStringLiteral(" where stok_hareket.stok_kart_id = :ID order by stok_hareket.id");

// The statement's query alone: the item's row, then its movements up to `rows` (0: all), every
// column read.
void bareStatement(benchmark::State& state, int rows) {
    fb::Database db = fb::Database::attach(params(statementDatabase()));
    fb::Transaction tr(db);
    const qint64 item = onlyItem(tr);
    fb::Statement card(tr, QStringLiteral("select * from stok_kart where id = :ID"));
    fb::Statement movements(tr, kStatementSql);
    qint64 read = 0;
    for (auto _ : state) {
        card.set(QStringLiteral("ID"), item);
        card.execute();
        while (card.next())
            for (int i = 0; i < card.columnCount(); ++i) benchmark::DoNotOptimize(card.value(i));
        movements.set(QStringLiteral("ID"), item);
        movements.execute();
        read = 0;
        while ((rows == 0 || read < rows) && movements.next()) {
            for (int i = 0; i < movements.columnCount(); ++i)
                benchmark::DoNotOptimize(movements.value(i));
            ++read;
        }
        movements.closeCursor();
    }
    state.counters["rows"] = double(read);
    tr.rollback();
}

void BM_StockStatementBareFirstRows(benchmark::State& state) {
    bareStatement(state, stock::kStatementFirstRows);
}
BENCHMARK(BM_StockStatementBareFirstRows)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_StockStatementBareAllRows(benchmark::State& state) { bareStatement(state, 0); }
BENCHMARK(BM_StockStatementBareAllRows)->Unit(benchmark::kMillisecond)->Iterations(5);

// Opens the statement window on the item and waits for its first screen; the label is the
// running quantity of the last row once every row is in.
void BM_StockStatementWindowOpen(benchmark::State& state) {
    data::CompanyData company;
    company.connectTo(params(statementDatabase()));
    const qint64 item = onlyItem(company.IBTransaction());
    data::RowSet& movements = company.rowSet(stock::kMovements);
    qint64 rows = 0;
    QString lastRemaining;
    double allRowsMs = 0;
    for (auto _ : state) {
        QElapsedTimer complete;
        complete.start();
        stock::prepareItemStatement(company, item);
        stock::Frm_Stok_Hareket window(company);
        window.resize(1280, 800);
        window.show();
        settle(window);
        state.PauseTiming();
        while (movements.isFetching()) QApplication::processEvents();
        allRowsMs += double(complete.elapsed());
        ui::DataGrid& grid = *window.grid();
        rows = grid.rowCount();
        lastRemaining = grid.text(grid.shownLineCount() - 1, QStringLiteral("KALAN"));
        window.reject();
        state.ResumeTiming();
    }
    state.counters["rows"] = double(rows);
    state.counters["all_rows_ms"] = allRowsMs / double(state.iterations());
    state.SetLabel(lastRemaining.toStdString());
    company.disconnect();
}
BENCHMARK(BM_StockStatementWindowOpen)->Unit(benchmark::kMillisecond)->Iterations(5);

QString largeCompany() {
    const bench::Sizes sizes = bench::scaledSizes();
    return bench::benchDatabase(bench::defaultBenchPath(sizes), sizes);
}

// Every stock movement with its item and account, newest first: the page's "Tüm Kayıtlar" as
// a bare statement, to its first screen (50 rows) and to its end.
void bareAllMovements(benchmark::State& state, int rows) {
    fb::Database db = fb::Database::attach(params(largeCompany()));
    fb::Transaction tr(db);
    fb::Statement movements(
        tr, QStringLiteral("select ") + stock::kMovementsFrom +
                QStringLiteral(" order by stok_hareket.id desc"));
    qint64 read = 0;
    for (auto _ : state) {
        movements.execute();
        read = 0;
        while ((rows == 0 || read < rows) && movements.next()) {
            for (int i = 0; i < movements.columnCount(); ++i)
                benchmark::DoNotOptimize(movements.value(i));
            ++read;
        }
        movements.closeCursor();
    }
    state.counters["rows"] = double(read);
    tr.rollback();
}

void BM_StockMovementsBareFirstScreen(benchmark::State& state) { bareAllMovements(state, 50); }
BENCHMARK(BM_StockMovementsBareFirstScreen)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_StockMovementsBareAllRows(benchmark::State& state) { bareAllMovements(state, 0); }
BENCHMARK(BM_StockMovementsBareAllRows)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_StockMovementsPageAllRecords(benchmark::State& state) {
    data::CompanyData company;
    company.connectTo(params(largeCompany()));
    stock::setAdministratorCheck([] { return true; });
    stock::Page_Stok_Hareketler page(company);
    page.resize(1280, 800);
    page.show();
    page.enter();
    settle(page);
    QPushButton* all = page.selector()->button(0);
    QPushButton* ten = page.selector()->button(10);
    data::RowSet& movements = company.rowSet(stock::kMovements);
    double allRowsMs = 0;
    qint64 rows = 0;
    for (auto _ : state) {
        QElapsedTimer complete;
        complete.start();
        all->click();
        settle(page);
        state.PauseTiming();
        while (movements.isFetching()) QApplication::processEvents();
        allRowsMs += double(complete.elapsed());
        rows = movements.rowCount();
        ten->click();
        settle(page);
        state.ResumeTiming();
    }
    state.counters["all_rows_ms"] = allRowsMs / double(state.iterations());
    state.counters["rows"] = double(rows);
    page.leave();
    company.disconnect();
}
BENCHMARK(BM_StockMovementsPageAllRecords)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    core::ProgramFolder::setOverride(programFolder().path());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
