/*
 * Prepares, binds, runs and reads one SQL statement through the client library's message
 * interfaces. The constructor turns named parameters (:NAME) into '?' markers, and their values
 * are held by name until execute(). execute() builds an input message whose types follow the
 * values, lets the server convert them to the declared types, and then either opens a cursor or
 * runs the statement. Each row lands in one output buffer laid out by the prepared metadata.
 * value() decodes a column on first use and caches it until the next fetch; packRow() packs all
 * columns without building QVariants.
 */
#include "fb/statement.h"

#include <QHash>
#include <cstring>
#include <limits>
#include <optional>

#include "fb/fb_api.h"
#include "fb/packed_row.h"

using namespace Firebird;

namespace fb {

using detail::guarded;
using detail::Status;

namespace {

// Character set numbers as the client library reports them in metadata.
constexpr unsigned kCharsetOctets = 1;
constexpr unsigned kCharsetUnicodeFss = 3;
constexpr unsigned kCharsetUtf8 = 4;
// The most bytes a text parameter may take as a VARYING input field. describeInput refuses longer
// values before they reach the server.
constexpr unsigned kMaxVarcharBytes = 32765;

// A marker name must begin like an identifier, so "::" and ":1" stay in the text as they are.
bool isNameStart(QChar c) {
    return c.isLetter() || c == u'_';
}
bool isNamePart(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

// memcpy reads and writes fields at message offsets that need not suit the alignment of T.
template <typename T>
T readAs(const unsigned char* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <typename T>
void writeAs(unsigned char* p, T v) {
    std::memcpy(p, &v, sizeof v);
}

struct MetaDeleter {
    void operator()(IMessageMetadata* m) const {
        if (m) m->release();
    }
};
using MetaPtr = std::unique_ptr<IMessageMetadata, MetaDeleter>;

// One field of an input or output message. offset and nullOffset locate its value and its null
// indicator in the message buffer.
struct Column {
    QString name;
    unsigned type = 0;
    int subType = 0;
    int scale = 0;
    unsigned charset = 0;
    unsigned length = 0;
    unsigned offset = 0;
    unsigned nullOffset = 0;
};

}  // namespace

// Copies the SQL and replaces each :NAME outside quotes and comments with '?'. Each occurrence
// records its upper-cased name, in order: "a = :id OR b = :Id" gives markerNames [ID, ID] and two
// '?'. The constructor then keeps ID only once as a parameter.
ParsedSql parseNamedParameters(const QString& sql) {
    ParsedSql out;
    out.sql.reserve(sql.size());
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = sql[i];
        // Quoted text and quoted identifiers: copy through to the closing quote ('' and ""
        // inside are escaped quotes and are copied like any other character).
        if (c == u'\'' || c == u'"') {
            qsizetype j = i + 1;
            while (j < n && sql[j] != c) ++j;
            out.sql += QStringView(sql).mid(i, std::min(j + 1, n) - i);
            i = j + 1;
            continue;
        }
        if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            qsizetype j = sql.indexOf(u'\n', i);
            if (j < 0) j = n;
            out.sql += QStringView(sql).mid(i, j - i);
            i = j;
            continue;
        }
        if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            qsizetype j = sql.indexOf(QStringLiteral("*/"), i + 2);
            j = (j < 0) ? n : j + 2;
            out.sql += QStringView(sql).mid(i, j - i);
            i = j;
            continue;
        }
        if (c == u':' && i + 1 < n && isNameStart(sql[i + 1])) {
            qsizetype j = i + 1;
            while (j < n && isNamePart(sql[j])) ++j;
            // Upper-casing lets set("id") find the marker written :Id.
            out.markerNames << sql.mid(i + 1, j - i - 1).toUpper();
            out.sql += u'?';
            i = j;
            continue;
        }
        out.sql += c;
        ++i;
    }
    return out;
}

namespace detail {

// Owns the prepared statement, its open cursor and the output buffer. bound holds one entry per
// distinct parameter name, empty until set(). markerNames has one entry per '?' in order, so
// marker i takes the value bound under markerNames[i].
struct StatementHandle {
    std::shared_ptr<AttachmentHandle> attachment;
    IStatement* stmt = nullptr;
    IResultSet* cursor = nullptr;
    unsigned type = 0;
    QStringList markerNames;
    QHash<QString, std::optional<Value>> bound;
    MetaPtr inMeta;
    MetaPtr outMeta;
    std::vector<Column> columns;
    std::vector<unsigned char> outBuf;
    bool hasRow = false;
    // Values of the current row, decoded on first use.
    mutable std::vector<std::optional<Value>> decoded;

