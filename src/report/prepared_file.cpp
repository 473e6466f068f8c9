// The prepared-report file: a report as laid out, kept so it can be shown, printed and
// exported later exactly as it was, without its data or template.

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include "report/prepared.h"
#include "report/report_error.h"

namespace report {

namespace {

// Name of the root element, written by toFileData and required by Reader.
const QString kRoot = QStringLiteral("preparedReport");

// Uses the shortest text that reads back as the same double; 0.1 is written as "0.1", so a loaded
// coordinate is exactly the saved one.
QString number(double v) {
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}

// These orders must match the enums, because the writer indexes the tables by the enum's integer
// value and the reader casts the found index back to the enum; for example, "checkbox" at index 4
// is Kind::CheckBox.
const char* kindNames[] = {"text", "line", "rectangle", "image", "checkbox", "barcode"};
const char* hNames[] = {"left", "center", "right"};
const char* vNames[] = {"top", "center", "bottom"};

// XML content cannot carry a carriage return (readers turn it into a line feed) nor most
// other control characters; such a text is kept as base64 of its UTF-8 so it loads back as it
// was.
bool needsBase64(const QString& text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Control characters other than newline and tab, and U+FFFE and U+FFFF, force base64.
        // isValidUtf16 also catches unpaired surrogates.
        if ((u < 0x20 && u != u'\n' && u != u'\t') || u == 0xFFFE || u == 0xFFFF) return true;
    }
    return !text.isValidUtf16();
}

template <size_t N>
int indexOf(const char* const (&names)[N], QStringView value) {
    for (size_t i = 0; i < N; ++i)
        if (value == QLatin1String(names[i])) return int(i);
    return -1;
}

// Reads the file in document order. An unexpected element, an unreadable number, an unknown name
// or an XML error stops it with a ReportError that gives the line number.
class Reader {
  public:
    Reader(const QByteArray& data, const QString& name) : m_xml(data), m_name(name) {}

