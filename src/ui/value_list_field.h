#pragma once

#include <QComboBox>
#include <QStringList>
#include <QVariant>

namespace ui {

// Whether two list values are the same text regardless of letter case, by the Turkish pairs
// (I with ı, İ with i).
bool sameListText(const QString& a, const QString& b);

// Places a confirmed text first in a list: an entry equal to it regardless of letter case
// moves to the first place (keeping its own spelling), otherwise the text is inserted there.
// An empty text changes nothing.
void rememberValue(QStringList& values, const QString& text);

// A text field with a drop-down of the values used before (a recent-value list, one of the 32
// list files under Ayarlar by its number) and an ellipsis button that opens the list editor
// (Ctrl+Enter does the same).
//
// The field holds the window's own copy of the list: load() reads it from the file, every
// confirmed text (Enter while the drop-down is closed, or leaving the field) is remembered in
// it, and save() writes it back; nothing reaches the file without save() or editList().
class ValueListField : public QComboBox {
    Q_OBJECT
  public:
    explicit ValueListField(QWidget* parent = nullptr);
    explicit ValueListField(int listNumber, QWidget* parent = nullptr);

    void setListNumber(int listNumber);
    int listNumber() const { return m_listNumber; }
    QString listFile() const;

    // The window's copy, in list order; the drop-down shows it.
    const QStringList& values() const { return m_values; }
    void setValues(const QStringList& values);

    // Reads the list file into the copy. A file that does not exist is created empty and the
    // copy starts empty; if it cannot be created, the copy starts empty all the same.
    void load();
    void remember(const QString& text);
    // Writes the copy to the list file, replacing it. A file that cannot be written is
    // reported to the user (Dialogs) and false returned.
    bool save();
    // The ellipsis button: confirms the typed text, saves the list, opens the list editor and
    // waits for it, emits listEditorClosed (the window re-reads its row there), then loads the
    // list again. When the list cannot be saved (reported by save()) nothing else happens.
    void editList();
    QAction* ellipsisAction() const { return m_ellipsis; }

    // The field's text: a null QVariant when empty.
    QVariant value() const { return m_value; }
    void setValue(const QVariant& value);  // shows a text; emits nothing
    // Confirms the typed text: remembers it and, when it differs, makes it the value.
    void commit();

  Q_SIGNALS:
    void valueEdited(const QVariant& value);
    void listEditorClosed();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    void refill();

    int m_listNumber = 0;
    QStringList m_values;
    QVariant m_value;
    QAction* m_ellipsis = nullptr;
};

}  // namespace ui
