// A logged-in program for the tests of how the program ends: it logs in to the installation
// given on the command line, shows the main window with its pages, leaves an unsaved account
// movement in the movement transaction, says "HAZIR" on its standard output and runs until
// something ends it. Given the installation alone, it is the program at its login window
// instead (the registry open, nobody logged in).
#include <QCoreApplication>
#include <QTimer>
#include <cstdio>

#include "app/application.h"
#include "app/frmanaform.h"
#include "app/guarded_application.h"
#include "app/program_end.h"
#include "core/dialogs.h"
#include "core/paths.h"
#include "core/settingsfiles.h"
#include "data/connection_settings.h"
#include "data/login.h"
#include "fb/statement.h"

namespace {

// Nobody answers message boxes here: they are written out.
class PrintedDialogs : public core::Dialogs {
  public:
    void message(const QString& caption, const QString& text, Icon) override {
        std::fprintf(stderr, "%s: %s\n", qUtf8Printable(caption), qUtf8Printable(text));
    }
    bool ask(const QString& caption, const QString& text, Icon icon) override {
        message(caption, text, icon);
        return false;
    }
};

}  // namespace

int main(int argc, char** argv) {
    app::GuardedApplication application(argc, argv);
    if (argc == 2) {
        core::ProgramFolder::setOverride(QString::fromLocal8Bit(argv[1]));
        app::Application program;
        app::installProgramEnd();
        // Once the window is shown, and with it the registry opened.
        QTimer::singleShot(0, [] {
            std::printf("HAZIR\n");
            std::fflush(stdout);
        });
        program.login();
        app::finish(0);
    }
    if (argc != 5) {
        std::fprintf(stderr, "kullanım: %s KURULUM FIRMA KULLANICI SIFRE\n", argv[0]);
        return 2;
    }
    PrintedDialogs dialogs;
    core::Dialogs::install(&dialogs);
    core::ProgramFolder::setOverride(QString::fromLocal8Bit(argv[1]));

    data::RegistryData registry;
    data::CompanyData company;
    data::CredentialStore store(QStringLiteral("Zarvo Stok test"));
    std::unique_ptr<app::FRMANAFORM> main;
    app::installProgramEnd();

    using namespace core::settingsfiles;
    const QString folder = core::databaseFolder();
    const QString dbAyar = core::ProgramFolder::settingsFile(kDbAyar);
    registry.connectTo(data::connectParams(core::registryPath(folder), dbAyar, folder));
    data::LoginContext ctx{registry, company, folder, core::ProgramFolder::settingsFile(kAcilis), dbAyar,
                           store, [&] {
                               main = std::make_unique<app::FRMANAFORM>(registry, company);
                               app::installWindows(*main, registry, company);
                               main->show();
                           }};
    const data::LoginForm form{QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                               QString::fromLocal8Bit(argv[4]), false};
    if (data::login(ctx, form) != data::LoginResult::LoggedIn) return 3;
    app::reassertProgramEnd();
    main->showPage(1);

    fb::Transaction& tr = company.IBTransaction();
    fb::Statement::run(tr, QStringLiteral("INSERT INTO CARI_KART (ID, UNVANI) VALUES (GEN_ID(GEN_CARI_KART_ID, 1), 'Kaydedilmedi')"));
    fb::Statement::run(tr, QStringLiteral("INSERT INTO CARI_HAREKET (ID, CARI_KART_ID, TARIH, BORC_ALACAK, TUTAR, ISLEM_YERI) "
                                          "VALUES (GEN_ID(GEN_CARI_HAREKET_ID, 1), GEN_ID(GEN_CARI_KART_ID, 0), CURRENT_DATE, 'B', 100, 'CH')"));
    std::printf("HAZIR\n");
    std::fflush(stdout);
    const int status = QCoreApplication::exec();
    app::finish(status);
}
