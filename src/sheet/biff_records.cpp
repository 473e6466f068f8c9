/*
 * Serialises BIFF8 workbook data into little-endian bytes. Body collects one record's fields
 * through chained calls, and appendRecord puts a type and length header in front of a body. The
 * string helpers choose one or two bytes per character from the highest code unit in the text.
 * SharedStrings collects distinct cell texts and counts references; appendTo writes them as an SST
 * record, split into CONTINUE records at kMaxRecordBody, and then writes an EXTSST index of stream
 * positions. appendTo must be given the workbook stream built from its start, because the
 * positions it records are offsets into that byte array.
 */
#include "sheet/biff_records.h"

#include <QtEndian>
#include <cstring>

namespace sheet::biff {

Body& Body::u8(quint8 value) {
    m_bytes.append(static_cast<char>(value));
    return *this;
}

Body& Body::u16(quint16 value) {
    char bytes[2];
    // qToLittleEndian writes the low byte first whatever the host byte order is, so a body has the
    // same bytes on every machine.
    qToLittleEndian(value, bytes);
    m_bytes.append(bytes, 2);
    return *this;
}

Body& Body::u32(quint32 value) {
    char bytes[4];
    qToLittleEndian(value, bytes);
    m_bytes.append(bytes, 4);
    return *this;
}

Body& Body::f64(double value) {
    quint64 bits;
    // memcpy copies the double's IEEE bit pattern into an integer without a pointer cast, and the
    // 64 bits are then stored little-endian like the integer fields.
    std::memcpy(&bits, &value, sizeof bits);
    char bytes[8];
    qToLittleEndian(bits, bytes);
    m_bytes.append(bytes, 8);
    return *this;
}

Body& Body::shortString(const QString& text) {
    // The count is a single byte, so longer texts are cut; a 300-character name keeps its first
    // 255 characters and writes the count 255.
    const QString clipped = text.left(255);
    const bool wide = needsWideCharacters(clipped);
    u8(static_cast<quint8>(clipped.size())).u8(wide ? 1 : 0);
    appendCharacters(m_bytes, clipped, 0, clipped.size(), wide);
    return *this;
}

Body& Body::longString(const QString& text) {
    const bool wide = needsWideCharacters(text);
    // The layout is a 16-bit character count, then a flag byte (0 for one byte per character, 1
    // for two), then the characters.
    u16(static_cast<quint16>(text.size())).u8(wide ? 1 : 0);
    appendCharacters(m_bytes, text, 0, text.size(), wide);
    return *this;
}

void appendRecord(QByteArray& stream, quint16 type, const QByteArray& body) {
    char header[4];
    qToLittleEndian(type, header);
    // The header is the record type followed by the body length, both 16-bit little-endian, so the
    // body must be shorter than 65,536 bytes.
    qToLittleEndian(static_cast<quint16>(body.size()), header + 2);
    stream.append(header, 4);
    stream.append(body);
}

// Stops at the first code unit above 0xFF. "café" stays narrow because é is 0xE9, while a single
// "€" (0x20AC) makes the whole text wide. An empty text is narrow.
bool needsWideCharacters(const QString& text) {
    for (QChar c : text) {
        if (c.unicode() > 0xFF) return true;
    }
    return false;
}

void appendCharacters(QByteArray& out, const QString& text, qsizetype from, qsizetype count,
                      bool wide) {
    // Reads UTF-16 code units starting at from. The narrow path keeps only the low byte of each
    // unit, which loses nothing when needsWideCharacters returned false for the text.
    const auto* chars = reinterpret_cast<const char16_t*>(text.utf16()) + from;
    if (!wide) {
        for (qsizetype i = 0; i < count; ++i) out.append(static_cast<char>(chars[i]));
        return;
    }
    // Wide output grows the array once and then writes each unit in place as two little-endian
    // bytes.
    const qsizetype start = out.size();
    out.resize(start + 2 * count);
    for (qsizetype i = 0; i < count; ++i) qToLittleEndian(chars[i], out.data() + start + 2 * i);
}

quint32 SharedStrings::add(const QString& text) {
    // Every call counts a reference, repeats included. Only the first occurrence of a text gets a
    // new index, which is its position in m_texts. Adding "a", "b", "a" returns 0, 1, 0 and leaves
    // 3 references and 2 texts.
    ++m_references;
    const auto found = m_index.constFind(text);
    if (found != m_index.cend()) return found.value();
    const auto index = static_cast<quint32>(m_texts.size());
    m_index.insert(text, index);
    m_texts.push_back(text);
    return index;
}

namespace {

// Cuts the table into records as BIFF8 wants it: a string's count and flags never straddle
// two records, a character is never split, and a CONTINUE record that carries on a string
// starts with that string's flags byte.
class SstRecords {
  public:
    SstRecords(QByteArray& stream) : m_stream(stream) {}

