#include "sheet/ods_reader.h"

#include <QDateTime>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <vector>

#include "sheet/sheet_error.h"
#include "sheet/xml_input.h"

namespace sheet {
namespace {

constexpr qint64 kSecondsPerDay = 86400;
constexpr QStringView kTableNamespace = u"urn:oasis:names:tc:opendocument:xmlns:table:1.0";

// A cell's value as it will be stored, before its repetitions are laid out.
struct OdsCell {
    int repeat = 1;
    bool isNumber = false;
    double number = 0;
    QString text;
    bool isEmpty() const { return !isNumber && text.isEmpty(); }
};

int repeatCount(const QString& value) {
    bool ok = false;
    const int count = value.toInt(&ok);
    return ok && count > 0 ? count : 1;
}

// The remainder of a count written in decimal digits, however many digits it has.
qint64 remainderOf(QStringView digits, qint64 divisor) {
    qint64 remainder = 0;
    for (QChar digit : digits)
        remainder = (remainder * 10 + std::max(0, digit.digitValue())) % divisor;
    return remainder;
}

// "PT13H05M09S" (a duration, as the format keeps times) -> "13:05:09". Only the time of day
// counts, so each part is taken modulo a day: a file may write any number of digits.
QString durationText(const QString& value) {
    static const QRegularExpression pattern(
        QStringLiteral(R"(^-?P(?:(\d+)D)?T?(?:(\d+)H)?(?:(\d+)M)?(?:(\d+)(\.\d*)?S)?$)"));
    const auto match = pattern.match(value);
    if (!match.hasMatch()) return value;
    const double fraction = (QLatin1String("0") + match.captured(5)).toDouble();
    const qint64 seconds = remainderOf(match.capturedView(2), 24) * 3600 +
                           remainderOf(match.capturedView(3), 1440) * 60 +
                           remainderOf(match.capturedView(4), kSecondsPerDay) +
                           std::llround(fraction);
    return timeText(QTime(0, 0).addSecs(static_cast<int>(seconds % kSecondsPerDay)));
}

QString isoDateText(const QString& value) {
    const QDateTime dateTime = QDateTime::fromString(value, Qt::ISODateWithMs);
    if (dateTime.isValid())
        return dateTime.time() == QTime(0, 0) ? dateText(dateTime.date()) : dateTimeText(dateTime);
    const QDate date = QDate::fromString(value, Qt::ISODate);
    return date.isValid() ? dateText(date) : value;
}

// Text paragraphs collapse runs of white space, as in HTML; spaces that count are written as
// <text:s/>, tabs as <text:tab/>, line breaks as <text:line-break/>. A text that would pass a
// cell's length is refused before it is built (a space count of two thousand million is
// a few bytes in the file).
class ParagraphText {
  public:
    explicit ParagraphText(qsizetype budget) : m_budget(budget) {}
    void characters(QStringView text) {
        for (QChar c : text) {
            if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r') {
                if (!m_pendingSpace && !m_text.isEmpty()) m_pendingSpace = true;
            } else {
                flushSpace();
                grow(1);
                m_text += c;
            }
        }
    }
    void literal(qsizetype count, QChar c) {
        flushSpace();
        grow(count);
        m_text += QString(count, c);
    }
    QString finish() {
        return m_text;  // a trailing collapsed space is dropped
    }

  private:
    void grow(qsizetype count) {
        if (count > m_budget - m_text.size()) throw CellStore::TooLongText();
    }
    void flushSpace() {
        if (!m_pendingSpace) return;
        m_pendingSpace = false;
        grow(1);
        m_text += u' ';
    }
    qsizetype m_budget;
    QString m_text;
    bool m_pendingSpace = false;
};

// A paragraph's content up to its end. Spans and links nest to any depth and their text
// counts; the nesting is followed with a counter, not by recursion, so no file can exhaust
// the stack.
void readParagraphContent(XmlInput& xml, ParagraphText& paragraph) {
    for (qint64 depth = 0;;) {
        const auto token = xml.next();
        if (token == QXmlStreamReader::EndDocument) return;
        if (token == QXmlStreamReader::EndElement) {
            if (depth-- == 0) return;
        } else if (token == QXmlStreamReader::Characters) {
            paragraph.characters(xml.text());
        } else if (token == QXmlStreamReader::StartElement) {
            if (xml.isStart(u"s")) {
                paragraph.literal(repeatCount(xml.attribute(u"c")), u' ');
                xml.skipElement();
            } else if (xml.isStart(u"tab")) {
                paragraph.literal(1, u'\t');
                xml.skipElement();
            } else if (xml.isStart(u"line-break")) {
                paragraph.literal(1, u'\n');
                xml.skipElement();
            } else if (xml.isStart(u"note") || xml.isStart(u"annotation")) {
                xml.skipElement();
            } else {
                ++depth;  // spans, links: their text counts
            }
        }
    }
}

// The paragraphs of a cell, one per line; comments attached to the cell are left out.
QString readCellParagraphs(XmlInput& xml) {
    QStringList paragraphs;
    qsizetype length = 0;
    for (;;) {
        const auto token = xml.next();
        if (token == QXmlStreamReader::EndDocument || token == QXmlStreamReader::EndElement) break;
        if (token != QXmlStreamReader::StartElement) continue;
        if (xml.isStart(u"p") || xml.isStart(u"h")) {
            if (!paragraphs.isEmpty()) ++length;  // the line break between paragraphs
            ParagraphText paragraph(CellStore::kMaxTextLength - length);
            readParagraphContent(xml, paragraph);
            paragraphs << paragraph.finish();
            length += paragraphs.last().size();
        } else {
            xml.skipElement();
        }
    }
    return paragraphs.join(QLatin1Char('\n'));
}

// A formula that failed keeps a number as its value; only the newer attribute says it is an
// error, whose text ("#DIV/0!") is then the cell's text.
QString valueType(const XmlInput& xml) {
    const QString extended = xml.attribute(u"calcext", u"value-type");
    if (extended == QLatin1String("error")) return QStringLiteral("string");
    const QString type = xml.attribute(u"opendocument:xmlns:office", u"value-type");
    return type.isEmpty() ? extended : type;
}

OdsCell readCell(XmlInput& xml) {
    OdsCell cell;
    cell.repeat = repeatCount(xml.attribute(u"number-columns-repeated"));
    const QString type = valueType(xml);
    const QString numberValue = xml.attribute(u"value");
    const QString dateValue = xml.attribute(u"date-value");
    const QString timeValue = xml.attribute(u"time-value");
    const QString booleanValue = xml.attribute(u"boolean-value");
    const QString stringValue = xml.attribute(u"string-value");
    const QString paragraphs = readCellParagraphs(xml);

    if (type == QLatin1String("float") || type == QLatin1String("percentage") ||
        type == QLatin1String("currency")) {
        cell.number = numberValue.toDouble(&cell.isNumber);
        if (!cell.isNumber) cell.text = paragraphs;
    } else if (type == QLatin1String("date")) {
        cell.text = isoDateText(dateValue);
    } else if (type == QLatin1String("time")) {
        cell.text = durationText(timeValue);
    } else if (type == QLatin1String("boolean")) {
        cell.text = booleanValue == QLatin1String("true") ? QStringLiteral("DOĞRU")
                                                          : QStringLiteral("YANLIŞ");
    } else {
        cell.text = stringValue.isEmpty() ? paragraphs : stringValue;
    }
    return cell;
}

class TableReader {
  public:
    explicit TableReader(CellStore& store) : m_store(store) {}

