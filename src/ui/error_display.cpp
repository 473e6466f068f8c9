#include "ui/error_display.h"

#include "core/dialogs.h"
#include "fb/error.h"

namespace ui {

void showDatabaseError(const fb::DbError& error) {
    core::Dialogs::current().message(QStringLiteral("Hata"), error.text(),
                                     core::Dialogs::Icon::Error);
}

bool runShowingErrors(const std::function<void()>& action) {
    try {
        action();
        return true;
    } catch (const fb::DbError& e) {
        showDatabaseError(e);
        return false;
    }
}

}  // namespace ui
