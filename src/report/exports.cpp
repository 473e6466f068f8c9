/*
 * Turns a prepared report into files: page images, tab-separated text, HTML, semicolon-separated
 * values, .xlsx, RTF, XML and fixed-column printer text. The image and HTML exports draw or
 * describe every display item by its millimetre rectangle. The text, CSV, xlsx and RTF exports
 * instead go through pageRows(), which keeps only non-blank text items and groups them into rows
 * by their top edge. Most exports build the whole content in memory and write it through
 * QSaveFile, which replaces the target only on a successful commit. Failures reach the caller as
 * ReportError with a Turkish message.
 */
#include "report/exports.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QLocale>
#include <QPainter>
#include <QSaveFile>
#include <QXmlStreamWriter>
#include <algorithm>
#include <cmath>

#include "report/barcode.h"
#include "report/report_error.h"
#include "sheet/writer.h"

namespace report {

namespace {

constexpr double kMmPerInch = 25.4;

// Gives the shortest text that reads back as the same double, so 25.4 prints as "25.4" with no
// padding digits; every millimetre and coordinate in the HTML, SVG and XML goes through it.
QString number(double v) {
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}

// QSaveFile writes to a temporary file and replaces `path` only on commit(). A failed open, a
// short write or a failed commit each throw, with `what` naming the kind of file in the message.
void writeFile(const QString& path, const QByteArray& data, const QString& what) {
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(data) != data.size() || !out.commit())
        throw ReportError(
            QStringLiteral("%1 yazılamadı: %2 (%3)").arg(what, path, out.errorString()));
}

// Only text items holding something besides whitespace take part in the row-based exports and in
// simpleText, so blank labels never become empty cells.
bool isText(const DisplayItem& d) {
    return d.kind == DisplayItem::Kind::Text && !d.text.trimmed().isEmpty();
}

// Gives the value of the XML "kind" attribute. The return after the switch covers a value outside
// the listed enumerators.
const char* kindName(DisplayItem::Kind kind) {
    switch (kind) {
        case DisplayItem::Kind::Text:
            return "text";
        case DisplayItem::Kind::Line:
            return "line";
        case DisplayItem::Kind::Rectangle:
            return "rectangle";
        case DisplayItem::Kind::Image:
            return "image";
        case DisplayItem::Kind::CheckBox:
            return "checkbox";
        case DisplayItem::Kind::Barcode:
            return "barcode";
    }
    return "text";
}

}  // namespace

// Page millimetres times dots per millimetre give the pixel size, rounded up so that a partial
// pixel still fits. An A4 page of 210 mm at 300 dpi is ceil(210 × 11.811) = 2481 pixels wide.
QImage renderPage(const PreparedReport& report, int index, int dotsPerInch) {
    const QSizeF mm = report.pageSize(index);
    const double perMm = dotsPerInch / kMmPerInch;
    QImage image(int(std::ceil(mm.width() * perMm)), int(std::ceil(mm.height() * perMm)),
                 QImage::Format_RGB32);
    // The painter takes the image's resolution for how many dots make a millimetre.
    const int perMetre = int(std::lround(dotsPerInch / 0.0254));
    image.setDotsPerMeterX(perMetre);
    image.setDotsPerMeterY(perMetre);
    // Format_RGB32 starts with unset pixels and the page paints only its items, so the background
    // is filled white first.
    image.fill(Qt::white);
    QPainter painter(&image);
    report.paintPage(index, painter);
    // Ending the painter before returning finishes its drawing on the image.
    painter.end();
    return image;
}

