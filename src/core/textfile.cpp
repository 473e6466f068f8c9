/*
 * Reads and writes whole settings text files and splits or joins their lines. read picks the
 * encoding from the first bytes and returns it in Content beside the text, and write encodes with
 * whatever encoding the Content carries. Passing a Content from read back to write therefore keeps
 * a UTF-8 file with its byte-order mark, and a Windows-1254 file as Windows-1254. splitLines and
 * joinLines convert between that text and a list of lines.
 */
#include "core/textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "core/cp1254.h"

namespace core::textfile {
namespace {

const QByteArray kUtf8Bom = QByteArrayLiteral("\xEF\xBB\xBF");

QString describe(const QString& path, const QString& reason) {
    return QStringLiteral("\"%1\" dosyasına yazılamadı: %2")
        .arg(QDir::toNativeSeparators(path), reason);
}

void setError(QString* error, const QString& text) {
    if (error) *error = text;
}

// The mark is cut off before decoding, so the text never starts with it and encodeText adds it
// back exactly once.
Content decodeBytes(const QByteArray& bytes) {
    if (bytes.startsWith(kUtf8Bom))
        return {QString::fromUtf8(QByteArrayView(bytes).sliced(kUtf8Bom.size())),
                Encoding::Utf8WithBom};
    return {cp1254::decode(bytes), Encoding::Cp1254};
}

QByteArray encodeText(const Content& content) {
    if (content.encoding == Encoding::Utf8WithBom) return kUtf8Bom + content.text.toUtf8();
    return cp1254::encode(content.text);
}

}  // namespace

ReadResult read(const QString& path, Content& content, QString* error) {
    // Reset first, so that on Missing or Failed the caller gets empty text marked as Windows-1254.
    content = {};
    QFile file(path);
    // Checked before opening, so a missing file gives Missing and leaves *error untouched.
    if (!file.exists()) return ReadResult::Missing;
    if (!file.open(QIODevice::ReadOnly)) {
        setError(error, file.errorString());
        return ReadResult::Failed;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        setError(error, file.errorString());
        return ReadResult::Failed;
    }
    content = decodeBytes(bytes);
    return ReadResult::Read;
}

bool write(const QString& path, const Content& content, QString* error) {
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) {
        setError(error, describe(path, QStringLiteral("klasör oluşturulamadı")));
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        setError(error, describe(path, file.errorString()));
        return false;
    }
    const QByteArray bytes = encodeText(content);
    if (file.write(bytes) != bytes.size()) {
        setError(error, describe(path, file.errorString()));
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        setError(error, describe(path, file.errorString()));
        return false;
    }
    return true;
}

// Example: "\n\r" gives ["", ""], because a CR with no LF after it is a break of its own; empty
// text gives no lines at all.
QStringList splitLines(QStringView text) {
    QStringList lines;
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n') {
            ++i;
            continue;
        }
        lines.append(text.sliced(start, i - start).toString());
        i += (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ? 2 : 1;
        start = i;
    }
    if (start < text.size()) lines.append(text.sliced(start).toString());
    return lines;
}

QString joinLines(const QStringList& lines) {
    QString text;
    for (const QString& line : lines) {
        text += line;
        text += QStringLiteral("\r\n");
    }
    return text;
}

bool hasLineBreak(QStringView text) {
    return text.contains(u'\r') || text.contains(u'\n');
}

}  // namespace core::textfile
