#pragma once

#include <QColor>
#include <QComboBox>
#include <QIcon>
#include <QList>
#include <QVariant>

namespace ui {

// One entry of a CodeCombo: the value stored, the text shown and its icon.
struct CodeItem {
    QVariant value;
    QString text;
    QIcon icon;
};

// Text codes whose stored value is also the shown text ("ALIŞ", "FATURA", ...), each with a
// badge icon of its initials.
QList<CodeItem> codeItems(const QStringList& values);

// A small rounded badge with up to two letters, drawn in the given colour; for code icons.
// Without a colour one is chosen from the letters, so equal codes look alike everywhere.
QIcon badgeIcon(const QString& letters, const QColor& color = QColor());

// An image combo box: picks one of fixed codes, shown by text and icon, and stores the code's
// value. While empty it shows "Seçiniz ..."; Delete empties it. A stored value that is not
// among the codes is shown as it is (without an icon) and kept until the user picks another.
class CodeCombo : public QComboBox {
    Q_OBJECT
  public:
    explicit CodeCombo(QWidget* parent = nullptr);

    void setCodes(const QList<CodeItem>& items);
    const QList<CodeItem>& codes() const { return m_items; }

    QVariant value() const { return m_value; }
    void setValue(const QVariant& value);  // shows a value; emits nothing
    // A pick takes effect at once; nothing is left to confirm.
    void commit() {}
    void clearValue();

    static inline const QString kEmptyText = QStringLiteral("Seçiniz ...");

  Q_SIGNALS:
    // The user picked a code or emptied the field.
    void valueEdited(const QVariant& value);

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    int indexOf(const QVariant& value) const;
    void display();
    void change(const QVariant& value);

    QList<CodeItem> m_items;
    QVariant m_value;
};

}  // namespace ui