    // Bytes still free in the current record body before kMaxRecordBody is reached.
    qsizetype room() const { return kMaxRecordBody - m_body.size(); }
    void append(const Body& body) { m_body.append(body.bytes()); }
    QByteArray& body() { return m_body; }
    // Stream position of the next byte and its offset from the start of its record.
    quint32 streamPosition() const {
        // The 4 covers the header of the record still being filled, which is written only by
        // flush. On an empty stream with 8 body bytes the result is 12.
        return static_cast<quint32>(m_stream.size() + 4 + m_body.size());
    }
    quint16 recordOffset() const { return static_cast<quint16>(4 + m_body.size()); }

    void startContinue() {
        // Ends the current record, which is the SST the first time and a CONTINUE after that;
        // every later record is a CONTINUE.
        flush();
        m_type = kContinue;
    }
    void flush() {
        appendRecord(m_stream, m_type, m_body);
        m_body.clear();
    }

  private:
    QByteArray& m_stream;
    QByteArray m_body;
    quint16 m_type = kSst;
};

// One EXTSST entry: where a bucket's first string begins in the stream, and its offset within its
// record.
struct Bucket {
    quint32 streamPosition;
    quint16 recordOffset;
};

}  // namespace

void SharedStrings::appendTo(QByteArray& stream) const {
    // EXTSST holds at most 128 buckets of at least 8 strings each.
    const quint16 perBucket =
        static_cast<quint16>(std::max<size_t>(8, (m_texts.size() + 127) / 128));
    // Worked: 1,000 texts give (1,000 + 127) / 128 = 8 per bucket, which is 125 buckets. 20,000
    // texts give 157 per bucket, which is 128 buckets.
    std::vector<Bucket> buckets;
    SstRecords records(stream);
    // The SST body opens with the total reference count and then the number of distinct texts.
    records.append(Body().u32(m_references).u32(static_cast<quint32>(m_texts.size())));
    for (size_t i = 0; i < m_texts.size(); ++i) {
        const QString& text = m_texts[i];
        const bool wide = needsWideCharacters(text);
        const int charSize = wide ? 2 : 1;
        // A string's 3-byte count and flag must share a record with its first character, if it has
        // one. The CONTINUE is started before the bucket position is taken, so EXTSST points to
        // where the string really begins.
        if (records.room() < 3 + (text.isEmpty() ? 0 : charSize)) records.startContinue();
        if (i % perBucket == 0)
            buckets.push_back({records.streamPosition(), records.recordOffset()});
        records.append(Body().u16(static_cast<quint16>(text.size())).u8(wide ? 1 : 0));
        qsizetype written = 0;
        while (written < text.size()) {
            // Counts whole characters only. With 1 byte left and wide text this is 0, so the
            // record ends rather than splitting a character.
            qsizetype fitting = records.room() / charSize;
            if (fitting == 0) {
                records.startContinue();
                // A CONTINUE that resumes a string must start with that string's flag byte,
                // written before any more characters.
                records.append(Body().u8(wide ? 1 : 0));
                fitting = records.room() / charSize;
            }
            const qsizetype count = std::min(fitting, text.size() - written);
            appendCharacters(records.body(), text, written, count, wide);
            written += count;
        }
    }
    // Writes the last, partly filled record. It is written even when there are no texts, and then
    // holds only the two 32-bit counts.
    records.flush();

    Body extSst;
    // EXTSST holds the strings-per-bucket count, then for each bucket its stream position, its
    // in-record offset and a reserved zero.
    extSst.u16(perBucket);
    for (const Bucket& bucket : buckets)
        extSst.u32(bucket.streamPosition).u16(bucket.recordOffset).u16(0);
    appendRecord(stream, kExtSst, extSst);
}

}  // namespace sheet::biff