// The format follows the path's suffix without regard to case, and any unknown suffix is written
// as PNG under the given name. JPEG is written at quality 90.
QStringList exportImages(const PreparedReport& report, const QString& path, int dotsPerInch) {
    const QFileInfo info(path);
    const QString suffix = info.suffix().toLower();
    QByteArray format;
    int quality = -1;
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg")) {
        format = "jpeg";
        quality = 90;
    } else if (suffix == QLatin1String("tif") || suffix == QLatin1String("tiff")) {
        format = "tiff";
    } else if (suffix == QLatin1String("bmp")) {
        format = "bmp";
    } else {
        format = "png";
    }
    // Qt reads TIFF through a plugin of its own; without it nothing would be written.
    if (!QImageWriter::supportedImageFormats().contains(format))
        throw ReportError(
            QStringLiteral("%1 resmi yazılamıyor: bu biçimin Qt eklentisi kurulu değil.")
                .arg(QString::fromLatin1(format).toUpper()));
    QStringList written;
    for (int i = 0; i < report.pageCount(); ++i) {
        // A single page keeps the path as given. More pages get numbered names beside it, so
        // rapor.png with three pages writes rapor_1.png, rapor_2.png and rapor_3.png.
        const QString file = report.pageCount() == 1
                                 ? path
                                 : info.dir().filePath(QStringLiteral("%1_%2.%3")
                                                           .arg(info.completeBaseName())
                                                           .arg(i + 1)
                                                           .arg(info.suffix()));
        QSaveFile out(file);
        bool ok = out.open(QIODevice::WriteOnly);
        if (ok) {
            QImageWriter writer(&out, format);
            if (quality >= 0) writer.setQuality(quality);
            if (format == "tiff") writer.setCompression(1);  // LZW
            // commit() runs only when the writer succeeded. A page that fails throws at once, and
            // the pages written before it stay on disk.
            ok = writer.write(renderPage(report, i, dotsPerInch)) && out.commit();
        }
        if (!ok)
            throw ReportError(
                QStringLiteral("Resim dosyası yazılamadı: %1 (%2)").arg(file, out.errorString()));
        written << file;
    }
    return written;
}

std::vector<QStringList> pageRows(const PreparedPage& page) {
    std::vector<const DisplayItem*> texts;
    for (const DisplayItem& d : page.items)
        if (isText(d)) texts.push_back(&d);
    std::stable_sort(texts.begin(), texts.end(),
                     [](auto* a, auto* b) { return a->rect.top() < b->rect.top(); });
    std::vector<QStringList> rows;
    for (size_t i = 0; i < texts.size();) {
        size_t j = i;
        while (j < texts.size() && texts[j]->rect.top() - texts[i]->rect.top() < 1.0) ++j;
        std::vector<const DisplayItem*> row(texts.begin() + i, texts.begin() + j);
        std::stable_sort(row.begin(), row.end(),
                         [](auto* a, auto* b) { return a->rect.left() < b->rect.left(); });
        QStringList cells;
        for (auto* d : row) cells << d->text.trimmed();
        rows.push_back(cells);
        i = j;
    }
    return rows;
}

QString pageText(const PreparedReport& report, int index) {
    QStringList lines;
    // `row` is a copy, so replacing newlines with spaces keeps each row on one line without
    // touching the rows pageRows() returned.
    for (QStringList row : pageRows(report.page(index))) {
        for (QString& cell : row) cell.replace(QLatin1Char('\n'), QLatin1Char(' '));
        lines << row.join(QLatin1Char('\t'));
    }
    return lines.join(QLatin1Char('\n'));
}

// All pages are joined and encoded once as UTF-8, and the final newline ends the last page's last
// line.
void exportText(const PreparedReport& report, const QString& path) {
    QStringList pages;
    for (int i = 0; i < report.pageCount(); ++i) pages << pageText(report, i);
    // A form feed between pages, as text printers take it.
    writeFile(path, pages.join(QStringLiteral("\n\f")).toUtf8() + '\n',
              QStringLiteral("Metin dosyası"));
}

// --- HTML

