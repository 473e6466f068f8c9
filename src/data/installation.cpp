/*
 * Builds a new installation on disk and in Firebird step by step. Each thing it makes is recorded
 * in an Undo list, so a thrown InstallationError or database error removes it again, newest first.
 * createInstallation first checks that the folder is free and points the program folder at it
 * through Installation. It then makes the folders, copies the report templates and writes the
 * settings files, and on a server may store the password in the credential store. Next it creates
 * the registry and, for a local folder, the empty company template, and adds the administrator and
 * an optional first company. Only when every step has passed does undo.done() keep the results.
 */
#include "data/installation.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <functional>
#include <optional>
#include <vector>

#include "core/inifile.h"
#include "core/paths.h"
#include "data/company_files.h"
#include "data/connection_settings.h"
#include "data/credential_store.h"
#include "data/demo_data.h"
#include "data/password.h"
#include "data/report_templates.h"
#include "data/schema.h"
#include "fb/statement.h"

namespace data {
namespace {

// Every failing step reports through this exception; as it unwinds createInstallation, Undo's
// destructor removes what had been made.
[[noreturn]] void fail(const QString& text) {
    throw InstallationError{text};
}

// The error text from core::IniFile::write becomes the InstallationError text, so a settings file
// that cannot be written aborts the installation.
void writeIni(const QString& path, const QString& section, const core::IniFile::Entries& entries) {
    QString error;
    if (!core::IniFile::write(path, section, entries, &error)) fail(error);
}

// The credential store answers through the application's own thread: asked from another one it
// never answers. Blocks until done; that thread must be running its event loop meanwhile.
void onStoreThread(const std::function<void()>& ask) {
    // Without an application object, or when already on its thread, the call runs directly: a
    // BlockingQueuedConnection to the calling thread itself would deadlock.
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) return ask();
    QMetaObject::invokeMethod(app, ask, Qt::BlockingQueuedConnection);
}

// Removes, on failure, everything that the installation made, newest first.
class Undo {
  public:
    Undo() = default;
    Undo(const Undo&) = delete;
    Undo& operator=(const Undo&) = delete;
    // Runs the recorded steps in reverse order unless done() was called, so something made later,
    // such as a file inside a new folder, goes before what holds it.
    ~Undo() {
        if (m_done) return;
        for (auto it = m_steps.rbegin(); it != m_steps.rend(); ++it) (*it)();
    }
    // Walks up from the absolute path to the first ancestor that exists, collecting only the
    // missing levels, outermost first. Example: for /a/b/c with only /a present, it records /a/b
    // and then /a/b/c. Undo reverses that, so /a/b/c is removed before /a/b, and a folder that
    // existed before is never removed.
    void mkpath(const QString& path) {
        QDir d(path);
        QStringList created;
        for (QString p = d.absolutePath(); !QFileInfo::exists(p); p = QFileInfo(p).path())
            created.prepend(p);
        if (!QDir().mkpath(path)) fail(QStringLiteral("Klasör oluşturulamadı: %1").arg(path));
        for (const QString& p : created) m_steps.push_back([p] { QDir(p).removeRecursively(); });
    }
    // Only registers the removal; createInstallation registers some files before writing them, so
    // a half-written file is also removed.
    void file(const QString& path) {
        m_steps.push_back([path] { QFile::remove(path); });
    }
    // A database here or on a server.
    void database(const fb::ConnectParams& params) {
        // The parameters are captured by value, so the removal uses the same connection settings
        // the creation used.
        m_steps.push_back([params] { data::removeDatabase(params); });
    }
    // A credential store entry: what it held before comes back, or it goes.
    void storedSecret(const QString& key, std::optional<QString> before) {
        // The inner lambda may capture by reference because onStoreThread blocks until it has run.
        m_steps.push_back([key, before] {
            onStoreThread([&key, &before] {
                const CredentialStore store;
                if (before)
                    store.write(key, *before);
                else
                    store.remove(key);
            });
        });
    }
    // Called as the last step of a successful installation, so the destructor then removes
    // nothing.
    void done() { m_done = true; }

