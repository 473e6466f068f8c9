/*
 * Reads the first worksheet of an Office Open XML package into a CellStore. readXlsx first finds
 * the workbook part through the package relationships, then uses the workbook's own relationships
 * to locate the first worksheet, the shared strings and the styles. It also takes the date system
 * from the workbook properties. Shared strings and per-style number kinds are loaded whole into
 * vectors, because sheet cells refer to them by index. SheetReader then streams the sheet XML and
 * hands each cell to the store as text or a number. Every part goes through XmlInput, so damaged
 * XML and over-long texts surface as exceptions.
 */
#include "sheet/xlsx_reader.h"

#include <QDateTime>
#include <QDir>
#include <QHash>
#include <vector>

#include "sheet/sheet_error.h"
#include "sheet/xml_input.h"

// Spreadsheet programs and libraries write this format in many ways: shared or inline strings,
// part names given relative or absolute, either date system. The reader follows the package's
// relationships rather than fixed names and takes each cell's kind from its type and style.
namespace sheet {
namespace {

// One entry of a .rels part, kept in a hash under its Id; type is the full relationship-type URI,
// which callers match by its ending.
struct Relationship {
    QString type;
    QString target;  // the part's name in the package
};
using Relationships = QHash<QString, Relationship>;

// Part names relative to the part that refers to them, or absolute from the package root.
QString resolvePartName(const QString& sourceFolder, const QString& target) {
    // An absolute target is taken from the package root. A relative one is joined to the source
    // folder: folder "xl/worksheets" with target "../media/a.png" joins to
    // "xl/worksheets/../media/a.png" and cleans to "xl/media/a.png".
    const QString joined =
        target.startsWith(QLatin1Char('/')) ? target : sourceFolder + QLatin1Char('/') + target;
    QString cleaned = QDir::cleanPath(joined);
    while (cleaned.startsWith(QLatin1Char('/'))) cleaned.remove(0, 1);
    return cleaned;
}

// Everything before the last slash; a part at the root, such as "workbook.xml", has an empty
// folder.
QString folderOf(const QString& partName) {
    const qsizetype slash = partName.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : partName.left(slash);
}

// The .rels part sits in a _rels folder beside the part: "xl/workbook.xml" gives
// "xl/_rels/workbook.xml.rels".
QString relationshipsPartOf(const QString& partName) {
    const qsizetype slash = partName.lastIndexOf(QLatin1Char('/'));
    return folderOf(partName) + QStringLiteral("/_rels/") + partName.mid(slash + 1) +
           QStringLiteral(".rels");
}

// Maps each relationship Id to its type and resolved target. A missing .rels part yields an empty
// map rather than an error, so the caller falls back or reports the part it cannot find.
Relationships readRelationships(const gsf::ZipPackage& package, const QString& path,
                                const QString& relsPart, const QString& sourceFolder) {
    Relationships relationships;
    if (!package.contains(relsPart)) return relationships;
    XmlInput xml(package.open(relsPart), path);
    while (xml.next() != QXmlStreamReader::EndDocument) {
        if (!xml.isStart(u"Relationship")) continue;
        // External targets point outside the package, are not parts and are left out.
        if (xml.attribute(u"TargetMode").compare(QLatin1String("External"), Qt::CaseInsensitive) ==
            0)
            continue;
        // A repeated Id keeps the last entry, since QHash::insert replaces the earlier value.
        relationships.insert(
            xml.attribute(u"Id"),
            {xml.attribute(u"Type"), resolvePartName(sourceFolder, xml.attribute(u"Target"))});
    }
    return relationships;
}

// Relationship types end the same in the transitional and the strict flavour of the format.
QString targetOfType(const Relationships& relationships, QStringView typeEnd) {
    // QHash iterates in no fixed order, so when several relationships share the type ending, which
    // target comes back is not fixed; an empty string means no match.
    for (const Relationship& relationship : relationships) {
        if (relationship.type.endsWith(typeEnd)) return relationship.target;
    }
    return {};
}

// Stays on the 1900 date system unless workbookPr sets date1904.
struct WorkbookInfo {
    DateSystem dateSystem = DateSystem::From1900;
    QString firstSheetPart;
};

// Schema booleans may be written "1" or "true" in any case; anything else, the empty string
// included, counts as false.
bool isTrue(const QString& value) {
    return value == QLatin1String("1") ||
           value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

WorkbookInfo readWorkbook(const gsf::ZipPackage& package, const QString& path,
                          const QString& workbookPart, const Relationships& relationships) {
    WorkbookInfo info;
    XmlInput xml(package.open(workbookPart), path);
    bool sawWorkbook = false;
    // The whole workbook part is read, because sheet elements come after workbookPr; only the
    // first worksheet found is kept.
    while (xml.next() != QXmlStreamReader::EndDocument) {
        if (xml.isStart(u"workbook")) {
            sawWorkbook = true;
        } else if (xml.isStart(u"workbookPr")) {
            if (isTrue(xml.attribute(u"date1904"))) info.dateSystem = DateSystem::From1904;
        } else if (xml.isStart(u"sheet") && info.firstSheetPart.isEmpty()) {
            // The first worksheet in tab order; chart sheets are listed among them.
            const auto found = relationships.constFind(xml.attribute(u"relationships", u"id"));
            // A sheet whose relationship is missing, or points at a chart sheet, is passed over,
            // and the next sheet element is tried.
            if (found != relationships.cend() && found->type.endsWith(u"/worksheet"))
                info.firstSheetPart = found->target;
        }
    }
    // A missing workbook root means the part is not a workbook at all; a workbook without any
    // worksheet is reported with its own error.
    if (!sawWorkbook) throw readError(path, notASpreadsheet());
    if (info.firstSheetPart.isEmpty()) throw readError(path, noWorksheet());
    return info;
}

// A text as the file writes it may spell each character as "_xHHHH_".
constexpr qsizetype kMaxWrittenText = 7 * CellStore::kMaxTextLength;

// A cell's text from its written form; the limit of a cell applies to what it decodes to.
QString decodedText(const QString& written) {
    // Decoding can shrink the text to a seventh of its written length, so the cell limit is
    // checked only on the result.
    QString text = decodeEscapedCharacters(written);
    if (text.size() > CellStore::kMaxTextLength) throw CellStore::TooLongText();
    return text;
}

// The text of a shared or inline string: its runs joined, phonetic guides left out.
QString richText(XmlInput& xml) {
    // Starts just after the si or is start tag and stops at its matching end. Runs and other
    // wrappers raise the depth, t texts are appended, and phonetic parts are skipped whole.
    QString text;
    for (int depth = 0;;) {
        const auto token = xml.next();
        if (token == QXmlStreamReader::EndDocument) break;
        if (token == QXmlStreamReader::EndElement) {
            // An end at depth 0 closes the si or is itself; the ends of nested elements such as r
            // only step back out one level.
            if (depth-- == 0) break;
        } else if (token == QXmlStreamReader::StartElement) {
            if (xml.isStart(u"t")) {
                // The remaining budget shrinks as runs are joined, so the combined written text
                // never passes kMaxWrittenText.
                text += xml.elementText(kMaxWrittenText - text.size());
            } else if (xml.isStart(u"rPh") || xml.isStart(u"phoneticPr")) {
                xml.skipElement();
            } else {
                ++depth;
            }
        }
    }
    return decodedText(text);
}

std::vector<QString> readSharedStrings(const gsf::ZipPackage& package, const QString& path,
                                       const QString& part) {
    std::vector<QString> strings;
    // A workbook may have no shared strings part; s cells then find no valid index and stay empty.
    if (part.isEmpty() || !package.contains(part)) return strings;
    XmlInput xml(package.open(part), path);
    while (xml.next() != QXmlStreamReader::EndDocument) {
        if (!xml.isStart(u"si")) continue;
        // An empty string is a few bytes of the part and a few dozen in memory: their number
        // is bounded like the cells that could refer to them.
        if (qint64(strings.size()) >= CellStore::kMaxCells)
            throw readError(path, tooManySharedStrings());
        // The vector position is the index s cells refer to, so each si adds exactly one entry,
        // even an empty one.
        strings.push_back(richText(xml));
    }
    return strings;
}

// What each cell style (by its index) makes of a number.
std::vector<NumberKind> readStyleKinds(const gsf::ZipPackage& package, const QString& path,
                                       const QString& part) {
    std::vector<NumberKind> kinds;
    if (part.isEmpty() || !package.contains(part)) return kinds;
    // Custom number formats by id. In the styles schema numFmts precedes cellXfs, so the map is
    // filled before the cell styles are read.
    QHash<int, QString> codes;
    // xf elements also appear in cellStyleXfs; only those inside cellXfs are the cell styles that
    // the s attribute indexes.
    bool inCellStyles = false;
    XmlInput xml(package.open(part), path);
    while (xml.next() != QXmlStreamReader::EndDocument) {
        if (xml.isStart(u"numFmt")) {
            codes.insert(xml.attribute(u"numFmtId").toInt(), xml.attribute(u"formatCode"));
        } else if (xml.isStart(u"cellXfs")) {
            inCellStyles = true;
        } else if (xml.isEnd(u"cellXfs")) {
            inCellStyles = false;
        } else if (inCellStyles && xml.isStart(u"xf")) {
            // A missing or non-numeric numFmtId reads as 0.
            const int id = xml.attribute(u"numFmtId").toInt();
            const auto code = codes.constFind(id);
            // A custom code defined for an id takes precedence over that id's built-in meaning.
            kinds.push_back(code != codes.cend() ? classifyFormatCode(*code)
                                                 : classifyBuiltinFormat(id));
        }
    }
    return kinds;
}

// "BC12" -> row 11, column 54 (0-based); false when the reference is malformed.
bool parseCellReference(QStringView reference, int& row, int& column) {
    qsizetype i = 0;
    qint64 col = 0;
    // Column letters count in base 26 with no zero digit: "BC" is 2 × 26 + 3 = 55, which is 54
    // zero-based.
    for (; i < reference.size(); ++i) {
        const char16_t letter = reference[i].toUpper().unicode();
        if (letter < u'A' || letter > u'Z') break;
        col = col * 26 + (letter - u'A' + 1);
        // Checked after each letter, so a long run of letters cannot overflow col.
        if (col > CellStore::kMaxColumns) return false;
    }
    bool ok = false;
    // The rest must be a whole number of at least 1: "A", "12" (no letters) and "A0" are all
    // rejected.
    const qint64 r = reference.mid(i).toLongLong(&ok);
    if (i == 0 || !ok || r < 1) return false;
    // Row numbers beyond the store's range are clamped to kMaxRows rather than rejected.
    row = static_cast<int>(std::min<qint64>(r - 1, CellStore::kMaxRows));
    column = static_cast<int>(col - 1);
    return true;
}

// A b cell is stored as one of two fixed words, chosen by isTrue, rather than as a number.
QString booleanText(const QString& value) {
    return isTrue(value) ? QStringLiteral("DOĞRU") : QStringLiteral("YANLIŞ");
}

// Walks one worksheet part and remembers the last cell's position, so rows and cells without an r
// attribute follow on from it. It holds references to the caller's vectors, which must outlive it;
// readXlsx uses it as a temporary.
class SheetReader {
  public:
    SheetReader(CellStore& store, const std::vector<QString>& strings,
                const std::vector<NumberKind>& styleKinds)
        : m_store(store), m_strings(strings), m_styleKinds(styleKinds) {}

    // Only row and c elements inside sheetData are acted on; everything else in the sheet part is
    // passed over token by token.
    void read(XmlInput& xml) {
        bool inSheetData = false;
        while (xml.next() != QXmlStreamReader::EndDocument) {
            if (xml.isStart(u"sheetData")) {
                inSheetData = true;
            } else if (xml.isEnd(u"sheetData")) {
                inSheetData = false;
            } else if (inSheetData && xml.isStart(u"row")) {
                startRow(xml.attribute(u"r"));
            } else if (inSheetData && xml.isStart(u"c")) {
                readCell(xml);
            }
        }
    }

  private:
    // A row without a valid r number is the one after the previous row; with m_row at its initial
    // -1, an unnumbered first row becomes row 0. The column resets so the row's first unreferenced
    // cell lands in column 0.
    void startRow(const QString& number) {
        bool ok = false;
        const qint64 r = number.toLongLong(&ok);
        m_row = ok && r >= 1 ? static_cast<int>(std::min<qint64>(r - 1, CellStore::kMaxRows))
                             : m_row + 1;
        m_column = -1;
    }

    void readCell(XmlInput& xml) {
        // The defaults continue from the last cell: the current row, the next column.
        int row = m_row, column = m_column + 1;
        const QString reference = xml.attribute(u"r");
        // A cell whose r cannot be parsed is skipped whole and leaves the position unchanged.
        if (!reference.isEmpty() && !parseCellReference(reference, row, column)) {
            xml.skipElement();
            return;
        }
        // An explicit reference moves the position, so a later cell without r follows it.
        m_row = row;
        m_column = column;
        const QString type = xml.attribute(u"t");
        // A missing s attribute reads as style 0.
        const int style = xml.attribute(u"s").toInt();
        QString value, inlineText;
        bool hasInline = false;
        for (;;) {
            const auto token = xml.next();
            // v and is are consumed through their own end tags and other children are skipped, so
            // the first c end tag reached here is the cell's own.
            if (token == QXmlStreamReader::EndDocument || xml.isEnd(u"c")) break;
            if (token != QXmlStreamReader::StartElement) continue;
            if (xml.isStart(u"v")) {
                value = xml.elementText(kMaxWrittenText);
            } else if (xml.isStart(u"is")) {
                inlineText = richText(xml);
                hasInline = true;
            } else {
                xml.skipElement();  // formulas and extensions
            }
        }
        // The inline text goes as a pointer so that an is child decoding to empty text differs
        // from no is child at all.
        store(row, column, type, style, value, hasInline ? &inlineText : nullptr);
    }

    void store(int row, int column, const QString& type, int style, const QString& value,
               const QString* inlineText) {
        if (type == QLatin1String("inlineStr")) {
            // Without an is child, an inlineStr cell falls back to the text of its v.
            m_store.setText(row, column, inlineText ? *inlineText : decodedText(value));
        } else if (type == QLatin1String("s")) {
            bool ok = false;
            const qint64 index = value.toLongLong(&ok);
            // A non-numeric or out-of-range shared-string index leaves the cell empty.
            if (ok && index >= 0 && static_cast<size_t>(index) < m_strings.size())
                m_store.setText(row, column, m_strings[index]);
        } else if (type == QLatin1String("str") || type == QLatin1String("e")) {
            // Formula results of type str and error values both keep their written text.
            m_store.setText(row, column, decodedText(value));
        } else if (type == QLatin1String("b")) {
            if (!value.isEmpty()) m_store.setText(row, column, booleanText(value));
        } else if (type == QLatin1String("d")) {
            storeIsoDate(row, column, value);
        } else if (!value.isEmpty()) {
            bool ok = false;
            const double number = value.toDouble(&ok);
            if (ok) m_store.setNumber(row, column, number, kindOfStyle(style));
        } else if (inlineText) {
            m_store.setText(row, column, *inlineText);
        }
    }

    void storeIsoDate(int row, int column, const QString& value) {
        // A t="d" cell holds ISO 8601 text and is stored as text. At midnight only the date is
        // kept: "2024-03-05T00:00:00" goes through dateText.
        const QDateTime dateTime = QDateTime::fromString(value, Qt::ISODateWithMs);
        if (!dateTime.isValid()) {
            // Text that does not parse as a date is kept as written rather than dropped.
            m_store.setText(row, column, value);
        } else if (dateTime.time() == QTime(0, 0)) {
            m_store.setText(row, column, dateText(dateTime.date()));
        } else {
            m_store.setText(row, column, dateTimeText(dateTime));
        }
    }

    NumberKind kindOfStyle(int style) const {
        // A style index beyond cellXfs, or any index when there is no styles part, gives a plain
        // number.
        if (style < 0 || static_cast<size_t>(style) >= m_styleKinds.size())
            return NumberKind::Plain;
        return m_styleKinds[style];
    }

    CellStore& m_store;
    const std::vector<QString>& m_strings;
    const std::vector<NumberKind>& m_styleKinds;
    int m_row = -1;
    int m_column = -1;
};

}  // namespace

void readXlsx(const gsf::ZipPackage& package, const QString& path, CellStore& store) {
    const Relationships packageRelationships =
        readRelationships(package, path, QStringLiteral("_rels/.rels"), QString());
    QString workbookPart = targetOfType(packageRelationships, u"/officeDocument");
    // Without a root relationship to the main document, the usual workbook name is tried.
    if (workbookPart.isEmpty()) workbookPart = QStringLiteral("xl/workbook.xml");
    if (!package.contains(workbookPart)) throw readError(path, notASpreadsheet());

    const Relationships relationships =
        readRelationships(package, path, relationshipsPartOf(workbookPart), folderOf(workbookPart));
    const WorkbookInfo workbook = readWorkbook(package, path, workbookPart, relationships);
    // The workbook names a worksheet the package lacks, which counts as damage rather than as not
    // being a spreadsheet.
    if (!package.contains(workbook.firstSheetPart)) throw readError(path, damagedFile());

    const auto strings =
        readSharedStrings(package, path, targetOfType(relationships, u"/sharedStrings"));
    const auto styleKinds = readStyleKinds(package, path, targetOfType(relationships, u"/styles"));
    // Set on the store before any cell of the sheet is passed to it.
    store.setDateSystem(workbook.dateSystem);
    XmlInput xml(package.open(workbook.firstSheetPart), path);
    SheetReader(store, strings, styleKinds).read(xml);
}

}  // namespace sheet
