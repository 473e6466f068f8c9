/*
 * Parses a BIFF workbook stream held in memory and copies the cells of its first worksheet into a
 * CellStore. RecordCursor splits the stream into bounds-checked records, FieldReader reads fields
 * from one record body or from a body and its CONTINUE records, and WorkbookReader drives both.
 * WorkbookReader first walks the globals (code page, date system, number formats, XFs, sheet list,
 * shared strings), then the chosen worksheet, because cell records refer to shared strings and XFs
 * by index. Damaged and TooManyStrings escape only as far as readXls, which turns them, and the
 * encrypted and no-worksheet flags, into SheetError.
 */
#include "sheet/xls_reader.h"

#include <QByteArrayView>
#include <QHash>
#include <QStringDecoder>
#include <QtEndian>
#include <cstring>
#include <optional>
#include <vector>

#include "core/cp1254.h"
#include "sheet/sheet_error.h"

namespace sheet {
namespace {

// Thrown wherever the file contradicts itself; becomes "Dosya bozuk ya da eksik."
struct Damaged {};
// A shared string table of more texts than any sheet could hold.
struct TooManyStrings {};

// The record types this reader acts on; records of any other type are passed over in both the
// globals and the worksheet.
constexpr quint16 kBof = 0x0809;
constexpr quint16 kEof = 0x000A;
constexpr quint16 kFilePass = 0x002F;
constexpr quint16 kCodePage = 0x0042;
constexpr quint16 kDateMode = 0x0022;
constexpr quint16 kFormat = 0x041E;
constexpr quint16 kXf = 0x00E0;
constexpr quint16 kBoundSheet = 0x0085;
constexpr quint16 kSst = 0x00FC;
constexpr quint16 kContinue = 0x003C;
constexpr quint16 kLabelSst = 0x00FD;
constexpr quint16 kLabel = 0x0204;
constexpr quint16 kRString = 0x00D6;
constexpr quint16 kNumber = 0x0203;
constexpr quint16 kRk = 0x027E;
constexpr quint16 kMulRk = 0x00BD;
constexpr quint16 kBoolErr = 0x0205;
constexpr quint16 kFormula = 0x0006;
constexpr quint16 kString = 0x0207;

// The version field of a BOF; any other value makes the reader treat texts as code-page bytes
// rather than BIFF8 strings.
constexpr quint16 kBiff8 = 0x0600;
constexpr quint16 kWorksheetSubstream = 0x0010;

// Body is a view into the stream, so a Record is valid only while the stream it came from is
// alive.
struct Record {
    quint16 type = 0;
    QByteArrayView body;
    qsizetype position = 0;  // of the record header in the stream
};

// The records of a stream, each checked to lie wholly inside it.
class RecordCursor {
  public:
    explicit RecordCursor(QByteArrayView stream, qsizetype from = 0)
        : m_stream(stream), m_at(from) {}

    // Returns false when fewer than 4 header bytes remain, which ends the stream quietly, but
    // throws Damaged when a header claims more body than the stream holds. Example: stream of 100
    // bytes, m_at 90, length 10 gives 90 + 4 + 10 = 104 > 100, so Damaged.
    bool next(Record& record) {
        if (m_at + 4 > m_stream.size()) return false;
        const auto* header = reinterpret_cast<const uchar*>(m_stream.data() + m_at);
        const quint16 length = qFromLittleEndian<quint16>(header + 2);
        if (m_at + 4 + length > m_stream.size()) throw Damaged();
        record = {qFromLittleEndian<quint16>(header), m_stream.sliced(m_at + 4, length), m_at};
        m_at += 4 + length;
        return true;
    }
    // Reads the type without moving on, so withContinuations can stop in front of a record that is
    // not a CONTINUE and leave it to the caller.
    bool peekType(quint16& type) const {
        if (m_at + 4 > m_stream.size()) return false;
        type = qFromLittleEndian<quint16>(reinterpret_cast<const uchar*>(m_stream.data() + m_at));
        return true;
    }