QByteArray toHtml(const PreparedReport& report, const QString& title) {
    // Builds one self-contained document. Each page is a relative div sized in millimetres, and
    // every item is an absolutely placed child at its own millimetre box. Images and barcodes are
    // embedded as base64 PNG data URLs, so no other files are needed.
    QString html;
    const auto mm = [](double v) { return number(v) + QLatin1String("mm"); };
    html += QStringLiteral(
                "<!DOCTYPE html>\n<html lang=\"tr\">\n<head>\n<meta charset=\"utf-8\">\n"
                "<title>%1</title>\n<style>\n"
                "body { background: #888; margin: 0; padding: 8mm 0; }\n"
                ".page { position: relative; background: white; margin: 0 auto 8mm auto; "
                "overflow: hidden; }\n"
                ".page > * { position: absolute; box-sizing: border-box; margin: 0; }\n"
                ".t { white-space: pre; overflow: hidden; display: flex; flex-direction: "
                "column; color: black; }\n"
                ".t.w { white-space: pre-wrap; }\n"
                "@media print { body { background: none; padding: 0; } "
                ".page { margin: 0; page-break-after: always; } }\n"
                "</style>\n</head>\n<body>\n")
                .arg(title.toHtmlEscaped());
    for (int p = 0; p < report.pageCount(); ++p) {
        const PreparedPage& page = report.page(p);
        html += QStringLiteral("<div class=\"page\" id=\"sayfa%1\" style=\"width:%2;height:%3\">\n")
                    .arg(p + 1)
                    .arg(mm(page.sizeMm.width()), mm(page.sizeMm.height()));
        for (const DisplayItem& d : page.items) {
            // normalized() turns a rectangle with a negative width or height into its positive
            // equivalent, so CSS never gets a negative size.
            const QRectF r = d.rect.normalized();
            const QString box = QStringLiteral("left:%1;top:%2;width:%3;height:%4;")
                                    .arg(mm(r.left()), mm(r.top()), mm(r.width()), mm(r.height()));
            // Each side set in the frame becomes its own CSS border at the frame's width; a frame
            // with no sides set adds nothing.
            const auto frame = [&](const Frame& f) {
                QString s;
                const QString pen = mm(f.widthMm) + QLatin1String(" solid black;");
                if (f.left) s += QLatin1String("border-left:") + pen;
                if (f.top) s += QLatin1String("border-top:") + pen;
                if (f.right) s += QLatin1String("border-right:") + pen;
                if (f.bottom) s += QLatin1String("border-bottom:") + pen;
                return s;
            };
            switch (d.kind) {
                case DisplayItem::Kind::Text: {
                    QString style = box + frame(d.frame);
                    // Single quotes are taken out of the family name because it is quoted with
                    // them in the style. The whole style is HTML-escaped later for the attribute.
                    style += QStringLiteral("font-family:'%1';font-size:%2pt;")
                                 .arg(QString(d.font.family).remove(QLatin1Char('\'')),
                                      number(d.font.sizePt));
                    if (d.font.bold) style += QLatin1String("font-weight:bold;");
                    if (d.font.italic) style += QLatin1String("font-style:italic;");
                    if (d.font.underline) style += QLatin1String("text-decoration:underline;");
                    style += d.hAlign == HAlign::Left     ? QLatin1String("text-align:left;")
                             : d.hAlign == HAlign::Center ? QLatin1String("text-align:center;")
                                                          : QLatin1String("text-align:right;");
                    // The .t class makes the div a flex column, so justify-content puts the span
                    // at the top, middle or bottom, which gives the vertical alignment.
                    style += d.vAlign == VAlign::Top ? QLatin1String("justify-content:flex-start;")
                             : d.vAlign == VAlign::Center
                                 ? QLatin1String("justify-content:center;")
                                 : QLatin1String("justify-content:flex-end;");
                    // Class "w" switches word-wrapped texts to pre-wrap. The other texts keep pre
                    // and are clipped by overflow:hidden.
                    html +=
                        QStringLiteral("<div class=\"t%1\" style=\"%2\"><span>%3</span></div>\n")
                            .arg(d.wordWrap ? QStringLiteral(" w") : QString(),
                                 style.toHtmlEscaped(), d.text.toHtmlEscaped());
                    break;
                }
                case DisplayItem::Kind::Line: {
                    // Drawn in a box of its own so slanted lines come out too.
                    const QLineF l = d.line();
                    // The box grows by the line width on every side so a stroke along the edge is
                    // not clipped. The viewBox repeats the same millimetre numbers, so one SVG
                    // unit is one millimetre: a rectangle at (10,20) sized 50 × 0 with width 0.5
                    // becomes a box at (9.5,19.5) sized 51 × 1.
                    const double pad = d.lineWidthMm;
                    const QRectF b = r.adjusted(-pad, -pad, pad, pad);
                    html += QStringLiteral(
                                "<svg style=\"left:%1;top:%2;width:%3;height:%4\" viewBox=\"%5 %6 "
                                "%7 %8\"><line x1=\"%9\" y1=\"%10\" x2=\"%11\" y2=\"%12\" "
                                "stroke=\"black\" stroke-width=\"%13\"/></svg>\n")
                                .arg(mm(b.left()), mm(b.top()), mm(b.width()), mm(b.height()))
                                .arg(number(b.left()), number(b.top()), number(b.width()),
                                     number(b.height()))
                                .arg(number(l.x1()), number(l.y1()), number(l.x2()), number(l.y2()),
                                     number(d.lineWidthMm));
                    break;
                }
                case DisplayItem::Kind::Rectangle:
                    // The stylesheet's box-sizing: border-box keeps the border inside the item's
                    // box.
                    html += QStringLiteral("<div style=\"%1border:%2 solid black\"></div>\n")
                                .arg(box, mm(d.lineWidthMm));
                    break;
                case DisplayItem::Kind::Image: {
                    // Image bytes that do not decode produce no element. Decodable images are
                    // written out again as PNG whatever their source format, and object-fit keeps
                    // their proportions, anchored at the top left.
                    const QImage image = QImage::fromData(d.imageData);
                    if (image.isNull()) break;
                    QByteArray png;
                    QBuffer buffer(&png);
                    buffer.open(QIODevice::WriteOnly);
                    image.save(&buffer, "PNG");
                    html += QStringLiteral(
                                "<img style=\"%1%2object-fit:contain;object-position:left "
                                "top\" alt=\"\" src=\"data:image/png;base64,%3\">\n")
                                .arg(box, frame(d.frame), QString::fromLatin1(png.toBase64()));
                    break;
                }
                case DisplayItem::Kind::CheckBox: {
                    // The check box is a square on the smaller side of its rectangle, placed at
                    // the rectangle's top left. The check mark is drawn at 80% of the side, and an
                    // unchecked box is left empty.
                    const double side = std::min(r.width(), r.height());
                    html += QStringLiteral(
                                "<div style=\"left:%1;top:%2;width:%3;height:%3;border:%4 solid "
                                "black;font-size:%5;line-height:%3;text-align:center\">%6</div>\n")
                                .arg(mm(r.left()), mm(r.top()), mm(side), mm(d.lineWidthMm),
                                     mm(side * 0.8),
                                     d.checked ? QStringLiteral("&#10003;") : QString());
                    break;
                }
                case DisplayItem::Kind::Barcode: {
                    // Drawn as the page draws it, at 600 dpi so the bars stay sharp.
                    const double perMm = 600 / kMmPerInch;
                    // At 600/25.4 ≈ 23.6 dots per mm, a 40 × 15 mm barcode becomes 945 × 355
                    // pixels. Each side is at least one pixel, so a zero-size item still makes a
                    // valid image.
                    QImage image(std::max(1, int(std::ceil(r.width() * perMm))),
                                 std::max(1, int(std::ceil(r.height() * perMm))),
                                 QImage::Format_RGB32);
                    image.fill(Qt::white);
                    {
                        QPainter painter(&image);
                        barcode::paint(painter, QRectF(QPointF(0, 0), QSizeF(image.size())),
                                       d.barcodeType, d.text, d.font, perMm);
                    }
                    // The painter has been destroyed at the closing brace, so all its drawing is
                    // on the image before the image is saved.
                    QByteArray png;
                    QBuffer buffer(&png);
                    buffer.open(QIODevice::WriteOnly);
                    image.save(&buffer, "PNG");
                    // The encoded value also goes into alt, so the barcode's content remains
                    // readable as text.
                    html += QStringLiteral("<img style=\"%1%2\" alt=\"%3\" "
                                           "src=\"data:image/png;base64,%4\">\n")
                                .arg(box, frame(d.frame), d.text.toHtmlEscaped(),
                                     QString::fromLatin1(png.toBase64()));
                    break;
                }
            }
        }
        html += QLatin1String("</div>\n");
    }
    html += QLatin1String("</body>\n</html>\n");
    // The string is encoded as UTF-8 to match the charset declared in the document's head.
    return html.toUtf8();
}

