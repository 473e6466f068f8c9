#pragma once

#include <QList>
#include <QString>
#include <utility>

namespace core {

// Settings files in the INI form, kept in Windows-1254 (see textfile.h for the UTF-8
// byte-order-mark exception).
//
// Every call opens the file, reads or rewrites it and closes it again; nothing is held open or
// cached, so a change made by another window or by hand is seen by the next call.
//
// Reading follows the Windows private-profile functions:
// - "[name]" lines start sections; "key=value" lines hold values (the first '=' splits);
//   lines starting with ';' or '#' are comments; every other line is ignored. Keys above the
//   first section belong to no section and are never found.
// - Section and key names are matched without regard to letter case, Turkish letters
//   included: I, i, İ and ı all count as the same letter.
// - Blanks and tabs around names and values are trimmed; a value enclosed in a matching pair
//   of double or single quotes loses the quotes.
// - A missing file, section or key reads as the empty text. When a section or key occurs
//   twice, the first occurrence counts.
// - Lines may end with CR LF, LF or CR.
//
// Writing rewrites the whole file through a temporary file and a rename (a crash leaves the old
// or the new file): every other line stays as it was, in its place; a changed key keeps its
// line and its spelling; a new key goes after the last key of its section, a new section at
// the end of the file. Lines are written with CR LF. A value with blanks at either end, or one
// enclosed in quotes, is written in double quotes so that it reads back unchanged.
//
// Writes return false, and set *error (when given) to a text for the user, when the file
// cannot be read or written, or when a name or value cannot be stored: names must not be
// empty or hold line breaks, section names must not hold ']', key names must not hold '=' or
// start with '[', ';' or '#', and values must not hold line breaks. Nothing is written then.
class IniFile {
  public:
    using Entries = QList<std::pair<QString, QString>>;

    static QString read(const QString& path, const QString& section, const QString& key);

    // The keys of a section with their values, in file order.
    static Entries readSection(const QString& path, const QString& section);

    [[nodiscard]] static bool write(const QString& path, const QString& section, const QString& key,
                                    const QString& value, QString* error = nullptr);

    // Several keys of one section in one rewrite of the file.
    [[nodiscard]] static bool write(const QString& path, const QString& section,
                                    const Entries& entries, QString* error = nullptr);

    // Removes every key of the section and writes the given ones in their place; comment
    // lines of the section stay. The section is created when it is missing.
    [[nodiscard]] static bool replaceSection(const QString& path, const QString& section,
                                             const Entries& entries, QString* error = nullptr);
};

}  // namespace core
