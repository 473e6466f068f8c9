/*
 * Draws the icons of the lists and trees with QPainter at run time and caches each one in a
 * function-local static, so each distinct icon is painted once per process. Every picture is drawn
 * on a transparent 32-pixel canvas with device pixel ratio 2, in 16-unit logical coordinates.
 * groupIcon keys its cache by clamped level and open state, while notesIcon and balanceStateIcon
 * build their icons on their first call.
 */
#include "ui/pictures.h"

#include <QHash>
#include <algorithm>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace ui {
namespace {

// The logical size in device-independent pixels. All the coordinates in the draw functions are in
// this 16-unit space.
constexpr int kSize = 16;

// Drawn at twice the size a list shows them, so that they are sharp on high-density screens.
QPixmap canvas() {
    QPixmap pixmap(kSize * 2, kSize * 2);
    pixmap.fill(Qt::transparent);
    // With ratio 2 the painter works in logical units, so a point at 8.0 lands on device pixel 16.
    pixmap.setDevicePixelRatio(2.0);
    return pixmap;
}

// The folder colours of the first levels; deeper levels take the last one.
QColor levelColour(int level) {
    // Four colours. The clamp maps a negative level to the first colour and any level above 3 to
    // the last: level 7 gets the fourth.
    static const QColor colours[] = {QColor(0xE0, 0xA1, 0x1B), QColor(0x3B, 0x7D, 0xD8),
                                     QColor(0x3A, 0xA5, 0x5D), QColor(0x8E, 0x5B, 0xC7)};
    constexpr int count = int(sizeof colours / sizeof colours[0]);
    return colours[std::clamp(level, 0, count - 1)];
}

QIcon drawGroup(int level, bool open) {
    QPixmap pixmap = canvas();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor fill = levelColour(level);
    // darker(150) divides the fill's brightness by 1.5 for the outline.
    const QColor edge = fill.darker(150);
    p.setPen(QPen(edge, 0.8));
    // The back with its tab.
    QPainterPath back;
    back.moveTo(1.5, 3.5);
    back.lineTo(6.0, 3.5);
    back.lineTo(7.5, 5.0);
    back.lineTo(14.5, 5.0);
    back.lineTo(14.5, 13.5);
    back.lineTo(1.5, 13.5);
    back.closeSubpath();
    // The back is a shade darker than the front, so the front stands out against it.
    p.setBrush(fill.darker(115));
    p.drawPath(back);
    if (open) {
        // The front leans forward, showing the inside.
        QPainterPath front;
        front.moveTo(3.5, 7.5);
        front.lineTo(15.5, 7.5);
        front.lineTo(13.5, 13.5);
        front.lineTo(1.5, 13.5);
        front.closeSubpath();
        // The white rectangle is a sheet standing in the open folder. It is drawn before the
        // front, which then covers its lower part.
        p.setBrush(Qt::white);
        p.drawRect(QRectF(3.0, 5.8, 10.0, 3.0));
        p.setBrush(fill.lighter(125));
        p.drawPath(front);
    } else {
        p.setBrush(fill);
        p.drawRect(QRectF(1.5, 6.5, 13.0, 7.0));
    }
    p.end();
    return QIcon(pixmap);
}

QIcon drawNotes() {
    QPixmap pixmap = canvas();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor edge(0x8A, 0x6D, 0x1E);
    p.setPen(QPen(edge, 0.8));
    p.setBrush(QColor(0xFF, 0xF1, 0x9C));
    QPainterPath sheet;
    sheet.moveTo(2.5, 1.5);
    sheet.lineTo(10.5, 1.5);
    sheet.lineTo(13.5, 4.5);
    sheet.lineTo(13.5, 14.5);
    sheet.lineTo(2.5, 14.5);
    sheet.closeSubpath();
    p.drawPath(sheet);
    // These two lines draw the folded corner cut off at the top right of the sheet.
    p.drawLine(QPointF(10.5, 1.5), QPointF(10.5, 4.5));
    p.drawLine(QPointF(10.5, 4.5), QPointF(13.5, 4.5));
    p.setPen(QPen(QColor(0x5A, 0x5A, 0x5A), 0.9));
    // Three writing lines, 2.3 units apart.
    for (double y : {6.5, 8.8, 11.1}) p.drawLine(QPointF(4.5, y), QPointF(11.5, y));
    p.end();
    return QIcon(pixmap);
}

// A coin: grey when closed, red when the account owes us, blue when we owe it (the colours
// of the debit and credit totals).
QIcon drawState(const QColor& fill, bool closed) {
    QPixmap pixmap = canvas();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(fill.darker(160), 1.0));
    p.setBrush(fill);
    p.drawEllipse(QRectF(2.0, 2.0, 12.0, 12.0));
    p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap));
    // A closed account shows a minus; an open one shows a plus.
    if (closed) {
        p.drawLine(QPointF(5.0, 8.0), QPointF(11.0, 8.0));
    } else {
        p.drawLine(QPointF(8.0, 4.8), QPointF(8.0, 11.2));
        p.drawLine(QPointF(5.5, 8.0), QPointF(10.5, 8.0));
    }
    p.end();
    return QIcon(pixmap);
}

}  // namespace

QIcon groupIcon(int level, bool open) {
    // Filled on demand, with at most eight entries: four clamped levels, each open or closed.
    static QHash<int, QIcon> cache;
    // The key packs the level and the state together. Level 2 open gives 2 * 2 + 1 = 5, and
    // drawGroup gets back 5 / 2 = 2. Every level above 3 shares key 6 or 7, since those levels all
    // take the last colour anyway.
    const int key = std::clamp(level, 0, 3) * 2 + (open ? 1 : 0);
    auto it = cache.find(key);
    if (it == cache.end()) it = cache.insert(key, drawGroup(key / 2, open));
    return *it;
}

QIcon notesIcon() {
    // The static initialiser draws the sheet on the first call only.
    static const QIcon icon = drawNotes();
    return icon;
}

QIcon balanceStateIcon(const QString& state) {
    // All three coins are drawn on the first call, whichever state is asked for.
    static const QIcon closed = drawState(QColor(0x8C, 0x8C, 0x8C), true);
    static const QIcon owesUs = drawState(QColor(0xD0, 0x32, 0x32), false);
    static const QIcon weOwe = drawState(QColor(0x2F, 0x6B, 0xD0), false);
    if (state == QLatin1String("K")) return closed;
    if (state == QLatin1String("B")) return owesUs;
    if (state == QLatin1String("A")) return weOwe;
    // Any other string returns a null QIcon.
    return {};
}

}  // namespace ui
