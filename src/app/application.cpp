#include "app/application.h"

#include "app/frm_giris.h"

namespace app {

Application::Application() = default;

Application::~Application() {
    m_main.reset();
    try {
        m_company.disconnect();
        m_registry.disconnect();
    } catch (...) {
        // The program is ending; what could be committed was committed when the main window closed.
    }
}

bool Application::login() {
    Frm_Giris giris(m_registry, m_company, m_store, [this] { showMainWindow(); });
    return giris.exec() == QDialog::Accepted && m_main;
}

void Application::showMainWindow() {
    m_main = std::make_unique<FRMANAFORM>(m_registry, m_company);
    installWindows(*m_main, m_registry, m_company);
    m_main->show();
}

void installWindows(FRMANAFORM&, data::RegistryData&, data::CompanyData&) {}

}  // namespace app
