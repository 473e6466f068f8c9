/*
 * Converts report templates to and from an XML format and reads and writes them as files. fromXml
 * hands the bytes to a Reader that walks the report, page, band and object elements in one forward
 * pass. Each attribute goes through a checked converter, and the first bad value throws
 * ReportError with the template's name and the current line. toXml runs a Writer that emits the
 * same elements and leaves out each attribute equal to the default of a freshly built value, so
 * reading it back restores that default. Both sides share the name tables, so an enum is always
 * written as the word the reader accepts.
 */
#include "report/template.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <array>
#include <cmath>
#include <utility>

#include "report/report_error.h"

namespace report {
namespace {

// Each table below pairs every value of its enum with its word in the file, once each, so nameOf
// and choice undo each other.
template <typename E, std::size_t N>
using Names = std::array<std::pair<E, const char*>, N>;

constexpr Names<PaperSize, 4> kPapers = {{{PaperSize::A4, "A4"},
                                          {PaperSize::A5, "A5"},
                                          {PaperSize::EnvelopeDL, "DL"},
                                          {PaperSize::Custom, "custom"}}};
constexpr Names<Orientation, 2> kOrientations = {
    {{Orientation::Portrait, "portrait"}, {Orientation::Landscape, "landscape"}}};
constexpr Names<HAlign, 3> kHAligns = {
    {{HAlign::Left, "left"}, {HAlign::Center, "center"}, {HAlign::Right, "right"}}};
constexpr Names<VAlign, 3> kVAligns = {
    {{VAlign::Top, "top"}, {VAlign::Center, "center"}, {VAlign::Bottom, "bottom"}}};
constexpr Names<ObjectKind, 6> kObjects = {{{ObjectKind::Text, "text"},
                                            {ObjectKind::Line, "line"},
                                            {ObjectKind::Rectangle, "rectangle"},
                                            {ObjectKind::Image, "image"},
                                            {ObjectKind::CheckBox, "checkbox"},
                                            {ObjectKind::Barcode, "barcode"}}};
constexpr Names<BandKind, 11> kBands = {{{BandKind::ReportTitle, "reportTitle"},
                                         {BandKind::PageHeader, "pageHeader"},
                                         {BandKind::ColumnHeader, "columnHeader"},
                                         {BandKind::MasterData, "masterData"},
                                         {BandKind::DetailData, "detailData"},
                                         {BandKind::GroupHeader, "groupHeader"},
                                         {BandKind::GroupFooter, "groupFooter"},
                                         {BandKind::MasterFooter, "masterFooter"},
                                         {BandKind::DetailFooter, "detailFooter"},
                                         {BandKind::PageFooter, "pageFooter"},
                                         {BandKind::ReportSummary, "reportSummary"}}};

// Searches the table in order; a value not in the table gives a null QString.
template <typename E, std::size_t N>
QString nameOf(const Names<E, N>& names, E value) {
    for (const auto& [v, n] : names)
        if (v == value) return QString::fromLatin1(n);
    return QString();
}

// Shortest text that reads back as the same double, so a saved file loads to equal values.
QString number(double v) {
    // For example, 0.1 is written as "0.1" and not with seventeen digits, yet it reads back as the
    // identical double.
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}

// Each readX method is entered with the stream on its start element. It takes that element's
// attributes first, then consumes child elements until the matching end tag, so the nesting of the
// calls follows the nesting of the file.
class Reader {
  public:
    Reader(const QByteArray& xml, const QString& name) : m_xml(xml), m_name(name) {}

    // The root must be <report> with a positive integer format no higher than kFormatVersion. For
    // example, format="0" or format="abc" fails as unreadable, and format="2" gets the separate
    // newer-version message.
    ReportTemplate read() {
        ReportTemplate t;
        t.name = m_name;
        // readNextStartElement skips the declaration and whitespace. A document with no element,
        // or with another root name, is refused here.
        if (!m_xml.readNextStartElement() || m_xml.name() != u"report")
            fail(QStringLiteral("dosya bir rapor şablonu değil"));
        bool ok = false;
        const int version = m_xml.attributes().value(QLatin1String("format")).toInt(&ok);
        if (!ok || version < 1) fail(QStringLiteral("biçim sürümü okunamadı"));
        // This is thrown directly rather than through fail: the file is not malformed, so the
        // message gives the version instead of a line.
        if (version > ReportTemplate::kFormatVersion)
            throw ReportError(
                QStringLiteral("\"%1\" rapor şablonu programın bu sürümünden daha yeni bir "
                               "biçimde kaydedilmiş (biçim %2). Şablonu açmak için programı "
                               "güncelleyiniz.")
                    .arg(m_name)
                    .arg(version));
        // The loop also ends on a parse error or a truncated file, not only at </report>. The
        // hasError check after it tells the two cases apart.
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == u"page")
                t.pages.push_back(readPage());
            else
                unexpected();
        }
        if (m_xml.hasError()) fail(m_xml.errorString());
        return t;
    }

