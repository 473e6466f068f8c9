#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

#include "admin_commands.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zarvo-admin"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    const int status = admin::run(app.arguments().mid(1), out, err);
    out.flush();
    err.flush();
    return status;
}