void exportHtml(const PreparedReport& report, const QString& path, const QString& title) {
    writeFile(path, toHtml(report, title), QStringLiteral("HTML dosyası"));
}

// --- semicolon-separated values and .xlsx

QByteArray toCsv(const PreparedReport& report) {
    // Writes the rows of every page in turn, with semicolons between cells and CRLF at the end of
    // each row. A cell is quoted only when it holds a semicolon, a quote or a line break, and
    // quotes inside it are doubled, so a"b;c becomes "a""b;c".
    QString csv;
    for (int p = 0; p < report.pageCount(); ++p) {
        for (const QStringList& row : pageRows(report.page(p))) {
            QStringList fields;
            for (const QString& cell : row) {
                const bool quote =
                    cell.contains(QLatin1Char(';')) || cell.contains(QLatin1Char('"')) ||
                    cell.contains(QLatin1Char('\n')) || cell.contains(QLatin1Char('\r'));
                fields << (quote ? QLatin1Char('"') +
                                       QString(cell).replace(QLatin1String("\""),
                                                             QLatin1String("\"\"")) +
                                       QLatin1Char('"')
                                 : cell);
            }
            csv += fields.join(QLatin1Char(';')) + QLatin1String("\r\n");
        }
    }
    return QByteArray("\xEF\xBB\xBF") + csv.toUtf8();
}

