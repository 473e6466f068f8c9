/*
 * Holds the simpler property-list editors and the helpers that read typed numbers. Every editor
 * keeps its last confirmed value in m_value. setValue() replaces it and shows it without emitting
 * anything. Confirming the edit compares the new value with m_value and emits valueEdited only
 * when they differ. NumberEdit filters keystrokes with TurkishNumberValidator and reads the text
 * with readTypedNumber() when confirmed; a number out of range is refused with a message and the
 * field takes the focus back. MemoEdit keeps its line read-only and edits in a lazily built popup,
 * whose Hide event confirms the text unless Esc cancelled it.
 */
#include "ui/property_list_editors.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <limits>
#include <stdexcept>

#include "core/dialogs.h"
#include "ui/property_list_support.h"

namespace ui {
namespace {

bool isEnter(const QKeyEvent* e) {
    return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
}

QVariant textValue(const QString& text) {
    // An emptied field maps to a null QVariant, so it compares equal to a value that was never
    // set.
    return text.isEmpty() ? QVariant() : QVariant(text);
}

bool isDigits(QStringView s) {
    for (QChar c : s)
        if (!c.isDigit()) return false;
    return true;
}

// "1.234" or "12.345.678": every dot separates a group of three digits.
bool groupsThousands(QStringView t) {
    // The sign is dropped before splitting. "12.345.678" gives 12|345|678 and is true; "12.5"
    // gives 12|5 and is false; "1234" has a single part and is false.
    if (t.startsWith(u'-')) t = t.mid(1);
    const auto parts = t.split(u'.');
    if (parts.size() < 2) return false;
    if (parts[0].isEmpty() || parts[0].size() > 3 || !isDigits(parts[0])) return false;
    for (qsizetype i = 1; i < parts.size(); ++i)
        if (parts[i].size() != 3 || !isDigits(parts[i])) return false;
    return true;
}

// More whole digits than this cannot be stored in a 64-bit decimal at all.
constexpr int kMaxWholeDigits = 18;

// The digits before the decimal point of a typed number, leading zeros left out; a number
// that reads in neither notation counts its digits up to a ",".
int wholeDigits(QStringView t) {
    // "0012,5" keeps "0012" and counts 2 digits, since leading zeros are skipped. "12.5" has one
    // dot and keeps "12". "1.234.567" has two dots and no comma, so every digit counts, giving 7.
    const qsizetype comma = t.indexOf(u',');
    if (comma >= 0)
        t = t.left(comma);
    else if (t.count(u'.') == 1)
        t = t.left(t.indexOf(u'.'));
    int digits = 0;
    for (QChar c : t) {
        if (!c.isDigit() || (digits == 0 && c == u'0')) continue;
        ++digits;
    }
    return digits;
}

// The value cut, not rounded, to `decimals`: the largest value that shows in them and still
// fits.
core::Decimal truncated(const core::Decimal& d, int decimals) {
    // 12.345 has mantissa 12345 and scale 3. With two decimals it is divided once, giving 1234 at
    // scale 2, which is 12.34. Integer division cuts toward zero, so a negative value also moves
    // toward zero.
    if (d.scale() <= decimals) return d;
    std::int64_t m = d.mantissa();
    for (int i = decimals; i < d.scale(); ++i) m /= 10;
    return core::Decimal(m, decimals);
}

std::optional<core::Decimal> toDecimal(const QVariant& v) {
    // Integer types are converted exactly; any other value is parsed from its text.
    if (isEmptyValue(v)) return std::nullopt;
    if (v.userType() == qMetaTypeId<core::Decimal>()) return v.value<core::Decimal>();
    switch (v.userType()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::Long:
        case QMetaType::Short:
            return core::Decimal::fromInteger(v.toLongLong());
        default:
            return core::Decimal::parse(v.toString());
    }
}

}  // namespace

// --- TextEdit ---

TextEdit::TextEdit(QWidget* parent) : QLineEdit(parent) {}

void TextEdit::setValue(const QVariant& value) {
    // Clearing the modified flag makes a later commit() without typing emit nothing.
    m_value = textValue(value.toString());
    setText(value.toString());
    setCursorPosition(0);
    setModified(false);
}

void TextEdit::commit() {
    // Retyping the text that is already stored emits nothing, because of the comparison with
    // m_value.
    if (!isModified()) return;
    setModified(false);
    const QVariant value = textValue(text());
    if (value == m_value) return;
    m_value = value;
    Q_EMIT valueEdited(m_value);
}

void TextEdit::keyPressEvent(QKeyEvent* event) {
    // The value is confirmed before the base class handles the key.
    if (isEnter(event)) commit();
    QLineEdit::keyPressEvent(event);
}

void TextEdit::focusOutEvent(QFocusEvent* event) {
    // Focus that moves to a popup, such as a context menu, is not leaving the field, so nothing is
    // confirmed.
    if (event->reason() != Qt::PopupFocusReason) commit();
    QLineEdit::focusOutEvent(event);
}

// --- numbers ---

QValidator::State TurkishNumberValidator::validate(QString& input, int&) const {
    // Accepts an optional leading minus, digits, dots anywhere before the comma, and one comma
    // only when the format has decimals. With 2 decimals: "1.234,56" passes, "1,234" is invalid, a
    // second comma is invalid, "-" alone is intermediate. How the dots group is checked only when
    // the number is read.
    const int decimals = m_format->decimals();
    qsizetype i = input.startsWith(u'-') ? 1 : 0;
    qsizetype comma = -1;
    for (; i < input.size(); ++i) {
        const QChar c = input[i];
        if (c.isDigit()) continue;
        if (c == u',' && comma < 0 && decimals > 0) {
            comma = i;
            continue;
        }
        if (c == u'.' && comma < 0) continue;
        return Invalid;
    }
    if (comma >= 0 && input.size() - comma - 1 > decimals) return Invalid;
    if (input == u"-") return Intermediate;
    return Acceptable;
}

TypedNumber readTypedNumber(const QString& text, int decimals) {
    TypedNumber result;
    QString t = text;
    t.remove(u' ');
    if (t.isEmpty()) {
        result.empty = true;
        return result;
    }
    // Dots are dropped only when there is no comma and they group thousands, so "1.234" becomes
    // "1234". "12.5" stays as typed for parseTurkishNumber.
    if (!t.contains(u',') && groupsThousands(t)) t.remove(u'.');
    const std::optional<core::Decimal> parsed = core::parseTurkishNumber(t);
    if (!parsed) {
        // A text that fails to parse counts as too large only beyond 18 whole digits. Any other
        // unreadable text leaves value and tooLarge unset.
        result.tooLarge = wholeDigits(t) > kMaxWholeDigits;
        return result;
    }
    try {
        // Extra decimals are rescaled to the format. When rescaling overflows, the number counts
        // as too large, not as unreadable.
        result.value = parsed->scale() > decimals ? parsed->rescaled(decimals) : *parsed;
    } catch (const std::overflow_error&) {
        result.value.reset();
        result.tooLarge = true;
    }
    return result;
}

NumberEdit::NumberEdit(const core::NumberFormat& format, QWidget* parent)
    : QLineEdit(parent), m_format(&format) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setValidator(new TurkishNumberValidator(format, this));
}

