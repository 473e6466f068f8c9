#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QVariant>

#include "core/decimal.h"

namespace fb {

// Values cross the layer as QVariant holding one of: qint64 (integers), core::Decimal
// (NUMERIC/DECIMAL with a scale), QString (CHAR, VARCHAR, text blobs), QDate, QTime,
// QDateTime, bool, double (FLOAT/DOUBLE PRECISION), QByteArray (binary blobs and OCTETS
// text) or an invalid QVariant for NULL.
using Value = QVariant;

inline Value null() {
    return QVariant();
}
inline bool isNull(const Value& v) {
    return !v.isValid() || v.isNull();
}

}  // namespace fb
