/*
 * A line edit for a time of day that keeps the stored time in m_time, apart from the masked text.
 * display writes a time into the text and clears the modified flag, so commit parses only what the
 * user actually typed. Parsed text goes through change, which emits valueEdited only on a real
 * difference. m_refusing and m_leaving carry commit's and focusOutEvent's state into refuseTyped.
 */
#include "ui/time_edit.h"

#include <QDateTime>
#include <QFocusEvent>
#include <QKeyEvent>

#include "ui/property_list_support.h"

namespace ui {
namespace {

// Strips the mask's blank character and spaces, so "1_" reads as "1".
QString digitsOf(QString part) {
    part.remove(u'_');
    part.remove(u' ');
    return part;
}

}  // namespace

TimeEdit::TimeEdit(QWidget* parent) : QLineEdit(parent) {
    setShowSeconds(false);
}

void TimeEdit::setShowSeconds(bool show) {
    m_seconds = show;
    setInputMask(show ? QStringLiteral("00:00:00;_") : QStringLiteral("00:00;_"));
    // The new mask replaces the text, so the stored time is shown again in the new format.
    this->display(m_time);
}

std::optional<QTime> TimeEdit::readTyped(const QString& shown) {
    const QStringList parts = shown.split(u':');
    if (parts.size() < 2 || parts.size() > 3) return std::nullopt;
    const QString h = digitsOf(parts[0]), m = digitsOf(parts[1]);
    const QString s = parts.size() == 3 ? digitsOf(parts[2]) : QString();
    // Examples: "__:__" gives a null time (an empty field), "__:30" is refused, "9_:3_" gives
    // 09:03, and "25:00" is refused by isValid.
    if (h.isEmpty() && m.isEmpty() && s.isEmpty()) return QTime();
    if (h.isEmpty()) return std::nullopt;
    const QTime time(h.toInt(), m.isEmpty() ? 0 : m.toInt(), s.isEmpty() ? 0 : s.toInt());
    if (!time.isValid()) return std::nullopt;
    return time;
}

void TimeEdit::display(const QTime& time) {
    if (time.isValid())
        setText(time.toString(m_seconds ? QStringLiteral("HH:mm:ss") : QStringLiteral("HH:mm")));
    else
        clear();
    // While the text is unmodified, commit leaves m_time alone; this is how hidden seconds
    // survive.
    setModified(false);
}

void TimeEdit::setTime(const QTime& time) {
    m_time = time.isValid() ? time : QTime();
    display(m_time);
}

void TimeEdit::setValue(const QVariant& value) {
    if (value.userType() == QMetaType::QDateTime)
        setTime(value.toDateTime().time());
    else
        setTime(isEmptyValue(value) ? QTime() : value.toTime());
}

void TimeEdit::change(const QTime& time) {
    const bool changed = time != m_time;
    m_time = time;
    display(m_time);
    // The times are compared before storing, so confirming the same time again only reformats the
    // text.
    if (changed) Q_EMIT valueEdited(value());
}

bool TimeEdit::commit() {
    if (!isModified()) return true;
    if (m_refusing) return false;  // leaving for the message box confirms nothing
    const std::optional<QTime> typed = readTyped(displayText());
    if (!typed) {
        refuse();
        return false;
    }
    change(*typed);
    return true;
}

void TimeEdit::refuse() {
    refuseTyped(this,
                QStringLiteral("Geçersiz saat: %1. Saati 00:00 ile 23:59 arasında yazınız.")
                    .arg(displayText()),
                m_refusing, m_leaving);
}

void TimeEdit::clearValue() {
    change(QTime());
}

void TimeEdit::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Delete && !isReadOnly()) {
        clearValue();
        return;
    }
    // Escape restores the stored time only when typed text differs from it; otherwise the key goes
    // to the base class.
    if (event->key() == Qt::Key_Escape && isModified()) {
        display(m_time);
        return;
    }
    // The key still reaches QLineEdit after commit, whether the commit was refused or not.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) commit();
    QLineEdit::keyPressEvent(event);
}

void TimeEdit::focusOutEvent(QFocusEvent* event) {
    // Another window coming to the front is no confirmation: a half-typed time waits for the
    // user to come back to it.
    const bool confirm =
        event->reason() != Qt::PopupFocusReason &&
        (event->reason() != Qt::ActiveWindowFocusReason || readTyped(displayText()).has_value());
    m_leaving = true;
    const bool refused = confirm && !commit();
    m_leaving = false;
    QLineEdit::focusOutEvent(event);
    // Refocusing waits until the base handler has finished the focus change.
    if (refused && isVisible()) setFocus(Qt::OtherFocusReason);
}

}  // namespace ui
