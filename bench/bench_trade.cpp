// The sale window on the large company: one write-through (a changed quantity: the sale
// written, read back with the stock and account movements the database produced for it and
// the item's and the account's totals), beside the bare statements of the same round trip;
// a 120-installment plan generated and shown; the sales page to its first screen.
//
// Run: bench_trade [--benchmark_filter=...]. The company is a copy of the large company of
// the other benchmarks (ZARVO_BENCH_SCALE shrinks it) with 100,000 sales added (a tenth of
// its account movements), built once under the benchmark data folder. Every run works on a
// copy of that, so what it writes stays out of the shared file.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <random>
#include <vector>

#include <QLineEdit>
#include <QTest>

#include "accounts/installment_inputs.h"
#include "bench_data.h"
#include "core/decimal.h"
#include "data/company_data.h"
#include "fb/statement.h"
#include "trade/frm_satis.h"
#include "trade/page_satislar.h"
#include "trade/plan_page.h"
#include "ui/data_grid.h"

namespace {

fb::ConnectParams params(const QString& path) {
    return {path, QStringLiteral("SYSDBA"), {}};
}

// The sales are written through the ordinary insert, so that the database posts each one to
// its item and its account as the window's writes would.
QString salesDatabase() {
    const bench::Sizes sizes = bench::scaledSizes();
    const QString source = bench::benchDatabase(bench::defaultBenchPath(sizes), sizes);
    const QString path = source.left(source.size() - 4) + QStringLiteral("-satis.fdb");
    if (QFileInfo::exists(path)) return path;
    const QString partial = path + QStringLiteral(".part");
    QFile::remove(partial);
    if (!QFile::copy(source, partial)) qFatal("cannot copy %s", qPrintable(source));
    QFile(partial).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    const int sales = std::max(10, sizes.accountMovements / 10);
    {
        fb::Database db = fb::Database::attach(params(partial));
        fb::Transaction tr(db);
        fb::Statement insert(
            tr, QStringLiteral("insert into SATIS (ID, TARIH, SAAT, CARI_KART_ID, STOK_KART_ID, MIKTAR, "
                               "BIRIM, BIRIM_FIYAT, HAREKET_TIPI, STOK_ISLE, CARI_ISLE, EVRAK_NO) values "
                               "(next value for GEN_SATIS_ID, :T, '10:00', :C, :S, :M, 'ADET', :F, "
                               "'FATURA', 1, 1, :E)"));
        std::mt19937 rng(11);
        auto between = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        QElapsedTimer t;
        t.start();
        for (int i = 1; i <= sales; ++i) {
            insert.set(QStringLiteral("T"), QDate(2024, 1, 1).addDays(between(0, 730)));
            insert.set(QStringLiteral("C"), between(1, sizes.accounts));
            insert.set(QStringLiteral("S"), between(1, sizes.items));
            insert.set(QStringLiteral("M"), QVariant::fromValue(core::Decimal::fromInteger(between(1, 50))));
            insert.set(QStringLiteral("F"), QVariant::fromValue(core::Decimal(between(100, 100000), 2)));
            insert.set(QStringLiteral("E"), QStringLiteral("S%1").arg(i));
            insert.execute();
            if (i % 10000 == 0 || i == sales) {
                tr.commitRetaining();
                fprintf(stderr, "satış %d / %d, %.0f s\n", i, sales, t.elapsed() / 1000.0);
            }
        }
        tr.commit();
    }
    if (!QFile::rename(partial, path)) qFatal("cannot rename %s", qPrintable(partial));
    return path;
}

struct Company {
    QTemporaryDir dir;
    QString path;
    int sales = 0;

