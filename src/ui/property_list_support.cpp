/*
 * Value rules shared by the editor widgets: when a QVariant counts as empty, when two values are
 * the same, and how a value reads in a list. There is also a refusal message for typed dates and
 * times, and two small painted icons. sameValue and displayText both start from isEmptyValue, so
 * null, invalid and empty-text variants behave alike in both.
 */
#include "ui/property_list_support.h"

#include <QDate>
#include <QPainter>
#include <QPixmap>
#include <QTime>
#include <QWidget>

#include "core/decimal.h"
#include "core/dialogs.h"

namespace ui {
namespace {

// Only these six type ids count as integers; any other type, bool included, goes on to the later
// checks in sameValue.
bool isInteger(const QVariant& v) {
    switch (v.userType()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Long:
        case QMetaType::Short:
            return true;
        default:
            return false;
    }
}

bool isDecimal(const QVariant& v) {
    return v.userType() == qMetaTypeId<core::Decimal>();
}

// An integer is widened through toLongLong, so int 2 and a Decimal of 2 become equal decimals.
core::Decimal asDecimal(const QVariant& v) {
    return isDecimal(v) ? v.value<core::Decimal>() : core::Decimal::fromInteger(v.toLongLong());
}

// Drawn in the palette's text colour at 16 x 16 so they sit in a line edit's action area.
QIcon drawnIcon(void (*draw)(QPainter&)) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 60, 60));
    draw(p);
    return QIcon(pixmap);
}

}  // namespace

bool isEmptyValue(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return true;
    return value.userType() == QMetaType::QString && value.toString().isEmpty();
}

bool sameValue(const QVariant& a, const QVariant& b) {
    const bool emptyA = isEmptyValue(a), emptyB = isEmptyValue(b);
    // This check runs first: a null and an empty text are the same value, but either one differs
    // from any non-empty value.
    if (emptyA || emptyB) return emptyA == emptyB;
    if (isInteger(a) && isInteger(b)) return a.toLongLong() == b.toLongLong();
    // A decimal and an integer, in either order, compare as decimals: int 3 against a Decimal 3
    // gives true. Type ids are compared only after this.
    if ((isDecimal(a) || isInteger(a)) && (isDecimal(b) || isInteger(b)))
        return asDecimal(a) == asDecimal(b);
    if (a.userType() != b.userType()) return false;
    return a == b;
}

QString displayText(const QVariant& value) {
    if (isEmptyValue(value)) return {};
    // Any point in the decimal's text becomes a comma. The date and time formats below are fixed
    // and do not follow the locale.
    if (isDecimal(value)) return value.value<core::Decimal>().toString().replace(u'.', u',');
    switch (value.userType()) {
        case QMetaType::QDate:
            return value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
        case QMetaType::QTime:
            return value.toTime().toString(QStringLiteral("HH:mm:ss"));
        case QMetaType::QDateTime:
            return value.toDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
        default:
            return value.toString();
    }
}

void refuseTyped(QWidget* field, const QString& text, bool& refusing, bool leaving) {
    // The flag is up only while the modal message runs. A commit set off by that box taking the
    // focus therefore returns early instead of opening a second message.
    refusing = true;
    core::Dialogs::current().message(QStringLiteral("Uyarı"), text, core::Dialogs::Icon::Warning);
    refusing = false;
    // A field that is losing the focus is not refocused here; its focusOutEvent does that after
    // the base handler.
    if (!leaving && field->isVisible()) field->setFocus(Qt::OtherFocusReason);
}

QIcon dropDownIcon() {
    // The icon is painted on the first call only. That call must come after the application object
    // exists, because it creates a QPixmap.
    static const QIcon icon = drawnIcon([](QPainter& p) {
        const QPointF arrow[3] = {{4, 6}, {12, 6}, {8, 11}};
        p.drawPolygon(arrow, 3);
    });
    return icon;
}

QIcon ellipsisIcon() {
    static const QIcon icon = drawnIcon([](QPainter& p) {
        for (int x : {3, 7, 11}) p.drawEllipse(QRectF(x, 10, 2.4, 2.4));
    });
    return icon;
}

}  // namespace ui
