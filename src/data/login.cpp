/*
 * Signs a user into a company. login reopens the registry's user and company row sets, matches the
 * form's company code and user name exactly, checks the password and turns a stored plain password
 * into a hash. connectCompany then opens the company database, upgrading or refusing one whose
 * schema version differs. Database errors show a message and give Failed, and a declined upgrade
 * gives Failed silently. Only after success is the main window shown and the remember choice
 * written, to the ACILIS section of the ini file and to the credential store, under the key
 * rememberedPasswordKey forms, where readRememberedLogin reads it back.
 */
#include "data/login.h"

#include <QDir>
#include <optional>

#include "core/dialogs.h"
#include "core/inifile.h"
#include "core/paths.h"
#include "data/connection_settings.h"
#include "data/password.h"
#include "fb/statement.h"

namespace data {
namespace {

const QString kSection = QStringLiteral("ACILIS");

// Linear scan; with duplicate values the first row wins, and -1 means none.
int findFirst(RowSet& rs, const QString& column, const QString& wanted) {
    const int c = rs.columnIndex(column);
    for (int r = 0; r < rs.rowCount(); ++r)
        if (rs.value(r, c).toString() == wanted) return r;  // exact: letter case counts
    return -1;
}

void showError(const QString& text) {
    core::Dialogs::current().message(QStringLiteral("Hata"), text, core::Dialogs::Icon::Error);
}

// Told once a run: the store is missing, so the password is simply not remembered.
void tellStoreUnavailable(const CredentialStore& store) {
    // Static, so the notice appears at most once per process however many logins fail to store.
    static bool told = false;
    if (told) return;
    told = true;
    QString text = QStringLiteral("Parolanız hatırlanmayacak: %1").arg(store.lastError());
    if (!store.lastDetail().isEmpty()) text += QStringLiteral("\n\nAyrıntı: ") + store.lastDetail();
    core::Dialogs::current().message(QStringLiteral("Bilgi"), text, core::Dialogs::Icon::Information);
}

// Thrown when the administrator chose not to upgrade now: nothing more to say.
struct UpgradeDeclined {};

// A database of another schema version than the program's is upgraded here or refused, before
// the company's row sets read anything from it.
void bringCompanyUpToDate(LoginContext& ctx, const fb::ConnectParams& params, const QString& company,
                          bool admin) {
    SchemaCheck check;
    {
        fb::Database db = fb::Database::attach(params);
        check = checkSchema(db, Schema::Company);
    }
    if (check.isCurrent()) return;
    // A newer schema is refused for everyone, administrators included, since no upgrade path
    // applies.
    if (check.isNewer()) throw fb::DbError(newerSchemaText(QStringLiteral("Bu firmanın veri tabanı"), check));
    const QString why =
        QStringLiteral("\"%1\" firmasının veri tabanı programın eski bir sürümüyle oluşturulmuş "
                       "(şema sürümü %2); bu program şema sürümü %3 ile çalışır ve veri tabanının "
                       "yükseltilmesi gerekir.")
            .arg(company)
            .arg(check.found)
            .arg(check.current);
    // A non-administrator gets a DbError, so login shows the reason and returns Failed.
    if (!admin)
        throw fb::DbError(why + QStringLiteral(" Yükseltmeyi yalnızca bir yönetici başlatabilir; "
                                               "yöneticinizin bir kez giriş yapması yeterli."));
    // Declining throws UpgradeDeclined, which login catches and turns into Failed without a
    // further message.
    if (!core::Dialogs::current().ask(
            QStringLiteral("Veri Tabanı Yükseltme"),
            why + QStringLiteral("\n\nÖnce veri tabanının bir yedeği alınacak, sonra yükseltilecek. "
                                 "Bu sırada firmayı başka kimse kullanmamalı.\n\nŞimdi yükseltilsin mi?"),
            core::Dialogs::Icon::Question))
        throw UpgradeDeclined{};
    QString backupFile;
    // The callback runs the backup; without ctx.backup it throws, so no upgrade happens unless a
    // backup was taken. backupFile keeps the path for the message that follows.
    bringUpToDate(
        params, Schema::Company,
        [&] {
            if (!ctx.backup)
                throw fb::DbError(QStringLiteral("Yedek alınamadığı için veri tabanı yükseltilmedi."));
            backupFile = ctx.backup(params, company, ctx.progress);
        },
        ctx.progress);
    if (ctx.progress) ctx.progress(QString());
    core::Dialogs::current().message(
        QStringLiteral("Bilgi"),
        QStringLiteral("Veri tabanı yükseltildi: şema sürümü %1.\n\nYükseltmeden önce alınan yedek: %2")
            .arg(check.current)
            .arg(QDir::toNativeSeparators(backupFile)),
        core::Dialogs::Icon::Information);
}

// Opens the company database; on a server, where the extension's letter case cannot be looked
// up, each spelling in turn while the file is not found.
void connectCompany(LoginContext& ctx, const QString& dataYol, const QString& company, bool admin) {
    // Only a missing-file error moves on to the next spelling; any other error, including one from
    // the upgrade, is rethrown at once. When every spelling is missing, the first error is
    // reported.
    const QStringList paths = core::companyDatabasePaths(ctx.databaseFolder, dataYol);
    std::optional<fb::DbError> first;
    for (const QString& path : paths) {
        try {
            const fb::ConnectParams params = connectParams(path, ctx.dbAyarIni, ctx.databaseFolder);
            bringCompanyUpToDate(ctx, params, company, admin);
            ctx.company.connectTo(params);
            return;
        } catch (const fb::DbError& e) {
            if (!e.isFileMissing()) throw;
            if (!first) first = e;  // the spelling the program creates names the file missing
        }
    }
    throw *first;
}

void rememberLogin(LoginContext& ctx, const LoginForm& form) {
    // The previous remembered company and user are read first. When remembering is switched off,
    // the password stored under their key can then be removed.
    const RememberedLogin before = readRememberedLogin(ctx.acilisIni, ctx.store);
    core::IniFile::Entries entries;
    if (form.remember) {
        // SIFRE is always written empty; the password goes only to the credential store.
        entries = {{QStringLiteral("ANIMSA"), QStringLiteral("True")},
                   {QStringLiteral("FIRMA"), form.company},
                   {QStringLiteral("KULLANICI"), form.user},
                   {QStringLiteral("SIFRE"), QString()}};
    } else {
        entries = {{QStringLiteral("ANIMSA"), QStringLiteral("False")},
                   {QStringLiteral("FIRMA"), QString()},
                   {QStringLiteral("KULLANICI"), QString()},
                   {QStringLiteral("SIFRE"), QString()}};
    }
    QString error;
    // A settings file that cannot be written only warns, since the login itself has already
    // succeeded.
    if (!core::IniFile::write(ctx.acilisIni, kSection, entries, &error))
        core::Dialogs::current().message(QStringLiteral("Uyarı"), error, core::Dialogs::Icon::Warning);

    CredentialStore::Result r;
    if (form.remember) {
        r = ctx.store.write(rememberedPasswordKey(form.company, form.user), form.password);
    } else {
        r = CredentialStore::Result::Ok;
        if (!before.company.isEmpty() || !before.user.isEmpty())
            r = ctx.store.remove(rememberedPasswordKey(before.company, before.user));
    }
    // The store being unavailable matters only when something was to be remembered.
    if (r == CredentialStore::Result::Unavailable && form.remember) tellStoreUnavailable(ctx.store);
}

}  // namespace

QString rememberedPasswordKey(const QString& company, const QString& user) {
    // Lengths first, so no company code and user name pair can pass for another.
    return QStringLiteral("Giriş %1:%2 %3:%4").arg(company.size()).arg(company).arg(user.size()).arg(user);
}

RememberedLogin readRememberedLogin(const QString& acilisIni, CredentialStore& store) {
    RememberedLogin r;
    const auto entries = core::IniFile::readSection(acilisIni, kSection);
    // Keys match regardless of letter case, and a missing key gives an empty text, so remember is
    // set only by exactly "True".
    auto get = [&](const QString& key) {
        for (const auto& [k, v] : entries)
            if (k.compare(key, Qt::CaseInsensitive) == 0) return v;
        return QString();
    };
    r.remember = get(QStringLiteral("ANIMSA")) == QLatin1String("True");
    r.company = get(QStringLiteral("FIRMA"));
    r.user = get(QStringLiteral("KULLANICI"));
    // "SIFRE" of an earlier version holds a reversible encoding: it is never read.
    if (r.remember) store.read(rememberedPasswordKey(r.company, r.user), &r.password);
    return r;
}

LoginResult login(LoginContext& ctx, const LoginForm& form) {
    RegistryData& reg = ctx.registry;
    try {
        RowSet& users = reg.Tbl_Kullanicilar();
        RowSet& companies = reg.Tbl_Firmalar();
        // Closing and reopening makes both row sets show the registry as it is now, including
        // users or companies added since the last attempt.
        users.close();
        users.open();
        companies.close();
        companies.open();

        const int companyRow = findFirst(companies, QStringLiteral("FIRMA_KODU"), form.company);
        // An unknown company, or an empty user name or password, returns Silent without any
        // message. The company is checked first.
        if (companyRow < 0) return LoginResult::Silent;
        if (form.user.isEmpty() || form.password.isEmpty()) return LoginResult::Silent;

        const int userRow = findFirst(users, QStringLiteral("KULLANICI_ADI"), form.user);
        if (userRow < 0) {
            core::Dialogs::current().message(QStringLiteral("Uyarı"), kWrongUser, core::Dialogs::Icon::Error);
            return LoginResult::WrongUser;
        }
        const QString stored = users.value(userRow, QStringLiteral("SIFRE")).toString();
        if (!verifyPassword(stored, form.password)) {
            core::Dialogs::current().message(QStringLiteral("Uyarı"), kWrongPassword, core::Dialogs::Icon::Error);
            return LoginResult::WrongPassword;
        }
        if (!isPasswordHash(stored)) {
            // A plain password left by an earlier version becomes a salted hash now.
            fb::Statement::run(reg.transaction(), QStringLiteral("UPDATE KULLANICI SET SIFRE = :H WHERE ID = :ID"),
                               {{QStringLiteral("H"), hashPassword(form.password)},
                                {QStringLiteral("ID"), users.value(userRow, QStringLiteral("ID"))}});
            // commitRetaining keeps the transaction that the row sets read through open, and
            // refresh makes the users row set show the new hash.
            reg.transaction().commitRetaining();
            users.refresh();
        }
        // The current rows are moved so that DATA_YOL below comes from the chosen company's row.
        companies.moveTo(companyRow);
        users.moveTo(userRow);

        connectCompany(ctx, companies.value(QStringLiteral("DATA_YOL")).toString(), form.company,
                       users.value(userRow, QStringLiteral("YONETICI")).toString() == QLatin1String("True"));
        // Set only after the company database has been opened and is current.
        reg.setLoggedIn(true);
    } catch (const fb::DbError& e) {
        showError(e.text());
        return LoginResult::Failed;
    } catch (const UpgradeDeclined&) {
        return LoginResult::Failed;
    }
    if (ctx.showMainWindow) ctx.showMainWindow();
    rememberLogin(ctx, form);
    return LoginResult::LoggedIn;
}

}  // namespace data