  private:
    std::vector<std::function<void()>> m_steps;
    bool m_done = false;
};

// Keeps the database password in the credential store, where the program looks for it.
void storeDatabasePassword(Undo& undo, const QString& databaseFolder, const QString& password) {
    const QString key = databasePasswordKey(databaseFolder);
    QString old;
    CredentialStore::Result before = CredentialStore::Result::Unavailable;
    CredentialStore::Result written = CredentialStore::Result::Unavailable;
    QString error;
    // The read comes first, so the old value can be restored on undo. The error text is built
    // inside the same call because it comes from the store object that lives only there.
    onStoreThread([&] {
        const CredentialStore store;
        before = store.read(key, &old);
        if (before != CredentialStore::Result::Unavailable) written = store.write(key, password);
        error = QStringLiteral("%1 (%2)").arg(store.lastError(), store.lastDetail());
    });
    // Unavailable on the read means there is no store, and the write is not even tried; any write
    // result other than Ok aborts too.
    if (before == CredentialStore::Result::Unavailable || written != CredentialStore::Result::Ok)
        fail(QStringLiteral("Parola deposuna yazılamadı: %1").arg(error));
    // Registered only after a successful write. Ok on the read means a value existed and is
    // restored; any other result records none, so undo removes the key.
    undo.storedSecret(
        key, before == CredentialStore::Result::Ok ? std::optional<QString>(old) : std::nullopt);
}

}  // namespace

Installation::Installation(const QString& folder) : dir(QDir(folder).absolutePath()) {
    // Every later settings path formed through core::ProgramFolder, dbAyar included, now lies
    // under this folder.
    core::ProgramFolder::setOverride(dir);
}

QString Installation::dbAyar() const {
    return core::ProgramFolder::settingsFile(QStringLiteral("Db_Ayar.ini"));
}

QString Installation::databaseFolder() const {
    return core::databaseFolder();
}

fb::ConnectParams Installation::params(const QString& path) const {
    fb::ConnectParams p = data::connectParams(path, dbAyar(), databaseFolder());
    // While the installation is being made its password is not stored yet, so a non-empty one
    // given here replaces whatever connectParams found.
    if (!databasePassword.isEmpty()) p.password = databasePassword;
    return p;
}

fb::ConnectParams Installation::registry() const {
    return params(core::registryPath(databaseFolder()));
}

void checkNoInstallation(const QString& folder, const QString& databaseFolder) {
    const QString dir = QDir(folder).absolutePath();
    // An empty database folder means <folder>/Veri, as in createInstallation. The registry file is
    // looked up only for a local folder, because QFileInfo cannot see a server path.
    const QString dbDir = databaseFolder.isEmpty() ? dir + QStringLiteral("/Veri") : databaseFolder;
    if (QFileInfo::exists(dir + QStringLiteral("/Ayarlar/Db_Ayar.ini")) ||
        (!core::isServerPath(dbDir) && QFileInfo::exists(core::registryPath(dbDir))))
        fail(QStringLiteral("Bu klasörde zaten bir kurulum var: %1").arg(dir));
}

void addUser(fb::Transaction& tr, const QString& name, const QString& password, bool admin) {
    if (name.isEmpty()) fail(QStringLiteral("Kullanıcı adı boş olamaz."));
    // The name is checked inside the caller's transaction by exact match. The row is not committed
    // here, and YONETICI holds the text "True" or "False", which login compares against "True".
    const fb::Value existing = fb::Statement::scalar(
        tr, QStringLiteral("SELECT COUNT(*) FROM KULLANICI WHERE KULLANICI_ADI = :AD"),
        {{QStringLiteral("AD"), name}});
    if (existing.toLongLong() > 0) fail(QStringLiteral("Bu kullanıcı zaten var: %1").arg(name));
    fb::Statement::run(
        tr,
        QStringLiteral("INSERT INTO KULLANICI (ID, KULLANICI_ADI, SIFRE, YONETICI, EKLE, DEGISTIR, "
                       "SIL, INCELE) VALUES (:ID, :AD, :SIFRE, :YONETICI, '', '', '', '')"),
        {{QStringLiteral("ID"), fb::nextValue(tr, QStringLiteral("GEN_FIRMA_TANIM_ID"))},
         {QStringLiteral("AD"), name},
         {QStringLiteral("SIFRE"), data::hashPassword(password)},
         {QStringLiteral("YONETICI"), admin ? QStringLiteral("True") : QStringLiteral("False")}});
}