  private:
    // The line number is the reader's position when fail is called, which is within the element
    // whose attributes or body were being read.
    [[noreturn]] void fail(const QString& why) {
        throw ReportError(QStringLiteral("\"%1\" rapor şablonu okunamadı (satır %2): %3")
                              .arg(m_name)
                              .arg(m_xml.lineNumber())
                              .arg(why));
    }
    [[noreturn]] void unexpected() {
        fail(QStringLiteral("beklenmeyen \"%1\" ögesi").arg(m_xml.name().toString()));
    }

    // A missing attribute gives def, a null QString by default. The converters below use that null
    // to tell "absent" from "present but empty", so width="" counts as present, fails to parse and
    // is refused rather than defaulted.
    QString text(const char* attr, const QString& def = QString()) {
        const QXmlStreamAttributes a = m_xml.attributes();
        return a.hasAttribute(QLatin1String(attr)) ? a.value(QLatin1String(attr)).toString() : def;
    }
    // Any finite number within ±10000 is accepted. Callers check the sign only where a negative
    // value makes no sense, so x and y may be negative. For example, "12.5" gives 12.5, while
    // "1e5" and a text that parses to infinity both fail.
    double length(const char* attr, double def) {
        const QString s = text(attr);
        if (s.isNull()) return def;
        bool ok = false;
        const double v = s.toDouble(&ok);
        if (!ok || !std::isfinite(v) || std::abs(v) > 10000)
            fail(QStringLiteral("\"%1\" değeri geçersiz: %2").arg(QLatin1String(attr), s));
        return v;
    }
    // Accepts whole numbers from 0 to 100. The page then also requires at least 1 column, while a
    // band's 0 means it takes the page's count.
    int count(const char* attr, int def) {
        const QString s = text(attr);
        if (s.isNull()) return def;
        bool ok = false;
        const int v = s.toInt(&ok);
        if (!ok || v < 0 || v > 100)
            fail(QStringLiteral("\"%1\" değeri geçersiz: %2").arg(QLatin1String(attr), s));
        return v;
    }
    // Only the exact lower-case words are accepted, so "True" or "1" fails. fail never returns, so
    // no value is needed after it.
    bool flag(const char* attr, bool def) {
        const QString s = text(attr);
        if (s.isNull()) return def;
        if (s == u"true") return true;
        if (s == u"false") return false;
        fail(QStringLiteral("\"%1\" değeri geçersiz: %2").arg(QLatin1String(attr), s));
    }
    // The word must match its table exactly, letter case included. An unknown word fails instead
    // of falling back to def, so a misspelt value is reported rather than silently replaced.
    template <typename E, std::size_t N>
    E choice(const char* attr, const Names<E, N>& names, E def) {
        const QString s = text(attr);
        if (s.isNull()) return def;
        for (const auto& [v, n] : names)
            if (s == QLatin1String(n)) return v;
        fail(QStringLiteral("\"%1\" değeri geçersiz: %2").arg(QLatin1String(attr), s));
    }

