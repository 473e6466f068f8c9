/*
 * Draws the document's page as a vertical stack of bands and turns mouse, keyboard and drop events
 * into edits on that document. Every position comes from bandTop, bandRect and objectRect, which
 * convert the template's millimetres to widget pixels through scale(), so painting and hit testing
 * share one layout. The canvas keeps no copy of the template: it reads m_doc on every paint and
 * keeps only drag state (press point, start and preview rectangles) from press through move to
 * release. Release writes the result back with a single setObjectGeometry call. The document's
 * changed signal resizes the widget, while selectionChanged only repaints it.
 */
#include "reports/design_canvas.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace reports {

using report::Band;
using report::ObjectKind;
using report::ReportObject;

namespace {
// Pixel margin between the widget's left edge and the bands; sizeHint adds it twice, so the right
// side gets the same margin.
constexpr double kLeftPx = 12;
// A point is 1/72 inch and an inch is 25.4 mm, so 12 pt is about 4.23 mm; paintObject multiplies
// this by scale() to get a font's pixel size.
constexpr double kMmPerPoint = 25.4 / 72;
}  // namespace

// The canvas keeps a reference to doc and reads it in every event, so doc has to outlive the
// canvas.
DesignCanvas::DesignCanvas(ReportDesignDocument& doc, QWidget* parent)
    : QWidget(parent), m_doc(doc) {
    // Strong focus lets a click or Tab give the canvas the keyboard, so arrow keys reach
    // keyPressEvent.
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    // With tracking on, mouseMoveEvent also runs while no button is held; it returns at once when
    // no drag is running.
    setMouseTracking(true);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Dark);
    connect(&m_doc, &ReportDesignDocument::changed, this, &DesignCanvas::relayout);
    // qOverload picks the argument-free update(), because QWidget::update has several overloads.
    connect(&m_doc, &ReportDesignDocument::selectionChanged, this,
            qOverload<>(&DesignCanvas::update));
    // Sizes the widget for the current template before the first paint.
    relayout();
}

// At 96 logical dpi and zoom 1, this gives 96 / 25.4 ≈ 3.78 px per mm, so a 10 mm band body is
// about 38 px tall.
double DesignCanvas::scale() const {
    // Screen millimetres as the screen reports them, so 100 % is the paper's size.
    return m_zoom * logicalDpiX() / 25.4;
}

void DesignCanvas::setZoom(double zoom) {
    // The zoom is held between 25 % and 400 %; asking for 10 gives 4.
    m_zoom = std::clamp(zoom, 0.25, 4.0);
    relayout();
}

void DesignCanvas::relayout() {
    // A fixed size makes the widget exactly as large as the stacked bands at the current zoom, and
    // it changes whenever a band height or the zoom changes.
    setFixedSize(sizeHint());
    update();
}

QSize DesignCanvas::sizeHint() const {
    const report::Page& page = m_doc.page();
    // Printable width in mm is the paper width less the side margins; for example 210 mm with 10
    // mm margins gives 190 mm.
    const double width = page.sizeMm().width() - page.margins.left - page.margins.right;
    const int n = int(page.bands.size());
    // The height reaches the bottom of the last band's body. With no bands, it leaves room for two
    // title strips so the empty-report message fits. The 20 mm floor on the width keeps a band
    // visible even when the margins leave no width.
    const double height =
        n == 0 ? kTitlePx * 2 : bandTop(n - 1) + page.bands.back().height * scale();
    return QSize(int(std::ceil(kLeftPx * 2 + std::max(width, 20.0) * scale())),
                 int(std::ceil(height + kGapPx * 4)));
}

// Returns the y of a band body's top, below its title strip. Each earlier band adds title, body
// and gap: at 3.78 px/mm with band 0 at 10 mm, bandTop(0) = 4 + 18 = 22 and bandTop(1) = 4 + 18 +
// 37.8 + 4 + 18 = 81.8.
double DesignCanvas::bandTop(int band) const {
    double y = kGapPx;
    const auto& bands = m_doc.page().bands;
    for (int i = 0; i < band; ++i) y += kTitlePx + bands[i].height * scale() + kGapPx;
    return y + kTitlePx;
}