void addCompanyRow(fb::Transaction& tr, const QString& code, const QString& title,
                   const QString& dataYol) {
    fb::Statement::run(
        tr,
        QStringLiteral("INSERT INTO FIRMA_TANIM (ID, FIRMA_KODU, UNVANI, DATA_YOL) "
                       "VALUES (:ID, :KOD, :UNVAN, :YOL)"),
        {{QStringLiteral("ID"), fb::nextValue(tr, QStringLiteral("GEN_FIRMA_TANIM_ID"))},
         {QStringLiteral("KOD"), code},
         {QStringLiteral("UNVAN"), title},
         {QStringLiteral("YOL"), dataYol}});
}

QString addCompany(const Installation& inst, fb::Database& registry, const QString& code,
                   const QString& title) {
    // A candidate name is taken when a file of that name is in the folder or a registry row's
    // DATA_YOL matches it regardless of letter case.
    if (code.isEmpty()) fail(QStringLiteral("Firma Kodu boş bırakılamaz"));
    const QString folder = inst.databaseFolder();
    fb::Transaction tr(registry);
    auto taken = [&](const QString& name) {
        return data::companyDatabaseExists(folder, name) ||
               fb::Statement::scalar(
                   tr,
                   QStringLiteral(
                       "SELECT COUNT(*) FROM FIRMA_TANIM WHERE UPPER(DATA_YOL) = UPPER(:N)"),
                   {{QStringLiteral("N"), name}})
                       .toLongLong() > 0;
    };
    const QString name = data::newCompanyDatabaseName(QDateTime::currentDateTime(), taken);
    // The database is made before the row. If the row cannot be written or committed, the database
    // is removed and the same exception goes on.
    data::createCompanyDatabase(folder, name, inst.params(folder));
    try {
        addCompanyRow(tr, code, title, name);
        tr.commit();
    } catch (...) {
        data::removeDatabase(inst.params(core::companyDatabasePath(folder, name)));
        throw;
    }
    return name;
}

