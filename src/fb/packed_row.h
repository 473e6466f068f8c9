#pragma once

#include <QByteArray>
#include <QVector>

#include "fb/value.h"

namespace fb {

// A row of values packed into bytes: for each column a tag byte and its value (integers as
// zig-zag varints, texts as UTF-8 with their length). Large result sets are kept this way:
// a movement row takes about a tenth of the memory that a vector of QVariants would, and
// texts are turned into QString only when they are looked at.
namespace packed {

void append(QByteArray& out, const Value& v);
void appendNull(QByteArray& out);
void appendInteger(QByteArray& out, qint64 v);
void appendDecimal(QByteArray& out, qint64 mantissa, int scale);
void appendText(QByteArray& out, const char* utf8, qsizetype size);
void appendBinary(QByteArray& out, const char* data, qsizetype size);
void appendBool(QByteArray& out, bool v);
void appendDouble(QByteArray& out, double v);
void appendDate(QByteArray& out, const QDate& d);
void appendTime(QByteArray& out, const QTime& t);
void appendTimestamp(QByteArray& out, const QDate& d, const QTime& t);

// The value of one column; row points at the first column of a packed row.
Value value(const char* row, int column);
// All columns of a packed row.
QVector<Value> values(const char* row, int columns);
// The number of bytes the first `columns` columns take.
qsizetype size(const char* row, int columns);

}  // namespace packed
}  // namespace fb
