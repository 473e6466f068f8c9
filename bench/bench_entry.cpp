// The entry windows on the large company: one change of a movement's amount or quantity, from
// the Enter that confirms the typed value to the card's totals drawn again, through the real
// window (offscreen) and its row sets; beside it the bare statements of the same round trip
// (write the row, read it again by key with its joins, read its card). Each reports the median
// and the 99th percentile of its changes; the ratio of the two medians is what the window and
// its row sets add to the database's own work.
//
// Run: bench_entry [--benchmark_filter=...] on the large company (ZARVO_BENCH_SCALE shrinks it).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

#include "accounts/frm_cari_hareket.h"
#include "accounts/frm_cari_islem.h"
#include "accounts/statement_support.h"
#include "stock/frm_stok_islem.h"
#include "stock/stock_movement_support.h"
#include "bench_data.h"
#include "core/decimal.h"
#include "core/paths.h"
#include "data/company_data.h"
#include "data/row_set.h"
#include "fb/statement.h"
#include "ui/code_combo.h"
#include "ui/property_list.h"

namespace {

// An account and an item of ordinary size among the large company's cards (an item has about
// a thousand movements).
constexpr qint64 kAccount = 77;
constexpr qint64 kItem = 77;

QTemporaryDir& programFolder() {
    static QTemporaryDir dir;
    return dir;
}

QString largeCompany() {
    const bench::Sizes sizes = bench::scaledSizes();
    return bench::benchDatabase(bench::defaultBenchPath(sizes), sizes);
}

fb::ConnectParams params(const QString& path) {
    return {path, QStringLiteral("SYSDBA"), {}};
}

using Clock = std::chrono::steady_clock;

void report(benchmark::State& state, std::vector<double>& samples) {
    std::sort(samples.begin(), samples.end());
    if (samples.empty()) return;
    state.counters["median_ms"] = samples[samples.size() / 2];
    state.counters["p99_ms"] = samples[std::min(samples.size() - 1, samples.size() * 99 / 100)];
    state.counters["max_ms"] = samples.back();
}

// Types a new value into the field's editor outside the clock, then times the Enter that
// confirms it until the window has drawn what followed and the event loop is idle again.
void timeChanges(benchmark::State& state, QWidget& window, ui::PropertyList* list,
                 const QString& row, const std::function<QString()>& shownTotal) {
    QWidget* editor = list->editor(row);
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (!line && editor) line = editor->findChild<QLineEdit*>();
    if (!line) {
        state.SkipWithError("no editor for the field");
        return;
    }
    std::vector<double> samples;
    int n = 0;
    QString total;
    for (auto _ : state) {
        list->focusRow(row);
        line->selectAll();
        QTest::keyClicks(line, QString::number(5 + n++ % 50));
        const auto t0 = Clock::now();
        QTest::keyClick(line, Qt::Key_Return);
        window.repaint();
        QApplication::processEvents();
        const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
        state.SetIterationTime(seconds);
        samples.push_back(seconds * 1000.0);
        total = shownTotal();
    }
    state.SetLabel(total.trimmed().toStdString());
    report(state, samples);
}

// The bare round trip: the row written, read again by key, its card read.
void timeBareRoundTrip(benchmark::State& state, fb::Transaction& tr, const QString& update,
                       const QString& reread, const QString& card, qint64 rowId, qint64 cardId) {
    fb::Statement write(tr, update);
    fb::Statement row(tr, reread);
    fb::Statement owner(tr, card);
    std::vector<double> samples;
    int n = 0;
    auto readAll = [](fb::Statement& s) {
        if (s.next()) {
            for (int i = 0; i < s.columnCount(); ++i) benchmark::DoNotOptimize(s.value(i));
            s.closeCursor();
        }
    };
    for (auto _ : state) {
        const auto t0 = Clock::now();
        write.set(QStringLiteral("ID"), rowId);
        write.set(QStringLiteral("V"), QVariant::fromValue(core::Decimal(5 + n++ % 50, 0)));
        write.execute();
        row.set(QStringLiteral("ID"), rowId);
        row.execute();
        readAll(row);
        owner.set(QStringLiteral("ID"), cardId);
        owner.execute();
        readAll(owner);
        const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
        state.SetIterationTime(seconds);
        samples.push_back(seconds * 1000.0);
    }
    report(state, samples);
}

// The account movement window on a new movement of an account: each change of "İşlem Tutarı :"
// writes the movement and shows the account's totals again.
void BM_AccountWindowAmountChange(benchmark::State& state) {
    data::CompanyData company;
    company.connectTo(params(largeCompany()));
    accounts::prepareAccountStatement(company, kAccount);
    accounts::startAccountMovement(company.rowSet(QStringLiteral("Tbl_Cari_Hareket")), kAccount);
    {
        accounts::Frm_Cari_Islem window(company, accounts::Frm_Cari_Islem::FromStatement);
        window.show();
        QApplication::processEvents();
        if (auto* direction =
                window.infoList()->editorAs<ui::CodeCombo>(QStringLiteral("BORC_ALACAK")))
            Q_EMIT direction->activated(0);
        timeChanges(state, window, window.infoList(), QStringLiteral("TUTAR"),
                    [&window] { return window.debitText(); });
        window.discard();
    }
    company.disconnect();
}
BENCHMARK(BM_AccountWindowAmountChange)
    ->UseManualTime()
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond);

