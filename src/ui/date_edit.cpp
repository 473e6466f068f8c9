/*
 * Keeps the confirmed date in m_date apart from the text in the masked field. setDate and setValue
 * show a date silently, while change() shows it and emits valueEdited only when it differs. Typed
 * text becomes the date only through commit(), which Enter and focusOutEvent call. A text naming
 * no date goes to refuse(), which shares the m_refusing and m_leaving flags with commit and
 * focusOutEvent. The calendar popup is built on first use and feeds picked(), which also goes
 * through change().
 */
#include "ui/date_edit.h"

#include <QCalendarWidget>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QScreen>
#include <QVBoxLayout>

#include "ui/property_list_support.h"

namespace ui {
namespace {

const QString kDateFormat = QStringLiteral("dd.MM.yyyy");

// Strips the mask's blank character and spaces, so an untouched part reads as empty: a part shown
// as "5_" gives "5", and "__" gives "".
QString digitsOf(QString part) {
    part.remove(u'_');
    part.remove(u' ');
    return part;
}

}  // namespace

DateEdit::DateEdit(QWidget* parent) : QLineEdit(parent) {
    // Optional digits, so that a date can be typed in part and completed on confirming.
    setInputMask(QStringLiteral("00.00.0000;_"));
    QAction* open = addAction(dropDownIcon(), QLineEdit::TrailingPosition);
    open->setObjectName(QStringLiteral("takvimAc"));
    connect(open, &QAction::triggered, this, &DateEdit::showCalendar);
    display(QDate());
}

std::optional<QDate> DateEdit::readTyped(const QString& shown, const QDate& today) {
    const QStringList parts = shown.split(u'.');
    // Text without exactly two dots names no date.
    if (parts.size() != 3) return std::nullopt;
    const QString day = digitsOf(parts[0]), month = digitsOf(parts[1]), year = digitsOf(parts[2]);
    // All three parts blank means the field was emptied: a null QDate, which commit() takes as
    // clearing the date rather than as a refusal.
    if (day.isEmpty() && month.isEmpty() && year.isEmpty()) return QDate();
    // The month and year may be left out but not the day; a three-digit year fits neither the
    // short-year rule nor a full year.
    if (day.isEmpty() || year.size() == 3) return std::nullopt;
    const int d = day.toInt();
    const int m = month.isEmpty() ? today.month() : month.toInt();
    int y = year.isEmpty() ? today.year() : year.toInt();
    // One or two digits are read as a year in the 2000s: "7" or "07" gives 2007; four digits are
    // used as typed.
    if (!year.isEmpty() && year.size() <= 2) y += 2000;
    const QDate date(y, m, d);
    // Impossible combinations, such as day 31 in a 30-day month or month 13, end here.
    if (!date.isValid()) return std::nullopt;
    return date;
}

void DateEdit::display(const QDate& date) {
    if (date.isValid())
        setText(date.toString(kDateFormat));
    else
        clear();
    // Marks the text as matching m_date, so commit() and Esc treat it as nothing typed.
    setModified(false);
}

void DateEdit::setDate(const QDate& date) {
    // Any invalid date is stored as the null QDate, so date() and value() have a single empty
    // state.
    m_date = date.isValid() ? date : QDate();
    display(m_date);
}

void DateEdit::setValue(const QVariant& value) {
    // A QDateTime keeps only its date part; a value that isEmptyValue reports empty clears the
    // field.
    if (value.userType() == QMetaType::QDateTime)
        setDate(value.toDateTime().date());
    else
        setDate(isEmptyValue(value) ? QDate() : value.toDate());
}

void DateEdit::change(const QDate& date) {
    // Compared before m_date is overwritten, so confirming or picking the same date redisplays it
    // without emitting valueEdited.
    const bool changed = date != m_date;
    m_date = date;
    display(m_date);
    if (changed) Q_EMIT valueEdited(value());
}

std::optional<QDate> DateEdit::typed() const {
    // Reads against today at the moment of reading, so a day alone completes with the current
    // month and year.
    return readTyped(displayText(), QDate::currentDate());
}

bool DateEdit::commit() {
    // Unmodified text still shows m_date, so there is nothing to confirm.
    if (!isModified()) return true;
    if (m_refusing) return false;  // leaving for the message box confirms nothing
    const std::optional<QDate> date = typed();
    // A refused text stays in the field, still modified, and m_date keeps its old value.
    if (!date) {
        refuse();
        return false;
    }
    change(*date);
    return true;
}

void DateEdit::refuse() {
    // Both flags go to refuseTyped with the message; commit() returns false at once while
    // m_refusing is set.
    refuseTyped(this,
                QStringLiteral("Geçersiz tarih: %1. Tarihi gün.ay.yıl olarak, takvimde olan bir "
                               "gün yazınız.")
                    .arg(displayText()),
                m_refusing, m_leaving);
}

void DateEdit::clearValue() {
    // Goes through change(), so clearing an already empty field emits nothing.
    change(QDate());
}

void DateEdit::showCalendar() {
    if (isReadOnly()) return;
    // The popup and calendar are built once as children of the field; later calls only refresh and
    // reposition them.
    if (!m_popup) {
        m_popup = new QFrame(this, Qt::Popup);
        m_popup->setObjectName(QStringLiteral("takvimPenceresi"));
        m_popup->setFrameShape(QFrame::Box);
        auto* layout = new QVBoxLayout(m_popup);
        layout->setContentsMargins(1, 1, 1, 1);
        m_calendar = new QCalendarWidget(m_popup);
        m_calendar->setObjectName(QStringLiteral("takvim"));
        m_calendar->setLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
        m_calendar->setFirstDayOfWeek(Qt::Monday);
        m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        layout->addWidget(m_calendar);
        connect(m_calendar, &QCalendarWidget::clicked, this, &DateEdit::picked);
        connect(m_calendar, &QCalendarWidget::activated, this, &DateEdit::picked);
    }
    m_calendar->setAccessibleName(accessibleName());
    // An empty field opens the calendar on today.
    m_calendar->setSelectedDate(m_date.isValid() ? m_date : QDate::currentDate());
    m_popup->adjustSize();
    QPoint at = mapToGlobal(QPoint(0, height()));
    if (const QScreen* s = screen()) {
        const QRect area = s->availableGeometry();
        // When the popup would run past the bottom of the available screen area, it opens above
        // the field instead: its top is the field's top less the popup's height.
        if (at.y() + m_popup->height() > area.bottom())
            at.setY(mapToGlobal(QPoint(0, 0)).y() - m_popup->height());
    }
    m_popup->move(at);
    m_popup->show();
    m_calendar->setFocus(Qt::PopupFocusReason);
}

bool DateEdit::isCalendarVisible() const {
    return m_popup && m_popup->isVisible();
}

void DateEdit::picked(const QDate& date) {
    // Hides the popup and returns the focus before change() overwrites any half-typed text with
    // the picked date and reports it.
    m_popup->hide();
    setFocus(Qt::PopupFocusReason);
    change(date);
}

void DateEdit::keyPressEvent(QKeyEvent* event) {
    const bool alt = event->modifiers() & Qt::AltModifier;
    if (event->key() == Qt::Key_F4 || (alt && event->key() == Qt::Key_Down)) {
        showCalendar();
        return;
    }
    // Delete empties the whole date rather than one character, and reports the change.
    if (event->key() == Qt::Key_Delete && !isReadOnly()) {
        clearValue();
        return;
    }
    // Esc brings back m_date only over typed text; otherwise it goes on to QLineEdit.
    if (event->key() == Qt::Key_Escape && isModified()) {
        display(m_date);
        return;
    }
    // Enter confirms and then still passes on to QLineEdit's own handling, even after a refusal.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) commit();
    QLineEdit::keyPressEvent(event);
}

void DateEdit::focusOutEvent(QFocusEvent* event) {
    // Another window coming to the front is no confirmation: a half-typed date waits for the
    // user to come back to it.
    const bool confirm = event->reason() != Qt::PopupFocusReason &&
                         (event->reason() != Qt::ActiveWindowFocusReason || typed().has_value());
    // Set only around this commit, so a refusal can tell that it was reached by leaving the field.
    m_leaving = true;
    const bool refused = confirm && !commit();
    m_leaving = false;
    QLineEdit::focusOutEvent(event);
    // A refused date pulls the focus back so the typed text can be corrected.
    if (refused && isVisible()) setFocus(Qt::OtherFocusReason);
}

}  // namespace ui