void exportCsv(const PreparedReport& report, const QString& path) {
    writeFile(path, toCsv(report), QStringLiteral("CSV dosyası"));
}

// pageRows() is run twice. The first pass only counts the rows and finds the widest row, so
// checkFits() can turn down a sheet that is too big before any file is created. The second pass
// writes every cell as text. Sheet errors are thrown again as ReportError carrying the same
// message.
void exportXlsx(const PreparedReport& report, const QString& path) {
    try {
        qint64 rows = 0;
        int columns = 0;
        for (int p = 0; p < report.pageCount(); ++p)
            for (const QStringList& row : pageRows(report.page(p))) {
                ++rows;
                columns = std::max(columns, int(row.size()));
            }
        sheet::Writer::checkFits(path, sheet::FileFormat::Xlsx, rows, columns);
        auto writer = sheet::Writer::create(path, sheet::FileFormat::Xlsx, {});
        for (int p = 0; p < report.pageCount(); ++p)
            for (const QStringList& row : pageRows(report.page(p))) {
                std::vector<sheet::Cell> cells;
                cells.reserve(row.size());
                for (const QString& text : row) cells.push_back(sheet::Cell::text(text));
                writer->addRow(cells);
            }
        writer->finish();
    } catch (const sheet::SheetError& e) {
        throw ReportError(e.text());
    }
}

// --- RTF

namespace {

QString rtfEscape(const QString& text) {
    QString out;
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}')) {
            out += QLatin1Char('\\');
            out += c;
        } else if (c == QLatin1Char('\n')) {
            out += QLatin1String("\\line ");
        } else if (c == QLatin1Char('\t')) {
            out += QLatin1String("\\tab ");
        } else if (u < 0x20) {
            // Other control characters have no place in a paragraph.
        } else if (u < 0x80) {
            out += c;
        } else {
            // \uN takes a signed 16-bit number; "?" is what a reader without Unicode shows.
            // A character beyond the first plane goes as its two surrogates.
            out += QStringLiteral("\\u%1?").arg(int(qint16(u)));
        }
    }
    return out;
}

