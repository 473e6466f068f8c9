/*
 * Implements the zarvo-admin command-line tool. run picks a handler by the first argument and
 * turns every caught failure into a message on err with exit status 1. Each handler parses its own
 * options with Args::parse and opens the installation with Installation::open. Most then attach to
 * the registry database, look companies up in FIRMA_TANIM, and turn a company's DATA_YOL into a
 * database path with core::companyDatabasePath. Usage errors leave a handler through fail(), which
 * throws Failure. Only check and upgrade return 1 themselves, when some database shows differences
 * or cannot be handled.
 */
#include "admin_commands.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <functional>
#include <map>
#include <optional>

#include "core/inifile.h"
#include "core/paths.h"
#include "data/backup.h"
#include "data/company_files.h"
#include "data/connection_settings.h"
#include "data/credential_store.h"
#include "data/installation.h"
#include "data/password.h"
#include "data/report_templates.h"
#include "data/schema.h"
#include "data/schema_upgrade.h"
#include "fb/script.h"
#include "fb/statement.h"
#include "admin_support.h"
#include "report_command.h"
#include "terminal.h"

namespace admin {
namespace {

// Help text that run prints: to err when no arguments are given, to out for --help, -h or help,
// and after the error line for an unknown command.
const char* const kUsage = R"(Kullanım: zarvo-admin KOMUT [SEÇENEKLER]

Kurulum ve bakım aracı.

Komutlar:
  init KLASÖR [--demo] [--admin-user AD] [--db-dir YOL]
      KLASÖR içinde yeni bir kurulum oluşturur: Ayarlar, Rapor/Cari, Rapor/Stok,
      veri tabanı klasörü (varsayılan KLASÖR/Veri) içinde FIRMA.FDB ve
      Bos_Data/DATA.FDB, ve yönetici kullanıcı (varsayılan ad YONETICI).
      --demo ile ayrıca "DEMO" kodlu örnek bir firma kurar. YOL bir sunucu yolu
      (sunucu:/klasör, sunucu/port:/klasör) olduğunda veri tabanları o sunucu
      üzerinden, sunucuda var olan klasörde oluşturulur; şablon gerekmez.
  company add KOD ÜNVAN [--dir KLASÖR]
      Yeni bir firma kaydı ve boş şablondan kopyalanan veri tabanını oluşturur.
  user add AD [--admin] [--dir KLASÖR]
      Yeni bir kullanıcı ekler; --admin ile yönetici yapar.
  check [KOD] [--dir KLASÖR] [--db DOSYA] [--sweep]
      Firma veri tabanındaki hesaplanmış değerleri (toplamlar, bakiyeler, üretilen
      hareketler) kurallara göre yeniden hesaplar ve her farkı yazar. KOD verilmezse
      bütün firmalar; --db ile doğrudan bir veri tabanı dosyası denetlenir. En eski
      etkin işlemle sonraki işlem arasındaki farkı da yazar; --sweep ile ardından
      artık kimsenin görmediği eski kayıt sürümlerini temizler (gfix -sweep).
  backup KOD [DOSYA] [--dir KLASÖR]
      KOD kodlu firmanın veri tabanının yedeğini DOSYA'ya, DOSYA verilmezse yedek
      klasörüne (Ayarlar/Yedek.ini, [YEDEK] Klasor=, varsayılan KLASÖR/Yedek) alır;
      yedeği geri yükleyip denetleyerek doğrular. Yedek klasöründe firmanın en yeni
      Sakla= (varsayılan 10) yedeği kalır, eskileri silinir.
  restore DOSYA KOD [--replace] [--dir KLASÖR]
      DOSYA'daki yedekten KOD kodlu yeni bir firma oluşturur. Firma zaten varsa
      --replace ile veri tabanını yedektekiyle değiştirir: önce yedekten yeni bir
      veri tabanı kurar, eskisinin yedeğini alır, sonra firmayı yenisine bağlar ve
      eskisini siler. Firma kullanımdayken değiştirilmez.
  upgrade KOD|--all [--dir KLASÖR]
      KOD kodlu firmanın (--all ile bütün firmaların) veri tabanını programın şema
      sürümüne yükseltir: programdan eski olanın önce yedeğini alır (backup gibi),
      sonra yükseltme adımlarını çalıştırır. Firma kayıtları (FIRMA.FDB) ve boş
      şablon da yükseltilir. Programdan yeni bir veri tabanına dokunulmaz. Veri
      tabanını başka biri kullanırken yükseltilmez.
  report KOD RAPOR [--account CARİ_KODU] [--item KODU] [--group AD]
         [--from gg.aa.yyyy --to gg.aa.yyyy] [--movement ID] [--dir KLASÖR]
         --pdf|--xlsx|--csv DOSYA
      Rapor menülerindeki RAPOR girişini KOD kodlu firmada programdaki sorgu ve
      şablonla çalıştırır ve PDF, Excel (.xlsx) ya da CSV dosyasına yazar.
      Raporların listesi ve seçenekler: zarvo-admin report --help
  db-password [--dir KLASÖR]
      Firebird sunucusu kullanan kurulumlarda veri tabanı parolasını masaüstünün
      parola deposuna kaydeder.

Parolalar: yönetici ve kullanıcı parolası ZARVO_ADMIN_PASSWORD, veri tabanı parolası
ZARVO_DB_PASSWORD ortam değişkeninden alınır; yoksa uçbirimde iki kez sorulur.
--dir verilmezse kurulum klasörü geçerli klasördür.

Çıkış durumu: yalnızca başarıda 0.
)";

// The environment variable wins and skips both prompts. An empty variable counts as unset, so an
// empty password can only be refused, never set from the environment.
QString askPasswordTwice(const char* envName, const QString& what) {
    const QString fromEnv = qEnvironmentVariable(envName);
    if (!fromEnv.isEmpty()) return fromEnv;
    const auto first = askHidden(QStringLiteral("%1: ").arg(what));
    // askHidden gives no value when there is no terminal to ask on, so the message points to the
    // environment variable instead.
    if (!first)
        fail(QStringLiteral("%1 sorulacak bir uçbirim yok; %2 ortam değişkeniyle verin.")
                 .arg(what, QString::fromLatin1(envName)));
    // Only the first answer is tested for emptiness; the second must equal it, so it cannot be
    // empty either.
    if (first->isEmpty()) fail(QStringLiteral("Parola boş olamaz."));
    const auto second = askHidden(QStringLiteral("%1 (tekrar): ").arg(what));
    // A missing second answer (no terminal) is reported the same way as a mismatch.
    if (!second || *second != *first) fail(QStringLiteral("Parolalar aynı değil."));
    return *first;
}

// Exactly one positional word, the folder, which is made absolute. For example, "init /srv/z"
// gives folder /srv/z, database folder /srv/z/Veri and admin name YONETICI.
int cmdInit(const QStringList& raw, QTextStream& out) {
    const Args a = Args::parse(raw, {QStringLiteral("--admin-user"), QStringLiteral("--db-dir")},
                               {QStringLiteral("--demo")});
    if (a.words.size() != 1) fail(QStringLiteral("init bir klasör bekliyor."));
    data::InstallationSettings s;
    s.folder = QDir(a.words[0]).absolutePath();
    // The --db-dir value is used as given, not made absolute, so a server path such as host:/dir
    // passes through unchanged.
    s.databaseFolder = a.value(QStringLiteral("--db-dir"), s.folder + QStringLiteral("/Veri"));
    s.adminName = a.value(QStringLiteral("--admin-user"), QStringLiteral("YONETICI"));
    // Asked only once it is clear that there is something to make.
    data::checkNoInstallation(s.folder, s.databaseFolder);
    s.adminPassword = askPasswordTwice(
        "ZARVO_ADMIN_PASSWORD", QStringLiteral("%1 kullanıcısının parolası").arg(s.adminName));
    // Without --demo the company code, title and demo flag keep their defaults in
    // InstallationSettings.
    if (a.has(QStringLiteral("--demo"))) {
        s.companyCode = QStringLiteral("DEMO");
        s.companyTitle = QStringLiteral("Demo Ticaret Ltd. Şti.");
        s.demoData = true;
    }
    const data::InstallationResult made = data::createInstallation(s);
    out << QStringLiteral("Kurulum oluşturuldu: %1\n").arg(made.folder);
    out << QStringLiteral("Veri tabanı klasörü: %1\n").arg(made.databaseFolder);
    out << QStringLiteral("Yönetici: %1\n").arg(s.adminName);
    // A count above zero reports the copied files. A warning is printed only when no templates
    // ship at all; if templates ship but none were copied, nothing is said.
    if (made.reportTemplates > 0)
        out << QStringLiteral("Rapor şablonları: %1 dosya kopyalandı\n").arg(made.reportTemplates);
    else if (data::shippedReportTemplates().isEmpty())
        out << QStringLiteral("Rapor şablonları bulunamadı; raporlar şablonlar Rapor klasörüne "
                              "konana kadar boş açılır.\n");
    // companyDatabase is the database name without extension, so .FDB is appended for display.
    if (s.demoData) out << QStringLiteral("Örnek firma: DEMO (%1.FDB)\n").arg(made.companyDatabase);
    return 0;
}

// Expects exactly three words: "add", the company code and the title. addCompany returns the
// database name that the output pairs with the code.
int cmdCompany(const QStringList& raw, QTextStream& out) {
    const Args a = Args::parse(raw, {QStringLiteral("--dir")}, {});
    if (a.words.size() != 3 || a.words[0] != QLatin1String("add"))
        fail(QStringLiteral("Kullanım: company add KOD ÜNVAN [--dir KLASÖR]"));
    const Installation inst = Installation::open(a);
    fb::Database registry = fb::Database::attach(inst.registry());
    const QString name = data::addCompany(inst, registry, a.words[1], a.words[2]);
    out << QStringLiteral("Firma eklendi: %1 (%2.FDB)\n").arg(a.words[1], name);
    return 0;
}

// Expects exactly "add" and a user name; --admin makes the new user an administrator.
int cmdUser(const QStringList& raw, QTextStream& out) {
    const Args a = Args::parse(raw, {QStringLiteral("--dir")}, {QStringLiteral("--admin")});
    if (a.words.size() != 2 || a.words[0] != QLatin1String("add"))
        fail(QStringLiteral("Kullanım: user add AD [--admin] [--dir KLASÖR]"));
    const Installation inst = Installation::open(a);
    fb::Database registry = fb::Database::attach(inst.registry());
    // The transaction is opened before the password is asked. commit is reached only after the
    // password is confirmed and addUser returns.
    fb::Transaction tr(registry);
    const QString password = askPasswordTwice(
        "ZARVO_ADMIN_PASSWORD", QStringLiteral("%1 kullanıcısının parolası").arg(a.words[1]));
    data::addUser(tr, a.words[1], password, a.has(QStringLiteral("--admin")));
    tr.commit();
    out << QStringLiteral("Kullanıcı eklendi: %1\n").arg(a.words[1]);
    return 0;
}

// Runs every check query against one company database; returns the number of differences.
// A query that fails on a damaged value counts as a difference and the others still run: the
// check is what finds damage, so damage must not stop it.
void reportTransactions(fb::Transaction& tr, const QString& label, QTextStream& out);
// Declared ahead so checkDatabase can call them before their definitions below.
bool sweep(const fb::ConnectParams& params, const QString& label, QTextStream& out);

// Each row a check query returns is one difference: column 0 names the value, column 1 is the
// expected and column 2 the found value. If one query yields 3 rows and another throws, the result
// is 4.
int checkDatabase(const fb::ConnectParams& params, const QString& label, QTextStream& out) {
    fb::Database db = fb::Database::attach(params);
    // A read-only snapshot transaction gives every check query the same stable view of the data,
    // even while others write.
    fb::Transaction tr(db, fb::TransactionOptions{.readOnly = true, .snapshot = true});
    int differences = 0;
    for (const fb::ScriptStatement& s : fb::splitScript(data::checkScript())) {
        try {
            fb::Statement q(tr, s.sql);
            q.execute();
            while (q.next()) {
                ++differences;
                out << QStringLiteral("%1: %2: beklenen %3, bulunan %4\n")
                           .arg(label, q.value(0).toString(), q.value(1).toString(),
                                q.value(2).toString());
            }
        } catch (const fb::DbError& e) {
            ++differences;
            // s.line is where the statement starts in the check script. Newlines in the engine's
            // message become spaces, so each failure stays on one output line.
            out << QStringLiteral("%1: denetim betiğinin %2. satırındaki sorgu çalışmadı: %3\n")
                       .arg(label, QString::number(s.line),
                            QString(e.text()).replace(QLatin1Char('\n'), QLatin1Char(' ')));
        }
    }
    // Runs in the same transaction after all check queries, and its output comes before the
    // summary line.
    reportTransactions(tr, label, out);
    out << QStringLiteral("%1: %2\n")
               .arg(label, differences == 0 ? QStringLiteral("fark yok")
                                            : QStringLiteral("%1 fark").arg(differences));
    return differences;
}

// A program that keeps a transaction open holds back the collection of every record version
// changed since: the distance from the oldest active transaction to the next one says how far.
void reportTransactions(fb::Transaction& tr, const QString& label, QTextStream& out) {
    fb::Statement q(tr, QStringLiteral("SELECT MON$OLDEST_ACTIVE, MON$NEXT_TRANSACTION FROM MON$DATABASE"));
    q.execute();
    // No row from MON$DATABASE means nothing is printed.
    if (!q.next()) return;
    const qint64 oldestActive = q.value(0).toLongLong();
    const qint64 next = q.value(1).toLongLong();
    // For example, oldest active 100 and next 150 print a gap of 50 transactions.
    out << QStringLiteral("%1: en eski etkin işlem %2, sonraki işlem %3 (arada %4 işlem)\n")
               .arg(label)
               .arg(oldestActive)
               .arg(next)
               .arg(next - oldestActive);
}

// Collects the old record versions that nobody can see any more (gfix -sweep, the engine's own
// tool), with the same user and password as the check.
bool sweep(const fb::ConnectParams& params, const QString& label, QTextStream& out) {
    // The user and password reach gfix through ISC_USER and ISC_PASSWORD rather than as arguments.
    // An empty value leaves whatever the inherited environment already holds.
    QProcess gfix;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!params.user.isEmpty()) env.insert(QStringLiteral("ISC_USER"), params.user);
    if (!params.password.isEmpty()) env.insert(QStringLiteral("ISC_PASSWORD"), params.password);
    gfix.setProcessEnvironment(env);
    // Merging stderr into stdout lets readAll collect gfix's error text together with its normal
    // output.
    gfix.setProcessChannelMode(QProcess::MergedChannels);
    gfix.start(QStringLiteral("gfix"), {QStringLiteral("-sweep"), params.path});
    // waitForFinished(-1) waits without a time limit. Success needs a normal exit with code 0; a
    // crash or a failure to start counts as failure.
    const bool ok = gfix.waitForFinished(-1) && gfix.exitStatus() == QProcess::NormalExit &&
                    gfix.exitCode() == 0;
    // When gfix said nothing, for example because it could not be started, QProcess's errorString
    // is shown instead.
    const QString said = QString::fromLocal8Bit(gfix.readAll()).trimmed();
    out << QStringLiteral("%1: %2\n")
               .arg(label, ok ? QStringLiteral("süpürme tamamlandı")
                              : QStringLiteral("süpürme yapılamadı: %1")
                                    .arg(said.isEmpty() ? gfix.errorString() : said));
    return ok;
}

