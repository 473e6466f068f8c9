/*
 * Writes rows into an .xlsx file through libxlsxwriter, building the workbook at a temporary path.
 * The constructor sets up one worksheet with bold headers, date and time formats, column widths
 * and a frozen header row. writeRow then sends each Cell to the sheet according to its kind, and
 * complete closes the workbook and commits the temporary target. Every libxlsxwriter status passes
 * through check, which throws a write error with a readable reason. A writer destroyed before
 * complete frees the workbook without writing it.
 */
#include "sheet/xlsx_writer.h"

#include <xlsxwriter.h>

#include <QFile>
#include <cmath>
#include <cstdio>

#include "sheet/cell_text.h"
#include "sheet/sheet_error.h"

namespace sheet {
namespace {

// Columns wide enough for their caption and for a date ("05.03.2024"), which a spreadsheet
// would otherwise show as "#####".
double columnWidth(const QString& header) {
    // Caption length plus two, kept between 12 and 50: a 5-character caption gets 12, a
    // 20-character one 22, a 60-character one 50.
    return std::clamp(static_cast<double>(header.size()) + 2, 12.0, 50.0);
}

// Memory failures and file or zip failures get their own explanations, the latter with
// libxlsxwriter's text appended; any other error shows only that text.
QString reasonFor(lxw_error error) {
    const QString detail = QString::fromUtf8(lxw_strerror(error));
    switch (error) {
        case LXW_ERROR_MEMORY_MALLOC_FAILED:
            return QStringLiteral("Bellek yetersiz.");
        case LXW_ERROR_CREATING_XLSX_FILE:
        case LXW_ERROR_CREATING_TMPFILE:
        case LXW_ERROR_READING_TMPFILE:
        case LXW_ERROR_ZIP_FILE_OPERATION:
        case LXW_ERROR_ZIP_FILE_ADD:
        case LXW_ERROR_ZIP_CLOSE:
            return QStringLiteral(
                       "Dosya ya da geçici dosya yazılamadı; diskte yer olduğunu "
                       "denetleyin. (%1)")
                .arg(detail);
        default:
            return detail;
    }
}

bool isHexDigit(QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

bool isEscapeSequenceAt(const QString& text, qsizetype at) {
    // Matches exactly seven characters: "_x", four hex digits, "_". The length test runs first, so
    // the indexing stays in range.
    if (at + 7 > text.size() || text[at] != u'_' || text[at + 1] != u'x' || text[at + 6] != u'_')
        return false;
    for (qsizetype i = at + 2; i < at + 6; ++i) {
        if (!isHexDigit(text[i])) return false;
    }
    return true;
}

// Cell text as the sheet's XML can hold it. Characters XML forbids become U+FFFD (control
// characters libxlsxwriter escapes itself), and text that looks like the "_xHHHH_" escape gets
// its underscore escaped, so that a reader gives back the very text.
QString textForXml(const QString& text) {
    QString safe;
    safe.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A well-formed surrogate pair is copied as a unit; a lone surrogate, U+FFFE and U+FFFF
        // become the replacement character.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            safe += c;
            safe += text[++i];
        } else if (c.isSurrogate() || c == QChar(0xFFFE) || c == QChar(0xFFFF)) {
            safe += QChar(QChar::ReplacementCharacter);
        } else if (isEscapeSequenceAt(text, i)) {
            // Only the leading underscore is replaced: "_x0041_" becomes "_x005F_x0041_", which a
            // reader decodes back to "_x0041_" rather than to "A".
            safe += QStringLiteral("_x005F_");  // the underscore itself, escaped
        } else {
            safe += c;
        }
    }
    return safe;
}

}  // namespace

XlsxWriter::XlsxWriter(const QString& path, const QStringList& headers) : m_target(path) {
    lxw_workbook_options options{};
    // In constant-memory mode libxlsxwriter expects rows in ascending order and writes each one
    // out when a later row starts.
    options.constant_memory = LXW_TRUE;
    m_workbook = workbook_new_opt(QFile::encodeName(m_target.tempPath()).constData(), &options);
    if (!m_workbook) throw writeError(path, QStringLiteral("Bellek yetersiz."));
    m_sheet = workbook_add_worksheet(m_workbook, "Sayfa1");
    m_headerFormat = workbook_add_format(m_workbook);
    format_set_bold(m_headerFormat);
    m_dateFormat = workbook_add_format(m_workbook);
    format_set_num_format(m_dateFormat, "dd.mm.yyyy");
    m_timeFormat = workbook_add_format(m_workbook);
    format_set_num_format(m_timeFormat, "hh:mm:ss");
    // A null from any of the four creations is reported as lack of memory; one test after all of
    // them covers each.
    if (!m_sheet || !m_headerFormat || !m_dateFormat || !m_timeFormat)
        throw writeError(path, QStringLiteral("Bellek yetersiz."));

    // Without headers there are no widths, no frozen pane and no header row, and data starts at
    // row 0.
    if (headers.isEmpty()) return;
    // Widths must be set before the first row: constant-memory mode writes rows at once.
    for (int column = 0; column < headers.size(); ++column) {
        check(worksheet_set_column(m_sheet, static_cast<lxw_col_t>(column),
                                   static_cast<lxw_col_t>(column), columnWidth(headers[column]),
                                   nullptr));
    }
    worksheet_freeze_panes(m_sheet, 1, 0);
    for (int column = 0; column < headers.size(); ++column)
        writeText(column, headers[column], m_headerFormat);
    // m_row counts sheet rows, while m_dataRows counts data rows only, so the header row never
    // counts toward the limit checked in writeRow.
    ++m_row;
}