  private:
    QByteArrayView m_stream;
    qsizetype m_at;
};

// Reads fields from a record body, or from a body and the CONTINUE records that carry it on.
class FieldReader {
  public:
    explicit FieldReader(QByteArrayView body) : m_segments{body} {}
    // Segments are read in order as one byte sequence; a field may start in one segment and end in
    // the next.
    explicit FieldReader(std::vector<QByteArrayView> segments) : m_segments(std::move(segments)) {}

    // Skips used-up segments first, so an empty CONTINUE record at the end does not count as data
    // still to come.
    bool atEnd() {
        skipExhaustedSegments();
        return m_segment >= m_segments.size();
    }
    quint8 u8() { return static_cast<quint8>(byte()); }
    quint16 u16() { return static_cast<quint16>(u8() | (u8() << 8)); }
    quint32 u32() { return u16() | (static_cast<quint32>(u16()) << 16); }
    double f64() {
        const quint64 bits = u32() | (static_cast<quint64>(u32()) << 32);
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    // Goes byte by byte through byte(), so a skip may cross segments and a skip past the last byte
    // throws Damaged.
    void skip(qint64 count) {
        for (; count > 0; --count) byte();
    }

    // Characters of a BIFF8 string. Where the characters run on into the next CONTINUE
    // record, that record starts with a new flags byte saying whether they are one or two
    // bytes wide.
    QString characters(quint32 count, bool wide) {
        QString text;
        // The count comes from the file, so the reservation is capped; a larger real string still
        // grows as characters are appended.
        text.reserve(static_cast<qsizetype>(std::min<quint32>(count, 0xFFFF)));
        for (quint32 i = 0; i < count; ++i) {
            // Only a switch to a new segment in the middle of the characters reads a fresh flags
            // byte; a string starting at a segment boundary uses the flags read before it.
            if (m_segment < m_segments.size() && m_offset >= m_segments[m_segment].size()) {
                nextSegment();
                wide = (u8() & 0x01) != 0;  // throws when there is no next record
            }
            text += QChar(static_cast<char16_t>(wide ? u16() : u8()));
        }
        return text;
    }

    // The bytes of a code-page string (BIFF5), within one record.
    QByteArrayView bytes(qsizetype count) {
        skipExhaustedSegments();
        if (m_segment >= m_segments.size()) throw Damaged();
        const QByteArrayView segment = m_segments[m_segment];
        if (m_offset + count > segment.size()) throw Damaged();
        const QByteArrayView result = segment.sliced(m_offset, count);
        m_offset += count;
        return result;
    }

  private:
    // Every field read ends here, so reading past the last segment is what turns a truncated
    // record into Damaged.
    char byte() {
        skipExhaustedSegments();
        if (m_segment >= m_segments.size()) throw Damaged();
        return m_segments[m_segment][m_offset++];
    }
    void skipExhaustedSegments() {
        while (m_segment < m_segments.size() && m_offset >= m_segments[m_segment].size())
            nextSegment();
    }
    void nextSegment() {
        ++m_segment;
        m_offset = 0;
    }

    std::vector<QByteArrayView> m_segments;
    size_t m_segment = 0;
    qsizetype m_offset = 0;
};

// A BIFF8 string with a 16-bit (or, in names, 8-bit) character count and its flags: rich
// text runs and phonetic data that follow the characters are passed over.
QString biff8String(FieldReader& reader, quint32 count) {
    // Flags 0x01 means two-byte characters, 0x08 rich text, 0x04 extended data. Example: flags
    // 0x09 with a run count of 2 reads wide characters, then skips 2 * 4 = 8 bytes of runs.
    const quint8 flags = reader.u8();
    const bool rich = flags & 0x08, extended = flags & 0x04;
    const quint16 runs = rich ? reader.u16() : 0;
    const quint32 extendedBytes = extended ? reader.u32() : 0;
    QString text = reader.characters(count, flags & 0x01);
    reader.skip(qint64(runs) * 4 + extendedBytes);
    return text;
}

// Turns BIFF5/7 code-page bytes into Unicode using the code page set from the CODEPAGE record.
class CodePage {
  public:
    void set(quint16 codePage) { m_codePage = codePage; }

