#pragma once

#include <QString>
#include <functional>

#include "sheet/writer.h"

namespace ui {

class DataGrid;

// Writes a list as "Excel'e Aktar" asks: a header row with the captions of the shown columns in
// the order shown, then every row that passes the filter in the order shown, groups expanded
// (a group's heading on a line of its own), each cell as the list shows it: texts as texts,
// numbers as numbers with the column's format (money and quantities with the company's
// decimals), dates as dates. `progress` is told the rows written so far and may stop the
// export by returning false; the file is then left as it was. Throws sheet::SheetError.
// Returns false when stopped.
bool exportGrid(DataGrid& grid, const QString& path, sheet::FileFormat format,
                const std::function<bool(int done, int total)>& progress = {});

}  // namespace ui
