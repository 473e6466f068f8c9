/*
 * Resolves the user and password for a connection to a database path. The user comes from the
 * settings file or the environment. The password comes from the environment or from the credential
 * store.
 */
#include "data/connection_settings.h"

#include "core/inifile.h"
#include "core/paths.h"
#include "data/credential_store.h"

namespace data {

QString databasePasswordKey(const QString& databaseFolder) {
    return QStringLiteral("Veri tabanı: ") + databaseFolder;
}

fb::ConnectParams connectParams(const QString& databasePath, const QString& dbAyarIni,
                                const QString& databaseFolder) {
    fb::ConnectParams p;
    p.path = databasePath;
    p.user = core::IniFile::read(dbAyarIni, QStringLiteral("DB_YOL"), QStringLiteral("Kullanici"));
    if (p.user.isEmpty()) p.user = qEnvironmentVariable("ISC_USER");
    if (p.user.isEmpty()) p.user = QStringLiteral("SYSDBA");

    p.password = qEnvironmentVariable("ISC_PASSWORD");
    // A missing entry or an unavailable store leaves the password empty; only an Ok read sets it.
    if (p.password.isEmpty() && core::isServerPath(databasePath)) {
        QString secret;
        if (CredentialStore().read(databasePasswordKey(databaseFolder), &secret) ==
            CredentialStore::Result::Ok)
            p.password = secret;
    }
    return p;
}

}  // namespace data
