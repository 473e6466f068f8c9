/*
 * Turns the design-time mask notation into a QLineEdit input mask plus a list of places, and
 * converts between the shown text and the stored value. EditMask::parse builds both together: each
 * literal or fillable character adds one Place and its Qt equivalent, while case switches add only
 * to the Qt mask. MaskedEdit keeps m_value apart from the text. setValue shows a value through
 * shownOf and clears the modified flag; commit, reached on Enter, on focus loss or directly, reads
 * the text back through valueOf and emits only on a change.
 */
#include "ui/masked_edit.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace ui {
namespace {

// Characters with a meaning in QLineEdit's mask notation; as literals they need a backslash.
bool isQtMaskSpecial(QChar c) {
    static const QString special = QStringLiteral("AaNnXx90Dd#HhBb><![]{}\\;");
    return special.contains(c);
}

QStringList splitFields(const QString& text) {
    QStringList fields;
    QString current;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A backslash is copied together with the next character, so "\;" stays inside the mask
        // field instead of splitting it.
        if (c == u'\\' && i + 1 < text.size()) {
            current += c;
            current += text[++i];
        } else if (c == u';') {
            fields << current;
            current.clear();
        } else {
            current += c;
        }
    }
    fields << current;
    return fields;
}

// The QLineEdit mask character of a place character, or a null QChar when c is not one.
QChar qtPlaceFor(QChar c) {
    switch (c.unicode()) {
        // The digit characters swap: a design '0' (required digit) becomes Qt '9', which QLineEdit
        // treats as required, and a design '9' becomes Qt '0', which is optional.
        case u'0':
            return u'9';
        case u'9':
            return u'0';
        case u'#':
            return u'#';
        case u'L':
            return u'A';
        case u'l':
            return u'a';
        case u'A':
            return u'N';
        case u'a':
            return u'n';
        case u'C':
            return u'X';
        case u'c':
            return u'x';
        default:
            return QChar();
    }
}

}  // namespace

EditMask EditMask::parse(const QString& text) {
    EditMask m;
    const QStringList fields = splitFields(text);
    // Saving literals is off only when the second field trims to exactly "0"; the blank is the
    // first character of the third field, and missing fields keep true and '_'.
    if (fields.size() > 1) m.m_saveLiterals = fields[1].trimmed() != u"0";
    if (fields.size() > 2 && !fields[2].isEmpty()) m.m_blank = fields[2][0];

    const QString& mask = fields[0];
    auto addLiteral = [&m](QChar c) {
        m.m_places.append({true, c});
        if (isQtMaskSpecial(c)) m.m_qtMask += u'\\';
        m.m_qtMask += c;
    };
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar c = mask[i];
        if (c == u'\\') {
            // A lone trailing backslash adds nothing.
            if (i + 1 < mask.size()) addLiteral(mask[++i]);
        } else if (c == u'!') {
            continue;
        } else if (c == u'<' && i + 1 < mask.size() && mask[i + 1] == u'>') {
            m.m_qtMask += u'!';
            ++i;
        } else if (c == u'>' || c == u'<') {
            m.m_qtMask += c;
        } else if (c == u'/') {
            addLiteral(u'.');
        } else if (c == u'_') {
            addLiteral(u' ');
        } else if (const QChar q = qtPlaceFor(c); !q.isNull()) {
            m.m_places.append({false, q});
            m.m_qtMask += q;
        } else {
            addLiteral(c);
        }
    }
    // The blank is given to Qt only when there are places; for example, "00/00" gives places
    // "99.99" and the Qt mask "99.99;_".
    if (!m.m_places.isEmpty()) m.m_qtMask += u';' + QString(m.m_blank);
    return m;
}

QString EditMask::valueOf(const QString& shown) const {
    QString out;
    bool filled = false;
    for (qsizetype i = 0; i < m_places.size(); ++i) {
        const Place& place = m_places[i];
        if (place.literal) {
            if (m_saveLiterals) out += place.ch;
            continue;
        }
        // A shown text shorter than the places counts as blank from the point where it ends.
        const QChar c = i < shown.size() ? shown[i] : m_blank;
        // For the mask "00/00" with literals saved, the shown text "12.__" stores "12.  ", while
        // "__.__" fills no place and stores the empty string.
        if (c == m_blank || c == u' ') {
            out += u' ';
        } else {
            out += c;
            filled = true;
        }
    }
    return filled ? out : QString();
}

QString EditMask::shownOf(const QString& value) const {
    qsizetype fillable = 0;
    for (const Place& p : m_places) fillable += p.literal ? 0 : 1;
    const qsizetype storedLength = m_saveLiterals ? m_places.size() : fillable;
    // A value of any other length is returned as it is; with literals saved, each literal must
    // also match, or the value is returned unchanged.
    if (value.size() != storedLength) return value;

    QString shown;
    qsizetype at = 0;
    for (const Place& place : m_places) {
        if (place.literal) {
            if (m_saveLiterals && value[at++] != place.ch) return value;
            shown += place.ch;
        } else {
            const QChar c = value[at++];
            // Stored spaces turn back into blanks, so "12.  " is shown as "12.__".
            shown += c == u' ' ? m_blank : c;
        }
    }
    return shown;
}

MaskedEdit::MaskedEdit(QWidget* parent) : QLineEdit(parent) {}

MaskedEdit::MaskedEdit(const QString& mask, QWidget* parent) : QLineEdit(parent) {
    setEditMask(mask);
}

void MaskedEdit::setEditMask(const QString& mask) {
    m_mask = EditMask::parse(mask);
    setInputMask(m_mask.qtInputMask());
    // The kept value is shown again under the new mask.
    setValue(m_value);
}

QString MaskedEdit::typedValue() const {
    return m_mask.isEmpty() ? text() : m_mask.valueOf(displayText());
}

void MaskedEdit::setValue(const QVariant& value) {
    const QString text = value.toString();
    // An empty text is stored as a null QVariant, matching what commit stores.
    m_value = text.isEmpty() ? QVariant() : QVariant(text);
    if (text.isEmpty())
        clear();
    else
        setText(m_mask.isEmpty() ? text : m_mask.shownOf(text));
    // Clearing the modified flag makes a commit after a programmatic setValue do nothing.
    setModified(false);
}

void MaskedEdit::commit() {
    // Only typing changes the value: a stored value the mask cannot show as it is (an older
    // form, say) is kept until the user edits it.
    if (!isModified()) return;
    // The flag is cleared first, so a focus loss right after Enter returns at once.
    setModified(false);
    const QString typed = typedValue();
    const QVariant value = typed.isEmpty() ? QVariant() : QVariant(typed);
    if (value == m_value) return;
    m_value = value;
    Q_EMIT valueEdited(m_value);
}

void MaskedEdit::keyPressEvent(QKeyEvent* event) {
    // Committing before the base class handles Enter means that anything reacting to Enter through
    // QLineEdit already sees the new value.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) commit();
    QLineEdit::keyPressEvent(event);
}

void MaskedEdit::focusOutEvent(QFocusEvent* event) {
    // A popup taking focus, such as a context menu, does not commit.
    if (event->reason() != Qt::PopupFocusReason) commit();
    QLineEdit::focusOutEvent(event);
}

}  // namespace ui
