#pragma once

#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QUndoStack>
#include <functional>

#include "report/template.h"

namespace reports {

// What the designer has selected on its first page: a band (object -1) or an object of a
// band; band -1 is nothing.
struct DesignSelection {
    int band = -1;
    int object = -1;
    bool operator==(const DesignSelection&) const = default;
};

// The template a designer edits, with its undo history. Every change goes through one undo
// step holding the template before and after it, so undo gives back exactly what was there,
// whatever the change touched. The designer shows and edits the first page: the layout
// engine prints only that one, and the other pages are kept as they are.
class ReportDesignDocument : public QObject {
    Q_OBJECT
  public:
    // The grid that placing and moving snap to, and the step of the arrow keys.
    static constexpr double kGridMm = 2.5;

    explicit ReportDesignDocument(report::ReportTemplate t, QObject* parent = nullptr);

    const report::ReportTemplate& reportTemplate() const { return m_template; }
    const report::Page& page() const { return m_template.pages.front(); }
    QUndoStack& undoStack() { return m_undo; }
    bool isModified() const { return !m_undo.isClean(); }
    void markSaved() { m_undo.setClean(); }

    DesignSelection selection() const { return m_selection; }
    void select(DesignSelection s);
    const report::Band* selectedBand() const;
    const report::ReportObject* selectedObject() const;

    bool snapToGrid() const { return m_snap; }
    void setSnapToGrid(bool on) { m_snap = on; }
    // The value on the grid nearest to v when snapping is on; v (to 0.01 mm) otherwise.
    double snap(double v) const;

    // One undo step named `text` that edits the template; `after` is selected when it is
    // done or redone, the selection before it when it is undone. An edit that changes
    // nothing leaves no step.
    void change(const QString& text, const std::function<void(report::ReportTemplate&)>& edit,
                DesignSelection after);

    // A band of the kind, placed among the others in the order they print.
    void addBand(report::BandKind kind);
    // A new object of the kind at the place (millimetres in the band, snapped), sized for its
    // kind and named after it.
    void addObject(int band, report::ObjectKind kind, QPointF atMm);
    // A text object printing the expression (a field "[Ds."FIELD"]" or a variable).
    void addField(int band, const QString& expression, QPointF atMm);
    void removeSelected();
    // The selected object moved or resized by the amounts (millimetres); it stays inside its
    // band's left and top edges, and an object other than a line keeps some size.
    void moveSelected(double dxMm, double dyMm);
    void resizeSelected(double dwMm, double dhMm);
    void setObjectGeometry(DesignSelection s, const QRectF& mm);
    void replaceSelectedObject(const report::ReportObject& o);
    void replaceSelectedBand(const report::Band& b);
    // Page setup: size, orientation and margins (the bands are kept).
    void setPageSetup(const report::Page& setup);

    // Turkish names of band and object kinds as the designer shows them.
    static QString bandCaption(report::BandKind kind);
    static QString objectCaption(report::ObjectKind kind);
    static bool isDataBand(report::BandKind kind);

  Q_SIGNALS:
    void changed();
    void selectionChanged();

  private:
    friend class TemplateChange;
    void apply(const report::ReportTemplate& t, DesignSelection s);
    QString uniqueName(report::ObjectKind kind) const;
    report::ReportObject newObject(report::ObjectKind kind, QPointF atMm) const;
    void insertObject(int band, const report::ReportObject& o, const QString& text);

    report::ReportTemplate m_template;
    QUndoStack m_undo;
    DesignSelection m_selection;
    bool m_snap = true;
};

}  // namespace reports
