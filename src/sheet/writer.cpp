/*
 * Chooses the output format from the file suffix, checks a sheet's size against the format's
 * limits, and wraps writeRow and complete so the first SheetError is remembered: after it, every
 * addRow and finish throws that same error again. create checks the header columns before building
 * an XlsWriter or XlsxWriter.
 */
#include "sheet/writer.h"

#include <QFileInfo>
#include <QLocale>

#include "sheet/sheet_error.h"
#include "sheet/xls_writer.h"
#include "sheet/xlsx_writer.h"

namespace sheet {

std::optional<FileFormat> fileFormatFor(const QString& path) {
    // The suffix is compared in lower case, so "liste.XLSX" gives Xlsx; any other suffix, or none,
    // gives no format.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("xls")) return FileFormat::Xls;
    if (suffix == QLatin1String("xlsx")) return FileFormat::Xlsx;
    return std::nullopt;
}

namespace {

// "65.536" whatever the machine's language.
QString grouped(qint64 number) {
    // The Turkish locale groups thousands with a dot, independent of the system locale.
    return QLocale(QLocale::Turkish).toString(number);
}

QString extension(FileFormat format) {
    return format == FileFormat::Xls ? QStringLiteral(".xls") : QStringLiteral(".xlsx");
}

QString doesNotFit(FileFormat format, const QString& limit) {
    QString text =
        QStringLiteral("Bu liste %1 dosyasına sığmıyor (en çok %2)").arg(extension(format), limit);
    return text + (format == FileFormat::Xls ? QStringLiteral("; .xlsx olarak kaydedin.")
                                             : QStringLiteral("."));
}

}  // namespace

void Writer::checkFits(const QString& path, FileFormat format, qint64 dataRows, int columns) {
    const bool xls = format == FileFormat::Xls;
    const qint64 maxRows = xls ? kXlsMaxRows : kXlsxMaxRows;
    const int maxColumns = xls ? kXlsMaxColumns : kXlsxMaxColumns;
    // The header row takes one of the sheet's rows.
    if (dataRows + 1 > maxRows)
        throw writeError(path, doesNotFit(format, grouped(maxRows) + QStringLiteral(" satır")));
    if (columns > maxColumns)
        throw writeError(path, doesNotFit(format, grouped(maxColumns) + QStringLiteral(" sütun")));
}

QString Writer::textTooLong(qint64 row, int column) {
    return QStringLiteral("Bir hücredeki yazı çok uzun (en çok %1 karakter): satır %2, sütun %3.")
        .arg(grouped(kMaxTextLength), grouped(row), grouped(column));
}

Writer::~Writer() = default;

void Writer::failWith(const SheetError& error) {
    // Only the first error is kept, so a later failure never replaces the cause reported to the
    // user.
    if (!m_error) m_error = std::make_unique<SheetError>(error);
}

void Writer::addRow(const std::vector<Cell>& cells) {
    if (m_error) throw *m_error;
    try {
        writeRow(cells);
    } catch (const SheetError& error) {
        failWith(error);
        throw;
    }
}

void Writer::finish() {
    if (m_error) throw *m_error;
    // Tested after m_error, so a writer that failed reports its failure rather than this.
    if (m_finished) throw SheetError(QStringLiteral("Dosya zaten kaydedildi."));
    try {
        complete();
        m_finished = true;
    } catch (const SheetError& error) {
        failWith(error);
        throw;
    }
}

std::unique_ptr<Writer> Writer::create(const QString& path, FileFormat format,
                                       const QStringList& headers) {
    // Zero data rows: only the header's column count, plus its own row, is checked before a writer
    // is built.
    checkFits(path, format, 0, static_cast<int>(headers.size()));
    if (format == FileFormat::Xls) return std::make_unique<XlsWriter>(path, headers);
    return std::make_unique<XlsxWriter>(path, headers);
}

}  // namespace sheet