    // When the attachment has been detached (att is null), the objects are only released and the
    // server is not asked. A close or free that throws falls back to release. The cursor is closed
    // before the statement it came from is freed.
    ~StatementHandle() {
        const bool alive = attachment && attachment->att;
        if (cursor) {
            try {
                Status st;
                if (alive) {
                    cursor->close(&st);
                } else {
                    cursor->release();
                }
            } catch (const FbException&) {
                cursor->release();
            }
        }
        if (stmt) {
            try {
                Status st;
                if (alive) {
                    stmt->free(&st);
                } else {
                    stmt->release();
                }
            } catch (const FbException&) {
                stmt->release();
            }
        }
    }
};

}  // namespace detail

namespace {

// The alias wins over the field name, so "SELECT X AS Y" gives a column named Y. An expression
// with no alias falls back to the field name.
std::vector<Column> describe(IMessageMetadata* meta) {
    Status st;
    std::vector<Column> cols;
    const unsigned count = meta->getCount(&st);
    cols.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        Column c;
        const char* alias = meta->getAlias(&st, i);
        const char* field = meta->getField(&st, i);
        c.name = QString::fromUtf8(alias && *alias ? alias : field);
        c.type = meta->getType(&st, i);
        c.subType = meta->getSubType(&st, i);
        c.scale = meta->getScale(&st, i);
        c.charset = meta->getCharSet(&st, i);
        c.length = meta->getLength(&st, i);
        c.offset = meta->getOffset(&st, i);
        c.nullOffset = meta->getNullOffset(&st, i);
        cols.push_back(c);
    }
    return cols;
}

// Reads segment by segment until RESULT_NO_DATA. A segment may be shorter than the buffer, so got
// bytes are appended, not the buffer size. On an error the blob is released instead of closed, and
// the error goes on to the caller.
QByteArray readBlob(detail::AttachmentHandle& att, ITransaction* tra, ISC_QUAD id) {
    Status st;
    IBlob* blob = att.get()->openBlob(&st, tra, &id, 0, nullptr);
    QByteArray data;
    try {
        char buf[32768];
        for (;;) {
            unsigned got = 0;
            const int rc = blob->getSegment(&st, sizeof buf, buf, &got);
            if (rc == IStatus::RESULT_NO_DATA) break;
            data.append(buf, static_cast<qsizetype>(got));
        }
        blob->close(&st);
    } catch (...) {
        blob->release();
        throw;
    }
    return data;
}

// Creates the blob in tra and writes it in 32 KiB segments: 70000 bytes go as 32768 + 32768 +
// 4464. Empty data writes no segment but still yields a blob id for the parameter.
ISC_QUAD writeBlob(detail::AttachmentHandle& att, ITransaction* tra, const QByteArray& data) {
    Status st;
    ISC_QUAD id{};
    IBlob* blob = att.get()->createBlob(&st, tra, &id, 0, nullptr);
    try {
        constexpr qsizetype chunk = 32768;
        for (qsizetype pos = 0; pos < data.size(); pos += chunk) {
            const qsizetype len = std::min(chunk, data.size() - pos);
            blob->putSegment(&st, static_cast<unsigned>(len), data.constData() + pos);
        }
        blob->close(&st);
    } catch (...) {
        blob->release();
        throw;
    }
    return id;
}