// Covers the body only, with the same width sizeHint uses, so all bands line up. The index is not
// checked, so callers pass a valid band.
QRectF DesignCanvas::bandRect(int band) const {
    const report::Page& page = m_doc.page();
    const double width = page.sizeMm().width() - page.margins.left - page.margins.right;
    return QRectF(kLeftPx, bandTop(band), std::max(width, 20.0) * scale(),
                  page.bands[band].height * scale());
}

// An object's x and y are millimetres from the top left of its band's body. Width and height may
// be negative for lines, so the rectangle may be unnormalized; hit tests normalize it.
QRectF DesignCanvas::objectRect(int band, int object) const {
    const ReportObject& o = m_doc.page().bands[band].objects[object];
    const QRectF b = bandRect(band);
    const double s = scale();
    return QRectF(b.left() + o.x * s, b.top() + o.y * s, o.width * s, o.height * s);
}

int DesignCanvas::bandAt(QPointF pos) const {
    for (int i = 0; i < int(m_doc.page().bands.size()); ++i) {
        // Each body is stretched up by the title height so that a click on the title selects the
        // band. The gaps between bands belong to no band, and a point there gives -1.
        const QRectF r = bandRect(i).adjusted(0, -kTitlePx, 0, 0);
        if (r.contains(pos)) return i;
    }
    return -1;
}

// Undoes objectRect's mapping. The result is negative for points above or left of the body.
QPointF DesignCanvas::toBandMm(int band, QPointF pos) const {
    const QRectF b = bandRect(band);
    return QPointF((pos.x() - b.left()) / scale(), (pos.y() - b.top()) / scale());
}

// A kHandlePx square centred on the bottom right of the normalized rectangle, so a line drawn up
// or left still has its handle on its bounding box's corner.
QRectF DesignCanvas::handleRect(const QRectF& r) const {
    const QRectF n = r.normalized();
    return QRectF(n.right() - kHandlePx / 2.0, n.bottom() - kHandlePx / 2.0, kHandlePx, kHandlePx);
}

void DesignCanvas::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const auto& bands = m_doc.page().bands;
    const DesignSelection sel = m_doc.selection();
    const double s = scale();
    // An empty page shows only the centred hint and nothing else.
    if (bands.empty()) {
        p.setPen(palette().color(QPalette::BrightText));
        p.drawText(rect(), Qt::AlignCenter, tr("Rapor boş: \"Bant Ekle\" ile bir bant ekleyiniz."));
        return;
    }
    for (int i = 0; i < int(bands.size()); ++i) {
        const Band& b = bands[i];
        const QRectF body = bandRect(i);
        const QRectF title(body.left(), body.top() - kTitlePx, body.width(), kTitlePx);
        // The title is highlighted only when the band itself is selected, not one of its objects.
        const bool bandSelected = sel.band == i && sel.object < 0;
        p.fillRect(title, bandSelected ? QColor(0x9f, 0xc5, 0xf0) : QColor(0xdd, 0xe3, 0xea));
        QString caption = ReportDesignDocument::bandCaption(b.kind);
        // The caption reads as kind, then ": dataset" if one is set, then " (name)" if one is set.
        if (!b.dataset.isEmpty()) caption += QStringLiteral(": ") + b.dataset;
        if (!b.name.isEmpty()) caption += QStringLiteral(" (%1)").arg(b.name);
        p.setPen(Qt::black);
        p.drawText(title.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, caption);
        p.fillRect(body, Qt::white);
        // Grid dots, only when they are far enough apart to be of help.
        const double step = ReportDesignDocument::kGridMm * s;
        // With snapping off no dots are drawn, because positions then do not follow the grid.
        if (m_doc.snapToGrid() && step >= 6) {
            p.setPen(QColor(0xc8, 0xc8, 0xc8));
            for (double y = body.top(); y <= body.bottom(); y += step)
                for (double x = body.left(); x <= body.right(); x += step)
                    p.drawPoint(QPointF(x, y));
        }
        p.save();
        // Clipping to the body, widened by 1 px, keeps objects that extend past it from painting
        // over title strips and other bands, while the selection outline at the edge stays
        // visible.
        p.setClipRect(body.adjusted(-1, -1, 1, 1));
        for (int j = 0; j < int(b.objects.size()); ++j) {
            QRectF r = objectRect(i, j);
            // During a drag the selected object is drawn at the preview rectangle; the document
            // does not change until release.
            if (sel.band == i && sel.object == j && m_drag != Drag::None)
                r = QRectF(body.left() + m_previewMm.x() * s, body.top() + m_previewMm.y() * s,
                           m_previewMm.width() * s, m_previewMm.height() * s);
            paintObject(p, b.objects[j], r);
            if (sel.band == i && sel.object == j) {
                p.setPen(QPen(QColor(0x1e, 0x64, 0xc8), 1, Qt::DashLine));
                p.setBrush(Qt::NoBrush);
                p.drawRect(r.normalized().adjusted(-1, -1, 1, 1));
                p.fillRect(handleRect(r), QColor(0x1e, 0x64, 0xc8));
            }
        }
        p.restore();
        // The border is drawn after restore, outside the clip and on top of the objects.
        p.setPen(QPen(QColor(0x90, 0x90, 0x90)));
        p.setBrush(Qt::NoBrush);
        p.drawRect(body);
    }
}

