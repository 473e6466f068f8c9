#pragma once

#include <QString>

namespace bench {

struct Sizes {
    int accounts = 10000;
    int items = 1000;
    int accountMovements = 1000000;
    int stockMovements = 1000000;
};

// Builds (once) a company database of the given sizes at path, through the ordinary inserts
// so that the database derives every amount and total. An existing file is reused.
// Prints progress to stderr. ZARVO_BENCH_SCALE (a divisor, e.g. 100) shrinks the sizes for
// a quick try.
QString benchDatabase(const QString& path, Sizes sizes = {});

// The default location: <build>/bench/data/company-<movements>.fdb
QString defaultBenchPath(const Sizes& sizes);

Sizes scaledSizes();

}  // namespace bench
