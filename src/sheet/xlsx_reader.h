#pragma once

#include <QString>

#include "sheet/cell_store.h"
#include "sheet/gsf_support.h"

namespace sheet {

// Reads the first worksheet of an Office Open XML workbook (.xlsx, .xlsm) into the store.
// Throws SheetError.
void readXlsx(const gsf::ZipPackage& package, const QString& path, CellStore& store);

}  // namespace sheet
