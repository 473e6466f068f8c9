#include <QApplication>
#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>
#include <memory>

#include "admin_commands.h"
#include "report_command.h"

int main(int argc, char** argv) {
    std::unique_ptr<QCoreApplication> app;
    QStringList args;
    for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    if (admin::isReportCommand(args)) {
        // Reports are laid out and painted with fonts, which takes a GUI application; from a
        // terminal nothing is shown, so no display is needed unless the user names a platform.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("zarvo-admin"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    const int status = admin::run(QCoreApplication::arguments().mid(1), out, err);
    out.flush();
    err.flush();
    return status;
}