// A nonzero null indicator means NULL. Exact numbers with a negative scale become a Decimal with
// that many decimals, so an INTEGER field holding 1250 at scale -2 gives Decimal(1250, 2). Scale 0
// gives a qint64.
Value decodeColumn(const Column& c, const unsigned char* buf, detail::AttachmentHandle& att,
                   ITransaction* tra) {
    if (readAs<short>(buf + c.nullOffset) != 0) return Value();
    const unsigned char* p = buf + c.offset;
    auto scaled = [&](std::int64_t m) -> Value {
        if (c.scale < 0) return QVariant::fromValue(core::Decimal(m, -c.scale));
        return QVariant::fromValue<qint64>(m);
    };
    switch (c.type) {
        case SQL_TEXT: {
            QByteArray bytes(reinterpret_cast<const char*>(p), c.length);
            // OCTETS columns come back as raw bytes, padding included.
            if (c.charset == kCharsetOctets) return bytes;
            // CHAR values come padded with blanks to the declared width.
            qsizetype end = bytes.size();
            while (end > 0 && bytes[end - 1] == ' ') --end;
            bytes.truncate(end);
            return QString::fromUtf8(bytes);
        }
        case SQL_VARYING: {
            // A VARYING field is a two-byte length followed by the bytes.
            const auto len = readAs<unsigned short>(p);
            QByteArray bytes(reinterpret_cast<const char*>(p + 2), len);
            if (c.charset == kCharsetOctets) return bytes;
            return QString::fromUtf8(bytes);
        }
        case SQL_SHORT:
            return scaled(readAs<std::int16_t>(p));
        case SQL_LONG:
            return scaled(readAs<std::int32_t>(p));
        case SQL_INT64:
            return scaled(readAs<std::int64_t>(p));
        case SQL_FLOAT:
            return static_cast<double>(readAs<float>(p));
        case SQL_DOUBLE:
        case SQL_D_FLOAT:
            return readAs<double>(p);
        case SQL_BOOLEAN:
            return *p != 0;
        case SQL_TYPE_DATE: {
            unsigned y, m, d;
            detail::util()->decodeDate(readAs<ISC_DATE>(p), &y, &m, &d);
            return QDate(int(y), int(m), int(d));
        }
        case SQL_TYPE_TIME: {
            unsigned h, mi, s, f;
            detail::util()->decodeTime(readAs<ISC_TIME>(p), &h, &mi, &s, &f);
            // The library's fraction counts ten-thousandths of a second, so f / 10 gives
            // milliseconds and drops the last digit. encodeInput multiplies by 10 on the way in.
            return QTime(int(h), int(mi), int(s), int(f / 10));
        }
        case SQL_TIMESTAMP: {
            const auto ts = readAs<ISC_TIMESTAMP>(p);
            unsigned y, m, d, h, mi, s, f;
            detail::util()->decodeDate(ts.timestamp_date, &y, &m, &d);
            detail::util()->decodeTime(ts.timestamp_time, &h, &mi, &s, &f);
            // Wall-clock values: carried as UTC so that no time-zone rule can shift them.
            return QDateTime(QDate(int(y), int(m), int(d)),
                             QTime(int(h), int(mi), int(s), int(f / 10)), Qt::UTC);
        }
        case SQL_BLOB: {
            const QByteArray data = readBlob(att, tra, readAs<ISC_QUAD>(p));
            // Sub-type 1 is text and is decoded as UTF-8. Any other sub-type stays bytes.
            if (c.subType == 1) return QString::fromUtf8(data);
            return data;
        }
        default:
            throw DbError(
                QStringLiteral("Desteklenmeyen sütun türü (%1): %2").arg(c.type).arg(c.name));
    }
}

// Writes the common column types straight from the message buffer into the packed row, without a
// QVariant. Texts are copied as UTF-8 bytes and become QString only when the row is read.
void packColumn(const Column& c, const unsigned char* buf, QByteArray& out,
                detail::AttachmentHandle& att, ITransaction* tra) {
    if (readAs<short>(buf + c.nullOffset) != 0) return packed::appendNull(out);
    const unsigned char* p = buf + c.offset;
    auto integer = [&](std::int64_t m) {
        if (c.scale < 0) return packed::appendDecimal(out, m, -c.scale);
        packed::appendInteger(out, m);
    };
    switch (c.type) {
        case SQL_TEXT: {
            const char* text = reinterpret_cast<const char*>(p);
            qsizetype n = c.length;
            if (c.charset == kCharsetOctets) return packed::appendBinary(out, text, n);
            while (n > 0 && text[n - 1] == ' ') --n;
            return packed::appendText(out, text, n);
        }
        case SQL_VARYING: {
            const auto n = readAs<unsigned short>(p);
            const char* text = reinterpret_cast<const char*>(p + 2);
            if (c.charset == kCharsetOctets) return packed::appendBinary(out, text, n);
            return packed::appendText(out, text, n);
        }
        case SQL_SHORT:
            return integer(readAs<std::int16_t>(p));
        case SQL_LONG:
            return integer(readAs<std::int32_t>(p));
        case SQL_INT64:
            return integer(readAs<std::int64_t>(p));
        case SQL_BLOB: {
            const QByteArray data = readBlob(att, tra, readAs<ISC_QUAD>(p));
            if (c.subType == 1) return packed::appendText(out, data.constData(), data.size());
            return packed::appendBinary(out, data.constData(), data.size());
        }
        default:
            // Dates, times and the rarer types go through their decoded value.
            return packed::append(out, decodeColumn(c, buf, att, tra));
    }
}

