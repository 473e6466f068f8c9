#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <vector>

// Building blocks of the Excel 97-2003 binary format (BIFF8): little-endian record bodies,
// the string forms the records use, and the shared string table.
namespace sheet::biff {

// Record type numbers.
enum Record : quint16 {
    kBof = 0x0809,
    kEof = 0x000A,
    kInterfaceHdr = 0x00E1,
    kMms = 0x00C1,
    kInterfaceEnd = 0x00E2,
    kCodePage = 0x0042,
    kDsf = 0x0161,
    kTabId = 0x013D,
    kFnGroupCount = 0x009C,
    kWindowProtect = 0x0019,
    kProtect = 0x0012,
    kPassword = 0x0013,
    kProt4Rev = 0x01AF,
    kProt4RevPass = 0x01BC,
    kBackup = 0x0040,
    kHideObj = 0x008D,
    kWindow1 = 0x003D,
    kDateMode = 0x0022,
    kPrecision = 0x000E,
    kRefreshAll = 0x01B7,
    kBookBool = 0x00DA,
    kFont = 0x0031,
    kFormat = 0x041E,
    kXf = 0x00E0,
    kStyle = 0x0293,
    kUsesElfs = 0x0160,
    kBoundSheet = 0x0085,
    kCountry = 0x008C,
    kSst = 0x00FC,
    kContinue = 0x003C,
    kExtSst = 0x00FF,
    kCalcMode = 0x000D,
    kCalcCount = 0x000C,
    kRefMode = 0x000F,
    kIteration = 0x0011,
    kDelta = 0x0010,
    kSaveRecalc = 0x005F,
    kPrintHeaders = 0x002A,
    kPrintGridlines = 0x002B,
    kGridSet = 0x0082,
    kGuts = 0x0080,
    kDefaultRowHeight = 0x0225,
    kWsBool = 0x0081,
    kDefColWidth = 0x0055,
    kColInfo = 0x007D,
    kDimensions = 0x0200,
    kWindow2 = 0x023E,
    kLabelSst = 0x00FD,
    kNumber = 0x0203,
};

// The largest record body BIFF8 allows; longer data continues in CONTINUE records.
constexpr int kMaxRecordBody = 8224;

// A record body, written field by field.
class Body {
  public:
    Body& u8(quint8 value);
    Body& u16(quint16 value);
    Body& u32(quint32 value);
    Body& f64(double value);
    // A string with an 8-bit character count (font and sheet names).
    Body& shortString(const QString& text);
    // A string with a 16-bit character count (format codes).
    Body& longString(const QString& text);
    const QByteArray& bytes() const { return m_bytes; }

  private:
    QByteArray m_bytes;
};

// Appends one record (header and body) to a stream.
void appendRecord(QByteArray& stream, quint16 type, const QByteArray& body);
inline void appendRecord(QByteArray& stream, quint16 type, const Body& body) {
    appendRecord(stream, type, body.bytes());
}

// Whether a text needs two bytes per character; texts within Latin-1 are stored in one.
bool needsWideCharacters(const QString& text);
// Appends the characters of a part of a text, one or two bytes each.
void appendCharacters(QByteArray& out, const QString& text, qsizetype from, qsizetype count,
                      bool wide);

// The workbook's shared string table: each distinct cell text once, cells refer to it by
// number.
class SharedStrings {
  public:
    // The index of the text, adding it when it is new; counts one more reference.
    quint32 add(const QString& text);
    // Appends SST (with CONTINUE records where it outgrows one record) and EXTSST. The
    // stream must be the workbook stream from its start: EXTSST records stream positions.
    void appendTo(QByteArray& stream) const;

  private:
    QHash<QString, quint32> m_index;
    std::vector<QString> m_texts;
    quint32 m_references = 0;
};

}  // namespace sheet::biff
