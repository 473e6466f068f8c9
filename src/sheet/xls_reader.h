#pragma once

#include <QByteArray>
#include <QString>

#include "sheet/cell_store.h"

namespace sheet {

// Reads the first worksheet of an Excel 97-2003 (BIFF8) or Excel 5.0/95 (BIFF5/7) workbook
// (.xls) into the store. Texts of the older versions are kept in the workbook's code page
// (Windows-1254 for Turkish files) and are turned into Unicode.
//
// Every length and position in the file is checked before it is used, so a damaged file ends
// in SheetError, never in a crash.
// The stream is the compound file's "Workbook" (or, from Excel 5, "Book") stream.
void readXls(const QString& path, const QByteArray& stream, CellStore& store);

}  // namespace sheet
