#pragma once

#include <QObject>
#include <memory>

#include "app/frmanaform.h"
#include "data/company_data.h"
#include "data/credential_store.h"
#include "data/registry_data.h"
#include "reports/frm_datamodule_rapor.h"

namespace app {

// The running program: the data modules, created in order at start with no database open,
// the login and the main window it opens.
class Application : public QObject {
    Q_OBJECT
  public:
    Application();
    ~Application() override;

    // Shows the login modally; true when a login succeeded and the main window is shown.
    // Where there is no installation yet (no Ayarlar in the program folder) the first-run
    // window comes before it, and the login starts from the company and user it made;
    // cancelling that window ends the program as cancelling the login does.
    bool login();
    // True when the program folder holds Ayarlar.
    static bool isInstalled();
    // The normal end: closes the main window if it is still there and disconnects both
    // databases, committing what is open.
    void close();
    FRMANAFORM* mainWindow() const { return m_main.get(); }
    data::RegistryData& registry() { return m_registry; }
    data::CompanyData& company() { return m_company; }
    reports::Frm_DataModule_Rapor& reports() { return m_reports; }

  private:
    void showMainWindow();

    data::RegistryData m_registry;  // Frm_DataModule_Firma
    data::CompanyData m_company;    // Frm_DataModule
    reports::Frm_DataModule_Rapor m_reports{m_company, &m_registry};
    data::CredentialStore m_store;
    std::unique_ptr<FRMANAFORM> m_main;
};

// Installs the windows that the subsystems add to the main window (pages, administration
// windows). Each subsystem's windows are added here as they are built.
void installWindows(FRMANAFORM& main, data::RegistryData& registry, data::CompanyData& company);

}  // namespace app