// At most one word, a company code. Returns 1 when any difference was found or any requested sweep
// failed.
int cmdCheck(const QStringList& raw, QTextStream& out) {
    const Args a = Args::parse(raw, {QStringLiteral("--dir"), QStringLiteral("--db")},
                               {QStringLiteral("--sweep")});
    if (a.words.size() > 1)
        fail(QStringLiteral("Kullanım: check [KOD] [--dir KLASÖR] [--db DOSYA] [--sweep]"));
    const bool sweeping = a.flags.contains(QStringLiteral("--sweep"));
    int differences = 0;
    bool swept = true;
    const QString dbFile = a.value(QStringLiteral("--db"));
    // --db checks one database file directly and needs no installation. The user comes from
    // ISC_USER, defaulting to SYSDBA, and the password from ISC_PASSWORD.
    if (!dbFile.isEmpty()) {
        fb::ConnectParams p{dbFile, qEnvironmentVariable("ISC_USER", QStringLiteral("SYSDBA")),
                            qEnvironmentVariable("ISC_PASSWORD")};
        differences = checkDatabase(p, dbFile, out);
        if (sweeping) swept = sweep(p, dbFile, out);
        return differences == 0 && swept ? 0 : 1;
    }
    const Installation inst = Installation::open(a);
    fb::Database registry = fb::Database::attach(inst.registry());
    fb::Transaction tr(registry, fb::TransactionOptions{.readOnly = true});
    fb::Statement companies(
        tr, QStringLiteral("SELECT FIRMA_KODU, DATA_YOL FROM FIRMA_TANIM ORDER BY ID"));
    companies.execute();
    int checked = 0;
    while (companies.next()) {
        const QString code = companies.value(0).toString();
        // With a code given, every other company is skipped. With no code, every registered
        // company is checked in ID order.
        if (!a.words.isEmpty() && code != a.words[0]) continue;
        ++checked;
        const QString path =
            core::companyDatabasePath(inst.databaseFolder(), companies.value(1).toString());
        differences += checkDatabase(inst.params(path), code, out);
        // sweep is called before && swept, so later companies are still swept after an earlier
        // sweep failed; the other order would skip them by short-circuit.
        if (sweeping) swept = sweep(inst.params(path), code, out) && swept;
        if (!a.words.isEmpty()) break;  // the first company with the code, as at login
    }
    // Also reached when a code is given but no registered company has it.
    if (checked == 0)
        fail(a.words.isEmpty() ? QStringLiteral("Kayıtlı firma yok.")
                               : QStringLiteral("Firma bulunamadı: %1").arg(a.words[0]));
    return differences == 0 && swept ? 0 : 1;
}