void DesignCanvas::paintObject(QPainter& p, const ReportObject& o, const QRectF& r) const {
    const double s = scale();
    p.save();
    switch (o.kind) {
        case ObjectKind::Text:
        case ObjectKind::Barcode:
        case ObjectKind::CheckBox: {
            // A dotted box shows the object's extent even when it has no frame; pen width 0 draws
            // a one-pixel line.
            p.setPen(QPen(QColor(0xb0, 0xb0, 0xb0), 0, Qt::DotLine));
            p.drawRect(r);
            QFont f(o.font.family);
            // For 10 pt at 3.78 px/mm this gives 10 × 0.3528 × 3.78 ≈ 13.3, so 13 px. The minimum
            // of 1 keeps the pixel size valid at small zooms.
            f.setPixelSize(std::max(1, int(std::lround(o.font.sizePt * kMmPerPoint * s))));
            f.setBold(o.font.bold);
            f.setItalic(o.font.italic);
            f.setUnderline(o.font.underline);
            p.setFont(f);
            p.setPen(Qt::black);
            QString text = o.text;
            int flags = 0;
            if (o.kind == ObjectKind::Text) {
                // A horizontal alignment other than Left or Right centres the text, and a vertical
                // one other than Top or Bottom centres it vertically.
                flags = (o.hAlign == report::HAlign::Left    ? Qt::AlignLeft
                         : o.hAlign == report::HAlign::Right ? Qt::AlignRight
                                                             : Qt::AlignHCenter) |
                        (o.vAlign == report::VAlign::Top      ? Qt::AlignTop
                         : o.vAlign == report::VAlign::Bottom ? Qt::AlignBottom
                                                              : Qt::AlignVCenter) |
                        (o.wordWrap ? Qt::TextWordWrap : 0);
            } else if (o.kind == ObjectKind::Barcode) {
                // A barcode shows a fixed glyph prefix and its text, not an encoded symbol.
                text = QStringLiteral("▌▌▐ ") + o.text;
                flags = Qt::AlignCenter;
            } else {
                text = QStringLiteral("☑ ") + o.text;
                flags = Qt::AlignLeft | Qt::AlignVCenter;
            }
            p.drawText(r, flags, text);
            // Frame sides are drawn over the text, each with the frame width scaled to pixels and
            // at least 1 px.
            if (o.frame.any()) {
                p.setPen(QPen(Qt::black, std::max(1.0, o.frame.widthMm * s)));
                if (o.frame.left) p.drawLine(r.topLeft(), r.bottomLeft());
                if (o.frame.top) p.drawLine(r.topLeft(), r.topRight());
                if (o.frame.right) p.drawLine(r.topRight(), r.bottomRight());
                if (o.frame.bottom) p.drawLine(r.bottomLeft(), r.bottomRight());
            }
            break;
        }
        case ObjectKind::Line:
            p.setPen(QPen(Qt::black, std::max(1.0, o.lineWidthMm * s)));
            // Drawn corner to corner of the possibly unnormalized rectangle, so a negative width
            // or height runs the line left or up.
            p.drawLine(r.topLeft(), r.bottomRight());
            break;
        case ObjectKind::Rectangle:
            p.setPen(QPen(Qt::black, std::max(1.0, o.lineWidthMm * s)));
            p.setBrush(Qt::NoBrush);
            p.drawRect(r);
            break;
        case ObjectKind::Image: {
            // The image is decoded from its bytes on every paint; if decoding fails, a dashed
            // placeholder with the kind's caption is drawn.
            const QImage image = QImage::fromData(o.imageData);
            if (image.isNull()) {
                p.setPen(QPen(QColor(0x80, 0x80, 0x80), 0, Qt::DashLine));
                p.drawRect(r);
                p.drawText(r, Qt::AlignCenter, ReportDesignDocument::objectCaption(o.kind));
            } else {
                p.drawImage(r, image);
            }
            break;
        }
    }
    p.restore();
}

