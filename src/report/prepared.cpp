/*
 * Paints prepared pages and writes them out as PDF, with every position going through one scale.
 * Item rectangles in millimetres are multiplied by kUnitsPerMm into hundredths of a millimetre.
 * Fonts are sized in those same units, and paint() scales the painter so that a unit becomes the
 * matching share of the device's logical resolution. heightMm measures text with the same font and
 * alignment flags that drawText later uses, so a height the layout measured is the height that
 * gets painted. exportPdf draws each page through paintPage, the same path used by any other
 * painting of a page.
 */
#include "report/prepared.h"

#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include "report/barcode.h"
#include "report/report_error.h"

namespace report {

namespace textgeometry {

QFont qtFont(const Font& f) {
    QFont font(f.family);
    // 1 pt = 25.4 / 72 mm
    font.setPixelSize(std::max(1, int(f.sizePt * 25.4 / 72 * kUnitsPerMm + 0.5)));
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    // Hinting would fit glyphs to a pixel grid that differs between screen and paper.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// Any HAlign that is neither Left nor Center maps to right alignment, and any VAlign that is
// neither Top nor Center maps to bottom.
int alignmentFlags(HAlign h, VAlign v, bool wordWrap) {
    int flags = h == HAlign::Left     ? Qt::AlignLeft
                : h == HAlign::Center ? Qt::AlignHCenter
                                      : Qt::AlignRight;
    flags |= v == VAlign::Top      ? Qt::AlignTop
             : v == VAlign::Center ? Qt::AlignVCenter
                                   : Qt::AlignBottom;
    if (wordWrap) flags |= Qt::TextWordWrap;
    return flags;
}

// The measurement is taken in units and divided back into millimetres; a 50 mm wide box, for
// instance, is measured 5000 units wide. The 1e9 height lets the text take as many lines as it
// needs. Empty text yields 0 rather than the height of one line.
double heightMm(const QString& text, const Font& font, double widthMm, bool wordWrap) {
    const QFontMetricsF fm(qtFont(font));
    if (text.isEmpty()) return 0;
    const QRectF r = fm.boundingRect(QRectF(0, 0, widthMm * kUnitsPerMm, 1e9),
                                     alignmentFlags(HAlign::Left, VAlign::Top, wordWrap), text);
    return r.height() / kUnitsPerMm;
}

}  // namespace textgeometry

namespace {

constexpr double U = textgeometry::kUnitsPerMm;

QRectF units(const QRectF& mm) {
    return QRectF(mm.x() * U, mm.y() * U, mm.width() * U, mm.height() * U);
}

QPen pen(double widthMm) {
    QPen p(Qt::black);
    p.setWidthF(widthMm * U);
    p.setCapStyle(Qt::SquareCap);
    return p;
}

void paintFrame(QPainter& painter, const QRectF& r, const Frame& frame) {
    if (!frame.any()) return;
    painter.setPen(pen(frame.widthMm));
    if (frame.left) painter.drawLine(r.topLeft(), r.bottomLeft());
    if (frame.top) painter.drawLine(r.topLeft(), r.topRight());
    if (frame.right) painter.drawLine(r.topRight(), r.bottomRight());
    if (frame.bottom) painter.drawLine(r.bottomLeft(), r.bottomRight());
}

}  // namespace

void PreparedReport::paint(const PreparedPage& page, QPainter& painter) {
    QPaintDevice* device = painter.device();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // logicalDpi / 25.4 gives device pixels per millimetre, and dividing by U gives pixels per
    // unit. At 96 dpi that is ≈0.0378, so a 210 mm page (21000 units) spans about 794 pixels. The
    // scale multiplies any scale already set on the painter, which is how zooming works.
    painter.scale(device->logicalDpiX() / 25.4 / U, device->logicalDpiY() / 25.4 / U);
    // Items reaching beyond the page are cut off at its edge.
    painter.setClipRect(QRectF(QPointF(0, 0), page.sizeMm * U));
    for (const DisplayItem& item : page.items) {
        const QRectF r = units(item.rect);
        switch (item.kind) {
            case DisplayItem::Kind::Text:
                painter.setFont(textgeometry::qtFont(item.font));
                painter.setPen(Qt::black);
                painter.drawText(
                    r, textgeometry::alignmentFlags(item.hAlign, item.vAlign, item.wordWrap),
                    item.text);
                paintFrame(painter, r, item.frame);
                break;
            case DisplayItem::Kind::Line:
                painter.setPen(pen(item.lineWidthMm));
                painter.drawLine(QLineF(r.topLeft(), r.bottomRight()));
                break;
            case DisplayItem::Kind::Rectangle:
                painter.setPen(pen(item.lineWidthMm));
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(r);
                break;
            case DisplayItem::Kind::Image: {
                // The image is decoded from its bytes on every paint. Bytes that do not decode
                // draw no picture, but the frame is still drawn.
                const QImage image = QImage::fromData(item.imageData);
                if (!image.isNull()) {
                    const QSizeF fitted =
                        QSizeF(image.size()).scaled(r.size(), Qt::KeepAspectRatio);
                    painter.drawImage(QRectF(r.topLeft(), fitted), image);
                }
                paintFrame(painter, r, item.frame);
                break;
            }
            case DisplayItem::Kind::CheckBox: {
                // The box is a square whose side is the shorter side of the rectangle. The tick is
                // drawn as two strokes placed at fractions of that side.
                const double side = std::min(r.width(), r.height());
                const QRectF box(r.topLeft(), QSizeF(side, side));
                painter.setPen(pen(item.lineWidthMm));
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(box);
                if (item.checked) {
                    painter.drawLine(QPointF(box.left() + side * 0.2, box.top() + side * 0.55),
                                     QPointF(box.left() + side * 0.4, box.top() + side * 0.8));
                    painter.drawLine(QPointF(box.left() + side * 0.4, box.top() + side * 0.8),
                                     QPointF(box.left() + side * 0.8, box.top() + side * 0.2));
                }
                break;
            }
            case DisplayItem::Kind::Barcode:
                barcode::paint(painter, r, item.barcodeType, item.text, item.font, U);
                paintFrame(painter, r, item.frame);
                break;
        }
    }
    painter.restore();
}

void PreparedReport::exportPdf(const QString& path) const {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw ReportError(
            QStringLiteral("PDF dosyası yazılamadı: %1 (%2)").arg(path, file.errorString()));
    {
        QPdfWriter writer(&file);
        writer.setCreator(QStringLiteral("Zarvo Stok"));
        writer.setResolution(1200);
        // The page size is always given upright, and the orientation carries the landscape case; a
        // 297×210 mm page becomes a 210×297 page turned to landscape. Zero margins put the
        // painter's origin at the corner of the paper.
        const auto layoutFor = [](const QSizeF& sizeMm) {
            const bool landscape = sizeMm.width() > sizeMm.height();
            const QSizeF portrait = landscape ? sizeMm.transposed() : sizeMm;
            return QPageLayout(QPageSize(portrait, QPageSize::Millimeter),
                               landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                               QMarginsF(), QPageLayout::Millimeter, QMarginsF());
        };
        // The first layout is set before painter.begin(), because begin() opens the first page.
        // Each later page gets its layout just before newPage().
        if (pageCount() > 0) writer.setPageLayout(layoutFor(pageSize(0)));
        QPainter painter;
        if (!painter.begin(&writer))
            throw ReportError(QStringLiteral("PDF dosyası yazılamadı: %1").arg(path));
        for (int i = 0; i < pageCount(); ++i) {
            if (i > 0) {
                writer.setPageLayout(layoutFor(pageSize(i)));
                writer.newPage();
            }
            paintPage(i, painter);
        }
        // The painter and the writer finish inside this block, before commit(). QSaveFile replaces
        // the target file only on commit(), so a failed export leaves any existing file untouched.
        painter.end();
    }
    if (!file.commit())
        throw ReportError(
            QStringLiteral("PDF dosyası yazılamadı: %1 (%2)").arg(path, file.errorString()));
}

}  // namespace report
