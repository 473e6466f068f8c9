#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

#include "sheet/cell.h"
#include "sheet/sheet_error.h"

namespace sheet {

enum class FileFormat {
    Xls,   // Excel 97-2003 workbook
    Xlsx,  // Excel 2007 and later
};

// The format a file name asks for by its extension (".xls", ".xlsx", any case); nullopt for
// other names.
std::optional<FileFormat> fileFormatFor(const QString& path);

// Writes a list to a one-sheet spreadsheet: a bold header row, then the rows as the caller
// hands them over, one at a time, so that a long list can show progress and is never held in
// memory as a whole for .xlsx. The file at the path stays as it was until finish() succeeds.
//
//     auto writer = sheet::Writer::create(path, sheet::FileFormat::Xlsx, {"Ünvanı", "Bakiye"});
//     for (...) writer->addRow({sheet::Cell::text(title), sheet::Cell::number(balance, money)});
//     writer->finish();
//
// Every failure throws SheetError with the message for the user; destroying a writer before
// finish() abandons the file.
class Writer {
  public:
    static constexpr qint64 kXlsMaxRows = 65536;
    static constexpr int kXlsMaxColumns = 256;
    static constexpr qint64 kXlsxMaxRows = 1048576;
    static constexpr int kXlsxMaxColumns = 16384;
    // Both formats hold at most this many characters in a cell.
    static constexpr qsizetype kMaxTextLength = 32767;

    // Throws SheetError when a list of dataRows rows below the header and the given number
    // of columns does not fit the format, so a caller can refuse before it walks the list.
    static void checkFits(const QString& path, FileFormat format, qint64 dataRows, int columns);

    // The header row is left out when headers is empty. Throws SheetError when the file
    // cannot be created in the folder.
    static std::unique_ptr<Writer> create(const QString& path, FileFormat format,
                                          const QStringList& headers);

    virtual ~Writer();
    // The next row; cells beyond the last header are allowed.
    void addRow(const std::vector<Cell>& cells);
    // Completes the file and puts it in place. After any error, and after a first finish(),
    // it throws instead: a list that did not fit is never saved cut short.
    void finish();

  protected:
    Writer() = default;
    virtual void writeRow(const std::vector<Cell>& cells) = 0;
    virtual void complete() = 0;
    // The message for a text longer than kMaxTextLength; row and column are 1-based as the
    // spreadsheet shows them.
    static QString textTooLong(qint64 row, int column);

  private:
    void failWith(const SheetError& error);
    std::unique_ptr<SheetError> m_error;
    bool m_finished = false;
};

}  // namespace sheet
