#pragma once

#include <QRectF>
#include <QString>
#include <QStringList>

#include "report/template.h"

class QPainter;

namespace report::barcode {

// The symbologies a barcode object may name (compared without regard to letter case); an
// empty name means Code 128.
QStringList typeNames();

// Why the value cannot be encoded in the symbology (a Turkish sentence), empty when it can.
QString problem(const QString& type, const QString& value);

// Paints the symbol filling `rect` (in the painter's current units) as filled rectangles, so
// every device draws the same bars. Linear symbols stretch to the rectangle; square ones keep
// their shape and are centred. A value that cannot be encoded is printed as plain text in
// place of the bars. `unitsPerMm` gives the painter's units for the human-readable text.
void paint(QPainter& painter, const QRectF& rect, const QString& type, const QString& value,
           const Font& font, double unitsPerMm);

}  // namespace report::barcode