    // Defaults come from a default-built Page, the same one Writer compares against, so an
    // attribute left out on saving reads back unchanged. The checks run after all attributes are
    // read.
    Page readPage() {
        Page p;
        p.paper = choice("paper", kPapers, p.paper);
        p.orientation = choice("orientation", kOrientations, p.orientation);
        p.customWidth = length("width", p.customWidth);
        p.customHeight = length("height", p.customHeight);
        p.margins.left = length("left", p.margins.left);
        p.margins.top = length("top", p.margins.top);
        p.margins.right = length("right", p.margins.right);
        p.margins.bottom = length("bottom", p.margins.bottom);
        p.columns = count("columns", p.columns);
        p.columnGap = length("columnGap", p.columnGap);
        // The custom size is checked even for a named paper. With the 210 × 297 defaults this
        // passes unless the file sets a bad width or height.
        if (p.columns < 1) fail(QStringLiteral("sütun sayısı geçersiz"));
        if (p.columnGap < 0) fail(QStringLiteral("sütun aralığı geçersiz"));
        if (p.customWidth <= 0 || p.customHeight <= 0)
            fail(QStringLiteral("sayfa boyutu geçersiz"));
        if (p.margins.left < 0 || p.margins.top < 0 || p.margins.right < 0 || p.margins.bottom < 0)
            fail(QStringLiteral("kenar boşlukları geçersiz"));
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == u"band")
                p.bands.push_back(readBand());
            else
                unexpected();
        }
        return p;
    }

    // kind is the one required attribute. Its presence is tested first, because choice would
    // otherwise fall back to MasterData without a word.
    Band readBand() {
        Band b;
        const QString kind = text("kind");
        if (kind.isNull()) fail(QStringLiteral("bandın türü yok"));
        b.kind = choice("kind", kBands, b.kind);
        b.name = text("name");
        b.height = length("height", b.height);
        if (b.height < 0) fail(QStringLiteral("bandın yüksekliği geçersiz"));
        b.stretch = flag("stretch", b.stretch);
        b.keepTogether = flag("keepTogether", b.keepTogether);
        b.startNewPage = flag("startNewPage", b.startNewPage);
        b.dataset = text("dataset");
        b.condition = text("condition");
        b.filter = text("filter");
        b.printIfEmpty = flag("printIfEmpty", b.printIfEmpty);
        b.columns = count("columns", b.columns);
        if (b.columns < 0) fail(QStringLiteral("sütun sayısı geçersiz"));
        // An explicit gap fills the optional and an absent one leaves it empty. The 0 passed to
        // length is never used, since the attribute is known to be present.
        if (!text("columnGap").isNull()) {
            b.columnGap = length("columnGap", 0);
            if (*b.columnGap < 0) fail(QStringLiteral("sütun aralığı geçersiz"));
        }
        // The child's element name picks the object kind from kObjects; any other element is
        // refused.
        while (m_xml.readNextStartElement()) {
            bool known = false;
            for (const auto& [v, n] : kObjects) {
                if (m_xml.name() == QLatin1String(n)) {
                    b.objects.push_back(readObject(v));
                    known = true;
                    break;
                }
            }
            if (!known) unexpected();
        }
        return b;
    }

    // Position and size default to 0 and are not sign-checked. style and frame are tested by
    // substring, so "italic bold" sets two flags and frame "tb" sets top and bottom. Order and
    // separators do not matter there, and other letters are ignored.
    ReportObject readObject(ObjectKind kind) {
        ReportObject o;
        o.kind = kind;
        o.name = text("name");
        o.x = length("x", 0);
        o.y = length("y", 0);
        o.width = length("width", 0);
        o.height = length("height", 0);
        o.displayFormat = text("format");
        o.font.family = text("font", o.font.family);
        o.font.sizePt = length("size", o.font.sizePt);
        if (o.font.sizePt <= 0) fail(QStringLiteral("yazı boyu geçersiz"));
        const QString style = text("style");
        o.font.bold = style.contains(u"bold");
        o.font.italic = style.contains(u"italic");
        o.font.underline = style.contains(u"underline");
        const QString frame = text("frame");
        o.frame.left = frame.contains(u'l');
        o.frame.top = frame.contains(u't');
        o.frame.right = frame.contains(u'r');
        o.frame.bottom = frame.contains(u'b');
        o.frame.widthMm = length("frameWidth", o.frame.widthMm);
        o.hAlign = choice("hAlign", kHAligns, o.hAlign);
        o.vAlign = choice("vAlign", kVAligns, o.vAlign);
        o.wordWrap = flag("wordWrap", o.wordWrap);
        o.stretch = flag("stretch", o.stretch);
        o.lineWidthMm = length("lineWidth", o.lineWidthMm);
        o.barcodeType = text("barcode");
        // Reads the body up to the end tag and leaves the stream there, so the loop in readBand
        // can go on. An element nested inside an object is an error.
        const QString content = m_xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        if (m_xml.hasError()) fail(m_xml.errorString());
        // simplified() turns every run of whitespace, line breaks included, into one space, and
        // remove() then drops those spaces. Decoding is strict, so any other stray character
        // fails. An empty body gives empty image bytes.
        if (kind == ObjectKind::Image) {
            const auto decoded =
                QByteArray::fromBase64Encoding(content.simplified().remove(u' ').toLatin1(),
                                               QByteArray::AbortOnBase64DecodingErrors);
            if (!decoded) fail(QStringLiteral("resim verisi bozuk"));
            o.imageData = *decoded;
        } else {
            o.text = content;
        }
        return o;
    }

    QXmlStreamReader m_xml;
    QString m_name;
};