// Chooses the message type of one input value. The server converts from it to the type the
// statement declares, so "12.50" into a NUMERIC or a Decimal into a VARCHAR both work, and a
// value that does not fit is refused by the server with its own message.
void describeInput(IMetadataBuilder* b, unsigned i, const Column& declared, const Value& v) {
    Status st;
    if (isNull(v)) return;  // keeps the declared type; only the null flag is set
    const int typeId = v.userType();
    if (declared.type == SQL_BLOB &&
        (typeId == QMetaType::QString || typeId == QMetaType::QByteArray))
        return;  // written as a blob of the declared kind
    // A Decimal goes as a scaled BIGINT. 12.50, with mantissa 1250 and scale 2, is declared at
    // scale -2, and encodeInput writes its mantissa 1250 unchanged.
    if (typeId == qMetaTypeId<core::Decimal>()) {
        b->setType(&st, i, SQL_INT64);
        b->setLength(&st, i, sizeof(std::int64_t));
        b->setScale(&st, i, -v.value<core::Decimal>().scale());
        return;
    }
    switch (typeId) {
        case QMetaType::Bool:
            b->setType(&st, i, SQL_BOOLEAN);
            b->setLength(&st, i, 1);
            return;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::Long:
        case QMetaType::Short:
            // Every integer width is sent as BIGINT, and the server narrows it to the declared
            // type.
            b->setType(&st, i, SQL_INT64);
            b->setLength(&st, i, sizeof(std::int64_t));
            b->setScale(&st, i, 0);
            return;
        case QMetaType::Double:
        case QMetaType::Float:
            b->setType(&st, i, SQL_DOUBLE);
            b->setLength(&st, i, sizeof(double));
            b->setScale(&st, i, 0);
            return;
        case QMetaType::QDate:
            b->setType(&st, i, SQL_TYPE_DATE);
            b->setLength(&st, i, sizeof(ISC_DATE));
            return;
        case QMetaType::QTime:
            b->setType(&st, i, SQL_TYPE_TIME);
            b->setLength(&st, i, sizeof(ISC_TIME));
            return;
        case QMetaType::QDateTime:
            b->setType(&st, i, SQL_TIMESTAMP);
            b->setLength(&st, i, sizeof(ISC_TIMESTAMP));
            return;
        case QMetaType::QByteArray:
        case QMetaType::QString: {
            const bool binary = typeId == QMetaType::QByteArray;
            const QByteArray bytes = binary ? v.toByteArray() : v.toString().toUtf8();
            if (bytes.size() > qsizetype(kMaxVarcharBytes))
                throw DbError(QStringLiteral("Metin çok uzun (%1 bayt).").arg(bytes.size()));
            b->setType(&st, i, SQL_VARYING);
            b->setCharSet(&st, i, binary ? kCharsetOctets : kCharsetUtf8);
            // The field is as long as this value, and at least one byte, so an empty string still
            // gets a field and then a written length of 0.
            b->setLength(&st, i, std::max<unsigned>(1, unsigned(bytes.size())));
            return;
        }
        default:
            throw DbError(QStringLiteral("Desteklenmeyen parametre türü: %1").arg(v.typeName()));
    }
}

