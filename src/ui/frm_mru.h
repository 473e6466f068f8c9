#pragma once

#include <QDialog>
#include <QStringList>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace ui {

// The recent-value list editor: edits one of the list files by hand. The list is read when the
// editor opens and written back, whole and in the order shown, whenever it closes ("Kapat",
// Esc or any other way); there is no leaving without saving. Values are added, replaced and
// deleted as the user says: duplicates are allowed and the order is the user's. A list file
// that cannot be written is reported (Dialogs) and the editor closes all the same, as it has
// no other way out.
class Frm_Mru : public QDialog {
    Q_OBJECT
  public:
    explicit Frm_Mru(int listNumber, QWidget* parent = nullptr);

    int listNumber() const { return m_listNumber; }
    QStringList values() const;

    // The buttons, by their texts "Yeni", "Ekle", "Güncelle", "Değiştir", "Sil".
    void newValue();
    void addValue();
    void takeSelected();
    void replaceTaken();
    void deleteSelected();

    void done(int result) override;

  private:
    QPushButton* button(const QString& text, const char* name);
    int selectedRow() const;

    int m_listNumber;
    QLineEdit* m_text;
    QListWidget* m_list;
    // Where "Güncelle" took a value from; "Değiştir" puts the text back there.
    int m_takenFrom = -1;
};

}  // namespace ui