void BM_AccountBareAmountChange(benchmark::State& state) {
    fb::Database db = fb::Database::attach(params(largeCompany()));
    fb::Transaction tr(db);
    const qint64 id = fb::nextValue(tr, QStringLiteral("GEN_CARI_HAREKET_ID"));
    fb::Statement::run(tr,
                       QStringLiteral("insert into cari_hareket (id, cari_kart_id, tarih, "
                                      "borc_alacak, islem_yeri) values (:ID, :K, current_date, "
                                      "'B', 'CH')"),
                       {{QStringLiteral("ID"), id}, {QStringLiteral("K"), kAccount}});
    timeBareRoundTrip(
        state, tr, QStringLiteral("update cari_hareket set tutar = :V where id = :ID"),
        QStringLiteral("select cari_hareket.*, cari_kart.unvani from cari_hareket left outer join "
                       "cari_kart on cari_hareket.cari_kart_id = cari_kart.id where "
                       "cari_hareket.id = :ID"),
        QStringLiteral("select * from cari_kart where id = :ID"), id, kAccount);
    tr.rollback();
}
BENCHMARK(BM_AccountBareAmountChange)
    ->UseManualTime()
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond);

// The stock movement window on a new movement of an item (its statement behind it): each change
// of "Miktar :" writes the movement and shows the item's totals again.
void BM_StockWindowQuantityChange(benchmark::State& state) {
    data::CompanyData company;
    company.connectTo(params(largeCompany()));
    stock::setAdministratorCheck([] { return true; });
    stock::prepareItemStatement(company, kItem);
    data::RowSet& movements = company.rowSet(stock::kMovements);
    while (movements.isFetching()) QApplication::processEvents();
    accounts::startMovement(movements, QStringLiteral("STOK_KART_ID"), kItem,
                            QStringLiteral("SH"));
    {
        stock::Frm_Stok_Islem window(company, 1);
        window.show();
        QApplication::processEvents();
        if (auto* direction =
                window.infoList()->editorAs<ui::CodeCombo>(QStringLiteral("GIRIS_CIKIS")))
            Q_EMIT direction->activated(0);
        timeChanges(state, window, window.infoList(), QStringLiteral("MIKTAR"),
                    [&window] { return window.itemText(QStringLiteral("GIREN_MIKTAR")); });
        window.discard();
    }
    company.disconnect();
}
BENCHMARK(BM_StockWindowQuantityChange)->UseManualTime()->Iterations(300)->Unit(benchmark::kMillisecond);

void BM_StockBareQuantityChange(benchmark::State& state) {
    fb::Database db = fb::Database::attach(params(largeCompany()));
    fb::Transaction tr(db);
    const qint64 id = fb::nextValue(tr, QStringLiteral("GEN_STOK_HAREKET_ID"));
    fb::Statement::run(tr,
                       QStringLiteral("insert into stok_hareket (id, stok_kart_id, tarih, "
                                      "giris_cikis, islem_yeri) values (:ID, :K, current_date, "
                                      "'G', 'SH')"),
                       {{QStringLiteral("ID"), id}, {QStringLiteral("K"), kItem}});
    timeBareRoundTrip(
        state, tr, QStringLiteral("update stok_hareket set miktar = :V where id = :ID"),
        QStringLiteral("select ") + stock::kMovementsFrom + QStringLiteral(" where stok_hareket.id = :ID"),
        QStringLiteral("select * from stok_kart where id = :ID"), id, kItem);
    tr.rollback();
}
BENCHMARK(BM_StockBareQuantityChange)->UseManualTime()->Iterations(300)->Unit(benchmark::kMillisecond);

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
