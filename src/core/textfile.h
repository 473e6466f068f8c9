#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// Reading and writing whole settings text files; shared by IniFile and ValueList.
namespace core::textfile {

// Settings files are Windows-1254. A file that starts with the UTF-8 byte-order mark was saved
// by a text editor in UTF-8 and is read as such, so hand-edited files keep working.
enum class Encoding { Cp1254, Utf8WithBom };

struct Content {
    QString text;
    Encoding encoding = Encoding::Cp1254;
};

enum class ReadResult { Read, Missing, Failed };

// Opens, reads and closes the file. On Failed, *error (when given) says why.
ReadResult read(const QString& path, Content& content, QString* error = nullptr);

// Replaces the file at once through a temporary file in the same folder, so a crash leaves the
// old or the new file, never a half-written one. A missing folder is created. Returns false
// and sets *error (when given) to a text for the user when the file could not be written.
bool write(const QString& path, const Content& content, QString* error = nullptr);

// Lines split at CR LF, LF or CR. A line break at the very end closes the last line and does
// not start another one, so "a\r\nb\r\n" and "a\r\nb" are both ["a", "b"], and "\r\n" is [""].
QStringList splitLines(QStringView text);

// Each line followed by CR LF: the inverse of splitLines.
QString joinLines(const QStringList& lines);

bool hasLineBreak(QStringView text);

}  // namespace core::textfile
