// The accounts windows on large data: the statement window of an account with 50,000
// movements (running balance shown), and the movements page's "Tüm Kayıtlar" on the large
// company (1,000,000 movements; fewer with ZARVO_BENCH_SCALE). Each figure runs from the
// command to the first screen drawn with the event loop idle again; all_rows_ms is the time
// until the last row has arrived.
//
// Run: bench_accounts [--benchmark_filter=...]. The statement's company (one account, 50,000
// movements) is built on the first run under the benchmark data folder.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>

#include "accounts/frm_cari_hareket.h"
#include "accounts/latest_n_selector.h"
#include "accounts/page_cari_hareketler.h"
#include "bench_data.h"
#include "core/paths.h"
#include "data/company_data.h"
#include "data/row_set.h"
#include "fb/statement.h"
#include "ui/data_grid.h"

namespace {

// The program folder of the run: layout files are written and read there, not in the user's.
QTemporaryDir& programFolder() {
    static QTemporaryDir dir;
    return dir;
}

fb::ConnectParams params(const QString& path) { return {path, QStringLiteral("SYSDBA"), {}}; }

// Draws what is shown and lets every queued event run, as the screen would before the user
// can act.
void settle(QWidget& w) {
    w.repaint();
    QApplication::processEvents();
}

// The company of one account with 50,000 movements.
QString statementDatabase() {
    bench::Sizes sizes;
    sizes.accounts = 1;
    sizes.items = 10;
    sizes.accountMovements = 50000;
    sizes.stockMovements = 0;
    return bench::benchDatabase(bench::defaultBenchPath(sizes), sizes);
}

qint64 onlyAccount(data::CompanyData& company) {
    return fb::Statement::scalar(company.IBTransaction(), QStringLiteral("select min(id) from cari_kart"), {})
        .toLongLong();
}

// Reading every row of the statement at once, without the window: what the window spreads
// over the time after its first screen.
void BM_StatementRowsOnly(benchmark::State& state) {
    data::CompanyData company;
    company.connectTo(params(statementDatabase()));
    const qint64 account = onlyAccount(company);
    for (auto _ : state) {
        accounts::prepareAccountStatement(company, account);
        company.rowSet(QStringLiteral("Tbl_Cari_Hareket")).fetchAll();
        state.PauseTiming();
        company.rowSet(QStringLiteral("Tbl_Cari_Hareket")).close();
        company.rowSet(QStringLiteral("Tbl_Cari_Hareket_Cari")).close();
        state.ResumeTiming();
    }
    company.disconnect();
}
BENCHMARK(BM_StatementRowsOnly)->Unit(benchmark::kMillisecond)->Iterations(5);

// Opens the statement window on the account and waits for its first screen; returns the
// running balance of the last row.
void openStatement(benchmark::State& state, const QString& path, qint64 account) {
    data::CompanyData company;
    company.connectTo(params(path));
    qint64 rows = 0;
    QString lastBalance;
    double allRowsMs = 0;
    data::RowSet& movements = company.rowSet(QStringLiteral("Tbl_Cari_Hareket"));
    for (auto _ : state) {
        QElapsedTimer complete;
        complete.start();
        accounts::prepareAccountStatement(company, account);
        accounts::Frm_Cari_Hareket window(company);
        window.resize(1280, 800);
        window.show();
        settle(window);
        state.PauseTiming();
        // The rest of the movements, when they arrive after the first screen.
        while (movements.isFetching()) QApplication::processEvents();
        allRowsMs += double(complete.elapsed());
        ui::DataGrid& grid = *window.grid();
        rows = grid.rowCount();
        lastBalance = grid.text(grid.shownLineCount() - 1, QStringLiteral("BAKIYE"));
        window.reject();
        state.ResumeTiming();
    }
    state.counters["rows"] = double(rows);
    state.counters["all_rows_ms"] = allRowsMs / double(state.iterations());
    state.SetLabel(lastBalance.toStdString());
    company.disconnect();
}

void BM_StatementWindowOpen(benchmark::State& state) {
    data::CompanyData company;
    company.connectTo(params(statementDatabase()));
    const qint64 account = onlyAccount(company);
    company.disconnect();
    openStatement(state, statementDatabase(), account);
}
BENCHMARK(BM_StatementWindowOpen)->Unit(benchmark::kMillisecond)->Iterations(5);

// An ordinary account (about a hundred movements) among the million movements of the large
// company: the date order walks the company's date index.
void BM_StatementWindowOpenInLargeCompany(benchmark::State& state) {
    const bench::Sizes sizes = bench::scaledSizes();
    openStatement(state, bench::benchDatabase(bench::defaultBenchPath(sizes), sizes), 77);
}
BENCHMARK(BM_StatementWindowOpenInLargeCompany)->Unit(benchmark::kMillisecond)->Iterations(5);


void BM_MovementsPageAllRecords(benchmark::State& state) {
    const bench::Sizes sizes = bench::scaledSizes();
    const QString path = bench::benchDatabase(bench::defaultBenchPath(sizes), sizes);
    data::CompanyData company;
    company.connectTo(params(path));
    const qint64 total =
        fb::Statement::scalar(company.IBTransaction(), QStringLiteral("select count(*) from cari_hareket"), {})
            .toLongLong();
    accounts::Page_Cari_Hareketler page(company);
    page.resize(1280, 800);
    page.show();
    page.enter();
    settle(page);
    QPushButton* all = page.selector()->button(0);
    QPushButton* ten = page.selector()->button(10);
    double allRowsMs = 0;
    for (auto _ : state) {
        QElapsedTimer complete;
        complete.start();
        all->click();
        settle(page);
        state.PauseTiming();
        // The rest of the rows, when they arrive after the first screen.
        data::RowSet& movements = company.rowSet(QStringLiteral("Tbl_Cari_Hareket"));
        while (movements.isFetching()) QApplication::processEvents();
        allRowsMs += double(complete.elapsed());
        ten->click();
        settle(page);
        state.ResumeTiming();
    }
    state.counters["all_rows_ms"] = allRowsMs / double(state.iterations());
    state.counters["rows"] = double(total);
    page.leave();
    company.disconnect();
}
BENCHMARK(BM_MovementsPageAllRecords)->Unit(benchmark::kMillisecond)->Iterations(3);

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
