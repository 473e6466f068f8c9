#pragma once

#include <QString>
#include <functional>

#include "data/company_data.h"
#include "data/credential_store.h"
#include "data/registry_data.h"
#include "data/schema_upgrade.h"

namespace data {

// What the login window holds when "&Tamam" is pressed.
struct LoginForm {
    QString company;
    QString user;
    QString password;
    bool remember = false;
};

// How a login attempt ended, so the window knows where to put the focus.
enum class LoginResult {
    Silent,         // unknown company code, empty user name or password: nothing happens
    WrongUser,      // "Yanlış Kullanıcı Adı" shown; focus to the user name
    WrongPassword,  // "Yanlış Şifre" shown; focus to the password
    Failed,         // a database error was shown; the login window stays open
    LoggedIn,       // the company is open and the main window shown; close the login window
};

// What the login window shows when it opens: the remembered login of Acilis.ini, and the
// password from the credential store when the box was ticked.
struct RememberedLogin {
    bool remember = false;
    QString company;
    QString user;
    QString password;
};

// The login's surroundings: the settings and the credential store it uses, the registry's
// database folder, and the step that opens the main window.
struct LoginContext {
    RegistryData& registry;
    CompanyData& company;
    QString databaseFolder;
    QString acilisIni;  // <program folder>/Ayarlar/Acilis.ini
    QString dbAyarIni;  // <program folder>/Ayarlar/Db_Ayar.ini
    CredentialStore& store;
    std::function<void()> showMainWindow;
    // A company database older than the program is upgraded at an administrator's login, after
    // this backup (it returns the backup file and throws to stop), telling progress here; an
    // empty step says that the work is over.
    std::function<QString(const fb::ConnectParams& db, const QString& company,
                          const UpgradeProgress& progress)>
        backup = {};
    UpgradeProgress progress = {};
};

RememberedLogin readRememberedLogin(const QString& acilisIni, CredentialStore& store);

// The login of "&Tamam": looks up the company (exact code, first match) and the user (exact
// name), verifies the password (a plain password of an earlier version is replaced by its
// hash on success), brings the company database up to the program's schema version (only an
// administrator may, after a backup; a newer database is refused), opens it, shows the main window and remembers the login
// in Acilis.ini and the credential store. Messages go through core::Dialogs.
LoginResult login(LoginContext& ctx, const LoginForm& form);

// The credential store key of a remembered login password.
QString rememberedPasswordKey(const QString& company, const QString& user);

inline const QString kWrongUser = QStringLiteral("Yanlış Kullanıcı Adı");
inline const QString kWrongPassword = QStringLiteral("Yanlış Şifre");

}  // namespace data