    PreparedReport read() {
        PreparedReport report;
        if (!m_xml.readNextStartElement() || m_xml.name() != kRoot)
            fail(QStringLiteral("hazır rapor dosyası değil"));
        bool ok = false;
        const int version = m_xml.attributes().value(QLatin1String("format")).toInt(&ok);
        if (!ok || version < 1) fail(QStringLiteral("biçim sürümü okunamadı"));
        // A newer format gets its own message without a line number, since such a file is not
        // necessarily damaged.
        if (version > PreparedReport::kFileFormatVersion)
            throw ReportError(QStringLiteral("\"%1\" hazır raporu programın daha yeni bir "
                                             "sürümüyle kaydedilmiş; açmak için programı "
                                             "güncelleyin.")
                                  .arg(m_name));
        report.setTitle(m_xml.attributes().value(QLatin1String("title")).toString());
        // Outline entries and pages may come mixed in any order; the writer puts the outline last.
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == QLatin1String("outline")) {
                OutlineEntry e;
                e.page = int(num("page"));
                e.level = int(num("level"));
                // readElementText reads up to the element's end tag, so the next
                // readNextStartElement moves on to the following sibling.
                e.text = m_xml.readElementText();
                if (m_xml.hasError()) fail(m_xml.errorString());
                report.outline().push_back(std::move(e));
                continue;
            }
            if (m_xml.name() != QLatin1String("page")) fail(QStringLiteral("beklenmeyen öğe"));
            PreparedPage page;
            page.sizeMm = QSizeF(num("width"), num("height"));
            // isEmpty is true when the width or the height is zero or less, so such a page is
            // rejected.
            if (page.sizeMm.isEmpty()) fail(QStringLiteral("sayfa boyutu geçersiz"));
            while (m_xml.readNextStartElement()) {
                if (m_xml.name() != QLatin1String("item")) fail(QStringLiteral("beklenmeyen öğe"));
                page.items.push_back(item());
            }
            // addPage stores the page encoded. The report is returned complete, because m_complete
            // starts out true.
            report.addPage(page);
        }
        // readNextStartElement returns false both at the root's end and on an error, so the error
        // is checked after the loop.
        if (m_xml.hasError()) fail(m_xml.errorString());
        return report;
    }

  private:
    [[noreturn]] void fail(const QString& reason) {
        throw ReportError(QStringLiteral("\"%1\" hazır rapor dosyası okunamadı (satır %2): %3")
                              .arg(m_name)
                              .arg(m_xml.lineNumber())
                              .arg(reason));
    }

    QStringView attr(const char* name) { return m_xml.attributes().value(QLatin1String(name)); }

    // A missing attribute fails here too, so every numeric attribute is required, even for kinds
    // that ignore it; a line still needs "size", and the writer always writes it.
    double num(const char* name) {
        bool ok = false;
        const double v = attr(name).toDouble(&ok);
        if (!ok) fail(QStringLiteral("\"%1\" sayı değil").arg(QLatin1String(name)));
        return v;
    }

    // Any value other than exactly "true", including a missing attribute, reads as false.
    bool flag(const char* name) { return attr(name) == QLatin1String("true"); }

    template <size_t N>
    int choice(const char* name, const char* const (&names)[N]) {
        const int i = indexOf(names, attr(name));
        if (i < 0) fail(QStringLiteral("\"%1\" değeri geçersiz").arg(QLatin1String(name)));
        return i;
    }

    DisplayItem item() {
        DisplayItem d;
        d.kind = DisplayItem::Kind(choice("kind", kindNames));
        d.rect = QRectF(num("x"), num("y"), num("width"), num("height"));
        d.font.family = attr("font").toString();
        d.font.sizePt = num("size");
        d.font.bold = flag("bold");
        d.font.italic = flag("italic");
        d.font.underline = flag("underline");
        d.hAlign = HAlign(choice("hAlign", hNames));
        d.vAlign = VAlign(choice("vAlign", vNames));
        d.wordWrap = flag("wordWrap");
        const QStringView frame = attr("frame");
        // Frame letters may come in any order, and unknown letters are ignored; "tb", for example,
        // gives the top and bottom edges.
        d.frame.left = frame.contains(QLatin1Char('l'));
        d.frame.top = frame.contains(QLatin1Char('t'));
        d.frame.right = frame.contains(QLatin1Char('r'));
        d.frame.bottom = frame.contains(QLatin1Char('b'));
        d.frame.widthMm = num("frameWidth");
        d.lineWidthMm = num("lineWidth");
        d.checked = flag("checked");
        d.barcodeType = attr("barcode").toString();
        const bool base64 = flag("base64");
        // All attributes must be read before this call: once it has moved the reader to the end
        // tag, attributes() no longer returns the element's attributes.
        const QString content = m_xml.readElementText();
        if (m_xml.hasError()) fail(m_xml.errorString());
        // Image content is always base64, whatever the flag says; other kinds are decoded only
        // when base64 is "true".
        if (d.kind == DisplayItem::Kind::Image)
            d.imageData = QByteArray::fromBase64(content.toLatin1());
        else if (base64)
            d.text = QString::fromUtf8(QByteArray::fromBase64(content.toLatin1()));
        else
            d.text = content;
        return d;
    }

    QXmlStreamReader m_xml;
    QString m_name;
};

}  // namespace