// Takes no positional words; the installation is opened only to find its database folder.
int cmdDbPassword(const QStringList& raw, QTextStream& out) {
    const Args a = Args::parse(raw, {QStringLiteral("--dir")}, {});
    if (!a.words.isEmpty()) fail(QStringLiteral("Kullanım: db-password [--dir KLASÖR]"));
    const Installation inst = Installation::open(a);
    const QString password =
        askPasswordTwice("ZARVO_DB_PASSWORD", QStringLiteral("Veri tabanı parolası"));
    data::CredentialStore store;
    // The store key is derived from the database folder, so each database folder has its own
    // stored password.
    if (store.write(data::databasePasswordKey(inst.databaseFolder()), password) !=
        data::CredentialStore::Result::Ok)
        fail(QStringLiteral("Parola deposuna yazılamadı: %1 (%2)").arg(store.lastError(), store.lastDetail()));
    out << QStringLiteral("Veri tabanı parolası kaydedildi: %1\n").arg(inst.databaseFolder());
    return 0;
}

// The callback holds out by reference, so it must not be called after out is gone. Flushing after
// each step shows progress while a long backup runs.
data::BackupProgress printProgress(QTextStream& out) {
    return [&out](const QString& step) {
        out << step << '\n';
        out.flush();
    };
}