// Converts millimetres at 1440 twips per inch: 210 mm is lround(210 / 25.4 × 1440) = 11906.
int twips(double mm) {
    return int(std::lround(mm / kMmPerInch * 1440));
}

}  // namespace

QByteArray toRtf(const PreparedReport& report) {
    QString rtf = QStringLiteral(
        "{\\rtf1\\ansi\\ansicpg1254\\deff0\\uc1{\\fonttbl{\\f0\\fswiss\\fcharset162 DejaVu "
        "Sans;}}\n");
    if (report.pageCount() > 0) {
        const QSizeF size = report.pageSize(0);
        rtf += QStringLiteral("\\paperw%1\\paperh%2\\margl567\\margr567\\margt567\\margb567%3\n")
                   .arg(twips(size.width()))
                   .arg(twips(size.height()))
                   .arg(size.width() > size.height() ? QStringLiteral("\\landscape") : QString());
    }
    for (int p = 0; p < report.pageCount(); ++p) {
        // \page goes before every page except the first.
        if (p > 0) rtf += QLatin1String("\\page\n");
        for (const QStringList& row : pageRows(report.page(p))) {
            QStringList cells;
            for (const QString& cell : row) cells << rtfEscape(cell);
            // Each row is one paragraph reset to plain 10-point text (\fs counts half points),
            // with a tab between cells.
            rtf += QLatin1String("\\pard\\plain\\f0\\fs20 ") + cells.join(QLatin1String("\\tab ")) +
                   QLatin1String("\\par\n");
        }
    }
    rtf += QLatin1String("}\n");
    // Only ASCII is left after the escaping.
    return rtf.toLatin1();
}

void exportRtf(const PreparedReport& report, const QString& path) {
    writeFile(path, toRtf(report), QStringLiteral("RTF dosyası"));
}

// --- XML

QByteArray toXml(const PreparedReport& report, const QString& title) {
    // Writes the rectangles as stored, without normalizing them as the HTML export does. Check
    // boxes add "checked", barcodes add "type", and text and barcode items carry their text as
    // element content, which QXmlStreamWriter escapes.
    QByteArray xml;
    QXmlStreamWriter w(&xml);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(2);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("report"));
    w.writeAttribute(QStringLiteral("format"), QStringLiteral("1"));
    w.writeAttribute(QStringLiteral("title"), title);
    w.writeAttribute(QStringLiteral("pages"), QString::number(report.pageCount()));
    for (int p = 0; p < report.pageCount(); ++p) {
        const PreparedPage& page = report.page(p);
        w.writeStartElement(QStringLiteral("page"));
        w.writeAttribute(QStringLiteral("number"), QString::number(p + 1));
        w.writeAttribute(QStringLiteral("width"), number(page.sizeMm.width()));
        w.writeAttribute(QStringLiteral("height"), number(page.sizeMm.height()));
        for (const DisplayItem& d : page.items) {
            w.writeStartElement(QStringLiteral("object"));
            w.writeAttribute(QStringLiteral("kind"), QLatin1String(kindName(d.kind)));
            w.writeAttribute(QStringLiteral("x"), number(d.rect.x()));
            w.writeAttribute(QStringLiteral("y"), number(d.rect.y()));
            w.writeAttribute(QStringLiteral("width"), number(d.rect.width()));
            w.writeAttribute(QStringLiteral("height"), number(d.rect.height()));
            if (d.kind == DisplayItem::Kind::CheckBox)
                w.writeAttribute(QStringLiteral("checked"),
                                 d.checked ? QStringLiteral("true") : QStringLiteral("false"));
            if (d.kind == DisplayItem::Kind::Barcode)
                w.writeAttribute(QStringLiteral("type"), d.barcodeType);
            if (d.kind == DisplayItem::Kind::Text || d.kind == DisplayItem::Kind::Barcode)
                w.writeCharacters(d.text);
            w.writeEndElement();
        }
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    return xml;
}

void exportXml(const PreparedReport& report, const QString& path, const QString& title) {
    writeFile(path, toXml(report, title), QStringLiteral("XML dosyası"));
}

