#pragma once

#include <QDialog>
#include <functional>
#include <optional>
#include <utility>

#include "data/company_data.h"
#include "data/credential_store.h"
#include "data/registry_data.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace app {

// The login window: company code, user name and password, the remember box, and the maker's
// contact panel. Shown modally at start; a successful login opens the company database and the
// main window (through showMainWindow) and closes this window with Accepted.
class Frm_Giris : public QDialog {
    Q_OBJECT
  public:
    Frm_Giris(data::RegistryData& registry, data::CompanyData& company,
              data::CredentialStore& store, std::function<void()> showMainWindow,
              QWidget* parent = nullptr);

    QComboBox* companyField() const { return m_company; }
    QLineEdit* userField() const { return m_user; }
    QLineEdit* passwordField() const { return m_password; }
    QCheckBox* rememberBox() const { return m_remember; }
    QPushButton* okButton() const { return m_ok; }

    // Pressing "&Tamam". Does nothing while a login is under way.
    void tamam();
    // True while the window waits for the registry, the company database or the credential
    // store; it takes no input then.
    bool isBusy() const { return m_busy; }
    // Starts from this company and user instead of the remembered ones, with the focus on the
    // password (after a first installation was made). Call before the window is shown.
    void preset(const QString& company, const QString& user);

  public Q_SLOTS:
    void reject() override;

  protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    class Busy;
    void prepare();

    data::RegistryData& m_registry;
    data::CompanyData& m_companyData;
    data::CredentialStore& m_store;
    std::function<void()> m_showMainWindow;
    QString m_databaseFolder;
    bool m_prepared = false;
    bool m_busy = false;
    std::optional<std::pair<QString, QString>> m_preset;

    QComboBox* m_company;
    QLineEdit* m_user;
    QLineEdit* m_password;
    QCheckBox* m_remember;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};

}  // namespace app
