/*
 * Wraps QXmlStreamReader so a package part is parsed while its chunks arrive from a ChunkSource.
 * next feeds the parser another chunk whenever it reports a premature end and the source has more.
 * Any other XML error becomes a read error naming the file. elementText and skipElement both run
 * on next, consuming tokens from a start element to its matching end. decodeEscapedCharacters
 * undoes the "_xHHHH_" escape in text read this way.
 */
#include "sheet/xml_input.h"

#include "sheet/cell_store.h"
#include "sheet/sheet_error.h"

namespace sheet {

XmlInput::XmlInput(gsf::ChunkSource source, const QString& path)
    : m_source(std::move(source)), m_path(path) {
    // With namespace processing, name() is the local name, so prefixed and unprefixed elements
    // compare alike.
    m_reader.setNamespaceProcessing(true);
}

QXmlStreamReader::TokenType XmlInput::next() {
    for (;;) {
        const auto token = m_reader.readNext();
        // This error only means the buffered data ran out; readNext is retried after another chunk
        // is added.
        if (m_reader.error() == QXmlStreamReader::PrematureEndOfDocumentError && !m_sourceEnded) {
            const QByteArray chunk = m_source();
            // An empty chunk marks the end of the source. After it the same error is real and
            // throws below, so a cut-off part is reported as damaged.
            if (chunk.isEmpty()) {
                m_sourceEnded = true;
            } else {
                m_reader.addData(chunk);
            }
            continue;
        }
        if (m_reader.hasError()) throw readError(m_path, damagedFile());
        return token;
    }
}

bool XmlInput::isStart(QStringView localName) const {
    return m_reader.isStartElement() && m_reader.name() == localName;
}

bool XmlInput::isEnd(QStringView localName) const {
    return m_reader.isEndElement() && m_reader.name() == localName;
}

QString XmlInput::attribute(QStringView localName) const {
    // Local names only: the first attribute with this name wins, whatever its namespace.
    for (const QXmlStreamAttribute& attribute : m_reader.attributes()) {
        if (attribute.name() == localName) return attribute.value().toString();
    }
    return {};
}

QString XmlInput::attribute(QStringView namespacePart, QStringView localName) const {
    for (const QXmlStreamAttribute& attribute : m_reader.attributes()) {
        // namespacePart is matched as a substring of the namespace URI, not compared whole.
        if (attribute.name() == localName && attribute.namespaceUri().contains(namespacePart))
            return attribute.value().toString();
    }
    return {};
}

QString XmlInput::elementText(qsizetype maxLength) {
    QString text;
    for (int depth = 0;;) {
        switch (next()) {
            case QXmlStreamReader::Characters:
                // Checked before appending, so the text never passes maxLength: with a limit of 10
                // and 8 characters gathered, a 3-character chunk throws.
                if (m_reader.text().size() > maxLength - text.size())
                    throw CellStore::TooLongText();
                text += m_reader.text();
                break;
            case QXmlStreamReader::StartElement:
                ++depth;
                break;
            case QXmlStreamReader::EndElement:
                // A depth-0 end closes the element the call started on; the text of nested
                // elements has been gathered along the way.
                if (depth-- == 0) return text;
                break;
            case QXmlStreamReader::EndDocument:
                return text;
            default:
                break;
        }
    }
}

void XmlInput::skipElement() {
    for (int depth = 0;;) {
        switch (next()) {
            case QXmlStreamReader::StartElement:
                ++depth;
                break;
            case QXmlStreamReader::EndElement:
                // Same depth count as elementText, with everything in between discarded.
                if (depth-- == 0) return;
                break;
            case QXmlStreamReader::EndDocument:
                return;
            default:
                break;
        }
    }
}

namespace {

int hexValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') return u - u'0';
    if (u >= u'a' && u <= u'f') return u - u'a' + 10;
    if (u >= u'A' && u <= u'F') return u - u'A' + 10;
    return -1;
}

// The character of "_xHHHH_" starting at `at`, or -1.
int escapedCharacterAt(const QString& text, qsizetype at) {
    if (at + 7 > text.size() || text[at] != u'_' || text[at + 1] != u'x' || text[at + 6] != u'_')
        return -1;
    int value = 0;
    for (qsizetype i = at + 2; i < at + 6; ++i) {
        const int digit = hexValue(text[i]);
        if (digit < 0) return -1;
        value = value * 16 + digit;
    }
    return value;
}

}  // namespace

QString decodeEscapedCharacters(const QString& text) {
    // Without "_x" no escape can be present, and the text is returned as it is.
    if (!text.contains(QLatin1String("_x"))) return text;
    QString decoded;
    decoded.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int escaped = escapedCharacterAt(text, i);
        if (escaped < 0) {
            decoded += text[i];
        } else {
            // Each escape gives one UTF-16 unit, "_x0041_" gives "A", and i skips the six
            // remaining characters of the sequence.
            decoded += QChar(static_cast<char16_t>(escaped));
            i += 6;
        }
    }
    return decoded;
}

}  // namespace sheet