    // Code page 1254 has its own decoder; for the others a named codec is tried, and an unknown
    // name, an invalid decoder or a decoding error all fall back to Latin-1.
    QString decode(QByteArrayView bytes) const {
        if (m_codePage == 1254) return core::cp1254::decode(bytes);
        if (m_codePage == 1200) return QString::fromLatin1(bytes);
        const QByteArray name = codecName();
        if (!name.isEmpty()) {
            QStringDecoder decoder(name.constData());
            if (decoder.isValid()) {
                QString text = decoder.decode(bytes);
                if (!decoder.hasError()) return text;
            }
        }
        return QString::fromLatin1(bytes);
    }

  private:
    // Maps a code page to a codec name: 1250 to 1258 become "windows-1250" and so on, other values
    // under 1000 become "IBM" plus the number, for example 437 gives "IBM437"; anything else
    // returns empty, which leads to Latin-1.
    QByteArray codecName() const {
        if (m_codePage == 367) return "US-ASCII";
        if (m_codePage == 10000 || m_codePage == 0x8000) return "macintosh";
        if (m_codePage == 0x8001) return "windows-1252";
        if (m_codePage >= 1250 && m_codePage <= 1258)
            return "windows-" + QByteArray::number(m_codePage);
        if (m_codePage == 874) return "windows-874";
        if (m_codePage < 1000) return "IBM" + QByteArray::number(m_codePage);
        return {};
    }

    quint16 m_codePage = 1252;  // what Excel 5 assumes without a CODEPAGE record
};

// Codes not listed here, as well as the code for #N/A, all give "#N/A".
QString errorText(quint8 code) {
    switch (code) {
        case 0x00:
            return QStringLiteral("#NULL!");
        case 0x07:
            return QStringLiteral("#DIV/0!");
        case 0x0F:
            return QStringLiteral("#VALUE!");
        case 0x17:
            return QStringLiteral("#REF!");
        case 0x1D:
            return QStringLiteral("#NAME?");
        case 0x24:
            return QStringLiteral("#NUM!");
        default:
            return QStringLiteral("#N/A");
    }
}

// The Turkish words for TRUE and FALSE, as the cells show them.
QString booleanText(bool value) {
    return value ? QStringLiteral("DOĞRU") : QStringLiteral("YANLIŞ");
}

// A number packed into 32 bits: an integer or the high half of a double, possibly x100.
double rkValue(quint32 rk) {
    // Bit 1 set: the upper 30 bits are a signed integer; otherwise they are the top bits of a
    // double whose other bits are zero. Bit 0 divides by 100. Example: 0x192 (402) has bit 1 set,
    // so 402 >> 2 = 100; 0x193 gives 100 / 100 = 1.
    double value;
    if (rk & 0x02) {
        value = static_cast<qint32>(rk) >> 2;
    } else {
        const quint64 bits = static_cast<quint64>(rk & 0xFFFFFFFC) << 32;
        std::memcpy(&value, &bits, sizeof value);
    }
    return (rk & 0x01) ? value / 100 : value;
}

// Reads globals and then one worksheet into the store. The globals fill m_strings, m_xfFormats and
// m_formatKinds, which the cell records of the worksheet look up by index.
class WorkbookReader {
  public:
    WorkbookReader(QByteArrayView stream, CellStore& store) : m_stream(stream), m_store(store) {}

    // Throws Damaged; a password or a missing worksheet show in the flags below.
    void read() {
        // readGlobals returns 0 after FILEPASS or when no worksheet is found; readWorksheet then
        // returns at once because of the flags.
        const qsizetype sheetStart = readGlobals();
        readWorksheet(sheetStart);
    }

