#pragma once

#include <QDialog>

class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace ui {

class DataGrid;

// The column chooser "Kolon Gizle/Göster": a check list of the target list's columns in the
// list's order, ticked when shown. Ticking or clearing one shows or hides that column of the
// target at once; the target's layout file keeps the choice when its window stores it.
class Frm_Kolon_Ayarla : public QDialog {
    Q_OBJECT
  public:
    Frm_Kolon_Ayarla(DataGrid& target, QWidget* parent = nullptr);

    // Opens the chooser modally over the target's window; it is destroyed when closed.
    static void open(DataGrid& target);

    QListWidget* checkList() const { return m_list; }
    QPushButton* closeButton() const { return m_close; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void fill();
    void onItemChanged(QListWidgetItem* item);

    DataGrid& m_target;
    QListWidget* m_list;
    QPushButton* m_close;
};

}  // namespace ui