void NumberEdit::setValue(const QVariant& value) {
    const std::optional<core::Decimal> d = toDecimal(value);
    m_value = d ? QVariant::fromValue(*d) : QVariant();
    display(m_value);
}

void NumberEdit::display(const QVariant& value) {
    if (isEmptyValue(value))
        clear();
    else
        setText(m_format->edit(value.value<core::Decimal>()).trimmed());
    setModified(false);
}

bool NumberEdit::commit() {
    // An untouched field keeps its value exactly, also when it holds more decimals than the
    // format shows.
    if (!isModified()) return true;
    // Order of outcomes: too large or out of range refuses and returns false; unreadable text
    // shows the old value again; otherwise the value is stored and reformatted (for example
    // "1234,5" is shown in the format), and emitted only when it changed.
    const TypedNumber typed = readTypedNumber(text(), m_format->decimals());
    if (typed.tooLarge || (typed.value && !fits(*typed.value))) {
        refuse();
        return false;
    }
    if (!typed.empty && !typed.value) {
        display(m_value);
        return true;
    }
    const QVariant value = typed.empty ? QVariant() : QVariant::fromValue(*typed.value);
    const bool changed = !sameValue(value, m_value);
    if (changed) m_value = value;
    display(m_value);
    if (changed) Q_EMIT valueEdited(m_value);
    return true;
}

bool NumberEdit::fits(const core::Decimal& value) const {
    // With no limit set, only the decimal's own range applies. The range is symmetric around zero.
    if (!m_largest) return true;
    return value <= *m_largest && value >= -*m_largest;
}

