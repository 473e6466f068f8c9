#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <ostream>

// GoogleTest printers for Qt's text types, included by every test of this folder so that all
// of them print the same way: line ends and bytes outside printable ASCII escaped.
inline void PrintTo(const QByteArray& bytes, std::ostream* out) {
    *out << '"';
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\r')
            *out << "\\r";
        else if (c == '\n')
            *out << "\\n";
        else if (byte < 0x20 || byte > 0x7E) {
            static const char hex[] = "0123456789ABCDEF";
            *out << "\\x" << hex[byte >> 4] << hex[byte & 15];
        } else
            *out << c;
    }
    *out << '"';
}

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(QStringView text, std::ostream* out) {
    PrintTo(text.toString(), out);
}
