#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "app/application.h"
#include "app/guarded_application.h"
#include "app/program_end.h"
#include "ui/message_dialogs.h"

int main(int argc, char** argv) {
    app::GuardedApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zarvo Stok"));
    QApplication::setOrganizationName(QStringLiteral("Zarvo"));
    // No application display name: on X11 Qt appends it to every window title and message box
    // caption, and each window's caption is exactly its own. The task bar shows the windows'
    // titles.

    // Qt's own texts (Yes/No, file and print dialogs) in Turkish.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::Turkish, QLocale::Turkey), QStringLiteral("qtbase"),
                     QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);

    ui::MessageDialogs dialogs;
    core::Dialogs::install(&dialogs);

    app::Application program;
    app::installProgramEnd();
    if (!program.login()) {
        program.close();
        app::finish(0);  // the login was cancelled: the program ends
    }
    QApplication::setQuitOnLastWindowClosed(true);
    const int status = QApplication::exec();
    program.close();
    core::Dialogs::install(nullptr);
    app::finish(status);
}