// One or two words: the company code and an optional target file.
int cmdBackup(const QStringList& raw, QTextStream& out) {
    const Args a = Args::parse(raw, {QStringLiteral("--dir")}, {});
    if (a.words.isEmpty() || a.words.size() > 2)
        fail(QStringLiteral("Kullanım: backup KOD [DOSYA] [--dir KLASÖR]"));
    const Installation inst = Installation::open(a);
    const QString code = a.words[0];
    QString dataYol;
    {
        fb::Database registry = fb::Database::attach(inst.registry());
        fb::Transaction tr(registry, fb::TransactionOptions{.readOnly = true});
        const auto company = findCompany(tr, code);
        if (!company) fail(QStringLiteral("Firma bulunamadı: %1").arg(code));
        dataYol = company->second;
    }
    const fb::ConnectParams db =
        inst.params(core::companyDatabasePath(inst.databaseFolder(), dataYol));
    QString file;
    // With an explicit file, the path is made absolute and backupDatabase writes there. Otherwise
    // backupCompany chooses the file and returns its path for the report below.
    if (a.words.size() == 2) {
        file = QFileInfo(a.words[1]).absoluteFilePath();
        data::backupDatabase(db, file, printProgress(out));
    } else {
        file = data::backupCompany(db, code, printProgress(out));
    }
    // The reported size is read back from the file that now exists.
    out << QStringLiteral("Yedek alındı: %1 (%2 bayt)\n").arg(file).arg(QFileInfo(file).size());
    return 0;
}