void NumberEdit::refuse() {
    const int decimals = m_format->decimals();
    // The limit in the message is the field's largest value, or the 64-bit mantissa at the
    // format's scale. It is cut to the shown decimals, so the message never states more than fits:
    // 999.999 at 2 decimals shows as 999.99.
    const core::Decimal largest = truncated(
        m_largest ? *m_largest : core::Decimal(std::numeric_limits<std::int64_t>::max(), decimals),
        decimals);
    // The old value is shown again first: nothing typed is left pending while the message
    // is open (it takes the focus away, and leaving the field would confirm it again).
    display(m_value);
    core::Dialogs::current().message(
        QStringLiteral("Uyarı"),
        QStringLiteral("Girilen sayı bu alana sığmıyor: en çok %1, en az -%1 yazılabilir.")
            .arg(m_format->display(largest).trimmed()),
        core::Dialogs::Icon::Warning);
    selectAll();
    // Leaving the field takes the focus back once the focus change is over (focusOutEvent).
    if (!m_leaving && isVisible()) setFocus(Qt::OtherFocusReason);
}

void NumberEdit::keyPressEvent(QKeyEvent* event) {
    // With decimals, the keypad's "." types the decimal comma, which the validator would otherwise
    // take as a thousands dot.
    if ((event->modifiers() & Qt::KeypadModifier) && event->text() == u"." &&
        m_format->decimals() > 0) {
        insert(QStringLiteral(","));
        return;
    }
    if (isEnter(event)) commit();
    QLineEdit::keyPressEvent(event);
}

void NumberEdit::focusOutEvent(QFocusEvent* event) {
    m_leaving = true;
    // m_leaving brackets commit() so that refuse() does not take the focus in the middle of the
    // focus change.
    const bool refused = event->reason() != Qt::PopupFocusReason && !commit();
    m_leaving = false;
    QLineEdit::focusOutEvent(event);
    if (refused && isVisible()) setFocus(Qt::OtherFocusReason);
}

// --- CheckEdit ---

CheckEdit::CheckEdit(QWidget* parent) : QCheckBox(parent) {
    // clicked comes only from the user, so setValue() never reaches this lambda. Each click flips
    // the state, so every click emits.
    connect(this, &QCheckBox::clicked, this, [this](bool on) {
        m_value = on ? m_checked : m_unchecked;
        Q_EMIT valueEdited(m_value);
    });
}

void CheckEdit::setStoredValues(const QVariant& checked, const QVariant& unchecked) {
    m_checked = checked;
    m_unchecked = unchecked;
    // The current value is shown again under the new pair of stored values.
    setValue(m_value);
}

bool CheckEdit::isOn(const QVariant& value) const {
    // Checks run in this order: empty, the checked value, the unchecked value, a number, then
    // toBool. With stored values 1/0, a stored 2 matches neither and shows checked because it is
    // non-zero.
    if (isEmptyValue(value)) return false;
    if (sameValue(value, m_checked)) return true;
    if (sameValue(value, m_unchecked)) return false;
    if (const std::optional<core::Decimal> d = toDecimal(value)) return !d->isZero();
    return value.toBool();
}

void CheckEdit::setValue(const QVariant& value) {
    m_value = value;
    // The blocker keeps setChecked from emitting toggled or stateChanged.
    const QSignalBlocker block(this);
    setChecked(isOn(value));
}

// --- MemoEdit ---

MemoEdit::MemoEdit(QWidget* parent) : QLineEdit(parent) {
    // The line shows the text; all editing happens in the drop-down.
    setReadOnly(true);
    // The trailing arrow opens the drop-down.
    QAction* open = addAction(dropDownIcon(), QLineEdit::TrailingPosition);
    open->setObjectName(QStringLiteral("memoAc"));
    connect(open, &QAction::triggered, this, [this] { showPopup(); });
}

MemoEdit::~MemoEdit() = default;

void MemoEdit::display(const QVariant& value) {
    QString line = value.toString();
    // "\r\n" is replaced first so that it becomes one mark; replacing "\n" first would leave a
    // stray "\r" and give two marks.
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" ¶ "));
    line.replace(u'\n', QStringLiteral(" ¶ "));
    line.replace(u'\r', QStringLiteral(" ¶ "));
    setText(line);
    setCursorPosition(0);
}

void MemoEdit::setValue(const QVariant& value) {
    m_value = textValue(value.toString());
    display(m_value);
}