    bool encrypted() const { return m_encrypted; }
    bool noWorksheet() const { return m_noWorksheet; }

  private:
    struct SheetEntry {
        quint32 position;
        quint8 type;
    };

    qsizetype readGlobals() {
        RecordCursor cursor(m_stream);
        Record record;
        // The stream must open with a BOF of at least 4 bytes, whose first field gives the BIFF
        // version.
        if (!cursor.next(record) || record.type != kBof || record.body.size() < 4) throw Damaged();
        m_biff8 = FieldReader(record.body).u16() == kBiff8;
        std::vector<SheetEntry> sheets;
        while (cursor.next(record)) {
            FieldReader body(record.body);
            switch (record.type) {
                // From here on the records are encrypted, so nothing more is read; readXls reports
                // the password after read() returns.
                case kFilePass:
                    m_encrypted = true;
                    return 0;
                case kCodePage:
                    m_codePage.set(body.u16());
                    break;
                case kDateMode:
                    m_store.setDateSystem(body.u16() ? DateSystem::From1904 : DateSystem::From1900);
                    break;
                case kFormat:
                    readFormat(body);
                    break;
                // The n-th XF record is XF index n, so the format indices are kept in file order;
                // the font field in front is skipped.
                case kXf:
                    body.skip(2);
                    m_xfFormats.push_back(body.u16());
                    break;
                case kBoundSheet:
                    sheets.push_back(readSheetEntry(body));
                    break;
                case kSst:
                    readSharedStrings(cursor, record);
                    break;
                case kEof:
                    // EOF has an empty body, so position + 4 is the record after it, where a file
                    // without BOUNDSHEET records keeps its sheet.
                    return firstWorksheet(sheets, record.position + 4);
                default:
                    break;
            }
        }
        // Running out of records before the globals' EOF means the file is cut short.
        throw Damaged();
    }

    void readFormat(FieldReader& body) {
        const quint16 index = body.u16();
        // BIFF8 stores the code as a BIFF8 string with a 16-bit count; older files store a byte
        // count and code-page bytes.
        const QString code =
            m_biff8 ? biff8String(body, body.u16()) : m_codePage.decode(body.bytes(body.u8()));
        m_formatKinds.insert(index, classifyFormatCode(code));
    }

    // The position is an offset from the start of this stream; the type byte is 0 for a worksheet,
    // as firstWorksheet expects.
    SheetEntry readSheetEntry(FieldReader& body) {
        const quint32 position = body.u32();
        body.skip(1);  // visibility
        return {position, body.u8()};
    }

    // The first sheet listed as a worksheet whose position holds a worksheet's BOF; files
    // without sheet entries keep the sheet right after the globals.
    qsizetype firstWorksheet(const std::vector<SheetEntry>& sheets, qsizetype afterGlobals) {
        // Entries of another type, or whose position does not hold a worksheet BOF, are passed
        // over; if none is left, the flag is set and 0 is returned.
        if (sheets.empty()) return afterGlobals;
        for (const SheetEntry& sheet : sheets) {
            if (sheet.type == 0 && isWorksheetBof(sheet.position)) return sheet.position;
        }
        m_noWorksheet = true;
        return 0;
    }

    // Damaged from a bad position is caught, so one wrong entry only rules that entry out.
    bool isWorksheetBof(qsizetype position) const {
        RecordCursor cursor(m_stream, position);
        Record record;
        try {
            if (!cursor.next(record) || record.type != kBof || record.body.size() < 4) return false;
            FieldReader body(record.body);
            body.skip(2);
            return body.u16() == kWorksheetSubstream;
        } catch (const Damaged&) {
            return false;
        }
    }