// Fills one field by the type describeInput chose, into a buffer sized from that same metadata, so
// a VARYING field fits bytes.size(). -1 in the null indicator marks NULL. A null value kept the
// declared type, and only its flag is written.
void encodeInput(const Column& c, unsigned char* buf, const Value& v, detail::AttachmentHandle& att,
                 ITransaction* tra) {
    if (isNull(v)) {
        writeAs<short>(buf + c.nullOffset, -1);
        return;
    }
    writeAs<short>(buf + c.nullOffset, 0);
    unsigned char* p = buf + c.offset;
    switch (c.type) {
        // The blob is created in the statement's own transaction before the statement runs, and
        // only its id goes into the message.
        case SQL_BLOB: {
            const QByteArray bytes =
                v.userType() == QMetaType::QByteArray ? v.toByteArray() : v.toString().toUtf8();
            writeAs<ISC_QUAD>(p, writeBlob(att, tra, bytes));
            return;
        }
        case SQL_INT64:
            // The Decimal's scale is already in the metadata, so only its mantissa is written.
            if (v.userType() == qMetaTypeId<core::Decimal>()) {
                writeAs<std::int64_t>(p, v.value<core::Decimal>().mantissa());
            } else {
                writeAs<std::int64_t>(p, v.toLongLong());
            }
            return;
        case SQL_BOOLEAN:
            *p = v.toBool() ? 1 : 0;
            return;
        case SQL_DOUBLE:
            writeAs<double>(p, v.toDouble());
            return;
        case SQL_TYPE_DATE: {
            const QDate d = v.toDate();
            writeAs<ISC_DATE>(p, detail::util()->encodeDate(d.year(), d.month(), d.day()));
            return;
        }
        case SQL_TYPE_TIME: {
            const QTime t = v.toTime();
            writeAs<ISC_TIME>(
                p, detail::util()->encodeTime(t.hour(), t.minute(), t.second(), t.msec() * 10));
            return;
        }
        case SQL_TIMESTAMP: {
            const QDateTime dt = v.toDateTime();
            ISC_TIMESTAMP ts;
            ts.timestamp_date =
                detail::util()->encodeDate(dt.date().year(), dt.date().month(), dt.date().day());
            ts.timestamp_time = detail::util()->encodeTime(
                dt.time().hour(), dt.time().minute(), dt.time().second(), dt.time().msec() * 10);
            writeAs<ISC_TIMESTAMP>(p, ts);
            return;
        }
        case SQL_VARYING: {
            const QByteArray bytes =
                v.userType() == QMetaType::QByteArray ? v.toByteArray() : v.toString().toUtf8();
            writeAs<unsigned short>(p, static_cast<unsigned short>(bytes.size()));
            std::memcpy(p + 2, bytes.constData(), size_t(bytes.size()));
            return;
        }
        default:
            throw DbError(QStringLiteral("Desteklenmeyen parametre türü: %1").arg(v.typeName()));
    }
}

}  // namespace

// Prepares the statement in tr, which starts the transaction if none is running, and reads its
// type and both message layouts. The output buffer is sized once here and reused for each row.
Statement::Statement(Transaction& tr, const QString& sql) : m_tr(tr), m_sql(sql) {
    ParsedSql parsed = parseNamedParameters(sql);
    m_h = std::make_unique<detail::StatementHandle>();
    m_h->attachment = tr.attachment();
    m_h->markerNames = parsed.markerNames;
    // Each distinct name enters m_paramNames and bound once, unset, so that execute() can demand a
    // value for each.
    for (const QString& name : parsed.markerNames) {
        if (!m_paramNames.contains(name)) {
            m_paramNames << name;
            m_h->bound.insert(name, std::nullopt);
        }
    }
    guarded([&] {
        Status st;
        const QByteArray text = parsed.sql.toUtf8();
        // PREPARE_PREFETCH_METADATA has the metadata come back with the prepare, so the getType
        // and metadata calls below need no further round trips.
        m_h->stmt = m_h->attachment->get()->prepare(&st, tr.handle().tra, 0, text.constData(), 3,
                                                    IStatement::PREPARE_PREFETCH_METADATA);
        m_h->type = m_h->stmt->getType(&st);
        m_h->inMeta.reset(m_h->stmt->getInputMetadata(&st));
        m_h->outMeta.reset(m_h->stmt->getOutputMetadata(&st));
        m_h->columns = describe(m_h->outMeta.get());
        m_h->outBuf.assign(m_h->outMeta->getMessageLength(&st), 0);
    });
    // Every '?' the server counts must have come from a :NAME. A bare '?' in the SQL makes the
    // counts differ, and the statement is refused.
    if (unsigned(m_h->markerNames.size()) != guarded([&] {
            Status st;
            return m_h->inMeta->getCount(&st);
        }))
        throw DbError(QStringLiteral("Parametreler adlarıyla yazılmalı (:AD): %1").arg(sql));
}

Statement::~Statement() = default;

bool Statement::hasParameter(const QString& name) const {
    return m_h->bound.contains(name.toUpper());
}

void Statement::set(const QString& name, const Value& value) {
    auto it = m_h->bound.find(name.toUpper());
    if (it == m_h->bound.end())
        throw DbError(QStringLiteral("Sorguda böyle bir parametre yok: %1").arg(name));
    // A later set() of the same name replaces the value. Values stay across executes until
    // clearBindings().
    it.value() = value;
}

