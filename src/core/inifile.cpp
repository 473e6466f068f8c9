#include "core/inifile.h"

#include <QDir>
#include <QStringList>
#include <optional>

#include "core/textfile.h"

namespace core {
namespace {

// Only spaces and tabs count as blanks, so other whitespace stays part of names and values.
bool isBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

// The result views the caller's text, so that text must outlive it.
QStringView trimBlanks(QStringView text) {
    while (!text.isEmpty() && isBlank(text.front())) text = text.sliced(1);
    while (!text.isEmpty() && isBlank(text.back())) text.chop(1);
    return text;
}

// Names match case-insensitively for both the Turkish pairs (I/ı, İ/i) and the ASCII pair
// (I/i): all four letters fold to 'i', every other letter by Unicode case folding.
QString foldName(QStringView name) {
    QString folded = trimBlanks(name).toString();
    for (QChar& c : folded) {
        if (c == QChar(0x0130) || c == QChar(0x0131)) c = u'i';
    }
    return folded.toCaseFolded();
}

bool isQuote(QChar c) {
    return c == u'"' || c == u'\'';
}

bool isQuoted(QStringView text) {
    // At least two characters are needed, so a lone '"' is not an empty quoted value, and the
    // closing quote must equal the opening one.
    return text.size() >= 2 && isQuote(text.front()) && text.back() == text.front();
}

QString decodeValue(QStringView raw) {
    QStringView value = trimBlanks(raw);
    // Only one enclosing pair goes, and blanks inside it stay: a raw ` " a " ` reads as " a ".
    if (isQuoted(value)) value = value.sliced(1, value.size() - 2);
    return value.toString();
}

// Quotes keep what reading would otherwise strip: blanks at the ends and an enclosing pair of
// quotes.
QString encodeValue(const QString& value) {
    // A value such as 'x' (quotes included) would lose its quotes on reading, so it is written as
    // "'x'" and reads back as 'x'.
    const bool needsQuotes =
        (!value.isEmpty() && (isBlank(value.front()) || isBlank(value.back()))) || isQuoted(value);
    return needsQuotes ? u'"' + value + u'"' : value;
}

bool isComment(QStringView line) {
    const QStringView text = trimBlanks(line);
    return text.startsWith(u';') || text.startsWith(u'#');
}

// No closing ']' is needed, and text after it is dropped, so "[Ayar" and "[Ayar] x" both name
// Ayar. "[]" gives an empty name that still counts as a header.
std::optional<QStringView> sectionName(QStringView line) {
    QStringView text = trimBlanks(line);
    if (!text.startsWith(u'[')) return std::nullopt;
    text = text.sliced(1);
    const qsizetype close = text.indexOf(u']');
    if (close >= 0) text = text.first(close);
    return trimBlanks(text);
}

// The position of the '=' of a key line, or -1 when the line holds no key.
qsizetype keySeparator(QStringView line) {
    // Comments and headers are ruled out first, so "[a=b]" and ";a=b" hold no key, and neither
    // does a line with only blanks before '='.
    if (isComment(line) || sectionName(line)) return -1;
    const qsizetype separator = line.indexOf(u'=');
    if (separator < 0 || trimBlanks(line.first(separator)).isEmpty()) return -1;
    return separator;
}

// The lines of one file, with the lookups that reading and writing share. Sections are
// addressed by the line number of their header.
class Document {
  public:
    // These are line texts without line endings, as splitLines gives them. Indices into the list
    // shift on every insert or removal.
    QStringList lines;

    // The first matching header wins, so later headers with the same folded name are never found
    // here.
    qsizetype findSection(const QString& foldedSection) const {
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const auto name = sectionName(lines[i]);
            if (name && foldName(*name) == foldedSection) return i;
        }
        return -1;
    }

    // The result is the next header's index or lines.size(). The section is the lines strictly
    // between the header and that index.
    qsizetype sectionEnd(qsizetype header) const {
        qsizetype i = header + 1;
        while (i < lines.size() && !sectionName(lines[i])) ++i;
        return i;
    }

    // A duplicate key further down the section is never reached, since the first match returns.
    qsizetype findKey(qsizetype header, const QString& foldedKey) const {
        const qsizetype end = sectionEnd(header);
        for (qsizetype i = header + 1; i < end; ++i) {
            const qsizetype separator = keySeparator(lines[i]);
            if (separator >= 0 && foldName(QStringView(lines[i]).first(separator)) == foldedKey)
                return i;
        }
        return -1;
    }

    // Where a new key of the section goes: after its last key, or after the header.
    qsizetype insertionPoint(qsizetype header) const {
        // With no keys, a new key goes right after the header, ahead of the section's comments.
        // Otherwise it goes after the last key, so comments below that key stay below the new one.
        qsizetype point = header + 1;
        const qsizetype end = sectionEnd(header);
        for (qsizetype i = header + 1; i < end; ++i) {
            if (keySeparator(lines[i]) >= 0) point = i + 1;
        }
        return point;
    }

    qsizetype findOrAppendSection(const QString& section) {
        const qsizetype header = findSection(foldName(section));
        if (header >= 0) return header;
        // A blank line separates a new section from non-blank text above it. An empty file gets
        // the header as its first line.
        if (!lines.isEmpty() && !trimBlanks(lines.back()).isEmpty()) lines.append(QString());
        lines.append(u'[' + trimBlanks(section).toString() + u']');
        return lines.size() - 1;
    }

    void setKey(const QString& section, const QString& key, const QString& value) {
        const qsizetype header = findOrAppendSection(section);
        // The header is looked up afresh on each call because earlier insertions shift line
        // numbers.
        const qsizetype line = findKey(header, foldName(key));
        if (line >= 0) {
            // Everything up to the '=' stays, so the key keeps the file's spelling.
            lines[line] = lines[line].left(keySeparator(lines[line]) + 1) + encodeValue(value);
        } else {
            lines.insert(insertionPoint(header),
                         trimBlanks(key).toString() + u'=' + encodeValue(value));
        }
    }

