/*
 * Builds a BIFF8 workbook with one sheet in memory and writes it as the "Workbook" stream of a
 * compound file through libgsf. The constructor and writeRow turn cells into LABELSST and NUMBER
 * records in m_cells, while collecting number formats, cell styles, shared strings, column widths
 * and the used range. Because the globals come first in the stream but describe what the rows
 * used, complete() builds them only at the end, then the worksheet with the buffered cells, and
 * writes both to the temporary path of m_target. The target is committed only after the compound
 * file has been written without error.
 */
#include "sheet/xls_writer.h"

#include <gsf/gsf.h>

#include <QFile>
#include <cmath>

#include "sheet/cell_text.h"
#include "sheet/gsf_support.h"
#include "sheet/sheet_error.h"

namespace sheet {

using biff::appendRecord;
using biff::Body;

namespace {

constexpr quint16 kBiff8 = 0x0600;
constexpr quint16 kGlobalsSubstream = 0x0005;
constexpr quint16 kWorksheetSubstream = 0x0010;
constexpr quint16 kUnicodeCodePage = 1200;

constexpr quint16 kNormalFont = 0;
// BIFF numbers fonts 0 to 3 and then 5 onwards: index 4 does not exist.
constexpr quint16 kBoldFont = 5;
// Style XFs 0 to 14 come first, so the first cell XF, the default one, has index 15.
constexpr quint16 kDefaultCellXf = 15;
// 15 style XFs, the default cell XF and the 5 XFs of the built-in styles fill indices 0 to 20, so
// the XFs made by styleFor start at 21.
constexpr quint16 kFirstCellXf = 21;
// Excel keeps a workbook to 4,000 or so cell styles; a list uses a handful.
constexpr size_t kMaxCellStyles = 3000;
// Custom format codes are numbered from 164 up in the order formatIndex first meets them.
constexpr quint16 kFirstCustomFormat = 164;
// Column widths are in characters; COLINFO stores them in 1/256 of a character in 16 bits.
constexpr int kMaxColumnWidth = 255;

const QString kDateCode = QStringLiteral("dd.mm.yyyy");
const QString kTimeCode = QStringLiteral("hh:mm:ss");

// The built-in accounting formats that the built-in styles "Comma" and "Currency" refer to;
// Excel writes them into every workbook because their look depends on the language.
struct BuiltinFormat {
    quint16 index;
    const char* code;
};
const BuiltinFormat kAccountingFormats[] = {
    {41, R"(_-* #,##0_-;\-* #,##0_-;_-* "-"_-;_-@_-)"},
    {42, R"(_-* #,##0\ "TL"_-;\-* #,##0\ "TL"_-;_-* "-"\ "TL"_-;_-@_-)"},
    {43, R"(_-* #,##0.00_-;\-* #,##0.00_-;_-* "-"??_-;_-@_-)"},
    {44, R"(_-* #,##0.00\ "TL"_-;\-* #,##0.00\ "TL"_-;_-* "-"??\ "TL"_-;_-@_-)"},
};

// XF attribute-group flags: in a cell XF a set flag means "differs from the parent style", in
// a style XF it means "not part of this style".
constexpr quint8 kUsesFormat = 0x04;
constexpr quint8 kUsesFont = 0x08;
constexpr quint16 kStyleXfFlags = 0xFFF5;  // locked, a style, no parent
constexpr quint16 kCellXfFlags = 0x0001;   // locked, parent style 0 ("Normal")

// A 20-byte BIFF8 XF body; unusedOrChanged carries the attribute-group flags described above.
Body xf(quint16 font, quint16 format, quint16 flags, quint8 unusedOrChanged) {
    Body body;
    body.u16(font).u16(format).u16(flags);
    body.u8(0x20);  // bottom aligned, no wrapping
    body.u8(0).u8(0).u8(unusedOrChanged);
    body.u32(0).u32(0);  // no borders
    body.u16(0x20C0);    // pattern colours: system window text and background
    return body;
}

Body bof(quint16 substream) {
    // Build and year of the writing application as Excel 97 gives them; BIFF8 is the lowest
    // version that reads the file.
    return Body().u16(kBiff8).u16(substream).u16(0x0DBB).u16(0x07CC).u32(0).u32(6);
}

Body u16Body(quint16 value) {
    return Body().u16(value);
}

// Weight 400 is normal and 700 bold; every font is 10-point Arial.
Body font(quint16 weight) {
    Body body;
    body.u16(200);     // 10 points, in twentieths
    body.u16(0);       // not italic, not struck out
    body.u16(0x7FFF);  // automatic colour
    body.u16(weight).u16(0).u8(0);
    body.u8(2);  // a sans-serif family
    body.u8(0).u8(0);
    return body.shortString(QStringLiteral("Arial"));
}

// The globals' fixed head, up to and including the fonts; the rest of the globals follow in
// workbookGlobals.
void appendGlobalsHead(QByteArray& s) {
    appendRecord(s, biff::kBof, bof(kGlobalsSubstream));
    appendRecord(s, biff::kInterfaceHdr, u16Body(kUnicodeCodePage));
    appendRecord(s, biff::kMms, u16Body(0));
    appendRecord(s, biff::kInterfaceEnd, QByteArray());
    appendRecord(s, biff::kCodePage, u16Body(kUnicodeCodePage));
    appendRecord(s, biff::kDsf, u16Body(0));
    appendRecord(s, biff::kTabId, u16Body(1));
    appendRecord(s, biff::kFnGroupCount, u16Body(14));
    for (quint16 type : {biff::kWindowProtect, biff::kProtect, biff::kPassword, biff::kProt4Rev,
                         biff::kProt4RevPass, biff::kBackup, biff::kHideObj})
        appendRecord(s, type, u16Body(0));
    Body window;
    window.u16(360).u16(270).u16(14940).u16(9150);
    window.u16(0x0038);  // scroll bars and sheet tabs shown
    window.u16(0).u16(0).u16(1).u16(600);
    appendRecord(s, biff::kWindow1, window);
    appendRecord(s, biff::kDateMode, u16Body(0));  // the 1900 date system
    appendRecord(s, biff::kPrecision, u16Body(1));
    appendRecord(s, biff::kRefreshAll, u16Body(0));
    appendRecord(s, biff::kBookBool, u16Body(0));
    // Four normal fonts take indices 0 to 3; since index 4 is skipped, the bold font written next
    // is index 5, kBoldFont.
    for (int i = 0; i < 4; ++i) appendRecord(s, biff::kFont, font(400));
    appendRecord(s, biff::kFont, font(700));  // index 5, the header's
}

// Writes XF indices 0 to 20 in the order kDefaultCellXf and kFirstCellXf rely on.
void appendStyleXfs(QByteArray& s) {
    appendRecord(s, biff::kXf, xf(0, 0, kStyleXfFlags, 0x00));  // "Normal"
    // Outline styles 1 to 14, inherited by nothing here but expected in every workbook.
    const quint16 outlineFonts[14] = {1, 1, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (quint16 outlineFont : outlineFonts)
        appendRecord(s, biff::kXf, xf(outlineFont, 0, kStyleXfFlags, 0xF4));
    appendRecord(s, biff::kXf, xf(0, 0, kCellXfFlags, 0x00));  // 15: the default cell XF
    // 16 to 20: "Comma", "Comma [0]", "Currency", "Currency [0]", "Percent".
    for (quint16 format : {43, 41, 44, 42, 9})
        appendRecord(s, biff::kXf, xf(1, format, kStyleXfFlags, 0xF8));
}

// Each STYLE record sets 0x8000 to mark a built-in style, names its XF in the low bits and gives
// the built-in style id, pairing XFs 0 and 16 to 20 with the styles named in appendStyleXfs.
void appendStyles(QByteArray& s) {
    struct BuiltinStyle {
        quint16 xf;
        quint8 id;
    };
    const BuiltinStyle styles[] = {{0, 0}, {16, 3}, {17, 6}, {18, 4}, {19, 7}, {20, 5}};
    for (const BuiltinStyle& style : styles)
        appendRecord(s, biff::kStyle, Body().u16(0x8000 | style.xf).u8(style.id).u8(0xFF));
}

}  // namespace

// The header row, when present, goes in row 0 with the bold style, and m_row moves to 1 so data
// starts below it.
XlsWriter::XlsWriter(const QString& path, const QStringList& headers) : m_target(path) {
    for (const QString& header : headers)
        m_columnWidths.push_back(std::clamp(static_cast<double>(header.size()) + 2, 12.0, 50.0));
    if (headers.isEmpty()) return;
    const quint16 headerXf = styleFor(kBoldFont, QString());
    for (int column = 0; column < headers.size(); ++column)
        addText(column, headers[column], headerXf);
    ++m_row;
}

// The size check runs before any cell of the row is written, so a row that does not fit adds
// nothing to m_cells.
void XlsWriter::writeRow(const std::vector<Cell>& cells) {
    checkFits(m_target.target(), FileFormat::Xls, m_dataRows + 1, static_cast<int>(cells.size()));
    for (size_t column = 0; column < cells.size(); ++column)
        addCell(static_cast<int>(column), cells[column]);
    ++m_row;
    ++m_dataRows;
}

// Empty cells write no record. Texts use the default cell XF; numbers, dates and times get an XF
// that carries their format code.
void XlsWriter::addCell(int column, const Cell& cell) {
    switch (cell.kind()) {
        case Cell::Kind::Empty:
            return;
        case Cell::Kind::Text:
            return addText(column, cell.text(), kDefaultCellXf);
        case Cell::Kind::Number:
            // Infinite or NaN numbers are written as their text from QString::number.
            if (!std::isfinite(cell.number()))
                return addText(column, QString::number(cell.number()), kDefaultCellXf);
            return addNumber(column, cell.number(), styleFor(kNormalFont, cell.format().code));
        case Cell::Kind::Date:
            // A date that serialFromDate cannot express is written as text instead of a number.
            if (const auto serial = serialFromDate(cell.date()))
                return addNumber(column, *serial, styleFor(kNormalFont, kDateCode));
            return addText(column, dateText(cell.date()), kDefaultCellXf);
        case Cell::Kind::Time:
            return addNumber(column, serialFromTime(cell.time()), styleFor(kNormalFont, kTimeCode));
    }
}

void XlsWriter::addText(int column, const QString& text, quint16 xf) {
    // An empty text writes no record, so the cell stays blank and does not widen the used range.
    if (text.isEmpty()) return;
    // The message uses 1-based positions; with a header, the first data row has m_row 1 and is
    // reported as row 2.
    if (text.size() > kMaxTextLength)
        throw writeError(m_target.target(), textTooLong(m_row + 1, column + 1));
    Body body;
    body.u16(static_cast<quint16>(m_row)).u16(static_cast<quint16>(column)).u16(xf);
    body.u32(m_strings.add(text));
    appendRecord(m_cells, biff::kLabelSst, body);
    // m_usedRows and m_usedColumns are one past the last written row and column, as DIMENSIONS
    // wants them.
    m_usedRows = std::max(m_usedRows, m_row + 1);
    m_usedColumns = std::max(m_usedColumns, static_cast<quint16>(column + 1));
}

void XlsWriter::addNumber(int column, double value, quint16 xf) {
    Body body;
    body.u16(static_cast<quint16>(m_row)).u16(static_cast<quint16>(column)).u16(xf).f64(value);
    appendRecord(m_cells, biff::kNumber, body);
    m_usedRows = std::max(m_usedRows, m_row + 1);
    m_usedColumns = std::max(m_usedColumns, static_cast<quint16>(column + 1));
}

// Empty or "General" codes map to built-in format 0; an equal code already seen reuses its index,
// a new one is stored cut to 255 characters.
quint16 XlsWriter::formatIndex(const QString& code) {
    if (code.isEmpty() || code == QLatin1String("General")) return 0;
    for (size_t i = 0; i < m_formatCodes.size(); ++i) {
        if (m_formatCodes[i] == code) return static_cast<quint16>(kFirstCustomFormat + i);
    }
    m_formatCodes.push_back(code.left(255));
    return static_cast<quint16>(kFirstCustomFormat + m_formatCodes.size() - 1);
}

// A style is a font and format index pair, searched linearly. Example: the first call,
// styleFor(kBoldFont, ""), makes {5, 0} and returns 21.
quint16 XlsWriter::styleFor(quint16 font, const QString& formatCode) {
    const CellStyle style{font, formatIndex(formatCode)};
    for (size_t i = 0; i < m_cellStyles.size(); ++i) {
        if (m_cellStyles[i] == style) return static_cast<quint16>(kFirstCellXf + i);
    }
    // Past kMaxCellStyles new combinations get the default cell XF, so the cell keeps its value
    // but loses its format.
    if (m_cellStyles.size() >= kMaxCellStyles) return kDefaultCellXf;
    m_cellStyles.push_back(style);
    return static_cast<quint16>(kFirstCellXf + m_cellStyles.size() - 1);
}

// Must run after all rows, since formats, cell styles and shared strings are complete only then.
QByteArray XlsWriter::workbookGlobals() const {
    QByteArray s;
    appendGlobalsHead(s);
    for (const BuiltinFormat& format : kAccountingFormats)
        appendRecord(s, biff::kFormat,
                     Body().u16(format.index).longString(QString::fromLatin1(format.code)));
    for (size_t i = 0; i < m_formatCodes.size(); ++i)
        appendRecord(
            s, biff::kFormat,
            Body().u16(static_cast<quint16>(kFirstCustomFormat + i)).longString(m_formatCodes[i]));
    appendStyleXfs(s);
    for (const CellStyle& style : m_cellStyles) {
        // A cell XF marks font and format as differing from "Normal" only where they are not 0.
        const quint8 changed = (style.format ? kUsesFormat : 0) | (style.font ? kUsesFont : 0);
        appendRecord(s, biff::kXf, xf(style.font, style.format, kCellXfFlags, changed));
    }
    appendStyles(s);

    // The sheet's stream position is known only when the globals are complete.
    const qsizetype sheetPositionAt = s.size() + 4;
    appendRecord(s, biff::kBoundSheet,
                 Body().u32(0).u8(0).u8(0).shortString(QStringLiteral("Sayfa1")));
    appendRecord(s, biff::kCountry, Body().u16(90).u16(90));
    m_strings.appendTo(s);
    appendRecord(s, biff::kEof, QByteArray());

    // The worksheet is appended right after the globals, so their size is its position. Example:
    // globals of 2000 bytes put 2000 into the placeholder.
    const auto sheetPosition = static_cast<quint32>(s.size());
    Body position;
    position.u32(sheetPosition);
    s.replace(sheetPositionAt, 4, position.bytes());
    return s;
}

// The sheet stream: settings, column widths, the used range, the buffered cell records and the
// window, closed by EOF.
QByteArray XlsWriter::worksheet() const {
    QByteArray s;
    appendRecord(s, biff::kBof, bof(kWorksheetSubstream));
    appendRecord(s, biff::kCalcMode, u16Body(1));
    appendRecord(s, biff::kCalcCount, u16Body(100));
    appendRecord(s, biff::kRefMode, u16Body(1));
    appendRecord(s, biff::kIteration, u16Body(0));
    appendRecord(s, biff::kDelta, Body().f64(0.001));
    appendRecord(s, biff::kSaveRecalc, u16Body(1));
    appendRecord(s, biff::kPrintHeaders, u16Body(0));
    appendRecord(s, biff::kPrintGridlines, u16Body(0));
    appendRecord(s, biff::kGridSet, u16Body(1));
    appendRecord(s, biff::kGuts, Body().u16(0).u16(0).u16(0).u16(0));
    appendRecord(s, biff::kDefaultRowHeight, Body().u16(0).u16(255));
    appendRecord(s, biff::kWsBool, u16Body(0x04C1));
    appendRecord(s, biff::kDefColWidth, u16Body(8));
    for (size_t column = 0; column < m_columnWidths.size(); ++column) {
        // Example: a width of 12 characters gives 12 * 256 = 3072.
        const auto width =
            static_cast<quint16>(std::min<double>(m_columnWidths[column], kMaxColumnWidth) * 256);
        const auto c = static_cast<quint16>(column);
        appendRecord(s, biff::kColInfo,
                     Body().u16(c).u16(c).u16(width).u16(kDefaultCellXf).u16(0).u16(0));
    }
    // Rows 0 to m_usedRows and columns 0 to m_usedColumns, both ends exclusive; both are 0 for a
    // sheet with no cells.
    appendRecord(s, biff::kDimensions,
                 Body().u32(0).u32(m_usedRows).u16(0).u16(m_usedColumns).u16(0));
    s.append(m_cells);
    Body window;
    window.u16(0x06B6);  // grid, headings, zeros, outline symbols; the selected, shown sheet
    window.u16(0).u16(0).u32(64).u16(0).u16(0).u32(0);
    appendRecord(s, biff::kWindow2, window);
    appendRecord(s, biff::kEof, QByteArray());
    return s;
}

// The globals are built before the worksheet, then the two are joined into one stream, written,
// and only then committed.
void XlsWriter::complete() {
    QByteArray stream = workbookGlobals();
    stream.append(worksheet());
    // The cell records are now a copy in stream, so the buffer is released before the file is
    // written.
    m_cells.clear();
    writeCompoundFile(stream);
    m_target.commit();
}

namespace {

// The class id that marks a compound file as an Excel workbook, in its stored byte order.
const guint8 kExcelWorkbookClassId[16] = {0x20, 0x08, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                          0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};

// The message of the output's GError, or empty when there is no output or no error.
QString outputError(GsfOutput* output) {
    const GError* error = output ? gsf_output_error(output) : nullptr;
    return error ? QString::fromUtf8(error->message) : QString();
}

}  // namespace

// Creates the file at the temporary path, not at the target, so a failure here leaves the target
// as it was.
void XlsWriter::writeCompoundFile(const QByteArray& stream) {
    gsf::initialise();
    GError* error = nullptr;
    const gsf::Ref<GsfOutput> sink(
        gsf_output_stdio_new(QFile::encodeName(m_target.tempPath()).constData(), &error));
    if (!sink) {
        const QString reason = error ? QString::fromUtf8(error->message) : QString();
        if (error) g_error_free(error);
        throw writeError(m_target.target(), reason);
    }
    const gsf::Ref<GsfOutfile> ole(gsf_outfile_msole_new(sink.get()));
    gsf_outfile_msole_set_class_id(reinterpret_cast<GsfOutfileMSOle*>(ole.get()),
                                   kExcelWorkbookClassId);
    // FALSE makes "Workbook" a stream rather than a storage inside the compound file.
    const gsf::Ref<GsfOutput> book(gsf_outfile_new_child(ole.get(), "Workbook", FALSE));
    bool written = book && gsf_output_write(book.get(), static_cast<size_t>(stream.size()),
                                            reinterpret_cast<const guint8*>(stream.constData()));
    // The write error is read before closing, as the message for a failed write.
    QString reason = outputError(book.get());
    // Each close is the left operand of &&, so every output is closed even after an earlier
    // failure, and any failure clears written.
    written = (book && gsf_output_close(book.get())) && written;
    written = gsf_output_close(reinterpret_cast<GsfOutput*>(ole.get())) && written;
    // Closing the compound file closes its sink as well.
    if (!gsf_output_is_closed(sink.get())) written = gsf_output_close(sink.get()) && written;
    if (reason.isEmpty()) reason = outputError(sink.get());
    // When the book and the compound file report no message, the sink's error, if any, is the
    // reason.
    if (!written) throw writeError(m_target.target(), reason);
}

}  // namespace sheet
