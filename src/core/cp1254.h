#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// The Turkish single-byte code page Windows-1254, in which the settings and value-list files
// are kept. Qt's own converters do not offer it.
namespace core::cp1254 {

// Every byte decodes to one character. The seven bytes the code page leaves unassigned
// (0x81, 0x8D, 0x8E, 0x8F, 0x90, 0x9D, 0x9E) decode to the C1 control character of the same
// number, as Windows does, so decoding and encoding again gives back the very same bytes.
QString decode(QByteArrayView bytes);

// A character the code page cannot hold becomes one '?' (a surrogate pair counts as one
// character).
QByteArray encode(QStringView text);

}  // namespace core::cp1254