XlsxWriter::~XlsxWriter() {
    // complete sets m_workbook to null, so after it there is nothing left to free.
    if (!m_workbook) return;
    // Abandoned: free without writing the file; the temporary target is removed with it.
    // Freeing leaves the rows' temporary file open (and its disk space taken), so it is
    // closed here first.
    if (m_sheet && m_sheet->optimize_tmpfile) {
        std::fclose(m_sheet->optimize_tmpfile);
        m_sheet->optimize_tmpfile = nullptr;
        // The worksheet's file pointer is cleared along with the closed stream, so freeing does
        // not refer to it.
        m_sheet->file = nullptr;
    }
    lxw_workbook_free(m_workbook);
}

void XlsxWriter::check(int error) {
    if (error != LXW_NO_ERROR)
        throw writeError(m_target.target(), reasonFor(static_cast<lxw_error>(error)));
}

void XlsxWriter::writeRow(const std::vector<Cell>& cells) {
    // The limits are checked before any cell of the row is written; the count passed is the data
    // row about to be added.
    checkFits(m_target.target(), FileFormat::Xlsx, m_dataRows + 1, static_cast<int>(cells.size()));
    for (size_t column = 0; column < cells.size(); ++column)
        writeCell(static_cast<int>(column), cells[column]);
    ++m_row;
    ++m_dataRows;
}

void XlsxWriter::writeText(int column, const QString& text, lxw_format* format) {
    if (text.size() > kMaxTextLength) {
        // Row and column are reported 1-based; m_row includes the header row, so it matches the
        // row the spreadsheet shows.
        throw writeError(m_target.target(), textTooLong(m_row + 1, column + 1));
    }
    // The limit applies to the caller's text; the escaping done by textForXml can make the written
    // form longer.
    check(worksheet_write_string(m_sheet, m_row, static_cast<lxw_col_t>(column),
                                 textForXml(text).toUtf8().constData(), format));
}

void XlsxWriter::writeCell(int column, const Cell& cell) {
    const auto col = static_cast<lxw_col_t>(column);
    switch (cell.kind()) {
        case Cell::Kind::Empty:
            // Empty cells are not written at all and stay blank.
            return;
        case Cell::Kind::Text:
            return writeText(column, cell.text(), nullptr);
        case Cell::Kind::Number:
            // The file format has no room for infinities or NaN.
            if (!std::isfinite(cell.number()))
                return writeText(column, QString::number(cell.number()), nullptr);
            return check(worksheet_write_number(m_sheet, m_row, col, cell.number(),
                                                numberFormat(cell.format())));
        case Cell::Kind::Date:
            if (const auto serial = serialFromDate(cell.date()))
                return check(worksheet_write_number(m_sheet, m_row, col, *serial, m_dateFormat));
            // A date without a serial number is written as text in the same day form.
            return writeText(column, dateText(cell.date()), nullptr);
        case Cell::Kind::Time:
            return check(worksheet_write_number(m_sheet, m_row, col, serialFromTime(cell.time()),
                                                m_timeFormat));
    }
}

lxw_format* XlsxWriter::numberFormat(const NumberFormat& format) {
    // No code, or "General", uses the default format, passed as nullptr.
    if (format.code.isEmpty() || format.code == QLatin1String("General")) return nullptr;
    // Formats belong to the workbook, so each code is created once and its pointer reused from the
    // cache.
    auto found = m_numberFormats.constFind(format.code);
    if (found != m_numberFormats.cend()) return found.value();
    lxw_format* created = workbook_add_format(m_workbook);
    if (!created) throw writeError(m_target.target(), QStringLiteral("Bellek yetersiz."));
    format_set_num_format(created, format.code.toUtf8().constData());
    m_numberFormats.insert(format.code, created);
    return created;
}

void XlsxWriter::complete() {
    lxw_workbook* workbook = m_workbook;
    m_workbook = nullptr;  // workbook_close frees it, whatever it returns
    // If closing fails, check throws and commit is not reached.
    check(workbook_close(workbook));
    m_target.commit();
}

}  // namespace sheet