    Company() {
        const QString source = salesDatabase();
        path = dir.filePath(QStringLiteral("satis.fdb"));
        if (!QFile::copy(source, path)) qFatal("cannot copy %s", qPrintable(source));
        QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        fb::Database db = fb::Database::attach(params(path));
        fb::Transaction tr(db);
        sales = int(fb::Statement::scalar(tr, QStringLiteral("select max(ID) from SATIS")).toLongLong());
    }
};

Company& company() {
    static Company instance;
    return instance;
}

void reportPercentiles(benchmark::State& state, std::vector<double>& ms) {
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
}

void readAll(fb::Statement& s) {
    while (s.next())
        for (int i = 0; i < s.columnCount(); ++i) benchmark::DoNotOptimize(s.value(i));
}

// The bare statements of one write-through of the sale window: the sale written with a new
// quantity, read back by its key with its item's name and account's title, the movements the
// database produced for it, and the item's and the account's cards with their totals.
void BM_SaleWriteThroughBareSql(benchmark::State& state) {
    Company& c = company();
    fb::Database db = fb::Database::attach(params(c.path));
    fb::Transaction tr(db);
    fb::Statement update(tr, QStringLiteral("update SATIS set MIKTAR = :M where ID = :ID"));
    fb::Statement sale(tr, QStringLiteral(
                               "select satis.*, stok_kart.adi, cari_kart.unvani, cari_kart.tel_no_1 from satis "
                               "left outer join stok_kart on (satis.stok_kart_id = stok_kart.id) left outer "
                               "join cari_kart on (satis.cari_kart_id = cari_kart.id) where satis.id = :ID"));
    fb::Statement stockMovement(tr, QStringLiteral("select * from STOK_HAREKET where SATIS_ID = :ID"));
    fb::Statement accountMovement(tr, QStringLiteral("select * from CARI_HAREKET where SATIS_ID = :ID"));
    fb::Statement item(tr, QStringLiteral("select * from STOK_KART where ID = :ID"));
    fb::Statement account(tr, QStringLiteral("select * from CARI_KART where ID = :ID"));
    std::mt19937 rng(3);
    std::uniform_int_distribution<int> pick(1, c.sales);
    std::uniform_int_distribution<int> quantity(1, 99);
    std::vector<double> ms;
    for (auto _ : state) {
        const int id = pick(rng);
        QElapsedTimer t;
        t.start();
        update.set(QStringLiteral("ID"), id);
        update.set(QStringLiteral("M"), QVariant::fromValue(core::Decimal::fromInteger(quantity(rng))));
        update.execute();
        sale.set(QStringLiteral("ID"), id);
        sale.execute();
        qint64 itemId = 0, accountId = 0;
        if (sale.next()) {
            itemId = sale.value(QStringLiteral("STOK_KART_ID")).toLongLong();
            accountId = sale.value(QStringLiteral("CARI_KART_ID")).toLongLong();
            for (int i = 0; i < sale.columnCount(); ++i) benchmark::DoNotOptimize(sale.value(i));
            sale.closeCursor();
        }
        stockMovement.set(QStringLiteral("ID"), id);
        stockMovement.execute();
        readAll(stockMovement);
        accountMovement.set(QStringLiteral("ID"), id);
        accountMovement.execute();
        readAll(accountMovement);
        item.set(QStringLiteral("ID"), itemId);
        item.execute();
        readAll(item);
        account.set(QStringLiteral("ID"), accountId);
        account.execute();
        readAll(account);
        const double seconds = double(t.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        ms.push_back(seconds * 1000.0);
    }
    tr.rollback();
    reportPercentiles(state, ms);
}
BENCHMARK(BM_SaleWriteThroughBareSql)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(500);

// The same change through the sale window (offscreen): a new quantity typed into "Miktar :"
// (not measured), then Enter, which writes the sale and reads it back by its key, until the
// window shows the database's amount. The account and item panels are read once, when the
// window fills them, and not again on each change.
void BM_SaleWriteThroughWindow(benchmark::State& state) {
    Company& c = company();
    data::CompanyData data;
    data.connectTo(params(c.path));
    data::RowSet& sales = data.rowSet(QStringLiteral("Tbl_Satis"));
    sales.setSql(QStringLiteral("select satis.*, stok_kart.adi, cari_kart.unvani, cari_kart.tel_no_1 from satis "
                                "left outer join stok_kart on (satis.stok_kart_id = stok_kart.id) left "
                                "outer join cari_kart on (satis.cari_kart_id = cari_kart.id) where satis.id = :ID"));
    sales.setParam(QStringLiteral("ID"), c.sales / 2);
    sales.open();
    sales.edit();
    trade::Frm_Satis window(data, 1);
    window.show();
    QApplication::processEvents();
    QWidget* editor = window.infoList()->editor(QStringLiteral("MIKTAR"));
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (!line && editor) line = editor->findChild<QLineEdit*>();
    if (!line) {
        state.SkipWithError("no quantity field");
        return;
    }
    std::vector<double> ms;
    int n = 0;
    for (auto _ : state) {
        window.infoList()->focusRow(QStringLiteral("MIKTAR"));
        line->setFocus();
        line->selectAll();
        QTest::keyClicks(line, QString::number(n++ % 90 + 2));
        QElapsedTimer t;
        t.start();
        QTest::keyClick(line, Qt::Key_Return);
        const double seconds = double(t.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        ms.push_back(seconds * 1000.0);
    }
    reportPercentiles(state, ms);
    window.discard();
    data.disconnect();
}
BENCHMARK(BM_SaleWriteThroughWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(500);

// "Taksitlendir >>" on the sale window's plan page for 120 monthly installments, until the
// plan is shown with its footers.
void BM_Plan120Installments(benchmark::State& state) {
    Company& c = company();
    data::CompanyData data;
    data.connectTo(params(c.path));
    data::RowSet& sales = data.rowSet(QStringLiteral("Tbl_Satis"));
    sales.setSql(QStringLiteral("select satis.*, stok_kart.adi, cari_kart.unvani, cari_kart.tel_no_1 from satis "
                                "left outer join stok_kart on (satis.stok_kart_id = stok_kart.id) left "
                                "outer join cari_kart on (satis.cari_kart_id = cari_kart.id) where satis.id = :ID"));
    sales.setParam(QStringLiteral("ID"), c.sales / 3);
    sales.open();
    trade::PlanPage page(data);
    page.resize(1200, 700);
    page.show();
    page.enterPage();
    QApplication::processEvents();
    accounts::InstallmentInputs* inputs = page.inputs();
    inputs->setValue(accounts::InstallmentInputs::kTotal, QVariant::fromValue(core::Decimal(12345678, 2)));
    inputs->setValue(accounts::InstallmentInputs::kCount, 120);
    inputs->setValue(accounts::InstallmentInputs::kFirstDue, QDate(2027, 1, 31));
    inputs->setValue(accounts::InstallmentInputs::kDayOfMonth, 31);
    int rows = 0;
    for (auto _ : state) {
        page.backToInputs();
        QApplication::processEvents();
        QElapsedTimer t;
        t.start();
        page.generate();
        page.repaint();
        QApplication::processEvents();
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
        rows = int(page.planView()->plan().size());
    }
    state.counters["installments"] = rows;
    data.disconnect();
}
BENCHMARK(BM_Plan120Installments)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// The sales page entered with every sale until its first screen is painted.
void BM_SalesPageFirstScreen(benchmark::State& state) {
    Company& c = company();
    data::CompanyData data;
    data.connectTo(params(c.path));
    trade::Page_Satislar page(data);
    page.resize(1280, 800);
    page.show();
    QApplication::processEvents();
    qint64 rows = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        page.enter();
        page.repaint();
        QApplication::processEvents();
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
        state.PauseTiming();
        rows = data.rowSet(QStringLiteral("Tbl_Satis")).rowCount();
        page.leave();
        state.ResumeTiming();
    }
    state.counters["rows"] = double(rows);
    data.disconnect();
}
BENCHMARK(BM_SalesPageFirstScreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The bare statement of the sales page: all sales with their item's name and account's title
// in the page's order, every row read.
void BM_SalesPageBareSql(benchmark::State& state) {
    Company& c = company();
    fb::Database db = fb::Database::attach(params(c.path));
    fb::Transaction tr(db);
    fb::Statement all(tr, QStringLiteral(
                              "select satis.*, stok_kart.adi, cari_kart.unvani, cari_kart.tel_no_1 from satis "
                              "left outer join stok_kart on (satis.stok_kart_id = stok_kart.id) left outer "
                              "join cari_kart on (satis.cari_kart_id = cari_kart.id) ORDER BY "
                              "satis.cari_kart_id,satis.tarih"));
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        all.execute();
        readAll(all);
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK(BM_SalesPageBareSql)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
