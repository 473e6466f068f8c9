#pragma once

#include <QString>
#include <stdexcept>

namespace sheet {

// A spreadsheet could not be read or written. text() is a complete Turkish message for the
// user, naming the file and the reason.
class SheetError : public std::runtime_error {
  public:
    explicit SheetError(const QString& text);
    const QString& text() const { return m_text; }

  private:
    QString m_text;
};

// "Dosya okunamadı: <file>" and the reason on the next line.
SheetError readError(const QString& path, const QString& reason);
// "Dosya yazılamadı: <file>" and the reason on the next line.
SheetError writeError(const QString& path, const QString& reason);

// Reasons shared by the readers.
QString damagedFile();
QString passwordProtected();
QString notASpreadsheet();
QString noWorksheet();
QString tooManySharedStrings();

}  // namespace sheet
