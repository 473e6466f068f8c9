#pragma once

#include <QApplication>

namespace app {

// The program's application object. Qt cannot carry an exception out of an event handler: one
// that escapes ends the program. Every action shows its own errors (ui::runShowingErrors); this
// is the last safety net behind them, so that a database error nobody caught stops only the
// action that raised it: it is shown in the general error display and written to the standard
// error stream, and the program goes on.
class GuardedApplication : public QApplication {
  public:
    GuardedApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

    // What an escaped exception looks like to the user, and the line written for it.
    static void reportEscaped(std::exception_ptr error);
};

}  // namespace app
