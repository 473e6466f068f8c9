#pragma once

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include "report/prepared.h"

namespace reporttest {

// Texts that every export must carry through unharmed: markup and quoting characters, the
// field separator, the RTF specials and the Turkish letters.
inline const QString kAwkward = QStringLiteral("Şükrü \"Öz\" <&> a;b {c}\\d İığĞ");

// Three pages, the last one landscape, holding every kind of thing a page draws: a bold
// heading, a row of two texts (one right-aligned), a text of two lines, a line, a framed
// rectangle, a ticked check box and a small picture.
inline report::PreparedReport sampleReport() {
    using report::DisplayItem;
    report::PreparedReport prepared;
    prepared.setTitle(QStringLiteral("Cari Liste"));
    QImage picture(8, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    for (int p = 0; p < 3; ++p) {
        report::PreparedPage page;
        page.sizeMm = p == 2 ? QSizeF(297, 210) : QSizeF(210, 297);
        const auto text = [&](QRectF rect, const QString& t,
                              report::HAlign h = report::HAlign::Left) {
            DisplayItem d;
            d.rect = rect;
            d.text = t;
            d.hAlign = h;
            page.items.push_back(d);
            return &page.items.back();
        };
        DisplayItem* heading = text(QRectF(10, 10, 190, 8), QStringLiteral("Sayfa %1").arg(p + 1));
        heading->font.bold = true;
        heading->font.sizePt = 14;
        heading->frame = {true, true, true, true, 0.3};
        text(QRectF(10, 30, 100, 5), kAwkward);
        text(QRectF(150, 30.4, 50, 5), QStringLiteral("1.250,%1").arg(p + 10),
             report::HAlign::Right);
        text(QRectF(10, 50, 60, 10), QStringLiteral("İki\nsatır"));
        DisplayItem line;
        line.kind = DisplayItem::Kind::Line;
        line.rect = QRectF(10, 45, 190, 0);
        line.lineWidthMm = 0.5;
        page.items.push_back(line);
        DisplayItem box;
        box.kind = DisplayItem::Kind::Rectangle;
        box.rect = QRectF(10, 70, 40, 20);
        page.items.push_back(box);
        DisplayItem check;
        check.kind = DisplayItem::Kind::CheckBox;
        check.rect = QRectF(60, 70, 5, 5);
        check.checked = true;
        page.items.push_back(check);
        DisplayItem image;
        image.kind = DisplayItem::Kind::Image;
        image.rect = QRectF(80, 70, 20, 10);
        image.imageData = png;
        page.items.push_back(image);
        prepared.addPage(page);
    }
    return prepared;
}

// The rows each page's texts form, in reading order.
inline QList<QStringList> sampleRows(int page) {
    return {{QStringLiteral("Sayfa %1").arg(page + 1)},
            {kAwkward, QStringLiteral("1.250,%1").arg(page + 10)},
            {QStringLiteral("İki\nsatır")}};
}

}  // namespace reporttest
