#pragma once

#include <QLineEdit>
#include <QTime>
#include <QVariant>
#include <optional>

namespace ui {

// A time of day typed through the mask "HH:mm" (or "HH:mm:ss"). The field may be empty:
// Delete clears it. What was typed becomes the time when the user confirms it (Enter, leaving
// the field, commit()). A time that does not exist (25:00) is refused with a message: the time
// stays as it was, the typed text stays to be corrected and the field keeps the focus; Esc
// brings the time back into the field. A stored time keeps its seconds while the field is not
// typed in, also when they are not shown.
class TimeEdit : public QLineEdit {
    Q_OBJECT
  public:
    explicit TimeEdit(QWidget* parent = nullptr);

    void setShowSeconds(bool show);
    bool showsSeconds() const { return m_seconds; }

    QTime time() const { return m_time; }  // null when empty
    void setTime(const QTime& time);       // shows a time; emits nothing

    QVariant value() const { return m_time.isValid() ? QVariant(m_time) : QVariant(); }
    void setValue(const QVariant& value);
    // False when the typed text names no time (and the user was told).
    bool commit();
    void clearValue();

    // Reads the shown text of the mask: minutes and seconds left blank are 0. A null QTime when
    // nothing was typed, std::nullopt when the text names no time.
    static std::optional<QTime> readTyped(const QString& shown);

  Q_SIGNALS:
    void valueEdited(const QVariant& value);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    void display(const QTime& time);
    void change(const QTime& time);
    void refuse();

    bool m_seconds = false;
    bool m_refusing = false;
    bool m_leaving = false;
    QTime m_time;
};

}  // namespace ui
