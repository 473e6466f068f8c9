#include "ui/error_display.h"

#include <QDebug>
#include <QString>
#include <QTimer>

#include "core/dialogs.h"
#include "data/row_set.h"
#include "fb/error.h"

namespace ui {
namespace {

std::function<int()>& reconnector() {
    static std::function<int()> f;
    return f;
}

// Yes connects again at once, and says how that went.
void offerReconnect(const fb::DbError& error) {
    core::Dialogs& dialogs = core::Dialogs::current();
    if (!dialogs.ask(QStringLiteral("Hata"),
                     error.text() + QStringLiteral("\n\nSunucuya yeniden bağlanılsın mı?"),
                     core::Dialogs::Icon::Error))
        return;
    try {
        const int lost = reconnector()();
        QString text = QStringLiteral("Veri tabanı bağlantısı yeniden kuruldu. Açık pencerede "
                                      "yazdıklarınız korundu; kaydetmek için yeniden kaydedin.");
        if (lost > 0)
            text += QStringLiteral("\n\nBağlantı kesildiğinde kaydedilmemiş %1 değişiklik sunucu "
                                   "tarafından geri alındı; bunları yeniden girmeniz gerekir.")
                        .arg(lost);
        dialogs.message(QStringLiteral("Bilgi"), text, core::Dialogs::Icon::Information);
    } catch (const fb::DbError& e) {
        dialogs.message(QStringLiteral("Hata"),
                        QStringLiteral("Sunucuya yeniden bağlanılamadı. Sunucu çalışıyor ve ağ "
                                       "bağlantısı varsa daha sonra yeniden deneyin.\n\n") + e.text(),
                        core::Dialogs::Icon::Error);
    }
}

// One action that meets a broken connection meets it at every later step too (leaving a
// page, then entering the next), and timers may meet it while the message is open: it is
// told at the first, and stays untold until the action has returned to the event loop.
void tellLostConnection(const fb::DbError& error) {
    static bool telling = false;
    if (telling) return;
    telling = true;
    if (reconnector())
        offerReconnect(error);
    else
        core::Dialogs::current().message(QStringLiteral("Hata"), error.text(), core::Dialogs::Icon::Error);
    QTimer::singleShot(0, [] { telling = false; });
}

}  // namespace

void setReconnect(std::function<int()> reconnect) {
    reconnector() = std::move(reconnect);
}

void showDatabaseError(const fb::DbError& error) {
    // The engine's own words stay out of the message box, but support may need them.
    if (!error.detail().isEmpty()) qWarning().noquote() << "Veri tabanı:" << error.detail();
    if (error.isConnectionLost()) return tellLostConnection(error);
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
