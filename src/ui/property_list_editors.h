#pragma once

#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QValidator>
#include <QVariant>
#include <optional>

#include "core/decimal.h"
#include "core/number_format.h"

class QFrame;
class QPlainTextEdit;

// The simpler editors of the property list rows. Every editor has the same shape: value()
// (a null QVariant when empty), setValue() that shows a value and emits nothing, commit() that
// takes what the user typed as the value, and valueEdited(value), emitted when the user changed
// the value (confirmed with Enter, by leaving the field, by a click or a pick).
namespace ui {

// Plain text.
class TextEdit : public QLineEdit {
    Q_OBJECT
  public:
    explicit TextEdit(QWidget* parent = nullptr);

    QVariant value() const { return m_value; }
    void setValue(const QVariant& value);
    void commit();

  Q_SIGNALS:
    void valueEdited(const QVariant& value);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    QVariant m_value;
};

// What may be typed into a number field: an optional leading minus, digits with "." between
// thousands, and at most `decimals` digits after the decimal ",".
class TurkishNumberValidator : public QValidator {
  public:
    explicit TurkishNumberValidator(const core::NumberFormat& format, QObject* parent = nullptr)
        : QValidator(parent), m_format(&format) {}
    State validate(QString& input, int& pos) const override;

  private:
    const core::NumberFormat* m_format;
};

// Reads a number as it is typed in a number field: "," is the decimal separator and "." groups
// thousands ("1.234,5"); a text without "," whose dots do not group thousands takes its one
// dot as the decimal point ("12.5"), so numbers pasted from elsewhere still read. The result is
// rounded to `decimals`. No value for an empty text; std::nullopt inside for a text that is not
// a number.
struct TypedNumber {
    bool empty = false;
    std::optional<core::Decimal> value;
    // A number with more whole digits than any stored number has (no value then).
    bool tooLarge = false;
};
TypedNumber readTypedNumber(const QString& text, int decimals);

// Money or quantity: a core::Decimal shown and edited in the company's format (thousands "."
// and decimals ","), which is read afresh whenever the field shows a value, so a changed
// format shows at the next display. The decimal key of the numeric keypad types ",".
//
// A number beyond what the field may hold (setLargest: its column's range; always what a
// 64-bit decimal holds) is refused with a message when it is confirmed: the value stays as it
// was and the field keeps the focus, so nothing out of range ever reaches the database.
class NumberEdit : public QLineEdit {
    Q_OBJECT
  public:
    // format: core::moneyFormat() or core::quantityFormat(); it must outlive the editor.
    explicit NumberEdit(const core::NumberFormat& format, QWidget* parent = nullptr);

    QVariant value() const { return m_value; }
    // A core::Decimal, an integer, or a null QVariant.
    void setValue(const QVariant& value);
    // Takes the typed number as the value; a text that is not a number brings the value back.
    // False when the number was refused as out of range.
    bool commit();
    // The largest magnitude the field takes (the smallest value is its negative); none: no
    // limit but the decimal's own.
    void setLargest(const std::optional<core::Decimal>& largest) { m_largest = largest; }
    const std::optional<core::Decimal>& largest() const { return m_largest; }
    // Shows the value again in the format as it is now.
    void refreshFormat() { display(m_value); }

  Q_SIGNALS:
    void valueEdited(const QVariant& value);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    void display(const QVariant& value);
    bool fits(const core::Decimal& value) const;
    void refuse();

    const core::NumberFormat* m_format;
    QVariant m_value;
    std::optional<core::Decimal> m_largest;
    bool m_leaving = false;
};

// A check box that stores chosen values for its two states: true/false by default, 1/0 for the
// SMALLINT flags. Any other stored value shows as checked when it is true or a non-zero number.
class CheckEdit : public QCheckBox {
    Q_OBJECT
  public:
    explicit CheckEdit(QWidget* parent = nullptr);
    void setStoredValues(const QVariant& checked, const QVariant& unchecked);

    QVariant value() const { return m_value; }
    void setValue(const QVariant& value);
    // Nothing is pending in a check box: clicks change the value at once.
    void commit() {}

  Q_SIGNALS:
    void valueEdited(const QVariant& value);

  private:
    bool isOn(const QVariant& value) const;

    QVariant m_checked = true;
    QVariant m_unchecked = false;
    QVariant m_value;
};

// Multi-line text in a drop-down: the field shows the text on one line (line breaks as " ¶ ")
// and opens an editor below itself by its arrow, F4 or Alt+Down, or when a character is typed;
// it never opens on being entered. In the drop-down Enter starts a new line; a click outside
// or Ctrl+Enter keeps the text, Esc drops the changes.
class MemoEdit : public QLineEdit {
    Q_OBJECT
  public:
    explicit MemoEdit(QWidget* parent = nullptr);
    ~MemoEdit() override;

    QVariant value() const { return m_value; }
    void setValue(const QVariant& value);
    // Closes an open drop-down, keeping its text.
    void commit();

    // A read-only memo still opens, to show the whole text, but keeps it as it is.
    void setValueReadOnly(bool readOnly) { m_valueReadOnly = readOnly; }
    bool isValueReadOnly() const { return m_valueReadOnly; }

    void showPopup(const QString& typed = {});
    bool isPopupVisible() const;
    QPlainTextEdit* popupEditor() const { return m_text; }

  Q_SIGNALS:
    void valueEdited(const QVariant& value);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void popupClosed();
    void display(const QVariant& value);

    QFrame* m_popup = nullptr;
    QPlainTextEdit* m_text = nullptr;
    bool m_cancelled = false;
    bool m_valueReadOnly = false;
    QVariant m_value;
};

}  // namespace ui