// Restores a backup file either as a new company or, with --replace, in place of an existing
// company's database.
int cmdRestore(const QStringList& raw, QTextStream& out) {
    const Args a = Args::parse(raw, {QStringLiteral("--dir")}, {QStringLiteral("--replace")});
    if (a.words.size() != 2)
        fail(QStringLiteral("Kullanım: restore DOSYA KOD [--replace] [--dir KLASÖR]"));
    const QString file = QFileInfo(a.words[0]).absoluteFilePath();
    const QString code = a.words[1];
    // An empty code is refused before the installation is opened.
    if (code.isEmpty()) fail(QStringLiteral("Firma Kodu boş bırakılamaz"));
    const Installation inst = Installation::open(a);
    const QString folder = inst.databaseFolder();
    fb::Database registry = fb::Database::attach(inst.registry());
    // One read-write transaction serves the lookup, the name check and the registry write, which
    // commits at the end.
    fb::Transaction tr(registry);
    const auto company = findCompany(tr, code);
    if (company && !a.has(QStringLiteral("--replace")))
        fail(QStringLiteral("%1 kodlu firma zaten var; veri tabanını bu yedekle değiştirmek için "
                            "--replace verin.")
                 .arg(code));
    // A new database name, as for a new company: never one that a file or a company has.
    const QString name =
        data::newCompanyDatabaseName(QDateTime::currentDateTime(), [&](const QString& n) {
            // A candidate name is taken only when no file of that name exists in the folder and no
            // registry row points to it; the registry comparison ignores case.
            return data::companyDatabaseExists(folder, n) ||
                   fb::Statement::scalar(
                       tr,
                       QStringLiteral(
                           "SELECT COUNT(*) FROM FIRMA_TANIM WHERE UPPER(DATA_YOL) = UPPER(:N)"),
                       {{QStringLiteral("N"), n}})
                           .toLongLong() > 0;
        });
    const fb::ConnectParams target =
        inst.params(folder + QStringLiteral("/") + name + QStringLiteral(".FDB"));

    // New company: the database is restored first, and only then is the registry row added, with
    // the code used as both code and title.
    if (!company) {
        data::restoreDatabase(file, target, printProgress(out));
        try {
            data::addCompanyRow(tr, code, code, name);
            tr.commit();
        } catch (...) {
            // If adding the row or the commit throws, the restored database is removed and the
            // exception is rethrown to run.
            data::removeDatabase(target);
            throw;
        }
        out << QStringLiteral("Firma yedekten oluşturuldu: %1 (%2.FDB)\n").arg(code, name);
        return 0;
    }
    const fb::ConnectParams current =
        inst.params(core::companyDatabasePath(folder, company->second));
    // The callback switches the company's DATA_YOL to the new name and commits; replaceDatabase
    // decides when it runs. The returned path is the backup of the old database.
    const QString saved = data::replaceDatabase(
        file, current, target, code,
        [&] {
            fb::Statement::run(
                tr, QStringLiteral("UPDATE FIRMA_TANIM SET DATA_YOL = :YOL WHERE ID = :ID"),
                {{QStringLiteral("YOL"), name}, {QStringLiteral("ID"), company->first}});
            tr.commit();
        },
        printProgress(out));
    out << QStringLiteral("Firmanın veri tabanı yedekle değiştirildi: %1 (%2.FDB)\n")
               .arg(code, name);
    out << QStringLiteral("Eski veri tabanının yedeği: %1\n").arg(saved);
    return 0;
}