    // From the start of the first table up to its end.
    void read(XmlInput& xml) {
        for (int depth = 0;;) {
            const auto token = xml.next();
            if (token == QXmlStreamReader::EndDocument) return;
            if (token == QXmlStreamReader::EndElement) {
                if (depth-- == 0) return;
            } else if (token == QXmlStreamReader::StartElement) {
                if (xml.isStart(u"table-row")) {
                    readRow(xml);
                } else if (xml.isStart(u"table-column") || xml.isStart(u"shapes") ||
                           xml.isStart(u"named-expressions")) {
                    xml.skipElement();
                } else {
                    ++depth;  // row groups and header rows hold rows too
                }
            }
        }
    }

  private:
    // A cell with a value, where it stands in the row and how many columns it fills.
    struct PlacedCell {
        int column;
        int count;
        OdsCell cell;
    };

    void readRow(XmlInput& xml) {
        const int repeat = repeatCount(xml.attribute(u"number-rows-repeated"));
        // Only cells with a value are kept: laying out the copies of a row then costs what it
        // stores, however many empty cells the row spells out between them.
        std::vector<PlacedCell> values;
        qint64 width = 0;         // columns the row's cells cover so far
        qint64 valuesPerRow = 0;  // cells with a value that one copy of the row stores
        for (;;) {
            const auto token = xml.next();
            if (token == QXmlStreamReader::EndDocument || token == QXmlStreamReader::EndElement)
                break;
            if (token != QXmlStreamReader::StartElement) continue;
            if ((xml.isStart(u"table-cell") || xml.isStart(u"covered-table-cell")) &&
                width < CellStore::kMaxColumns) {
                OdsCell cell = readCell(xml);
                const qint64 covered =
                    std::min<qint64>(cell.repeat, CellStore::kMaxColumns - width);
                if (!cell.isEmpty()) {
                    values.push_back(
                        {static_cast<int>(width), static_cast<int>(covered), std::move(cell)});
                    valuesPerRow += covered;
                }
                width += covered;
            } else {
                xml.skipElement();  // cells past the last column are never stored
            }
        }
        const qint64 copies = std::min<qint64>(repeat, CellStore::kMaxRows - m_row);
        if (valuesPerRow > 0 && copies > 0 && valuesPerRow > CellStore::kMaxCells / copies)
            throw CellStore::TooManyCells();
        m_store.reserve(valuesPerRow * std::max<qint64>(copies, 0));
        // Files end with rows and cells repeated up to the sheet's size; only cells with a
        // value take room.
        if (values.empty()) {
            m_row = static_cast<int>(std::min<qint64>(qint64(m_row) + repeat, CellStore::kMaxRows));
            return;
        }
        for (int r = 0; r < repeat && m_row < CellStore::kMaxRows; ++r, ++m_row) {
            for (const PlacedCell& placed : values) {
                for (int c = 0; c < placed.count; ++c) store(m_row, placed.column + c, placed.cell);
            }
        }
    }

    void store(int row, int column, const OdsCell& cell) {
        if (cell.isNumber) {
            m_store.setNumber(row, column, cell.number);
        } else {
            m_store.setText(row, column, cell.text);
        }
    }

    CellStore& m_store;
    int m_row = 0;
};

}  // namespace

void readOds(const gsf::ZipPackage& package, const QString& path, CellStore& store) {
    if (!package.contains(QStringLiteral("content.xml"))) throw readError(path, damagedFile());
    XmlInput xml(package.open(QStringLiteral("content.xml")), path);
    while (xml.next() != QXmlStreamReader::EndDocument) {
        if (xml.isStart(u"table") && xml.namespaceUri() == kTableNamespace) {
            TableReader(store).read(xml);
            return;
        }
    }
    throw readError(path, noWorksheet());
}

}  // namespace sheet
