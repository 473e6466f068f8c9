/*
 * A combo box whose stored value is kept apart from its current index. display() shows m_value
 * with signals blocked, picking either an entry or a placeholder. change() is the only path that
 * emits valueEdited, and user picks, Delete and key moves all reach it. codeItems and badgeIcon
 * build the entries.
 */
#include "ui/code_combo.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QSignalBlocker>

#include "ui/property_list_support.h"

namespace ui {

// Takes the initials of the words, else the first two characters: "NAKIT ODEME" gives "NO", while
// "FATURA" gives "F" and then "FA". The value and the text are the same string.
QList<CodeItem> codeItems(const QStringList& values) {
    QList<CodeItem> items;
    for (const QString& v : values) {
        QString letters;
        for (const QString& word : v.split(u' ', Qt::SkipEmptyParts)) letters += word.left(1);
        if (letters.size() < 2) letters = v.left(2);
        items.append({v, v, badgeIcon(letters.left(2))});
    }
    return items;
}

QIcon badgeIcon(const QString& letters, const QColor& color) {
    QColor fill = color;
    if (!fill.isValid()) {
        // A fixed hash (qHash is seeded per process), so a code keeps its colour between runs.
        unsigned hash = 0;
        // For "AB": 65 * 31 + 66 = 2081, and 2081 % 360 gives hue 281. Overflow of the unsigned
        // sum wraps around.
        for (QChar c : letters) hash = hash * 31 + c.unicode();
        fill = QColor::fromHsv(int(hash % 360), 150, 170);
    }
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
    QFont font;
    font.setPixelSize(letters.size() > 1 ? 8 : 11);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, letters.toUpper());
    return QIcon(pixmap);
}

CodeCombo::CodeCombo(QWidget* parent) : QComboBox(parent) {
    setPlaceholderText(kEmptyText);
    view()->setObjectName(QStringLiteral("kodListesi"));
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // activated fires only for user picks, not for setCurrentIndex, so display() never triggers
    // it.
    connect(this, qOverload<int>(&QComboBox::activated), this,
            [this](int index) { change(m_items.value(index).value); });
}

// The entries are replaced silently; display() then looks up the stored value among the new codes.
void CodeCombo::setCodes(const QList<CodeItem>& items) {
    m_items = items;
    const QSignalBlocker block(this);
    clear();
    for (const CodeItem& item : items) addItem(item.icon, item.text);
    display();
}

int CodeCombo::indexOf(const QVariant& value) const {
    if (isEmptyValue(value)) return -1;
    for (int i = 0; i < m_items.size(); ++i)
        if (sameValue(m_items[i].value, value)) return i;
    return -1;
}

void CodeCombo::display() {
    const QSignalBlocker block(this);
    const int index = indexOf(m_value);
    // The placeholder shows whenever no entry is current: the empty text, or an unknown value.
    setPlaceholderText(index < 0 && !isEmptyValue(m_value) ? displayText(m_value) : kEmptyText);
    setCurrentIndex(index);
}

void CodeCombo::setValue(const QVariant& value) {
    m_value = isEmptyValue(value) ? QVariant() : value;
    display();
}

void CodeCombo::change(const QVariant& value) {
    // Compared before normalising, against the value held before the pick.
    const bool changed = !sameValue(value, m_value);
    m_value = isEmptyValue(value) ? QVariant() : value;
    display();
    if (changed) Q_EMIT valueEdited(m_value);
}

void CodeCombo::clearValue() {
    change(QVariant());
}

void CodeCombo::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Delete) {
        clearValue();
        return;
    }
    QComboBox::keyPressEvent(event);
    // Arrow keys and typed letters change the entry without a popup: that is a pick too.
    if (currentIndex() >= 0 && !sameValue(m_items.value(currentIndex()).value, m_value))
        change(m_items[currentIndex()].value);
}

}  // namespace ui
