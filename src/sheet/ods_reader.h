#pragma once

#include <QString>

#include "sheet/cell_store.h"
#include "sheet/gsf_support.h"

namespace sheet {

// Reads the first sheet of an OpenDocument spreadsheet (.ods) into the store. Throws
// SheetError.
void readOds(const gsf::ZipPackage& package, const QString& path, CellStore& store);

}  // namespace sheet
