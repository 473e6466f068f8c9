#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <stdexcept>
#include <string>

#include "qt_printers.h"

// Raw file contents, so that tests check the bytes on disk rather than what our own reader
// makes of them.
namespace testsupport {

// As std::string, which GoogleTest prints with escapes and compares with literals directly.
inline std::string readBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read test file");
    return file.readAll().toStdString();
}

inline void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write test file");
}

}  // namespace testsupport
