#include "app/guarded_application.h"

#include <QtGlobal>

#include "core/dialogs.h"
#include "fb/error.h"

namespace app {

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        reportEscaped(std::current_exception());
        return false;
    }
}

void GuardedApplication::reportEscaped(std::exception_ptr error) {
    QString text;
    try {
        std::rethrow_exception(error);
    } catch (const fb::DbError& e) {
        text = e.text();
    } catch (const std::exception& e) {
        text = QStringLiteral("Beklenmeyen bir hata oluştu; işlem yarıda kaldı.\n\n%1")
                   .arg(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        text = QStringLiteral("Beklenmeyen bir hata oluştu; işlem yarıda kaldı.");
    }
    qCritical("zarvo-stok: yakalanmamış hata: %s", qUtf8Printable(text));
    // A handler that fails again while its message is shown (a paint event, say) would stack
    // message boxes without end: while one is up, further ones are only written out.
    static bool showing = false;
    if (showing) return;
    showing = true;
    core::Dialogs::current().message(QStringLiteral("Hata"), text, core::Dialogs::Icon::Error);
    showing = false;
}

}  // namespace app
