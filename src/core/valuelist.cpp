/*
 * Reads and writes recent-value lists as lists of lines through textfile, and rejects any value
 * that holds a line break before anything is written.
 */
#include "core/valuelist.h"

#include "core/textfile.h"

namespace core {

QStringList ValueList::read(const QString& path) {
    textfile::Content content;
    // The read result is ignored: on Missing or Failed the content stays empty, so the list is
    // empty.
    textfile::read(path, content);
    return textfile::splitLines(content.text);
}

bool ValueList::write(const QString& path, const QStringList& values, QString* error) {
    for (const QString& value : values) {
        if (textfile::hasLineBreak(value)) {
            if (error)
                *error = QStringLiteral("Listedeki \"%1\" değeri satır sonu içeremez.")
                             .arg(QString(value).replace(u'\r', u' ').replace(u'\n', u' '));
            return false;
        }
    }
    return textfile::write(path, {textfile::joinLines(values), textfile::Encoding::Cp1254}, error);
}

}  // namespace core