void Statement::clearBindings() {
    // Every parameter becomes unset again, so the next execute() fails until all of them are set
    // anew.
    for (auto it = m_h->bound.begin(); it != m_h->bound.end(); ++it) it.value().reset();
}

// Only these two types open a cursor in execute(). Any other statement runs once and may return
// one row of outputs.
bool Statement::isSelect() const {
    return m_h->type == isc_info_sql_stmt_select || m_h->type == isc_info_sql_stmt_select_for_upd;
}

// Checks that every name has a value and closes any cursor left from the last run. Then, in one
// guarded step, it builds the input layout from the values, fills the input buffer and runs the
// statement.
void Statement::execute() {
    for (const QString& name : m_paramNames) {
        if (!m_h->bound.value(name).has_value())
            throw DbError(QStringLiteral("Parametreye değer verilmedi: %1").arg(name));
    }
    closeCursor();
    ITransaction* tra = m_tr.handle().tra;
    guarded([&] {
        Status st;
        // The builder starts from the declared layout, and describeInput changes only the fields
        // whose value needs another type. The new metadata can have other offsets, so the buffer
        // is laid out from actual, not from declared.
        const std::vector<Column> declared = describe(m_h->inMeta.get());
        IMetadataBuilder* builder = m_h->inMeta->getBuilder(&st);
        MetaPtr meta;
        try {
            for (unsigned i = 0; i < declared.size(); ++i)
                describeInput(builder, i, declared[i], *m_h->bound.value(m_h->markerNames[int(i)]));
            meta.reset(builder->getMetadata(&st));
        } catch (...) {
            // The builder is released on both the failing and the succeeding path. meta owns the
            // finished metadata.
            builder->release();
            throw;
        }
        builder->release();
        const std::vector<Column> actual = describe(meta.get());
        std::vector<unsigned char> inBuf(meta->getMessageLength(&st), 0);
        for (unsigned i = 0; i < actual.size(); ++i)
            encodeInput(actual[i], inBuf.data(), *m_h->bound.value(m_h->markerNames[int(i)]),
                        *m_h->attachment, tra);

        m_h->hasRow = false;
        // The cache of decoded values is reset, so no value from the last run survives.
        m_h->decoded.assign(m_h->columns.size(), std::nullopt);
        if (isSelect()) {
            m_h->cursor =
                m_h->stmt->openCursor(&st, tra, meta.get(), inBuf.data(), m_h->outMeta.get(), 0);
        } else {
            m_tr.markChanged();  // even when it fails: a procedure may have written part
            m_h->stmt->execute(&st, tra, meta.get(), inBuf.data(), m_h->outMeta.get(),
                               m_h->outBuf.data());
            // A statement with outputs, such as EXECUTE PROCEDURE, writes its single row into
            // outBuf, so a row exists exactly when there are output columns.
            m_h->hasRow = !m_h->columns.empty();
        }
    });
}

// Returns false when no cursor is open. Each fetch overwrites outBuf and clears the decoded
// values. At the end the cursor is closed, so the statement can run again.
bool Statement::next() {
    if (!m_h->cursor) return false;
    return guarded([&] {
        Status st;
        m_h->decoded.assign(m_h->columns.size(), std::nullopt);
        if (m_h->cursor->fetchNext(&st, m_h->outBuf.data()) == IStatus::RESULT_OK) {
            m_h->hasRow = true;
            return true;
        }
        m_h->hasRow = false;
        closeCursor();
        return false;
    });
}

// The member is cleared before the close, so a close that fails is not tried again. The object is
// then released, and the error goes on as DbError.
void Statement::closeCursor() {
    if (!m_h->cursor) return;
    IResultSet* c = m_h->cursor;
    m_h->cursor = nullptr;
    guarded([&] {
        try {
            Status st;
            c->close(&st);
        } catch (...) {
            c->release();
            throw;
        }
    });
}

int Statement::columnCount() const {
    return int(m_h->columns.size());
}

QString Statement::columnName(int index) const {
    return m_h->columns.at(size_t(index)).name;
}

