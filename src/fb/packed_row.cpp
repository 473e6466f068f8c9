/*
 * Encodes Values into a packed row and reads them back. Each append function writes one tag byte
 * and then that value's payload, and append() picks among them by the QVariant's type. A row has
 * no column index: value() and size() walk from the first column with skip(), which must step over
 * exactly the bytes the matching append wrote, and read() decodes one value and leaves the pointer
 * on the next column. Writer and reader share only the tag numbers and payload layouts below, so
 * the two must change together.
 */
#include "fb/packed_row.h"

#include <cstring>

namespace fb::packed {
namespace {

// The tag numbers are stored in every packed row. skip() and read() must know each tag that an
// append function writes, or every later column of the row is read from the wrong place.
enum Tag : unsigned char {
    kNull = 0,
    kInteger = 1,
    kDecimal = 2,
    kText = 3,
    kBinary = 4,
    kFalse = 5,
    kTrue = 6,
    kDouble = 7,
    kDate = 8,
    kTime = 9,
    kTimestamp = 10,
};

// Little-endian base 128: seven bits per byte, with the high bit set on every byte but the last,
// so ten bytes hold any 64-bit value. Example: 300 (0x12C) gives low bits 0x2C with the high bit,
// 0xAC, then 300 >> 7 = 2, 0x02.
void putVarint(QByteArray& out, quint64 v) {
    char buf[10];
    int n = 0;
    while (v >= 0x80) {
        buf[n++] = char((v & 0x7f) | 0x80);
        v >>= 7;
    }
    buf[n++] = char(v);
    out.append(buf, n);
}

// Zig-zag folds signed onto unsigned so that small magnitudes stay short as varints: 0 gives 0, -1
// gives 1, 1 gives 2, -2 gives 3. v >> 63 is all ones for a negative v, which flips the shifted
// bits; unzigzag(3) is 1 ^ -1 = -2.
quint64 zigzag(qint64 v) { return (quint64(v) << 1) ^ quint64(v >> 63); }
qint64 unzigzag(quint64 v) { return qint64(v >> 1) ^ -qint64(v & 1); }

// ORs in each seven-bit group at the next higher shift until a byte without the high bit, and
// leaves p just after that byte.
quint64 getVarint(const char*& p) {
    quint64 v = 0;
    int shift = 0;
    for (;;) {
        const auto b = static_cast<unsigned char>(*p++);
        v |= quint64(b & 0x7f) << shift;
        if (!(b & 0x80)) return v;
        shift += 7;
    }
}

// Moves p past one packed value.
void skip(const char*& p) {
    const auto tag = static_cast<unsigned char>(*p++);
    switch (tag) {
        case kInteger:
        case kDate:
        case kTime:
            getVarint(p);
            return;
        // A decimal has its scale byte before the mantissa varint. Text and binary are a length
        // varint and then that many bytes. Null, false and true have nothing after the tag.
        case kDecimal:
            ++p;
            getVarint(p);
            return;
        case kText:
        case kBinary:
            p += getVarint(p);
            return;
        case kDouble:
            p += sizeof(double);
            return;
        case kTimestamp:
            getVarint(p);
            getVarint(p);
            return;
        default:
            return;
    }
}

// Decodes one value in the same layout that skip() steps over and leaves p on the next column.
Value read(const char*& p) {
    const auto tag = static_cast<unsigned char>(*p++);
    switch (tag) {
        case kNull:
            return Value();
        case kInteger:
            return QVariant::fromValue<qint64>(unzigzag(getVarint(p)));
        case kDecimal: {
            // The scale is read back as an unsigned byte, as appendDecimal stored char(scale).
            // Scale 2 with mantissa 1250 gives the Decimal for 12.50.
            const int scale = static_cast<unsigned char>(*p++);
            return QVariant::fromValue(core::Decimal(unzigzag(getVarint(p)), scale));
        }
        case kText: {
            const auto n = qsizetype(getVarint(p));
            // UTF-8 becomes a QString only here, when the column is asked for.
            const QString s = QString::fromUtf8(p, n);
            p += n;
            return s;
        }
        case kBinary: {
            const auto n = qsizetype(getVarint(p));
            const QByteArray b(p, n);
            p += n;
            return b;
        }
        case kFalse:
            return false;
        case kTrue:
            return true;
        case kDouble: {
            double d;
            std::memcpy(&d, p, sizeof d);
            p += sizeof d;
            return d;
        }
        case kDate:
            // Dates are zig-zagged Julian day numbers, so a negative day number still encodes.
            return QDate::fromJulianDay(unzigzag(getVarint(p)));
        case kTime:
            return QTime::fromMSecsSinceStartOfDay(int(getVarint(p)));
        case kTimestamp: {
            const QDate d = QDate::fromJulianDay(unzigzag(getVarint(p)));
            const QTime t = QTime::fromMSecsSinceStartOfDay(int(getVarint(p)));
            // Timestamps come back as UTC, as decodeColumn in statement.cpp builds them, so no
            // time-zone rule moves the wall-clock value.
            return QDateTime(d, t, Qt::UTC);
        }
        // An unknown tag reads as null, and p only moves past the tag.
        default:
            return Value();
    }
}

}  // namespace

void appendNull(QByteArray& out) { out.append(char(kNull)); }

void appendInteger(QByteArray& out, qint64 v) {
    out.append(char(kInteger));
    putVarint(out, zigzag(v));
}

// char(scale) keeps only the low byte of the scale.
void appendDecimal(QByteArray& out, qint64 mantissa, int scale) {
    out.append(char(kDecimal));
    out.append(char(scale));
    putVarint(out, zigzag(mantissa));
}

// size counts UTF-8 bytes, not characters.
void appendText(QByteArray& out, const char* utf8, qsizetype size) {
    out.append(char(kText));
    putVarint(out, quint64(size));
    out.append(utf8, size);
}

void appendBinary(QByteArray& out, const char* data, qsizetype size) {
    out.append(char(kBinary));
    putVarint(out, quint64(size));
    out.append(data, size);
}

void appendBool(QByteArray& out, bool v) { out.append(char(v ? kTrue : kFalse)); }

// The double is copied in the machine's own byte order, and read() copies it back the same way.
void appendDouble(QByteArray& out, double v) {
    out.append(char(kDouble));
    out.append(reinterpret_cast<const char*>(&v), sizeof v);
}

void appendDate(QByteArray& out, const QDate& d) {
    out.append(char(kDate));
    putVarint(out, zigzag(d.toJulianDay()));
}

// Milliseconds since midnight are never negative, so they need no zig-zag.
void appendTime(QByteArray& out, const QTime& t) {
    out.append(char(kTime));
    putVarint(out, quint64(t.msecsSinceStartOfDay()));
}

// Only the date and the time of day are stored. The QDateTime's time spec is not kept, and read()
// returns UTC.
void appendTimestamp(QByteArray& out, const QDate& d, const QTime& t) {
    out.append(char(kTimestamp));
    putVarint(out, zigzag(d.toJulianDay()));
    putVarint(out, quint64(t.msecsSinceStartOfDay()));
}

// Decimal is tested first because it is a user type that the switch cannot name. Every integer
// width becomes kInteger through toLongLong(). Any type without a case is packed as text from
// toString(), so a type with no string conversion becomes empty text.
void append(QByteArray& out, const Value& v) {
    if (isNull(v)) return appendNull(out);
    const int type = v.userType();
    if (type == qMetaTypeId<core::Decimal>()) {
        const auto d = v.value<core::Decimal>();
        return appendDecimal(out, d.mantissa(), d.scale());
    }
    switch (type) {
        case QMetaType::Bool:
            return appendBool(out, v.toBool());
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::Long:
        case QMetaType::Short:
            return appendInteger(out, v.toLongLong());
        case QMetaType::Double:
        case QMetaType::Float:
            return appendDouble(out, v.toDouble());
        case QMetaType::QDate:
            return appendDate(out, v.toDate());
        case QMetaType::QTime:
            return appendTime(out, v.toTime());
        case QMetaType::QDateTime: {
            const QDateTime dt = v.toDateTime();
            return appendTimestamp(out, dt.date(), dt.time());
        }
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            return appendBinary(out, b.constData(), b.size());
        }
        default: {
            const QByteArray u = v.toString().toUtf8();
            return appendText(out, u.constData(), u.size());
        }
    }
}

// Reaching column k costs k skips. values() decodes a whole row in a single pass instead.
Value value(const char* row, int column) {
    const char* p = row;
    for (int i = 0; i < column; ++i) skip(p);
    return read(p);
}

QVector<Value> values(const char* row, int columns) {
    QVector<Value> out;
    out.reserve(columns);
    const char* p = row;
    for (int i = 0; i < columns; ++i) out.push_back(read(p));
    return out;
}

// Walks the columns without decoding them, so the difference of the two pointers is the row's
// length in bytes.
qsizetype size(const char* row, int columns) {
    const char* p = row;
    for (int i = 0; i < columns; ++i) skip(p);
    return p - row;
}

}  // namespace fb::packed
