// zarvo-screenshots INSTALLATION OUTDIR COMPANY USER
// Shows the login window of the installation with the company and user filled in, saves it,
// logs in with the password from ZARVO_SCREENSHOT_PASSWORD and saves the main window.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <cstdio>

#include "app/application.h"
#include "app/frm_giris.h"
#include "core/display_format.h"
#include "core/paths.h"
#include "ui/message_dialogs.h"

namespace {

bool save(QWidget* w, const QString& path) {
    QApplication::processEvents();
    const QPixmap shot =
        w->screen()->grabWindow(0, w->frameGeometry().x(), w->frameGeometry().y(),
                                w->frameGeometry().width(), w->frameGeometry().height());
    return shot.save(path);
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
    QApplication::setApplicationDisplayName(QStringLiteral("Zarvo Stok 2.0.1"));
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
            if (main && save(main.get(), out + QStringLiteral("/anaform.png"))) status = 0;
            QApplication::quit();
        });
    });
    login.show();
    QApplication::exec();
    core::Dialogs::install(nullptr);
    return status;
}