// Writes into the caller's QByteArray. Auto-formatting puts each element on its own indented line.
class Writer {
  public:
    explicit Writer(QByteArray* out) : m_xml(out) { m_xml.setAutoFormatting(true); }

    void write(const ReportTemplate& t) {
        m_xml.writeStartDocument();
        m_xml.writeStartElement(QStringLiteral("report"));
        m_xml.writeAttribute(QStringLiteral("format"),
                             QString::number(ReportTemplate::kFormatVersion));
        for (const Page& p : t.pages) writePage(p);
        m_xml.writeEndElement();
        m_xml.writeEndDocument();
    }

  private:
    // Only what differs from the default is written, so a file shows what its author set.
    void attr(const char* name, const QString& v, const QString& def = QString()) {
        // The string overload's default is a null QString. An empty string compares equal to it
        // and is left out, so after a round trip empty and null read back the same.
        if (v != def) m_xml.writeAttribute(QLatin1String(name), v);
    }
    void attr(const char* name, double v, double def) {
        // The comparison is exact: a value that differs from the default by any amount is written,
        // and number() makes it read back identical.
        if (v != def) m_xml.writeAttribute(QLatin1String(name), number(v));
    }
    void attr(const char* name, int v, int def) {
        if (v != def) m_xml.writeAttribute(QLatin1String(name), QString::number(v));
    }
    void attr(const char* name, bool v, bool def) {
        if (v != def)
            m_xml.writeAttribute(QLatin1String(name),
                                 v ? QStringLiteral("true") : QStringLiteral("false"));
    }

    // d supplies the defaults, so each attribute is compared with the value the reader falls back
    // to. The custom width and height are written whenever they differ from 210 × 297, even for a
    // named paper.
    void writePage(const Page& p) {
        const Page d;
        m_xml.writeStartElement(QStringLiteral("page"));
        attr("paper", nameOf(kPapers, p.paper), nameOf(kPapers, d.paper));
        attr("orientation", nameOf(kOrientations, p.orientation),
             nameOf(kOrientations, d.orientation));
        attr("width", p.customWidth, d.customWidth);
        attr("height", p.customHeight, d.customHeight);
        attr("left", p.margins.left, d.margins.left);
        attr("top", p.margins.top, d.margins.top);
        attr("right", p.margins.right, d.margins.right);
        attr("bottom", p.margins.bottom, d.margins.bottom);
        attr("columns", p.columns, d.columns);
        attr("columnGap", p.columnGap, d.columnGap);
        for (const Band& b : p.bands) writeBand(b);
        m_xml.writeEndElement();
    }

    void writeBand(const Band& b) {
        const Band d;
        m_xml.writeStartElement(QStringLiteral("band"));
        // kind is always written, even when it equals the default, because the reader refuses a
        // band without it.
        m_xml.writeAttribute(QStringLiteral("kind"), nameOf(kBands, b.kind));
        attr("name", b.name);
        attr("height", b.height, d.height);
        attr("stretch", b.stretch, d.stretch);
        attr("keepTogether", b.keepTogether, d.keepTogether);
        attr("startNewPage", b.startNewPage, d.startNewPage);
        attr("dataset", b.dataset);
        attr("condition", b.condition);
        attr("filter", b.filter);
        attr("printIfEmpty", b.printIfEmpty, d.printIfEmpty);
        attr("columns", b.columns, d.columns);
        // Written whenever set, even as 0: a gap set to zero differs from an empty optional, which
        // takes the page's gap.
        if (b.columnGap) m_xml.writeAttribute(QStringLiteral("columnGap"), number(*b.columnGap));
        for (const ReportObject& o : b.objects) writeObject(o);
        m_xml.writeEndElement();
    }