bool MemoEdit::isPopupVisible() const {
    return m_popup && m_popup->isVisible();
}

void MemoEdit::showPopup(const QString& typed) {
    // The popup is built once and parented to the editor, so it is deleted with it. Being a
    // Qt::Popup, a click outside hides it. The filters watch the text's keys and the frame's Hide
    // event.
    if (!m_popup) {
        m_popup = new QFrame(this, Qt::Popup);
        m_popup->setObjectName(QStringLiteral("memoPopup"));
        m_popup->setFrameShape(QFrame::Box);
        auto* layout = new QVBoxLayout(m_popup);
        layout->setContentsMargins(1, 1, 1, 1);
        m_text = new QPlainTextEdit(m_popup);
        m_text->setObjectName(QStringLiteral("memoMetin"));
        layout->addWidget(m_text);
        m_text->installEventFilter(this);
        m_popup->installEventFilter(this);
    }
    m_text->setAccessibleName(accessibleName());
    m_text->setReadOnly(m_valueReadOnly);
    // A typed character continues the stored text. The document counts as modified only when
    // something was typed, so opening and closing without a change emits nothing.
    m_text->setPlainText(m_value.toString() + (m_valueReadOnly ? QString() : typed));
    m_text->moveCursor(QTextCursor::End);
    m_text->document()->setModified(!typed.isEmpty() && !m_valueReadOnly);
    m_cancelled = false;

    // The popup is at least 320 pixels wide and 160 high, and sits under the field. It is moved
    // above the field when it would pass the screen's bottom, and kept horizontally inside the
    // screen.
    QSize size(qMax(width(), 320), 160);
    QPoint at = mapToGlobal(QPoint(0, height()));
    if (const QScreen* s = screen()) {
        const QRect area = s->availableGeometry();
        if (at.y() + size.height() > area.bottom())
            at.setY(mapToGlobal(QPoint(0, 0)).y() - size.height());
        at.setX(qBound(area.left(), at.x(), qMax(area.left(), area.right() - size.width())));
    }
    m_popup->setGeometry(QRect(at, size));
    m_popup->show();
    m_text->setFocus(Qt::PopupFocusReason);
}

void MemoEdit::commit() {
    // Hiding the popup triggers popupClosed() through the event filter, which keeps the text.
    if (isPopupVisible()) m_popup->hide();
}

void MemoEdit::popupClosed() {
    // The modified flag is cleared so that a second Hide does not emit again.
    if (m_cancelled || !m_text->document()->isModified()) return;
    m_text->document()->setModified(false);
    QString text = m_text->toPlainText();
    // Keep the line breaks of the stored text's kind.
    if (m_value.toString().contains(QStringLiteral("\r\n")))
        text.replace(u'\n', QStringLiteral("\r\n"));
    const QVariant value = textValue(text);
    if (value == m_value) return;
    m_value = value;
    display(m_value);
    Q_EMIT valueEdited(m_value);
}

void MemoEdit::keyPressEvent(QKeyEvent* event) {
    const bool alt = event->modifiers() & Qt::AltModifier;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    if (event->key() == Qt::Key_F4 || (alt && event->key() == Qt::Key_Down)) {
        showPopup();
        return;
    }
    const QString text = event->text();
    // A printable key without Alt or Ctrl opens the drop-down with that character typed. On a
    // read-only memo the key goes to the read-only line instead.
    if (!alt && !ctrl && !text.isEmpty() && text[0].isPrint() && !m_valueReadOnly) {
        showPopup(text);
        return;
    }
    QLineEdit::keyPressEvent(event);
}

bool MemoEdit::eventFilter(QObject* watched, QEvent* event) {
    // Every way the popup closes (a click outside, Esc, Ctrl+Enter, commit()) arrives here as a
    // Hide event.
    if (watched == m_popup && event->type() == QEvent::Hide) {
        popupClosed();
    } else if (watched == m_text && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Esc marks the edit as cancelled before hiding, so popupClosed() drops the changes. A
        // plain Enter is not filtered and starts a new line.
        if (key->key() == Qt::Key_Escape) {
            m_cancelled = true;
            m_popup->hide();
            return true;
        }
        if (isEnter(key) && (key->modifiers() & Qt::ControlModifier)) {
            m_popup->hide();
            return true;
        }
    }
    return QLineEdit::eventFilter(watched, event);
}

}  // namespace ui
