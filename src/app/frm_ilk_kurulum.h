#pragma once

#include <QDialog>
#include <optional>

#include "data/installation.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace app {

// The first run: the program found no installation (no Ayarlar in its program folder) and
// offers to make one, with the same library code as "zarvo-admin init". Accepted once the
// installation is made; cancelling, or a failure, leaves nothing of it behind.
class Frm_Ilk_Kurulum : public QDialog {
    Q_OBJECT
  public:
    explicit Frm_Ilk_Kurulum(QWidget* parent = nullptr);

    QLineEdit* folderField() const { return m_folder; }
    QRadioButton* localChoice() const { return m_local; }
    QRadioButton* serverChoice() const { return m_server; }
    QLineEdit* databaseFolderField() const { return m_databaseFolder; }
    QLineEdit* serverPathField() const { return m_serverPath; }
    QLineEdit* databaseUserField() const { return m_databaseUser; }
    QLineEdit* databasePasswordField() const { return m_databasePassword; }
    QLineEdit* adminField() const { return m_admin; }
    QLineEdit* passwordField() const { return m_password; }
    QLineEdit* passwordAgainField() const { return m_passwordAgain; }
    QLineEdit* companyCodeField() const { return m_companyCode; }
    QLineEdit* companyTitleField() const { return m_companyTitle; }
    QCheckBox* demoBox() const { return m_demo; }
    QPushButton* okButton() const { return m_ok; }

    // Pressing "&Kur": checks the entries, then makes the installation while a progress window
    // shows its steps, and closes with Accepted when it is made.
    void kur();

    // What was made, once accepted: the login starts from these.
    QString companyCode() const { return m_made.companyCode; }
    QString adminName() const { return m_made.adminName; }

    // The folders that the program looks in for its settings at start (its own folder, when it
    // holds Ayarlar, and the per-user folder): an installation elsewhere would not be found.
    static bool isFoundAtStart(const QString& folder);

  public Q_SLOTS:
    void reject() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void chooseFolder(QLineEdit* field);
    void placeChanged();
    // The entries as settings, or a refusal told to the user (with the field focused).
    std::optional<data::InstallationSettings> settings();
    // Runs the creation off the window's thread so that the progress window keeps moving; true
    // when it was made, otherwise the failure was told.
    bool create(const data::InstallationSettings& s);
    QList<QWidget*> walkOrder() const;

    QLineEdit* m_folder;
    QPushButton* m_chooseFolder;
    QRadioButton* m_local;
    QRadioButton* m_server;
    QLineEdit* m_databaseFolder;
    QPushButton* m_chooseDatabaseFolder;
    QLineEdit* m_serverPath;
    QLineEdit* m_databaseUser;
    QLineEdit* m_databasePassword;
    QLineEdit* m_admin;
    QLineEdit* m_password;
    QLineEdit* m_passwordAgain;
    QLineEdit* m_companyCode;
    QLineEdit* m_companyTitle;
    QCheckBox* m_demo;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    bool m_databaseFolderTyped = false;
    bool m_busy = false;
    data::InstallationSettings m_made;
};

}  // namespace app