// Case-insensitive linear search: the first column with that name wins, and -1 means none.
int Statement::columnIndex(const QString& name) const {
    for (size_t i = 0; i < m_h->columns.size(); ++i)
        if (m_h->columns[i].name.compare(name, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
}

namespace {

// The largest value of an exact column: its largest unscaled integer at its decimals.
std::optional<core::Decimal> exactLargest(std::int64_t unscaled, int scale) {
    // Only a scale from 0 down to -kMaxScale has a largest value here; a positive scale gives
    // none. For an INTEGER at scale -2, 2147483647 becomes 21474836.47.
    const int decimals = -scale;
    if (decimals < 0 || decimals > core::Decimal::kMaxScale) return std::nullopt;
    return core::Decimal(unscaled, decimals);
}

}  // namespace

ColumnCapacity Statement::columnCapacity(int index) const {
    const Column& c = m_h->columns.at(size_t(index));
    ColumnCapacity capacity;
    switch (c.type) {
        case SQL_TEXT:
        case SQL_VARYING: {
            if ((c.charset & 0xFF) == kCharsetOctets) {
                // For OCTETS each byte is one character.
                capacity.characters = int(c.length);
                break;
            }
            // The length is in bytes: the widest character of the set times the characters
            // declared. A collation other than the set's own rides in the high byte.
            const unsigned charset = c.charset & 0xFF;
            const unsigned width = charset == kCharsetUtf8         ? 4
                                   : charset == kCharsetUnicodeFss ? 3
                                                                   : 1;
            // A UTF8 VARCHAR(50) has a length of 200 bytes and gives 50 characters.
            capacity.characters = int(c.length / width);
            break;
        }
        case SQL_SHORT:
            capacity.largest = exactLargest(std::numeric_limits<std::int16_t>::max(), c.scale);
            break;
        case SQL_LONG:
            capacity.largest = exactLargest(std::numeric_limits<std::int32_t>::max(), c.scale);
            break;
        case SQL_INT64:
            capacity.largest = exactLargest(std::numeric_limits<std::int64_t>::max(), c.scale);
            break;
        // Other types leave the capacity empty.
        default:
            break;
    }
    return capacity;
}

// A column is decoded on its first call and kept until the next fetch or execute. A blob is read
// in the transaction that handle() returns.
Value Statement::value(int index) const {
    if (!m_h->hasRow) throw DbError(QStringLiteral("Okunacak satır yok."));
    if (index < 0 || index >= columnCount())
        throw DbError(QStringLiteral("Sütun yok: %1").arg(index));
    auto& slot = m_h->decoded[size_t(index)];
    if (!slot) {
        slot = guarded([&] {
            return decodeColumn(m_h->columns[size_t(index)], m_h->outBuf.data(), *m_h->attachment,
                                m_tr.handle().tra);
        });
    }
    return *slot;
}

Value Statement::value(const QString& name) const {
    const int i = columnIndex(name);
    if (i < 0) throw DbError(QStringLiteral("Sorguda böyle bir sütun yok: %1").arg(name));
    return value(i);
}

// Appends to out without clearing it, so successive rows lie back to back. The cache of decoded
// values is neither used nor filled.
void Statement::packRow(QByteArray& out) const {
    if (!m_h->hasRow) throw DbError(QStringLiteral("Okunacak satır yok."));
    guarded([&] {
        ITransaction* tra = m_tr.handle().tra;
        for (const Column& c : m_h->columns)
            packColumn(c, m_h->outBuf.data(), out, *m_h->attachment, tra);
    });
}

// The server's count of records touched by the last execute.
qint64 Statement::affectedRows() const {
    return guarded([&] {
        Status st;
        return qint64(m_h->stmt->getAffectedRecords(&st));
    });
}

// Returns the first column of the first row, or null when a SELECT finds no row or the statement
// has no outputs. Further rows are ignored. The cursor is closed before returning, so no result
// set stays open in tr.
Value Statement::scalar(Transaction& tr, const QString& sql,
                        const std::vector<std::pair<QString, Value>>& params) {
    Statement s(tr, sql);
    for (const auto& [name, v] : params) s.set(name, v);
    s.execute();
    if (s.isSelect() && !s.next()) return Value();
    if (s.columnCount() == 0) return Value();
    Value v = s.value(0);
    s.closeCursor();
    return v;
}

// For a SELECT, the cursor closes when s is destroyed, and no row is read.
void Statement::run(Transaction& tr, const QString& sql,
                    const std::vector<std::pair<QString, Value>>& params) {
    Statement s(tr, sql);
    for (const auto& [name, v] : params) s.set(name, v);
    s.execute();
}

}  // namespace fb
