/*
 * Runs the program's life cycle. login() shows the first-run window when the settings folder is
 * missing, then the login window, which calls showMainWindow once a login succeeds. showMainWindow
 * builds the main window, and installWindows hangs the administration windows and content pages on
 * it. close() tears down in the other order: the main window first, then the company and registry
 * databases.
 */
#include "app/application.h"

#include <QFileInfo>
#include <optional>
#include <utility>

#include "accounts/page_cari_hareketler.h"
#include "accounts/page_cari_hesaplar.h"
#include "accounts/page_vade_listesi.h"
#include "admin/frm_firma_tanimlari.h"
#include "admin/frm_kullanici.h"
#include "app/frm_giris.h"
#include "app/frm_ilk_kurulum.h"
#include "app/program_end.h"
#include "core/paths.h"
#include "stock/page_stok_hareketler.h"
#include "stock/page_stoklar.h"
#include "stock/stock_movement_support.h"
#include "stock/stock_links.h"
#include "trade/page_alislar.h"
#include "trade/page_satislar.h"
#include "trade/page_sevkiyat.h"
#include "trade/trade_links.h"
#include "ui/frm_tanimlar.h"

namespace app {

Application::Application() = default;

Application::~Application() {
    close();
}

void Application::close() {
    // The main window goes first, while both databases are still connected, because the windows
    // installed on it reach the data modules by reference.
    m_main.reset();
    try {
        m_company.disconnect();
    } catch (...) {
        // The program is ending; what could be committed was committed when the main window closed.
    }
    try {
        m_registry.disconnect();
    } catch (...) {
    }
    // abandon runs on both modules whether or not their disconnect threw.
    m_company.abandon();
    m_registry.abandon();
}

bool Application::isInstalled() {
    return QFileInfo(core::ProgramFolder::settingsFolder()).isDir();
}

bool Application::login() {
    // Holds the company code and administrator name made by the first-run window, so the login can
    // start from them.
    std::optional<std::pair<QString, QString>> made;
    if (!isInstalled()) {
        Frm_Ilk_Kurulum kurulum;
        if (kurulum.exec() != QDialog::Accepted) return false;
        made.emplace(kurulum.companyCode(), kurulum.adminName());
    }
    Frm_Giris giris(m_registry, m_company, m_store, [this] { showMainWindow(); });
    if (made) giris.preset(made->first, made->second);
    // Accepted alone is not enough: the main window must also have been built by the callback.
    return giris.exec() == QDialog::Accepted && m_main;
}

void Application::showMainWindow() {
    m_main = std::make_unique<FRMANAFORM>(m_registry, m_company);
    installWindows(*m_main, m_registry, m_company);
    // The first connections brought the database client's own handlers in.
    reassertProgramEnd();
    m_main->show();
}

void installWindows(FRMANAFORM& main, data::RegistryData& registry, data::CompanyData& company) {
    // Each administration window is built anew on every call and run modally; the captured data
    // modules must outlive the main window, as Application's members do.
    main.setAdminWindow(2, [&registry, &company](QWidget* parent) {
        admin::Frm_Firma_Tanimlari w(registry, parent);
        w.setOpenCompany(&company);
        w.exec();
    });
    main.setAdminWindow(3, [&registry](QWidget* parent) {
        admin::Frm_Kullanici w(registry, parent);
        w.exec();
    });
    main.setAdminWindow(
        10, [&company](QWidget* parent) { ui::Frm_Tanimlar::showDefinitions(company, parent); });

    main.setHomeContent(new accounts::Page_Vade_Listesi(company));
    main.setPage(1, new ContentPage(new accounts::Page_Cari_Hesaplar(company)));
    main.setPage(2, new ContentPage(new accounts::Page_Cari_Hareketler(company)));

    stock::registerStockWindows();
    stock::setAdministratorCheck([&registry] { return registry.checkAdministrator(); });
    // The stock page is kept in a pointer so the main window's barcode action can reach its
    // barkodOkut.
    auto* stocks = new stock::Page_Stoklar(company, registry);
    main.setPage(3, new ContentPage(stocks));
    main.setPage(4, new ContentPage(new stock::Page_Stok_Hareketler(company)));
    main.setBarcodeAction([stocks] { stocks->barkodOkut(); });

    trade::registerTradeWindows();
    main.setPage(5, new ContentPage(new trade::Page_Alislar(company)));
    main.setPage(6, new ContentPage(new trade::Page_Satislar(company)));
    main.setPage(7, new ContentPage(new trade::Page_Sevkiyat(company)));
}

}  // namespace app