void DesignCanvas::mousePressEvent(QMouseEvent* event) {
    // Focus is taken for any button, so the arrow keys act on what a click selected.
    setFocus(Qt::MouseFocusReason);
    if (event->button() != Qt::LeftButton) return;
    const QPointF pos = event->position();
    const int band = bandAt(pos);
    if (band < 0) {
        // A click in a gap or outside the bands clears the selection.
        m_doc.select({});
        return;
    }
    const DesignSelection sel = m_doc.selection();
    // The selected object's handle first: it may stick out over a neighbour.
    if (sel.band == band && sel.object >= 0 &&
        handleRect(objectRect(sel.band, sel.object)).contains(pos)) {
        // Resizing keeps the current selection, so no select call is needed.
        m_drag = Drag::Resize;
    } else {
        const auto& objects = m_doc.page().bands[band].objects;
        int hit = -1;
        // The topmost object, the one painted last, wins.
        for (int j = int(objects.size()) - 1; j >= 0 && hit < 0; --j)
            if (objectRect(band, j).normalized().adjusted(-2, -2, 2, 2).contains(pos)) hit = j;
        // A miss inside a band selects the band itself, as object -1.
        m_doc.select({band, hit});
        m_drag = hit >= 0 ? Drag::Move : Drag::None;
    }
    // When only a band is selected, selectedObject is null and m_drag is None. Start and preview
    // begin equal, so a press and release without moving changes nothing.
    if (const ReportObject* o = m_doc.selectedObject()) {
        m_pressPos = pos;
        m_startMm = m_previewMm = QRectF(o->x, o->y, o->width, o->height);
    }
}

void DesignCanvas::mouseMoveEvent(QMouseEvent* event) {
    if (m_drag == Drag::None) return;
    // Mouse travel since the press, converted to millimetres.
    const QPointF d = (event->position() - m_pressPos) / scale();
    if (m_drag == Drag::Move) {
        // The new top left is snapped and kept at 0 or more; the size stays the same.
        m_previewMm.moveTopLeft(QPointF(std::max(0.0, m_doc.snap(m_startMm.x() + d.x())),
                                        std::max(0.0, m_doc.snap(m_startMm.y() + d.y()))));
    } else {
        // The far edge is snapped rather than the size, so the corner lands on the grid. Width or
        // height may go to zero or below here; setObjectGeometry applies the minimum afterwards.
        m_previewMm.setWidth(m_doc.snap(m_startMm.right() + d.x()) - m_startMm.x());
        m_previewMm.setHeight(m_doc.snap(m_startMm.bottom() + d.y()) - m_startMm.y());
    }
    update();
}

void DesignCanvas::mouseReleaseEvent(QMouseEvent*) {
    if (m_drag == Drag::None) return;
    m_drag = Drag::None;
    // Writing only on a real change means a plain click adds no undo step, and each drag adds at
    // most one.
    if (m_previewMm != m_startMm) m_doc.setObjectGeometry(m_doc.selection(), m_previewMm);
    update();
}