// --- simple text

namespace {

// Six printed lines per inch, so each line is 25.4 / 6 ≈ 4.23 mm.
constexpr double kLineMm = kMmPerInch / 6;

// Breaks a text into lines of at most width characters at blanks, a longer word cut.
QStringList wrap(const QString& text, int width) {
    // Each newline starts a paragraph, and every paragraph yields at least one line, which may be
    // empty. A word that fits the room left (width less the line and one space) is appended;
    // otherwise the line is flushed. A word longer than width is cut into pieces of width on empty
    // lines. With width 5, "ab cdefgh" gives "ab", "cdefg" and "h".
    QStringList lines;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        QString line;
        for (const QString& word : paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            QString rest = word;
            while (!rest.isEmpty()) {
                const qsizetype room = line.isEmpty() ? width : width - line.size() - 1;
                if (rest.size() <= room) {
                    line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + rest;
                    rest.clear();
                } else if (line.isEmpty()) {
                    lines << rest.left(width);
                    rest = rest.mid(width);
                } else {
                    lines << line;
                    line.clear();
                }
            }
        }
        lines << line;
    }
    return lines;
}

}  // namespace

// Lays each page out on a grid of `columns` characters per line and one line per 4.23 mm, placing
// each text item by rounding its millimetre rectangle to cells. A later item overwrites an earlier
// one where they overlap. Lines end in CRLF, and every page, even an empty one, ends in a form
// feed.
QString simpleText(const PreparedReport& report, int columns) {
    columns = std::max(1, columns);
    QString out;
    for (int p = 0; p < report.pageCount(); ++p) {
        const PreparedPage page = report.page(p);
        const double columnMm = page.sizeMm.width() / columns;
        const int lineCount = std::max(1, int(std::lround(page.sizeMm.height() / kLineMm)));
        std::vector<QString> grid(size_t(lineCount), QString(columns, QLatin1Char(' ')));
        for (const DisplayItem& d : page.items) {
            if (!isText(d)) continue;
            const QRectF r = d.rect.normalized();
            // On a 210 × 297 mm page with 80 columns, a column is 2.625 mm and there are
            // lround(297 / 4.233) = 70 lines. A text at x 52.5 mm and 26.25 mm wide starts at
            // column 20 and spans 10, and the clamps keep it inside the grid.
            const int left = std::clamp(int(std::lround(r.left() / columnMm)), 0, columns - 1);
            const int width = std::clamp(int(std::lround(r.width() / columnMm)), 1, columns - left);
            const int top = std::clamp(int(std::lround(r.top() / kLineMm)), 0, lineCount - 1);
            // Each text keeps at least its first line however low its object is.
            const int height = std::max(1, int(std::lround(r.height() / kLineMm)));
            // Wrapped texts are broken to the item's column width and cut to its height. Unwrapped
            // texts keep their own lines and lose only the lines that fall below the page.
            QStringList lines = d.wordWrap ? wrap(d.text, width) : d.text.split(QLatin1Char('\n'));
            while (!lines.isEmpty() && lines.back().trimmed().isEmpty()) lines.removeLast();
            if (lines.size() > height && d.wordWrap) lines = lines.mid(0, height);
            // A text that holds no more lines than its object is placed as it is aligned.
            int first = top;
            const int spare = height - int(lines.size());
            // An object five lines high holding two lines has a spare of 3: centred text starts
            // one line down and bottom-aligned text three lines down.
            if (spare > 0 && d.vAlign == VAlign::Center) first += spare / 2;
            if (spare > 0 && d.vAlign == VAlign::Bottom) first += spare;
            for (int i = 0; i < lines.size() && first + i < lineCount; ++i) {
                // Each line is trimmed and cut to the width. Right alignment therefore puts "abc"
                // in a 10-wide field at left + 7, and centring puts it at left + 3.
                const QString text = lines[i].trimmed().left(width);
                int at = left;
                if (d.hAlign == HAlign::Right) at = left + width - int(text.size());
                if (d.hAlign == HAlign::Center) at = left + (width - int(text.size())) / 2;
                // The grid line keeps its length of `columns` here because at + text.size() never
                // passes left + width.
                grid[size_t(first + i)].replace(at, text.size(), text);
            }
        }
        // Blank lines at the foot of a page go: the form feed moves the paper on.
        while (!grid.empty() && grid.back().trimmed().isEmpty()) grid.pop_back();
        for (QString& line : grid) {
            while (line.endsWith(QLatin1Char(' '))) line.chop(1);
            out += line + QLatin1String("\r\n");
        }
        out += QLatin1Char('\f');
    }
    return out;
}

