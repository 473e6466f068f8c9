#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

#include "sheet/sheet_error.h"

namespace sheet {

class CellStore;

// The first worksheet of a spreadsheet file, read completely when it is opened; the file is
// closed again before open() returns.
//
// Accepted: .xls (Excel 97-2003 and Excel 5/95), .xlsx and .ods, recognised by their content
// whatever their file name says.
//
// Cells read as text, the way an import stores them:
// - an empty cell, and any position outside the used range, reads as empty text;
// - a number reads as its value, not as the file shows it: "1234,5" for a cell showing
//   "1.234,50", "3" for 3.0, all digits of whole numbers (a phone number "5321234567"), no
//   exponent for ordinary magnitudes (see numberText() in cell_text.h);
// - a date reads "dd.MM.yyyy", a time "HH:mm:ss", both together "dd.MM.yyyy HH:mm:ss";
// - text reads as it is, line breaks included; TRUE and FALSE read "DOĞRU" and "YANLIŞ";
// - a formula reads as the result the file saved with it.
class Workbook {
  public:
    // Throws SheetError ("Dosya okunamadı: ..." with the reason) when the file is missing,
    // empty, damaged, protected by a password or not a spreadsheet.
    static Workbook open(const QString& path);
    // The same for a file's content already in memory; name stands for the file in messages.
    static Workbook read(const QByteArray& content, const QString& name);

    ~Workbook();
    Workbook(Workbook&&) noexcept;
    Workbook& operator=(Workbook&&) noexcept;

    // The used range: up to the last row and column that hold a value.
    int rowCount() const;
    int columnCount() const;
    // Row and column count from 1, as the spreadsheet numbers them.
    QString cellText(int row, int column) const;

  private:
    explicit Workbook(std::unique_ptr<CellStore> cells);
    std::unique_ptr<CellStore> m_cells;
};

}  // namespace sheet
