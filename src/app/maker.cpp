#include "app/maker.h"

#include <QDesktopServices>
#include <QUrl>

namespace app {

const Maker& maker() {
    static const Maker m{QStringLiteral(ZARVO_MAKER_NAME), QStringLiteral(ZARVO_MAKER_TELEPHONE),
                         QStringLiteral(ZARVO_MAKER_MOBILE), QStringLiteral(ZARVO_MAKER_WEB),
                         QStringLiteral(ZARVO_MAKER_MAIL)};
    return m;
}

void openMakerWeb() {
    QString address = maker().web;
    if (!address.contains(QLatin1String("://"))) address.prepend(QStringLiteral("https://"));
    QDesktopServices::openUrl(QUrl(address));
}

bool openMail(const QString& subject, const QString& encodedBody) {
    // Built as text and handed over unchanged: the body is encoded by the caller exactly as
    // the receiving mail program expects it.
    QString link = QStringLiteral("mailto:") + maker().mail + QStringLiteral("?subject=") + subject;
    if (!encodedBody.isNull()) link += QStringLiteral("&body=") + encodedBody;
    return QDesktopServices::openUrl(QUrl(link, QUrl::TolerantMode));
}

}  // namespace app