QByteArray PreparedReport::toFileData() const {
    QByteArray data;
    QXmlStreamWriter w(&data);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(1);
    w.writeStartDocument();
    w.writeStartElement(kRoot);
    // Version 2 is written only when there is an outline or some barcode item; otherwise the file
    // is version 1.
    const bool version2 = !m_outline.empty() || holds(DisplayItem::Kind::Barcode);
    w.writeAttribute(QStringLiteral("format"), QString::number(version2 ? 2 : 1));
    QString title = m_title;
    // The title goes without a base64 fallback, so characters below U+0020, such as a tab, are
    // dropped rather than risk unreadable XML. Outline texts get the same treatment.
    title.removeIf([](QChar c) { return c.unicode() < 0x20; });
    w.writeAttribute(QStringLiteral("title"), title);
    for (int p = 0; p < pageCount(); ++p) {
        // page() fills in late page totals, or "…" while the report is incomplete, so the file
        // stores final texts and lateTotal is never written.
        const PreparedPage page = this->page(p);
        w.writeStartElement(QStringLiteral("page"));
        w.writeAttribute(QStringLiteral("width"), number(page.sizeMm.width()));
        w.writeAttribute(QStringLiteral("height"), number(page.sizeMm.height()));
        for (const DisplayItem& d : page.items) {
            w.writeStartElement(QStringLiteral("item"));
            const auto put = [&w](const char* name, const QString& value) {
                w.writeAttribute(QLatin1String(name), value);
            };
            const auto yes = [](bool b) {
                return b ? QStringLiteral("true") : QStringLiteral("false");
            };
            put("kind", QLatin1String(kindNames[int(d.kind)]));
            put("x", number(d.rect.x()));
            put("y", number(d.rect.y()));
            put("width", number(d.rect.width()));
            put("height", number(d.rect.height()));
            put("font", d.font.family);
            put("size", number(d.font.sizePt));
            put("bold", yes(d.font.bold));
            put("italic", yes(d.font.italic));
            put("underline", yes(d.font.underline));
            put("hAlign", QLatin1String(hNames[int(d.hAlign)]));
            put("vAlign", QLatin1String(vNames[int(d.vAlign)]));
            put("wordWrap", yes(d.wordWrap));
            QString frame;
            if (d.frame.left) frame += QLatin1Char('l');
            if (d.frame.top) frame += QLatin1Char('t');
            if (d.frame.right) frame += QLatin1Char('r');
            if (d.frame.bottom) frame += QLatin1Char('b');
            put("frame", frame);
            put("frameWidth", number(d.frame.widthMm));
            put("lineWidth", number(d.lineWidthMm));
            put("checked", yes(d.checked));
            // Only barcode items carry this attribute; other kinds read back with an empty
            // barcodeType.
            if (d.kind == DisplayItem::Kind::Barcode) put("barcode", d.barcodeType);
            if (d.kind == DisplayItem::Kind::Image) {
                w.writeCharacters(QString::fromLatin1(d.imageData.toBase64()));
            } else if (needsBase64(d.text)) {
                put("base64", yes(true));
                w.writeCharacters(QString::fromLatin1(d.text.toUtf8().toBase64()));
            } else {
                w.writeCharacters(d.text);
            }
            w.writeEndElement();
        }
        w.writeEndElement();
    }
    for (const OutlineEntry& e : m_outline) {
        w.writeStartElement(QStringLiteral("outline"));
        w.writeAttribute(QStringLiteral("page"), QString::number(e.page));
        w.writeAttribute(QStringLiteral("level"), QString::number(e.level));
        QString text = e.text;
        text.removeIf([](QChar c) { return c.unicode() < 0x20; });
        w.writeCharacters(text);
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    return data;
}

PreparedReport PreparedReport::fromFileData(const QByteArray& data, const QString& name) {
    return Reader(data, name).read();
}

void PreparedReport::saveFile(const QString& path) const {
    QSaveFile f(path);
    const QByteArray data = toFileData();
    // The data is built before the target is opened. QSaveFile replaces the file only on commit(),
    // so a failed save leaves an existing file as it was.
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size() || !f.commit())
        throw ReportError(
            QStringLiteral("Hazır rapor kaydedilemedi: %1 (%2)").arg(path, f.errorString()));
}

PreparedReport PreparedReport::loadFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw ReportError(
            QStringLiteral("Hazır rapor açılamadı: %1 (%2)").arg(path, f.errorString()));
    // Reader's messages name the file without its folder.
    return fromFileData(f.readAll(), QFileInfo(path).fileName());
}

}  // namespace report