// Brings the registry, the empty template and the named companies up to the program's schema
// version, each company after a backup of it. A company that fails is told and the others go on.
// Report templates of this version that the installation lacks are added.
int cmdUpgrade(const QStringList& raw, QTextStream& out) {
    // Exactly one of a company code or --all must be given.
    const Args a = Args::parse(raw, {QStringLiteral("--dir")}, {QStringLiteral("--all")});
    const bool all = a.has(QStringLiteral("--all"));
    // For example, "upgrade ABC" passes; "upgrade" alone (0 words, no --all) and "upgrade --all
    // ABC" (1 word with --all) both fail.
    if (a.words.size() > 1 || all == (a.words.size() == 1))
        fail(QStringLiteral("Kullanım: upgrade KOD|--all [--dir KLASÖR]"));
    const Installation inst = Installation::open(a);
    // Makes a progress callback that prefixes each step with the given label and flushes, so the
    // output of several databases stays distinguishable.
    auto tell = [&out](const QString& label) {
        return [&out, label](const QString& step) {
            out << QStringLiteral("%1: %2\n").arg(label, step);
            out.flush();
        };
    };

    // Filled while the registry is open, so the registry connection can close before any company
    // is touched.
    std::vector<std::pair<QString, QString>> companies;  // code, DATA_YOL
    {
        fb::Database registry = fb::Database::attach(inst.registry());
        // Its steps only add, and it holds no books: no backup.
        data::upgradeSchema(registry, data::Schema::Registry, tell(QStringLiteral("FIRMA.FDB")));
        out << QStringLiteral("FIRMA.FDB: şema sürümü %1\n").arg(data::schemaVersion(registry));
        fb::Transaction tr(registry, fb::TransactionOptions{.readOnly = true});
        fb::Statement q(tr, QStringLiteral("SELECT FIRMA_KODU, DATA_YOL FROM FIRMA_TANIM ORDER BY ID"));
        q.execute();
        QStringList seen;
        while (q.next()) {
            const QString code = q.value(0).toString();
            // The first company with a code, as at login.
            if ((!all && code != a.words[0]) || seen.contains(code)) continue;
            seen << code;
            companies.emplace_back(code, q.value(1).toString());
        }
    }
    const QString templ = core::templatePath(inst.databaseFolder());
    // The template is upgraded only when the database folder is local and the template file
    // exists; for server paths it is left alone.
    if (!core::isServerPath(inst.databaseFolder()) && QFileInfo::exists(templ)) {
        // The template holds no data: nothing to back up.
        fb::Database db = fb::Database::attach(inst.params(templ));
        data::upgradeSchema(db, data::Schema::Company, tell(QStringLiteral("Bos_Data")));
        out << QStringLiteral("Bos_Data: şema sürümü %1\n").arg(data::schemaVersion(db));
    }
    // Reached after the registry and template were already upgraded, so those changes stand even
    // though the command fails.
    if (companies.empty())
        fail(all ? QStringLiteral("Kayıtlı firma yok.") : QStringLiteral("Firma bulunamadı: %1").arg(a.words[0]));
    // Templates that came with this version and the installation lacks; the user's own stay.
    const QStringList templates = data::installReportTemplates(inst.dir);
    if (!templates.isEmpty())
        out << QStringLiteral("Rapor şablonları: %1 yeni dosya kopyalandı\n").arg(templates.size());

    int failed = 0;
    // Only fb::DbError is caught per company. Any other exception leaves the loop and reaches run,
    // and the remaining companies are not processed.
    for (const auto& [code, dataYol] : companies) {
        const fb::ConnectParams params =
            inst.params(core::companyDatabasePath(inst.databaseFolder(), dataYol));
        try {
            // The first lambda is the backup step handed to bringUpToDate, which decides whether
            // to call it. The resulting SchemaCheck gives the found and current versions printed
            // below.
            const data::SchemaCheck check = data::bringUpToDate(
                params, data::Schema::Company,
                [&, code = code] {
                    const QString file = data::backupCompany(params, code, tell(code));
                    out << QStringLiteral("%1: yedek alındı: %2\n").arg(code, file);
                },
                tell(code));
            out << (check.isCurrent()
                        ? QStringLiteral("%1: güncel (şema sürümü %2)\n").arg(code).arg(check.current)
                        : QStringLiteral("%1: şema yükseltildi, sürüm %2 → %3\n")
                              .arg(code)
                              .arg(check.found)
                              .arg(check.current));
        } catch (const fb::DbError& e) {
            ++failed;
            out << QStringLiteral("%1: yükseltilemedi: %2\n").arg(code, e.text());
        }
    }
    // Exit status 1 if at least one company failed, even when the others were upgraded.
    return failed == 0 ? 0 : 1;
}

}  // namespace