void DesignCanvas::keyPressEvent(QKeyEvent* event) {
    // Ctrl+Tab and Ctrl+Shift+Tab walk through the objects of every band, so that the keyboard
    // reaches each one; Tab alone still leaves the canvas.
    if ((event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) &&
        (event->modifiers() & Qt::ControlModifier)) {
        // Shift+Tab may arrive as Key_Backtab, so either form means backwards.
        const bool back =
            event->key() == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier);
        std::vector<DesignSelection> all;
        const auto& bands = m_doc.page().bands;
        // All objects in band order, then in object order within each band.
        for (int b = 0; b < int(bands.size()); ++b)
            for (int o = 0; o < int(bands[size_t(b)].objects.size()); ++o) all.push_back({b, o});
        if (all.empty()) return;
        const DesignSelection now = m_doc.selection();
        int at = -1;
        for (int i = 0; i < int(all.size()); ++i)
            if (all[size_t(i)].band == now.band && all[size_t(i)].object == now.object) at = i;
        const int n = int(all.size());
        // The walk wraps around. With 3 objects, forward from index 2 gives 0, and back from 0
        // gives (0 + 2) % 3 = 2. With no object selected, forward starts at the first object and
        // back at the last.
        const int next = at < 0 ? (back ? n - 1 : 0) : (at + (back ? n - 1 : 1)) % n;
        m_doc.select(all[size_t(next)]);
        update();
        return;
    }
    const double g = ReportDesignDocument::kGridMm;
    double dx = 0, dy = 0;
    switch (event->key()) {
        case Qt::Key_Left:
            dx = -g;
            break;
        case Qt::Key_Right:
            dx = g;
            break;
        case Qt::Key_Up:
            dy = -g;
            break;
        case Qt::Key_Down:
            dy = g;
            break;
        default:
            // Any other key goes to QWidget's default handling.
            QWidget::keyPressEvent(event);
            return;
    }
    if (!m_doc.selectedObject()) {
        // Without an object, up and down walk through the bands.
        const int n = int(m_doc.page().bands.size());
        if (dy != 0 && n > 0) {
            const int band = m_doc.selection().band;
            // From no band, the walk starts at band 0; otherwise it moves one band and is clamped,
            // so Down on the last band stays there.
            m_doc.select({std::clamp(band < 0 ? 0 : band + (dy > 0 ? 1 : -1), 0, n - 1), -1});
        }
        return;
    }
    // Shift changes the size by one grid step instead of the position; both become one undo step
    // each.
    if (event->modifiers() & Qt::ShiftModifier)
        m_doc.resizeSelected(dx, dy);
    else
        m_doc.moveSelected(dx, dy);
}

void DesignCanvas::dragEnterEvent(QDragEnterEvent* event) {
    // Only the field MIME type is accepted; dragMoveEvent then checks the position.
    if (event->mimeData()->hasFormat(kDesignFieldMime)) event->acceptProposedAction();
}

void DesignCanvas::dragMoveEvent(QDragMoveEvent* event) {
    // Refusing over gaps and margins shows the no-drop cursor where dropEvent would ignore the
    // field.
    if (event->mimeData()->hasFormat(kDesignFieldMime) && bandAt(event->position()) >= 0)
        event->acceptProposedAction();
    else
        event->ignore();
}

void DesignCanvas::dropEvent(QDropEvent* event) {
    const int band = bandAt(event->position());
    if (band < 0 || !event->mimeData()->hasFormat(kDesignFieldMime)) {
        event->ignore();
        return;
    }
    // The payload is the expression as UTF-8 text.
    const QString expression = QString::fromUtf8(event->mimeData()->data(kDesignFieldMime));
    QPointF at = toBandMm(band, event->position());
    at.setY(std::max(0.0, at.y()));  // dropped on the title strip: the band's top
    // addField snaps the point, appends a text object printing the expression and selects it.
    m_doc.addField(band, expression, at);
    event->acceptProposedAction();
    // Focus moves here so the arrow keys can adjust the dropped object at once.
    setFocus(Qt::OtherFocusReason);
}

}  // namespace reports
