/*
 * Validates and draws barcodes of the types named in a fixed table, using the zint library. encode
 * looks up the type, checks the value and digit count, then encodes the value as UTF-8 and builds
 * zint's vector form, returning a null symbol and a message when any step fails. problem reports
 * that message without drawing. paint scales the vector's rectangles and text into a target
 * rectangle, or prints the raw value when encoding fails.
 */
#include "report/barcode.h"

#include <zint.h>

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <memory>

namespace report::barcode {

namespace {

struct Symbology {
    const char* name;
    int zint;
    // digits1 and digits2 are set only for fixed-length numeric types. For example, ean13 takes 12
    // or 13 digits and itf14 takes 13 or 14.
    bool square;  // keeps its shape instead of stretching to the object
    // Digits only, in one of these counts (0: any count, any characters the library takes).
    int digits1 = 0, digits2 = 0;
};

constexpr Symbology kSymbologies[] = {
    {"code128", BARCODE_CODE128, false},
    {"ean13", BARCODE_EANX, false, 12, 13},
    {"ean8", BARCODE_EANX, false, 7, 8},
    {"upca", BARCODE_UPCA, false, 11, 12},
    {"code39", BARCODE_CODE39, false},
    {"itf14", BARCODE_ITF14, false, 13, 14},
    {"interleaved2of5", BARCODE_C25INTER, false},
    {"pdf417", BARCODE_PDF417, false},
    {"qr", BARCODE_QRCODE, true},
    {"datamatrix", BARCODE_DATAMATRIX, true},
};

// Matching ignores surrounding spaces and case. An empty type falls back to the first entry,
// code128, so typeNames() lists the default first.
const Symbology* find(const QString& type) {
    const QString name = type.trimmed().toLower();
    if (name.isEmpty()) return &kSymbologies[0];
    for (const Symbology& s : kSymbologies)
        if (name == QLatin1String(s.name)) return &s;
    return nullptr;
}

struct SymbolDeleter {
    void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};
using Symbol = std::unique_ptr<zint_symbol, SymbolDeleter>;

// Encodes the value; on failure the symbol is null and `why` says what was wrong.
Symbol encode(const QString& type, const QString& value, QString* why) {
    const Symbology* s = find(type);
    if (!s) {
        *why = QStringLiteral("\"%1\" tanınan bir barkod türü değil.").arg(type);
        return nullptr;
    }
    if (value.isEmpty()) {
        *why = QStringLiteral("Barkod değeri boş.");
        return nullptr;
    }
    if (s->digits1 > 0) {
        const bool digits =
            std::all_of(value.begin(), value.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
        // A non-digit character or a wrong length is refused here, before zint is asked to encode.
        if (!digits || (value.size() != s->digits1 && value.size() != s->digits2)) {
            *why = QStringLiteral("%1 barkodu %2 ya da %3 rakamdan oluşmalı: \"%4\".")
                       .arg(QString::fromLatin1(s->name).toUpper())
                       .arg(s->digits1)
                       .arg(s->digits2)
                       .arg(value);
            return nullptr;
        }
    }
    Symbol symbol(ZBarcode_Create());
    if (!symbol) {
        *why = QStringLiteral("Barkod için bellek ayrılamadı.");
        return nullptr;
    }
    symbol->symbology = s->zint;
    symbol->input_mode = UNICODE_MODE;
    const QByteArray utf8 = value.toUtf8();
    const int rc = ZBarcode_Encode(
        symbol.get(), reinterpret_cast<const unsigned char*>(utf8.constData()), int(utf8.size()));
    // Return codes below ZINT_ERROR are warnings and are accepted. The vector must also exist and
    // have positive size, because paint divides by its width and height.
    if (rc >= ZINT_ERROR || ZBarcode_Buffer_Vector(symbol.get(), 0) >= ZINT_ERROR ||
        !symbol->vector || symbol->vector->width <= 0 || symbol->vector->height <= 0) {
        *why = QStringLiteral("Barkod oluşturulamadı: \"%1\" (%2).")
                   .arg(value, QString::fromUtf8(symbol->errtxt));
        return nullptr;
    }
    return symbol;
}

}  // namespace

QStringList typeNames() {
    QStringList names;
    for (const Symbology& s : kSymbologies) names << QString::fromLatin1(s.name);
    return names;
}

// Runs the full encode and discards the symbol. The result is empty exactly when paint would draw
// bars.
QString problem(const QString& type, const QString& value) {
    QString why;
    encode(type, value, &why);
    return why;
}

void paint(QPainter& painter, const QRectF& rect, const QString& type, const QString& value,
           const Font& font, double unitsPerMm) {
    QFont qfont(font.family);
    // Converts points to millimetres and then to painter units, rounding to at least 1 pixel. For
    // example, 9 pt at 10 units per mm gives 3.175 mm, then 31.75 + 0.5, which truncates to 32.
    qfont.setPixelSize(std::max(1, int(font.sizePt * 25.4 / 72 * unitsPerMm + 0.5)));
    qfont.setHintingPreference(QFont::PreferNoHinting);
    QString why;
    const Symbol symbol = encode(type, value, &why);
    painter.save();
    // On failure the value itself is printed, wrapped anywhere inside the rectangle. The painter
    // is restored on this path too, so the caller's state is unchanged.
    if (!symbol) {
        painter.setFont(qfont);
        painter.setPen(Qt::black);
        painter.drawText(rect, Qt::AlignCenter | Qt::TextWrapAnywhere, value);
        painter.restore();
        return;
    }
    const zint_vector& v = *symbol->vector;
    double sx = rect.width() / v.width, sy = rect.height() / v.height;
    QPointF origin = rect.topLeft();
    // Square types use the smaller scale on both axes and are centred. For a 40×20 rectangle and a
    // 20×20 symbol, sx=2 and sy=1 become 1, and the origin moves right by 10.
    if (find(type)->square) {
        sx = sy = std::min(sx, sy);
        origin += QPointF((rect.width() - v.width * sx) / 2, (rect.height() - v.height * sy) / 2);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (const zint_vector_rect* r = v.rectangles; r; r = r->next) {
        if (r->colour > 0 && r->colour != 7) continue;  // white (or coloured) space is paper
        painter.drawRect(
            QRectF(origin.x() + r->x * sx, origin.y() + r->y * sy, r->width * sx, r->height * sy));
    }
    // The digits under the bars, sized to the room the library leaves for them.
    painter.setPen(Qt::black);
    for (const zint_vector_string* s = v.strings; s; s = s->next) {
        const QString text = QString::fromUtf8(reinterpret_cast<const char*>(s->text), s->length);
        QFont f = qfont;
        // Text is scaled by the smaller factor so that stretching the bars does not distort the
        // glyphs.
        f.setPixelSize(std::max(1, int(s->fsize * std::min(sx, sy) + 0.5)));
        painter.setFont(f);
        const double x = origin.x() + s->x * sx, baseline = origin.y() + s->y * sy;
        const double w = QFontMetricsF(f).horizontalAdvance(text);
        // halign 1 anchors the text's left edge at x and 2 anchors its right edge; any other value
        // centres it on x.
        const double left = s->halign == 1 ? x : s->halign == 2 ? x - w : x - w / 2;
        painter.drawText(QPointF(left, baseline), text);
    }
    painter.restore();
}

}  // namespace report::barcode
