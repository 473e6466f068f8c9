// What an entry window does on every change of a movement: write the row, re-read it by key,
// re-read its card, all inside the window's open transaction. Reports the median and the 99th
// percentile of one such round trip on the large company database.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <random>

#include "bench_data.h"
#include "core/decimal.h"
#include "fb/statement.h"

namespace {

// Reads only the row the statement is on, so the caller must have moved to a row with next()
// first; DoNotOptimize keeps each fetched value from being dropped.
void readAll(fb::Statement& s) {
    for (int i = 0; i < s.columnCount(); ++i) benchmark::DoNotOptimize(s.value(i));
}

// One round trip per iteration: the update of a random account movement's amount, its re-read by
// key, and the re-read of its account card. All of it runs in one transaction that is never
// committed and is rolled back at the end, so the shared benchmark database keeps its data from
// run to run.
void BM_MovementWriteThrough(benchmark::State& state) {
    const bench::Sizes sizes = bench::scaledSizes();
    const QString path = bench::benchDatabase(bench::defaultBenchPath(sizes), sizes);
    fb::Database db = fb::Database::attach({path, QStringLiteral("SYSDBA"), {}});
    fb::Transaction tr(db);
    fb::Statement update(tr, QStringLiteral("UPDATE CARI_HAREKET SET TUTAR = :TUTAR WHERE ID = :ID"));
    fb::Statement movement(tr, QStringLiteral("SELECT * FROM CARI_HAREKET WHERE ID = :ID"));
    fb::Statement card(tr, QStringLiteral("SELECT * FROM CARI_KART WHERE ID = :ID"));
    std::mt19937 rng(7);
    // Movement ids are drawn from 1 to the number of account movements the data generator was
    // sized for.
    std::uniform_int_distribution<int> pickMovement(1, sizes.accountMovements);
    std::uniform_int_distribution<int> pickAmount(100, 1000000);
    std::vector<double> samples;

    for (auto _ : state) {
        const int id = pickMovement(rng);
        // The id is picked before the clock starts, so the random draw of the id is not timed.
        const auto t0 = std::chrono::steady_clock::now();
        update.set(QStringLiteral("ID"), id);
        update.set(QStringLiteral("TUTAR"), QVariant::fromValue(core::Decimal(pickAmount(rng), 2)));
        update.execute();
        movement.set(QStringLiteral("ID"), id);
        movement.execute();
        // Stays 0 when the movement row is not found, and the card query is then run for ID 0.
        qint64 account = 0;
        if (movement.next()) {
            readAll(movement);
            account = movement.value(QStringLiteral("CARI_KART_ID")).toLongLong();
            // The cursor is closed after the single row so the statement can be executed again in
            // the next iteration.
            movement.closeCursor();
        }
        card.set(QStringLiteral("ID"), account);
        card.execute();
        if (card.next()) {
            readAll(card);
            card.closeCursor();
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        // With manual time, only this span counts toward the benchmark time, and it is also kept
        // in milliseconds for the percentiles.
        state.SetIterationTime(seconds);
        samples.push_back(seconds * 1000.0);
    }
    tr.rollback();
    // With the 3000 iterations, the median is sample 1500 of the sorted list, p99 is sample
    // min(2999, 2970) = 2970, and max is the last.
    std::sort(samples.begin(), samples.end());
    if (!samples.empty()) {
        state.counters["median_ms"] = samples[samples.size() / 2];
        state.counters["p99_ms"] = samples[std::min(samples.size() - 1, samples.size() * 99 / 100)];
        state.counters["max_ms"] = samples.back();
    }
}
BENCHMARK(BM_MovementWriteThrough)->UseManualTime()->Iterations(3000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
