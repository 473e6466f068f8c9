#pragma once

#include <QRectF>
#include <QWidget>

#include "reports/design_document.h"

namespace reports {

// The MIME type of a palette entry dragged onto the canvas: the expression the text object
// will print, as UTF-8.
inline const QString kDesignFieldMime = QStringLiteral("application/x-zarvo-report-expression");

// The first page of a template drawn for editing: its bands one under another, each with a
// title strip naming its kind and dataset, and their objects. A click selects an object or a
// band; dragging moves an object, dragging its corner handle resizes it, both snapping to
// the grid; a field dropped from the palette becomes a text object. Arrows move the
// selected object by one grid step and Shift+arrows resize it.
class DesignCanvas : public QWidget {
    Q_OBJECT
  public:
    explicit DesignCanvas(ReportDesignDocument& doc, QWidget* parent = nullptr);

    // 1 = 100 %.
    double zoom() const { return m_zoom; }
    void setZoom(double zoom);
    // Pixels per millimetre at the zoom in force.
    double scale() const;

    // Geometry in widget pixels, for the mouse and for tests.
    QRectF bandRect(int band) const;  // the band's body, below its title strip
    QRectF objectRect(int band, int object) const;
    // The band whose title or body holds the point; -1 for none.
    int bandAt(QPointF pos) const;
    // A point of the widget in millimetres from the top left corner of the band's body.
    QPointF toBandMm(int band, QPointF pos) const;

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    static constexpr int kTitlePx = 18;
    static constexpr int kGapPx = 4;
    static constexpr int kHandlePx = 7;

    void relayout();
    double bandTop(int band) const;
    QRectF handleRect(const QRectF& object) const;
    void paintObject(QPainter& p, const report::ReportObject& o, const QRectF& r) const;

    ReportDesignDocument& m_doc;
    double m_zoom = 1.0;

    enum class Drag { None, Move, Resize };
    Drag m_drag = Drag::None;
    QPointF m_pressPos;
    QRectF m_startMm;    // the object's geometry when the drag started
    QRectF m_previewMm;  // where it would go now
};

}  // namespace reports