    // The body and the CONTINUE records right after it.
    static std::vector<QByteArrayView> withContinuations(RecordCursor& cursor,
                                                         const Record& first) {
        // The CONTINUE records are consumed from the caller's cursor, so the record loop does not
        // meet them again as records of their own.
        std::vector<QByteArrayView> segments{first.body};
        quint16 type = 0;
        Record record;
        while (cursor.peekType(type) && type == kContinue && cursor.next(record))
            segments.push_back(record.body);
        return segments;
    }

    // A string can run across CONTINUE records; characters() reads the new flags byte at each
    // boundary.
    void readSharedStrings(RecordCursor& cursor, const Record& sst) {
        FieldReader reader(withContinuations(cursor, sst));
        reader.skip(4);  // total references
        const quint32 unique = reader.u32();
        // The count is a claim of the file; the strings that are really there decide.
        for (quint32 i = 0; i < unique && !reader.atEnd(); ++i) {
            // Stops a damaged or hostile count from filling memory with more strings than a store
            // could place.
            if (qint64(m_strings.size()) >= CellStore::kMaxCells) throw TooManyStrings();
            const quint16 count = reader.u16();
            m_strings.push_back(biff8String(reader, count));
        }
    }

    // Reads from the sheet's BOF until its matching EOF or the end of the stream; running out
    // without EOF is not an error.
    void readWorksheet(qsizetype start) {
        if (m_encrypted || m_noWorksheet) return;
        RecordCursor cursor(m_stream, start);
        Record record;
        if (!cursor.next(record) || record.type != kBof) throw Damaged();
        // Embedded charts bring their own BOF ... EOF inside the sheet.
        int depth = 1;
        // depth counts nested BOF/EOF pairs, so cell records inside a chart substream (depth 2 or
        // more) are ignored.
        while (depth > 0 && cursor.next(record)) {
            if (record.type == kBof) {
                ++depth;
            } else if (record.type == kEof) {
                --depth;
            } else if (depth == 1) {
                readCellRecord(cursor, record);
            }
        }
    }

    // Fills one cell from a record; records of types not handled here leave the store unchanged.
    void readCellRecord(RecordCursor& cursor, const Record& record) {
        FieldReader body(record.body);
        switch (record.type) {
            case kLabelSst: {
                const auto [row, column, xf] = cellHeader(body);
                const quint32 index = body.u32();
                // An index beyond the shared string table leaves the cell empty instead of
                // failing.
                if (index < m_strings.size()) m_store.setText(row, column, m_strings[index]);
                break;
            }
            case kLabel:
            case kRString: {
                const auto [row, column, xf] = cellHeader(body);
                m_store.setText(row, column, cellString(body));
                break;
            }
            case kNumber: {
                const auto [row, column, xf] = cellHeader(body);
                setNumber(row, column, xf, body.f64());
                break;
            }
            case kRk: {
                const auto [row, column, xf] = cellHeader(body);
                setNumber(row, column, xf, rkValue(body.u32()));
                break;
            }
            case kMulRk:
                readMulRk(body, record.body.size());
                break;
            case kBoolErr: {
                const auto [row, column, xf] = cellHeader(body);
                // The first byte is the boolean or error value; the second byte, when non-zero,
                // says it is an error code.
                const quint8 value = body.u8();
                m_store.setText(row, column,
                                body.u8() ? errorText(value) : booleanText(value != 0));
                break;
            }
            case kFormula:
                readFormula(body);
                break;
            case kString:
                readFormulaString(cursor, record);
                break;
            default:
                break;
        }
    }

    struct CellHeader {
        int row;
        int column;
        quint16 xf;
    };
    static CellHeader cellHeader(FieldReader& body) {
        const int row = body.u16();
        const int column = body.u16();
        return {row, column, body.u16()};
    }

    QString cellString(FieldReader& body) {
        const quint16 count = body.u16();
        return m_biff8 ? biff8String(body, count) : m_codePage.decode(body.bytes(count));
    }