InstallationResult createInstallation(const InstallationSettings& settings,
                                      const InstallationProgress& progress) {
    const auto step = [&progress](const QString& text) {
        if (progress) progress(text);
    };
    // Computes the same default database folder that checkNoInstallation uses, so both look at the
    // same place.
    const QString dir = QDir(settings.folder).absolutePath();
    const QString dbDir =
        settings.databaseFolder.isEmpty() ? dir + QStringLiteral("/Veri") : settings.databaseFolder;
    // On a server the databases are made through the server, in a folder of the server's
    // machine that must exist there; the server builds every company from the schema, so it
    // keeps no empty template.
    const bool onServer = core::isServerPath(dbDir);
    checkNoInstallation(dir, dbDir);
    // Constructed only after the check passes, so a folder already in use never becomes the
    // program folder.
    Installation inst(dir);
    if (onServer) inst.databasePassword = settings.databasePassword;

    // Declared before the first change, so any throw from here on reaches its destructor.
    Undo undo;
    step(QStringLiteral("Klasörler oluşturuluyor..."));
    for (const QString& sub :
         {QStringLiteral("/Ayarlar"), QStringLiteral("/Rapor/Cari"), QStringLiteral("/Rapor/Stok")})
        undo.mkpath(dir + sub);
    if (!onServer) undo.mkpath(dbDir + QStringLiteral("/Bos_Data"));

    step(QStringLiteral("Rapor şablonları kopyalanıyor..."));
    // Only the templates actually copied are returned and registered; ones already there stay, and
    // the count goes into the result.
    const QStringList copied = installReportTemplates(dir, shippedReportTemplates());
    for (const QString& file : copied) undo.file(file);

    step(QStringLiteral("Ayar dosyaları yazılıyor..."));
    // Registered before the write, so a partly written Db_Ayar.ini is removed on failure too.
    undo.file(inst.dbAyar());
    core::IniFile::Entries dbYol{
        {QStringLiteral("Veri Tabani Yol"), onServer ? dbDir : QDir(dbDir).absolutePath()}};
    if (!settings.databaseUser.isEmpty())
        dbYol.append({QStringLiteral("Kullanici"), settings.databaseUser});
    writeIni(inst.dbAyar(), QStringLiteral("DB_YOL"), dbYol);
    const QString ozel = core::ProgramFolder::settingsFile(QStringLiteral("OzelAlanlar.ini"));
    undo.file(ozel);
    writeIni(ozel, QStringLiteral("ACILIS"), {{QStringLiteral("CARI"), QString()}});
    writeIni(ozel, QStringLiteral("OZEL_ALAN"),
             {{QStringLiteral("OZEL_ALAN1"), QString()},
              {QStringLiteral("OZEL_ALAN2"), QString()},
              {QStringLiteral("OZEL_ALAN3"), QString()}});

    if (onServer && !settings.databasePassword.isEmpty()) {
        step(QStringLiteral("Veri tabanı parolası parola deposuna kaydediliyor..."));
        storeDatabasePassword(undo, inst.databaseFolder(), settings.databasePassword);
    }

    step(QStringLiteral("Firma kayıtları veri tabanı (FIRMA.FDB) oluşturuluyor..."));
    const fb::ConnectParams registryParams = inst.registry();
    data::createDatabase(registryParams, data::Schema::Registry);
    // Registered only after creation succeeds, so a creation that throws leaves no removal step
    // for a database that is not there.
    undo.database(registryParams);
    if (!onServer) {
        step(QStringLiteral("Boş firma şablonu (Bos_Data/DATA.FDB) oluşturuluyor..."));
        const QString templ = core::templatePath(inst.databaseFolder());
        // A file that was there before is not ours to remove when the creation refuses it.
        const bool existed = QFileInfo::exists(templ);
        data::createDatabase(inst.params(templ), data::Schema::Company);
        if (!existed) undo.file(templ);
    }

    InstallationResult result{dir, inst.databaseFolder(), QString(), int(copied.size())};
    // Declared after undo, so on a throw this connection is destroyed before Undo's destructor
    // removes the databases.
    fb::Database registry = fb::Database::attach(registryParams);
    {
        step(QStringLiteral("Yönetici kullanıcı ekleniyor..."));
        fb::Transaction tr(registry);
        addUser(tr, settings.adminName, settings.adminPassword, true);
        tr.commit();
    }
    if (!settings.companyCode.isEmpty()) {
        step(QStringLiteral("Firma veri tabanı oluşturuluyor..."));
        result.companyDatabase =
            addCompany(inst, registry, settings.companyCode, settings.companyTitle);
        const fb::ConnectParams company =
            inst.params(core::companyDatabasePath(inst.databaseFolder(), result.companyDatabase));
        // addCompany already cleans up its own failures; this entry covers failures after it
        // returns, such as in filling the demo data.
        undo.database(company);
        if (settings.demoData) {
            step(QStringLiteral("Örnek veriler yazılıyor..."));
            fb::Database db = fb::Database::attach(company);
            fillDemoCompany(db, QDate::currentDate());
        }
    }
    // Closed before done(), so a failure while closing still finds undo armed.
    registry.close();
    undo.done();
    return result;
}

}  // namespace data
