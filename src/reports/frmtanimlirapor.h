#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QComboBox;
class QFileSystemModel;
class QLabel;
class QListWidget;
class QPushButton;
class QTreeView;

namespace reports {

class Frm_DataModule_Rapor;

// The defined reports (Çıktı Tasarla), modal: a template file picked from any folder of any
// drive, opened in the report designer. Mode 1 starts in the account templates' folder, mode 2
// in the stock templates'. No dataset is bound here: the designer offers them as the last
// report left them.
class FRMTANIMLIRAPOR : public QDialog {
    Q_OBJECT
  public:
    enum Mode { Cari = 1, Stok = 2 };

    // rapor may be null ("Çıktı Tasarla" is then disabled).
    FRMTANIMLIRAPOR(int mode, Frm_DataModule_Rapor* rapor, QWidget* parent = nullptr);
    ~FRMTANIMLIRAPOR() override;

    // Opens the window modally on the program's report module; a new window each time.
    static void open(int mode, QWidget* parent = nullptr);
    // <program folder>/Rapor/Cari for mode 1, /Rapor/Stok for mode 2, /Rapor for any other.
    static QString startFolder(int mode);

    QString currentFolder() const { return m_folder; }
    // Goes to the folder: the drive that holds it, the tree and the file list follow.
    void setFolder(const QString& folder);
    // The template files of the current folder, by name.
    QStringList files() const;
    // The selected file's full path; empty when none is selected.
    QString selectedFile() const;
    // "Çıktı Tasarla": the designer on the selected file, or on an empty report.
    void design();

  private:
    void fillDrives();
    void driveChosen(int index);
    void listFiles();

    int m_mode;
    Frm_DataModule_Rapor* m_rapor;
    QString m_folder;
    QComboBox* m_drives = nullptr;
    QFileSystemModel* m_model = nullptr;
    QTreeView* m_tree = nullptr;
    QLabel* m_folderLabel = nullptr;
    QListWidget* m_files = nullptr;
    QPushButton* m_design = nullptr;
};

}  // namespace reports