    // Position and size are compared with 0, the reader's default for them. Style words and frame
    // letters come in a fixed order; for example, bold with underline gives style="bold
    // underline", and a left and bottom frame gives "lb".
    void writeObject(const ReportObject& o) {
        const ReportObject d;
        m_xml.writeStartElement(nameOf(kObjects, o.kind));
        attr("name", o.name);
        attr("x", o.x, 0.0);
        attr("y", o.y, 0.0);
        attr("width", o.width, 0.0);
        attr("height", o.height, 0.0);
        attr("format", o.displayFormat);
        attr("font", o.font.family, d.font.family);
        attr("size", o.font.sizePt, d.font.sizePt);
        QStringList style;
        if (o.font.bold) style << QStringLiteral("bold");
        if (o.font.italic) style << QStringLiteral("italic");
        if (o.font.underline) style << QStringLiteral("underline");
        attr("style", style.join(u' '));
        QString frame;
        if (o.frame.left) frame += u'l';
        if (o.frame.top) frame += u't';
        if (o.frame.right) frame += u'r';
        if (o.frame.bottom) frame += u'b';
        attr("frame", frame);
        attr("frameWidth", o.frame.widthMm, d.frame.widthMm);
        attr("hAlign", nameOf(kHAligns, o.hAlign), nameOf(kHAligns, d.hAlign));
        attr("vAlign", nameOf(kVAligns, o.vAlign), nameOf(kVAligns, d.vAlign));
        attr("wordWrap", o.wordWrap, d.wordWrap);
        attr("stretch", o.stretch, d.stretch);
        attr("lineWidth", o.lineWidthMm, d.lineWidthMm);
        attr("barcode", o.barcodeType);
        // An image writes only its base64 bytes and any other kind only its text, so an image's
        // text and a non-image's bytes are not saved. An empty body leaves an empty element, which
        // reads back as empty.
        if (o.kind == ObjectKind::Image) {
            if (!o.imageData.isEmpty())
                m_xml.writeCharacters(QString::fromLatin1(o.imageData.toBase64()));
        } else if (!o.text.isEmpty()) {
            m_xml.writeCharacters(o.text);
        }
        m_xml.writeEndElement();
    }

    QXmlStreamWriter m_xml;
};

}  // namespace

// The named sizes are their portrait dimensions, and Landscape swaps them. For example, A5
// landscape gives 210 × 148. The custom width and height are swapped the same way, so they are
// given in portrait.
QSizeF Page::sizeMm() const {
    QSizeF s;
    switch (paper) {
        case PaperSize::A4:
            s = QSizeF(210, 297);
            break;
        case PaperSize::A5:
            s = QSizeF(148, 210);
            break;
        case PaperSize::EnvelopeDL:
            s = QSizeF(110, 220);
            break;
        case PaperSize::Custom:
            s = QSizeF(customWidth, customHeight);
            break;
    }
    return orientation == Orientation::Landscape ? s.transposed() : s;
}

// name appears only in error messages and as the template's name field.
ReportTemplate ReportTemplate::fromXml(const QByteArray& xml, const QString& name) {
    return Reader(xml, name).read();
}

QByteArray ReportTemplate::toXml() const {
    QByteArray out;
    Writer(&out).write(*this);
    return out;
}

// The template is named after the file without its folder or last suffix, so ".../Cari_Ekstre.fr3"
// gives "Cari_Ekstre". A file that cannot be opened reports its full path.
ReportTemplate ReportTemplate::loadFile(const QString& path) {
    QFile f(path);
    const QString name = QFileInfo(path).completeBaseName();
    if (!f.open(QIODevice::ReadOnly))
        throw ReportError(
            QStringLiteral("\"%1\" rapor şablonu açılamadı: %2").arg(path, f.errorString()));
    return fromXml(f.readAll(), name);
}

void ReportTemplate::saveFile(const QString& path) const {
    // Written beside the old file and renamed over it: a failed save leaves the old template.
    QSaveFile f(path);
    // A failure at opening, writing or committing throws with the file's error text. An
    // uncommitted QSaveFile is discarded, never renamed over the old file.
    if (!f.open(QIODevice::WriteOnly) || f.write(toXml()) < 0 || !f.commit())
        throw ReportError(
            QStringLiteral("\"%1\" rapor şablonu kaydedilemedi: %2").arg(path, f.errorString()));
}

}  // namespace report
