#pragma once

#include <QIcon>
#include <QString>
#include <QVariant>

// Helpers shared by the editor widgets.
class QWidget;

namespace ui {

// True for an invalid or null QVariant and for an empty text: what an empty editor holds.
bool isEmptyValue(const QVariant& value);

// Whether two stored values are the same: empty values are all alike, integers of any width
// compare by value, decimals by value (1,5 equals 1,50), everything else by QVariant's own
// comparison. Texts are compared exactly.
bool sameValue(const QVariant& a, const QVariant& b);

// A value as the editors show it in a list: dates dd.MM.yyyy, times HH:mm:ss, decimals with
// a decimal comma, everything else as its text.
QString displayText(const QVariant& value);

// Small drawn icons for the buttons inside the editors: a drop-down arrow and an ellipsis.
// Tells the user that a typed date or time does not exist, and keeps the focus in the field.
// `refusing` is the field's flag that stops its own commit while the message is up; a field
// that is losing the focus takes it back itself once the focus change is over.
void refuseTyped(QWidget* field, const QString& text, bool& refusing, bool leaving);

QIcon dropDownIcon();
QIcon ellipsisIcon();

}  // namespace ui
