#pragma once

#include <QDate>
#include <QLineEdit>
#include <QVariant>
#include <optional>

class QCalendarWidget;
class QFrame;

namespace ui {

// A date typed through the mask "dd.MM.yyyy" or picked from a calendar that drops down from
// the arrow inside the field (or F4, Alt+Down). The field may be empty: Delete clears it.
// What was typed becomes the date when the user confirms it (Enter, leaving the field, or
// commit()). A date that does not exist (31.02.2026) is refused with a message: the date stays
// as it was, the typed text stays to be corrected and the field keeps the focus; Esc brings
// the date back into the field.
class DateEdit : public QLineEdit {
    Q_OBJECT
  public:
    explicit DateEdit(QWidget* parent = nullptr);

    QDate date() const { return m_date; }  // null when empty
    void setDate(const QDate& date);       // shows a date; emits nothing

    QVariant value() const { return m_date.isValid() ? QVariant(m_date) : QVariant(); }
    void setValue(const QVariant& value);
    // False when the typed text names no date (and the user was told).
    bool commit();
    // As Delete does: empties the field and reports the change.
    void clearValue();

    void showCalendar();
    bool isCalendarVisible() const;
    QCalendarWidget* calendar() const { return m_calendar; }

    // Reads the shown text of the mask: a day alone takes today's month and year, a day and a
    // month today's year; a year of one or two digits lies in the 2000s. A null QDate when
    // nothing was typed, std::nullopt when the text names no date.
    static std::optional<QDate> readTyped(const QString& shown, const QDate& today);

  Q_SIGNALS:
    // The user changed the date: typed and confirmed, picked or cleared.
    void valueEdited(const QVariant& value);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    void display(const QDate& date);
    void change(const QDate& date);
    void picked(const QDate& date);
    std::optional<QDate> typed() const;
    void refuse();

    QFrame* m_popup = nullptr;
    bool m_refusing = false;
    bool m_leaving = false;
    QCalendarWidget* m_calendar = nullptr;
    QDate m_date;
};

}  // namespace ui