    void removeKeys(const QString& section) {
        const qsizetype header = findSection(foldName(section));
        if (header < 0) return;
        // Removal runs from the end toward the header, so each removal leaves the lines still to
        // visit in place. Comments and other lines stay.
        for (qsizetype i = sectionEnd(header) - 1; i > header; --i) {
            if (keySeparator(lines[i]) >= 0) lines.removeAt(i);
        }
    }
};

QString readFailure(const QString& path, const QString& reason) {
    return QStringLiteral("\"%1\" dosyası okunamadı: %2")
        .arg(QDir::toNativeSeparators(path), reason);
}

// An empty text when the names and values can be stored, otherwise why not.
QString whyNotStorable(const QString& section, const IniFile::Entries& entries) {
    const QStringView trimmedSection = trimBlanks(section);
    // Emptiness is judged on the trimmed name, so a section of blanks only is refused.
    if (trimmedSection.isEmpty() || textfile::hasLineBreak(section) || section.contains(u']'))
        return QStringLiteral("Geçersiz ayar bölümü adı: \"%1\"").arg(section);
    for (const auto& [key, value] : entries) {
        const QStringView trimmedKey = trimBlanks(key);
        // A key starting with '[', ';' or '#' would read back as a header or comment, and an '='
        // would split it at the wrong place.
        if (trimmedKey.isEmpty() || textfile::hasLineBreak(key) || key.contains(u'=') ||
            trimmedKey.startsWith(u'[') || isComment(trimmedKey))
            return QStringLiteral("Geçersiz ayar adı: \"%1\"").arg(key);
        // Values may hold '=' and quotes, and only line breaks are refused.
        if (textfile::hasLineBreak(value))
            return QStringLiteral("\"%1\" ayarının değeri satır sonu içeremez.").arg(key);
    }
    return {};
}

// A file that cannot be read reads like a missing one.
Document load(const QString& path) {
    // Unlike modify, this does not check the result of read.
    textfile::Content content;
    textfile::read(path, content);
    return Document{textfile::splitLines(content.text)};
}

// Reads the file, applies the change and writes the file back in the encoding it was read in.
template <typename Change>
bool modify(const QString& path, const QString& section, const IniFile::Entries& entries,
            QString* error, Change change) {
    // Names are checked before the file is opened, so a refused write leaves the file untouched.
    if (const QString reason = whyNotStorable(section, entries); !reason.isEmpty()) {
        if (error) *error = reason;
        return false;
    }
    textfile::Content content;
    QString reason;
    // Only ReadResult::Failed stops the write here. content also carries the encoding that write
    // uses afterwards.
    if (textfile::read(path, content, &reason) == textfile::ReadResult::Failed) {
        if (error) *error = readFailure(path, reason);
        return false;
    }
    Document document{textfile::splitLines(content.text)};
    change(document);
    content.text = textfile::joinLines(document.lines);
    return textfile::write(path, content, error);
}

}  // namespace

QString IniFile::read(const QString& path, const QString& section, const QString& key) {
    // Because load does not report failure, an unreadable file reads as the empty text, like a
    // missing key.
    const Document document = load(path);
    const qsizetype header = document.findSection(foldName(section));
    if (header < 0) return {};
    const qsizetype line = document.findKey(header, foldName(key));
    if (line < 0) return {};
    const QString& text = document.lines[line];
    // Everything after the first '=' is the value, so "a=b=c" reads as "b=c".
    return decodeValue(QStringView(text).sliced(keySeparator(text) + 1));
}

IniFile::Entries IniFile::readSection(const QString& path, const QString& section) {
    const Document document = load(path);
    const qsizetype header = document.findSection(foldName(section));
    if (header < 0) return {};
    Entries entries;
    // Folded names are stored, so "Ad" and "AD" count as one key and only the first is returned.
    QStringList seenKeys;
    const qsizetype end = document.sectionEnd(header);
    for (qsizetype i = header + 1; i < end; ++i) {
        const QStringView line = document.lines[i];
        const qsizetype separator = keySeparator(line);
        if (separator < 0) continue;
        const QString foldedKey = foldName(line.first(separator));
        if (seenKeys.contains(foldedKey)) continue;
        seenKeys.append(foldedKey);
        // The key keeps the file's spelling, trimmed. The folded form serves only for comparison.
        entries.append({trimBlanks(line.first(separator)).toString(),
                        decodeValue(line.sliced(separator + 1))});
    }
    return entries;
}

bool IniFile::write(const QString& path, const QString& section, const QString& key,
                    const QString& value, QString* error) {
    return write(path, section, Entries{{key, value}}, error);
}

bool IniFile::write(const QString& path, const QString& section, const Entries& entries,
                    QString* error) {
    return modify(path, section, entries, error, [&](Document& document) {
        // Creating the section before the loop means an empty entry list still adds the header. A
        // key given twice is written once with its last value, since the second setKey finds the
        // line the first one made.
        document.findOrAppendSection(section);
        for (const auto& [key, value] : entries) document.setKey(section, key, value);
    });
}

bool IniFile::replaceSection(const QString& path, const QString& section, const Entries& entries,
                             QString* error) {
    return modify(path, section, entries, error, [&](Document& document) {
        // After the old keys go, the first new key lands right after the header and each later one
        // after the previous one. This puts the keys in the given order, ahead of the section's
        // comments.
        document.removeKeys(section);
        document.findOrAppendSection(section);
        for (const auto& [key, value] : entries) document.setKey(section, key, value);
    });
}

}  // namespace core