    // Each value takes 6 bytes: a 16-bit XF and a 32-bit RK. Example: a body of 18 bytes holds (18
    // - 6) / 6 = 2 values, for firstColumn and firstColumn + 1.
    void readMulRk(FieldReader& body, qsizetype size) {
        const int row = body.u16();
        const int firstColumn = body.u16();
        const qsizetype values = (size - 6) / 6;  // row, first column, last column: 6 bytes
        for (qsizetype i = 0; i < values; ++i) {
            const quint16 xf = body.u16();
            setNumber(row, firstColumn + static_cast<int>(i), xf, rkValue(body.u32()));
        }
    }

    // A formula's saved result: a number, or a marker whose text comes in the next STRING.
    void readFormula(FieldReader& body) {
        const auto [row, column, xf] = cellHeader(body);
        // The 8 result bytes are read one by one so they can be tested as a marker before being
        // taken as a double.
        const quint8 result[8] = {body.u8(), body.u8(), body.u8(), body.u8(),
                                  body.u8(), body.u8(), body.u8(), body.u8()};
        // Cleared for every formula, so a STRING record fills only the cell of the formula just
        // before it.
        m_pendingString.reset();
        // Bytes 6 and 7 both 0xFF mark a non-number result whose kind is in byte 0; any other
        // pattern is the double itself.
        if (result[6] != 0xFF || result[7] != 0xFF) {
            const quint64 bits = qFromLittleEndian<quint64>(result);
            double value;
            std::memcpy(&value, &bits, sizeof value);
            setNumber(row, column, xf, value);
            return;
        }
        switch (result[0]) {
            case 0:
                m_pendingString = std::pair{row, column};
                break;
            case 1:
                m_store.setText(row, column, booleanText(result[2] != 0));
                break;
            case 2:
                m_store.setText(row, column, errorText(result[2]));
                break;
            default:
                break;  // an empty text
        }
    }

    // Stores the text only when a string formula is waiting, then clears it, so a stray STRING
    // record is dropped.
    void readFormulaString(RecordCursor& cursor, const Record& record) {
        FieldReader reader(withContinuations(cursor, record));
        const QString text = cellString(reader);
        if (m_pendingString) m_store.setText(m_pendingString->first, m_pendingString->second, text);
        m_pendingString.reset();
    }

    void setNumber(int row, int column, quint16 xf, double value) {
        m_store.setNumber(row, column, value, kindOfXf(xf));
    }

    // Out-of-range XF indices count as plain numbers; a FORMAT record in the file takes precedence
    // over the built-in meaning of the same format index.
    NumberKind kindOfXf(quint16 xf) const {
        if (xf >= m_xfFormats.size()) return NumberKind::Plain;
        const quint16 format = m_xfFormats[xf];
        const auto custom = m_formatKinds.constFind(format);
        return custom != m_formatKinds.cend() ? *custom : classifyBuiltinFormat(format);
    }

    QByteArrayView m_stream;
    CellStore& m_store;
    bool m_biff8 = true;
    bool m_encrypted = false;
    bool m_noWorksheet = false;
    CodePage m_codePage;
    QHash<quint16, NumberKind> m_formatKinds;
    std::vector<quint16> m_xfFormats;
    std::vector<QString> m_strings;
    // Row and column of a formula whose text is expected in the next STRING record.
    std::optional<std::pair<int, int>> m_pendingString;
};

}  // namespace

// Internal exceptions end here and become SheetError with the path; cells already placed in the
// store before the failure stay there.
void readXls(const QString& path, const QByteArray& stream, CellStore& store) {
    WorkbookReader reader(stream, store);
    try {
        reader.read();
    } catch (const Damaged&) {
        throw readError(path, damagedFile());
    } catch (const TooManyStrings&) {
        throw readError(path, tooManySharedStrings());
    }
    // These are checked only after read() returns normally, since both cases stop reading without
    // an exception.
    if (reader.encrypted()) throw readError(path, passwordProtected());
    if (reader.noWorksheet()) throw readError(path, noWorksheet());
}

}  // namespace sheet
