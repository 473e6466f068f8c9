#pragma once

#include <QString>
#include <QStringView>
#include <QXmlStreamReader>

#include "sheet/gsf_support.h"

namespace sheet {

// An XML part of a package, parsed while it is being unpacked. Errors in the XML (a damaged
// or cut-off file) throw SheetError naming the file.
class XmlInput {
  public:
    XmlInput(gsf::ChunkSource source, const QString& path);

    // The next token, feeding the parser as it runs dry. EndDocument at the end.
    QXmlStreamReader::TokenType next();

    // The current element; names are compared without their namespace prefix.
    bool isStart(QStringView localName) const;
    bool isEnd(QStringView localName) const;
    QString attribute(QStringView localName) const;
    // An attribute in a namespace whose URI contains the given part ("relationships").
    QString attribute(QStringView namespacePart, QStringView localName) const;
    QStringView namespaceUri() const { return m_reader.namespaceUri(); }
    QStringView text() const { return m_reader.text(); }

    // From a start element: the text inside it, nested elements included, up to its end.
    // Throws CellStore::TooLongText before the text grows past maxLength characters.
    QString elementText(qsizetype maxLength);
    // From a start element: passes over everything up to its end.
    void skipElement();

  private:
    gsf::ChunkSource m_source;
    QString m_path;
    QXmlStreamReader m_reader;
    bool m_sourceEnded = false;
};

// Spreadsheet XML writes characters that XML cannot hold as "_xHHHH_" (e.g. "_x000D_").
QString decodeEscapedCharacters(const QString& text);

}  // namespace sheet
