#pragma once

#include <QLineEdit>
#include <QString>
#include <QVector>

namespace ui {

// An edit mask in the notation the windows are designed with: "<mask>;<save literals>;<blank>",
// for example "!\(999\)000-0000;1;_" (three optional digits in brackets, three digits, a dash,
// four digits; literals stored with the value; '_' marks an empty place).
//
// Mask characters: 0 digit, 9 optional digit, # optional digit or sign, L letter, l optional
// letter, A letter or digit, a optional letter or digit, C any character, c optional any
// character, > upper case from here, < lower case from here, <> no case change, \x the literal
// x, / the date separator ("."), : the time separator, _ a blank literal, ! (ignored: places
// are never shifted). Everything else is a literal. The last two fields may be left out
// (literals saved, blank '_').
class EditMask {
  public:
    struct Place {
        bool literal = false;
        QChar ch;  // the literal, or the place's mask character for Qt
    };

    EditMask() = default;
    static EditMask parse(const QString& text);

    bool isEmpty() const { return m_places.isEmpty(); }
    const QVector<Place>& places() const { return m_places; }
    bool savesLiterals() const { return m_saveLiterals; }
    QChar blank() const { return m_blank; }
    // The same mask in QLineEdit::setInputMask notation.
    const QString& qtInputMask() const { return m_qtMask; }

    // The stored value of a shown text (one character per place, blanks as blank()): literals
    // kept when the mask saves them, empty places as spaces. A text with no place filled is
    // empty: an untouched mask stores nothing.
    QString valueOf(const QString& shown) const;
    // The shown text for a value in the stored form, one character per place, so that a space
    // in a place stays an empty place instead of shifting the characters after it. A value of
    // any other form comes back unchanged (QLineEdit then fits it to the mask).
    QString shownOf(const QString& value) const;

  private:
    QVector<Place> m_places;
    bool m_saveLiterals = true;
    QChar m_blank = u'_';
    QString m_qtMask;
};

// A line edit that takes input through an EditMask and gives the stored value. The value
// changes when the user confirms what was typed (Enter, leaving the field, commit()); only then
// is valueEdited emitted, and only when the value differs from before.
class MaskedEdit : public QLineEdit {
    Q_OBJECT
  public:
    explicit MaskedEdit(QWidget* parent = nullptr);
    MaskedEdit(const QString& mask, QWidget* parent = nullptr);

    void setEditMask(const QString& mask);
    const EditMask& editMask() const { return m_mask; }

    // The stored value as a text: empty while no place is filled, null QVariant then.
    QVariant value() const { return m_value; }
    QString valueText() const { return m_value.toString(); }
    // Shows a value; emits nothing.
    void setValue(const QVariant& value);
    // Takes what was typed as the value.
    void commit();

  Q_SIGNALS:
    void valueEdited(const QVariant& value);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    QString typedValue() const;

    EditMask m_mask;
    QVariant m_value;
};

}  // namespace ui
