// zarvo-screenshots INSTALLATION OUTDIR COMPANY USER
// Shows the login window of the installation with the company and user filled in, saves it,
// logs in with the password from ZARVO_SCREENSHOT_PASSWORD and saves the main window, then the
// accounts page with balances, the statement of the account with the most hand-entered
// movements, and the movement window on one of them.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <functional>
#include <cstdio>

#include "accounts/frm_cari_hareket.h"
#include "accounts/page_cari_hesaplar.h"
#include "app/application.h"
#include "app/frm_giris.h"
#include "core/display_format.h"
#include "core/paths.h"
#include "data/row_set.h"
#include "fb/statement.h"
#include "ui/message_dialogs.h"

namespace {

bool save(QWidget* w, const QString& path) {
    QApplication::processEvents();
    const QPixmap shot =
        w->screen()->grabWindow(0, w->frameGeometry().x(), w->frameGeometry().y(),
                                w->frameGeometry().width(), w->frameGeometry().height());
    return shot.save(path);
}

// Runs `then` on the modal window that the next event loop shows, after it has settled.
void whenModal(int delay, std::function<void(QWidget*)> then) {
    QTimer::singleShot(delay, [then] { then(QApplication::activeModalWidget()); });
}

// The accounts page with balances, the statement window and the movement window, in turn;
// true when all three were saved.
bool accountScreens(app::FRMANAFORM& main, data::CompanyData& company, const QString& out) {
    main.showPage(1);
    auto* page = dynamic_cast<app::ContentPage<accounts::Page_Cari_Hesaplar>*>(main.page(1));
    if (!page) return false;
    accounts::Page_Cari_Hesaplar& accountsPage = *page->content();
    const qint64 account =
        fb::Statement::scalar(company.IBTransaction(),
                              QStringLiteral("select first 1 cari_kart_id from cari_hareket "
                                             "where islem_yeri = 'CH' group by cari_kart_id "
                                             "order by count(*) desc"),
                              {})
            .toLongLong();
    const fb::Value group = fb::Statement::scalar(
        company.IBTransaction(), QStringLiteral("select cari_grup_id from cari_kart where id = :ID"),
        {{QStringLiteral("ID"), account}});
    company.rowSet(QStringLiteral("Tbl_Cari_Grup_Liste")).locate(QStringLiteral("PR_ID"), group);
    company.rowSet(QStringLiteral("Tbl_Cari_Liste")).locate(QStringLiteral("ID"), account);
    accountsPage.bakiyeler();
    if (!save(&main, out + QStringLiteral("/cari_hesaplar.png"))) return false;

    bool saved = false;
    whenModal(800, [&](QWidget* statement) {
        auto* window = qobject_cast<accounts::Frm_Cari_Hareket*>(statement);
        if (!window) return;
        if (!save(window, out + QStringLiteral("/cari_hareket.png"))) return window->reject();
        company.rowSet(QStringLiteral("Tbl_Cari_Hareket"))
            .locate(QStringLiteral("ISLEM_YERI"), QStringLiteral("CH"));
        whenModal(800, [&, window](QWidget* movement) {
            saved = movement && save(movement, out + QStringLiteral("/cari_islem.png"));
            if (movement) movement->close();  // undoes nothing: nothing was typed
            QTimer::singleShot(300, window, [window] { window->reject(); });
        });
        window->updateMovement();
    });
    accountsPage.cariIslemler();
    return saved;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication qapp(argc, argv);
    if (argc != 5) {
        std::fprintf(stderr, "usage: zarvo-screenshots INSTALLATION OUTDIR COMPANY USER\n");
        return 2;
    }
    core::ProgramFolder::setOverride(QString::fromLocal8Bit(argv[1]));
    const QString out = QString::fromLocal8Bit(argv[2]);
    ui::MessageDialogs dialogs;
    core::Dialogs::install(&dialogs);

    data::RegistryData registry;
    data::CompanyData company;
    data::CredentialStore store;
    std::unique_ptr<app::FRMANAFORM> main;
    app::Frm_Giris login(registry, company, store, [&] {
        main = std::make_unique<app::FRMANAFORM>(registry, company);
        app::installWindows(*main, registry, company);
        main->show();
    });
    int status = 1;
    QTimer::singleShot(800, [&] {
        login.companyField()->setEditText(QString::fromLocal8Bit(argv[3]));
        login.userField()->setText(QString::fromLocal8Bit(argv[4]));
        login.passwordField()->setText(qEnvironmentVariable("ZARVO_SCREENSHOT_PASSWORD"));
        if (!save(&login, out + QStringLiteral("/giris.png"))) return;
        login.tamam();
        QTimer::singleShot(1500, [&] {
            if (main && save(main.get(), out + QStringLiteral("/anaform.png")) &&
                accountScreens(*main, company, out))
                status = 0;
            QApplication::quit();
        });
    });
    login.show();
    QApplication::exec();
    core::Dialogs::install(nullptr);
    return status;
}