// Exit statuses: 0 on success or help, 2 for no arguments or an unknown command, 1 for every
// caught failure and for handlers that report differences or failures.
int run(const QStringList& args, QTextStream& out, QTextStream& err) {
    if (args.isEmpty() || args[0] == QLatin1String("--help") || args[0] == QLatin1String("-h") ||
        args[0] == QLatin1String("help")) {
        (args.isEmpty() ? err : out) << QString::fromUtf8(kUsage);
        return args.isEmpty() ? 2 : 0;
    }
    const QString command = args[0];
    const QStringList rest = args.mid(1);
    // Handlers are tried in order by exact command name. The report command gets err as well as
    // out.
    try {
        if (command == QLatin1String("init")) return cmdInit(rest, out);
        if (command == QLatin1String("company")) return cmdCompany(rest, out);
        if (command == QLatin1String("user")) return cmdUser(rest, out);
        if (command == QLatin1String("check")) return cmdCheck(rest, out);
        if (command == QLatin1String("db-password")) return cmdDbPassword(rest, out);
        if (command == QLatin1String("backup")) return cmdBackup(rest, out);
        if (command == QLatin1String("restore")) return cmdRestore(rest, out);
        if (command == QLatin1String("upgrade")) return cmdUpgrade(rest, out);
        if (command == QLatin1String("report")) return cmdReport(rest, out, err);
        err << QStringLiteral("Bilinmeyen komut: %1\n\n").arg(command) << QString::fromUtf8(kUsage);
        return 2;
    } catch (const Failure& f) {
        err << QStringLiteral("Hata: %1\n").arg(f.text);
    } catch (const data::InstallationError& f) {
        err << QStringLiteral("Hata: %1\n").arg(f.text);
    } catch (const fb::DbError& e) {
        err << QStringLiteral("Veri tabanı hatası: %1\n").arg(e.text());
    } catch (const std::exception& e) {
        err << QStringLiteral("Hata: %1\n").arg(QString::fromLocal8Bit(e.what()));
    }
    return 1;
}

}  // namespace admin