// ASCII passes through unchanged. Any other character is looked up in the table by a linear scan
// and written as its byte in the chosen code page, or as "?" when it is missing. For Windows-1254,
// a character from U+00A0 to U+00FF that the table lacks is also written as its own value, except
// for the six code points listed. A character beyond the first plane gives two "?", one for each
// surrogate.
QByteArray encodeForPrinter(const QString& text, PrinterEncoding encoding) {
    if (encoding == PrinterEncoding::Utf8) return text.toUtf8();
    // The Turkish letters and the few others a Turkish report prints; the rest of each page
    // of codes is left out, its characters printed as "?".
    struct Pair {
        char16_t u;
        uchar cp857, cp1254;
    };
    static constexpr Pair table[] = {
        {u'Ç', 0x80, 0xC7}, {u'ü', 0x81, 0xFC}, {u'é', 0x82, 0xE9}, {u'â', 0x83, 0xE2},
        {u'ä', 0x84, 0xE4}, {u'à', 0x85, 0xE0}, {u'ç', 0x87, 0xE7}, {u'ê', 0x88, 0xEA},
        {u'ë', 0x89, 0xEB}, {u'è', 0x8A, 0xE8}, {u'ï', 0x8B, 0xEF}, {u'î', 0x8C, 0xEE},
        {u'ı', 0x8D, 0xFD}, {u'Ä', 0x8E, 0xC4}, {u'É', 0x90, 0xC9}, {u'ô', 0x93, 0xF4},
        {u'ö', 0x94, 0xF6}, {u'û', 0x96, 0xFB}, {u'ù', 0x97, 0xF9}, {u'İ', 0x98, 0xDD},
        {u'Ö', 0x99, 0xD6}, {u'Ü', 0x9A, 0xDC}, {u'Ş', 0x9E, 0xDE}, {u'ş', 0x9F, 0xFE},
        {u'á', 0xA0, 0xE1}, {u'í', 0xA1, 0xED}, {u'ó', 0xA2, 0xF3}, {u'ú', 0xA3, 0xFA},
        {u'Ğ', 0xA6, 0xD0}, {u'ğ', 0xA7, 0xF0}, {u'Â', 0xB6, 0xC2}, {u'Î', 0xD7, 0xCE},
        {u'Û', 0xEA, 0xDB},
    };
    QByteArray out;
    // Each UTF-16 unit becomes exactly one byte, so the reserved size is the final size.
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80) {
            out += char(u);
            continue;
        }
        char mapped = '?';
        for (const Pair& p : table)
            if (p.u == u) {
                mapped = char(encoding == PrinterEncoding::Cp857 ? p.cp857 : p.cp1254);
                break;
            }
        if (encoding == PrinterEncoding::Windows1254 && mapped == '?' && u >= 0xA0 && u <= 0xFF &&
            u != 0xD0 && u != 0xDD && u != 0xDE && u != 0xF0 && u != 0xFD && u != 0xFE)
            mapped = char(u);  // the rest of the upper half matches Latin-1
        out += mapped;
    }
    return out;
}

void exportSimpleText(const PreparedReport& report, const QString& path, int columns,
                      PrinterEncoding encoding) {
    // The grid is built in Unicode and encoded only at the end, so column positions count
    // characters, not bytes.
    writeFile(path, encodeForPrinter(simpleText(report, columns), encoding),
              QStringLiteral("Metin dosyası"));
}

}  // namespace report
