#include "ui/error_display.h"

#include "core/dialogs.h"
#include "data/row_set.h"
#include "fb/error.h"

namespace ui {

void showDatabaseError(const fb::DbError& error) {
    if (const auto* conflict = dynamic_cast<const data::RowConflict*>(&error)) {
        if (conflict->deleted()) {
            core::Dialogs::current().message(QStringLiteral("Uyarı"), error.text(),
                                             core::Dialogs::Icon::Warning);
            return;
        }
        // The user's values stay on screen unless the user asks for the stored ones.
        if (core::Dialogs::current().ask(
                QStringLiteral("Uyarı"),
                error.text() + QStringLiteral("\n\nKaydın şimdiki hâlini görmek ister misiniz? "
                                              "(Hayır: yazdıklarınız ekranda kalır.)"),
                core::Dialogs::Icon::Warning))
            runShowingErrors([conflict] { conflict->showStoredValues(); });
        return;
    }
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
