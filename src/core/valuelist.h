#pragma once

#include <QString>
#include <QStringList>

namespace core {

// The recent-value list files: plain text in Windows-1254 (despite their ".ini" names), one
// value a line, in list order.
//
// Written: every value followed by CR LF, so an empty list is an empty file and a list of one
// empty value is a file holding just CR LF. Read: lines split at CR LF, LF or CR; an empty line
// is an empty value; blanks at either end belong to the value; a line break at the very end of
// the file ends the last value and does not add an empty one ("a\r\nb\r\n" and "a\r\nb" both
// read as ["a", "b"]). Writing then reading therefore gives back the same list.
class ValueList {
  public:
    // A missing or unreadable file reads as an empty list. A file that starts with the UTF-8
    // byte-order mark is read as UTF-8 (see textfile.h); writing always uses Windows-1254.
    static QStringList read(const QString& path);

    // Replaces the file at once (temporary file and rename). Returns false, and sets *error
    // (when given) to a text for the user, when the file cannot be written or a value holds a
    // line break (it would read back as two values); nothing is written then.
    [[nodiscard]] static bool write(const QString& path, const QStringList& values,
                                    QString* error = nullptr);
};

}  // namespace core
