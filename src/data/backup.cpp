/*
 * Backs up, verifies, restores and swaps company databases, and keeps the backup folder and kept
 * count in a settings file. backupCompany picks a free time-stamped name. backupDatabase writes
 * the backup under a ".part" name, proves it by restoring it into a temporary database and running
 * the check queries, and only then renames it. pruneBackups afterwards deletes the oldest backups
 * of that company. Every restore goes through restoreChecked, which removes its target again on
 * failure; replaceDatabase chains a restore, a backup of the current database, an attachment check
 * and the caller's switch. Steps are told through the optional progress callback, and failures are
 * thrown as fb::DbError.
 */
#include "data/backup.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include "core/inifile.h"
#include "core/paths.h"
#include "data/schema.h"
#include "fb/script.h"
#include "fb/service.h"
#include "fb/statement.h"

namespace data {
namespace {

// Section kSection of this file under the settings folder holds the backup folder and the number
// of backups kept; backupFolder and keptBackupCount read it, and setBackupSettings writes both
// keys.
const QString kSettingsFile = QStringLiteral("Yedek.ini");
const QString kSection = QStringLiteral("YEDEK");
const QString kFolderKey = QStringLiteral("Klasor");
const QString kKeptKey = QStringLiteral("Sakla");

// An empty callback is skipped, so every function can pass progress on unchecked.
void tell(const BackupProgress& progress, const QString& step) {
    if (progress) progress(step);
}

// gbak's verbose lines, in the few steps that mean something to the user; every other line
// says nothing new to them.
class GbakSteps {
  public:
    // Keeps only a reference to the callback, so a GbakSteps must not outlive the progress it was
    // given.
    explicit GbakSteps(const BackupProgress& progress) : m_progress(progress) {}

    // Example: "gbak:   writing data for table STOK" is trimmed, loses its prefix and matches
    // writing, giving a step with "STOK". Lines that match no pattern are dropped.
    void line(const QString& raw) {
        QString l = raw.trimmed();
        if (l.startsWith(QLatin1String("gbak:"))) l = l.mid(5).trimmed();
        static const QRegularExpression writing(QStringLiteral("^writing data for table (\\S+)"));
        static const QRegularExpression restoring(
            QStringLiteral("^restoring data for table (\\S+)"));
        QRegularExpressionMatch m;
        if ((m = writing.match(l)).hasMatch()) {
            step(QStringLiteral("Yedekleniyor: %1").arg(m.captured(1)));
        } else if ((m = restoring.match(l)).hasMatch()) {
            step(QStringLiteral("Geri yükleniyor: %1").arg(m.captured(1)));
        } else if (l.startsWith(QLatin1String("activating and creating deferred index"))) {
            step(QStringLiteral("Dizinler oluşturuluyor"));
        } else if (l.startsWith(QLatin1String("writing indexes")) ||
                   l.startsWith(QLatin1String("writing triggers"))) {
            step(QStringLiteral("Tanımlar yedekleniyor"));
        }
    }

  private:
    // Repeated steps are told once; "writing indexes" followed by "writing triggers" gives a
    // single step.
    void step(const QString& s) {
        if (s == m_last) return;
        m_last = s;
        tell(m_progress, s);
    }
    const BackupProgress& m_progress;
    QString m_last;
};

// ok is set only for a normal exit with code 0.
struct GbakRun {
    bool ok = false;
    QString errors;  // gbak's own error lines, English
};

// Runs gbak with the user and password in its environment, turning its verbose output into
// progress steps, while the caller's event loop keeps windows painted (but takes no input).
GbakRun runGbak(const QStringList& args, const fb::ConnectParams& who,
                const BackupProgress& progress) {
    QProcess gbak;
    // Credentials are added only when non-empty; otherwise whatever the inherited environment
    // holds stays in effect.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!who.user.isEmpty()) env.insert(QStringLiteral("ISC_USER"), who.user);
    if (!who.password.isEmpty()) env.insert(QStringLiteral("ISC_PASSWORD"), who.password);
    gbak.setProcessEnvironment(env);
    // Error text and progress lines arrive on one channel, in the order gbak wrote them.
    gbak.setProcessChannelMode(QProcess::MergedChannels);
    // A backup that ends too soon makes gbak ask for its next volume: with nothing to read it
    // gives up instead of waiting for an answer that never comes.
    gbak.setStandardInputFile(QProcess::nullDevice());

    GbakSteps steps(progress);
    QStringList errorLines;
    // A line containing "ERROR" starts the error text, and later "gbak:" lines are kept as its
    // continuation, except the final "Exiting before completion" line. Every line, error or not,
    // also goes to the step parser.
    auto readLines = [&] {
        while (gbak.canReadLine()) {
            const QString l = QString::fromLocal8Bit(gbak.readLine()).trimmed();
            if (l.isEmpty()) continue;
            if (l.contains(QLatin1String("ERROR")))
                errorLines << l;
            else if (!errorLines.isEmpty() && l.startsWith(QLatin1String("gbak:")) &&
                     !l.contains(QLatin1String("Exiting before completion")))
                errorLines << l;  // the error's further lines
            steps.line(l);
        }
    };
    // The loop ends on finished, or on FailedToStart, since finished never comes for a process
    // that did not start.
    QEventLoop loop;
    QObject::connect(&gbak, &QProcess::readyReadStandardOutput, &loop, readLines);
    QObject::connect(&gbak, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&gbak, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart) loop.quit();
    });
    gbak.start(QStringLiteral("gbak"), QStringList{QStringLiteral("-v")} + args);
    if (!gbak.waitForStarted(-1))
        throw fb::DbError(QStringLiteral("Yedekleme aracı gbak çalıştırılamadı (%1); "
                                         "firebird3.0-utils paketi kurulu mu?")
                              .arg(gbak.errorString()));
    // A quit() before exec() would be lost, so the loop is entered only while gbak still runs.
    if (gbak.state() != QProcess::NotRunning) loop.exec(QEventLoop::ExcludeUserInputEvents);
    // After the loop, the remaining complete lines are read, and any final text without a line end
    // is treated as error text.
    gbak.waitForFinished(-1);
    readLines();
    const QString rest = QString::fromLocal8Bit(gbak.readAll()).trimmed();
    if (!rest.isEmpty()) errorLines << rest;
    GbakRun r;
    r.ok = gbak.exitStatus() == QProcess::NormalExit && gbak.exitCode() == 0;
    r.errors = errorLines.join(QLatin1Char('\n'));
    return r;
}

// The tables of the company schema, as db/company.sql creates them.
QStringList companyTables() {
    // Collects every CREATE TABLE name of the company schema script, upper-cased so it compares
    // with the upper-cased system table names below; "create table Stok_Kart" gives "STOK_KART".
    static const QRegularExpression create(QStringLiteral("CREATE\\s+TABLE\\s+(\\w+)"),
                                           QRegularExpression::CaseInsensitiveOption);
    QStringList tables;
    auto it = create.globalMatch(schemaScript(Schema::Company));
    while (it.hasNext()) tables << it.next().captured(1).toUpper();
    return tables;
}

// Empty when db holds every company table, otherwise the first one it lacks.
QString missingCompanyTable(fb::Database& db) {
    // Only user tables, those whose system flag is 0, are listed. Tables the database has beyond
    // the schema are ignored; only a missing one fails.
    fb::Transaction tr(db, fb::TransactionOptions{.readOnly = true});
    fb::Statement q(tr, QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS "
                                       "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"));
    q.execute();
    QSet<QString> present;
    while (q.next()) present.insert(q.value(0).toString().toUpper());
    for (const QString& t : companyTables())
        if (!present.contains(t)) return t;
    return {};
}

// Runs the check queries; the first difference or failure, empty when there is none.
QString firstCheckDifference(fb::Database& db) {
    // A snapshot transaction, so that all check queries see one and the same state of the data.
    fb::Transaction tr(db, fb::TransactionOptions{.readOnly = true, .snapshot = true});
    // A check query returns a row only when it finds a difference, with the name, the expected
    // value and the found value in columns 0 to 2. The first such row, or the first query that
    // fails, ends the check; later queries are not run.
    for (const fb::ScriptStatement& s : fb::splitScript(checkScript())) {
        try {
            fb::Statement q(tr, s.sql);
            q.execute();
            if (q.next())
                return QStringLiteral("%1: beklenen %2, bulunan %3")
                    .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString());
        } catch (const fb::DbError& e) {
            return QStringLiteral("denetim sorgusu çalışmadı: %1").arg(e.text());
        }
    }
    return {};
}

QString notOurs(const QString& file) {
    return QStringLiteral("Geri yüklenemedi: %1 bu programın bir firma yedeği değil.").arg(file);
}

// Restores file into target with gbak and checks that what came back is a company database;
// on any failure the target is removed again (it did not exist before) and DbError thrown.
void restoreChecked(const QString& file, const fb::ConnectParams& target,
                    const BackupProgress& progress) {
    // The target must not exist, because every failure below removes the target, and that must
    // never hit a database that was there before.
    if (!QFileInfo(file).isFile())
        throw fb::DbError(QStringLiteral("Yedek dosyası bulunamadı: %1").arg(file));
    if (databaseExists(target))
        throw fb::DbError(
            QStringLiteral("Geri yüklenecek veri tabanı zaten var: %1").arg(target.path));
    tell(progress, QStringLiteral("Yedek geri yükleniyor"));
    const GbakRun run = runGbak({QStringLiteral("-c"), file, target.path}, target, progress);
    if (!run.ok) {
        removeDatabase(target);
        // gbak tells a file that is not a backup, or one that ends too soon, in its own words;
        // the user only needs to know that this file cannot be restored.
        throw fb::DbError(
            QStringLiteral("Geri yüklenemedi: %1 eksik, bozuk ya da bir veri tabanı yedeği değil.")
                .arg(file),
            {}, run.errors);
    }
    // Locals of a try block are destroyed before its handler runs, so db is gone when the catch
    // removes the target. The catch covers a failed attach, a missing table and a failing
    // keepOpenOnServer alike.
    try {
        fb::Database db = fb::Database::attach(target);
        if (!missingCompanyTable(db).isEmpty()) throw fb::DbError(notOurs(file));
        keepOpenOnServer(db);
    } catch (const fb::DbError&) {
        removeDatabase(target);
        throw;
    }
}

// Trimmed, then each path separator, wildcard, quote, angle bracket, pipe, blank or control
// character becomes '_'; "AB/01 x" gives "AB_01_x", and an empty code gives "_".
QString safeCode(const QString& code) {
    QString s = code.trimmed();
    static const QRegularExpression unsafe(QStringLiteral("[\\\\/:*?\"<>|\\s\\x00-\\x1f]"));
    s.replace(unsafe, QStringLiteral("_"));
    return s.isEmpty() ? QStringLiteral("_") : s;
}

QString settingsPath() {
    return core::ProgramFolder::settingsFile(kSettingsFile);
}

// Keeps the kept newest backups of the company, by the time in their names.
void pruneBackups(const QString& folder, const QString& code, int kept,
                  const BackupProgress& progress) {
    // Matches only names that backupFileName makes for this code, with the code escaped so that
    // characters such as '.' match literally. For code "AB", a file of company "AB_X" does not
    // match, because the digits must follow "AB_" directly.
    const QRegularExpression ours(
        QStringLiteral("^%1_\\d{8}_\\d{6}\\.fbk$").arg(QRegularExpression::escape(safeCode(code))));
    QStringList files;
    for (const QString& f : QDir(folder).entryList(QDir::Files))
        if (ours.match(f).hasMatch()) files << f;
    // The fixed-width time stamp makes name order time order. Example: 7 files with kept 5 deletes
    // indices 0 and 1, the two oldest. A failed removal is not reported.
    files.sort();
    for (int i = 0; i + kept < files.size(); ++i) {
        tell(progress, QStringLiteral("Eski yedek siliniyor: %1").arg(files[i]));
        QFile::remove(folder + QLatin1Char('/') + files[i]);
    }
}

}  // namespace

// A local path is checked on disk. A server path can only be tested by attaching: a file-missing
// error means false, and any other error is passed on.
bool databaseExists(const fb::ConnectParams& params) {
    if (!core::isServerPath(params.path)) return QFileInfo::exists(params.path);
    try {
        fb::Database::attach(params);
        return true;
    } catch (const fb::DbError& e) {
        if (e.isFileMissing()) return false;
        throw;
    }
}

void backupDatabase(const fb::ConnectParams& db, const QString& file,
                    const BackupProgress& progress) {
    // An existing file is never overwritten.
    if (QFileInfo::exists(file))
        throw fb::DbError(QStringLiteral("Yedek dosyası zaten var: %1").arg(file));
    // Written under another name and renamed once verified, so that a file under the
    // backup's name is always a complete, verified backup.
    const QString partial = file + QStringLiteral(".part");
    // A leftover ".part" from an earlier run is removed first. RemovePartial deletes it again on
    // every way out, exceptions included; after the final rename the name is gone, so that removal
    // does nothing.
    QFile::remove(partial);
    struct RemovePartial {
        QString path;
        ~RemovePartial() { QFile::remove(path); }
    } cleanup{partial};

    tell(progress, QStringLiteral("Yedek alınıyor: %1").arg(db.path));
    GbakRun run;
    if (core::isServerPath(db.path)) {
        run = runGbak({QStringLiteral("-b"), QStringLiteral("-g"), db.path, partial}, db, progress);
    } else {
        // A local file is read by the engine in this process, which may hold it open itself
        // (the company the user is logged in to); gbak would be refused it.
        GbakSteps steps(progress);
        try {
            // The in-process backup's lines go through the same step parser as gbak's, and pending
            // events are handled so windows keep painting.
            fb::backupInProcess(db, partial, [&](const QString& l) {
                steps.line(l);
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            });
            run.ok = true;
        } catch (const fb::DbError& e) {
            // The detail text is preferred, since it is what the in-use test below searches.
            run.errors = e.detail().isEmpty() ? e.text() : e.detail();
        }
    }
    if (!run.ok) {
        // Error text mentioning "lock" or "in use" is taken as the database being open elsewhere
        // and gives the longer message; anything else names the path.
        const bool inUse = run.errors.contains(QLatin1String("lock"), Qt::CaseInsensitive) ||
                           run.errors.contains(QLatin1String("in use"), Qt::CaseInsensitive);
        throw fb::DbError(
            inUse ? QStringLiteral("Yedek alınamadı: veri tabanı başka bir programda açık. "
                                   "Sunucusuz (tek masalık) kurulumda bir firmanın yedeği, o firma "
                                   "başka bir programda açık değilken alınabilir.")
                  : QStringLiteral("Yedek alınamadı: %1").arg(db.path),
            {}, run.errors);
    }

    tell(progress, QStringLiteral("Yedek doğrulanıyor"));
    // The verification copy lives in a temporary folder that QTemporaryDir deletes when it goes
    // out of scope; it is attached as SYSDBA with an empty password.
    QTemporaryDir scratchDir;
    if (!scratchDir.isValid())
        throw fb::DbError(QStringLiteral("Yedek doğrulanamadı: geçici klasör oluşturulamadı."));
    const fb::ConnectParams scratch{scratchDir.filePath(QStringLiteral("dogrulama.fdb")),
                                    QStringLiteral("SYSDBA"), QString()};
    try {
        // The restore's own steps, told as steps of the verification.
        const BackupProgress verifying = [&](const QString& step) {
            tell(progress, QStringLiteral("Doğrulama: %1").arg(step));
        };
        restoreChecked(partial, scratch, progress ? verifying : BackupProgress());
        tell(progress, QStringLiteral("Denetim sorguları çalıştırılıyor"));
        // restoreChecked keeps no attachment of its own, so the restored copy is attached again
        // here for the check queries.
        fb::Database restored = fb::Database::attach(scratch);
        const QString difference = firstCheckDifference(restored);
        // Closed before the copy can be removed.
        restored.close();
        if (!difference.isEmpty())
            throw fb::DbError(
                QStringLiteral("Yedek doğrulanamadı: geri yüklenen kopyada %1").arg(difference));
    } catch (const fb::DbError& e) {
        // The copy is removed on any failure. Messages that already carry the verification prefix
        // are passed on unchanged; any other is wrapped in it, keeping its codes and detail.
        removeDatabase(scratch);
        if (e.text().startsWith(QLatin1String("Yedek doğrulanamadı"))) throw;
        throw fb::DbError(QStringLiteral("Yedek doğrulanamadı: %1").arg(e.text()), e.codes(),
                          e.detail());
    }
    // The copy was only a proof, so it is removed once the checks pass.
    removeDatabase(scratch);

    // QFile::rename does not replace an existing file, so a file that appeared under this name in
    // the meantime fails here, and the cleanup then deletes the ".part" file.
    if (!QFile::rename(partial, file))
        throw fb::DbError(QStringLiteral("Yedek dosyası yazılamadı: %1").arg(file));
}

void restoreDatabase(const QString& file, const fb::ConnectParams& target,
                     const BackupProgress& progress) {
    // Forced writes are switched on only after the content has been checked; if that fails, the
    // restored database is removed as well.
    restoreChecked(file, target, progress);
    try {
        fb::Database::setForcedWrites(target, true);
    } catch (const fb::DbError&) {
        removeDatabase(target);
        throw;
    }
    tell(progress, QStringLiteral("Geri yüklendi: %1").arg(target.path));
}

QString backupFolder() {
    // An empty key means <program folder>/Yedek. A relative folder is taken from the program
    // folder and cleaned, so "Yedekler/../Arsiv" gives <program folder>/Arsiv. The folder is
    // created when missing.
    QString folder = core::IniFile::read(settingsPath(), kSection, kFolderKey).trimmed();
    if (folder.isEmpty()) folder = core::ProgramFolder::path() + QStringLiteral("/Yedek");
    folder = QDir::cleanPath(QDir(core::ProgramFolder::path()).absoluteFilePath(folder));
    if (!QDir().mkpath(folder))
        throw fb::DbError(QStringLiteral("Yedek klasörü oluşturulamadı: %1").arg(folder));
    return folder;
}

int keptBackupCount() {
    bool ok = false;
    // Text that is not a number, zero and negative values all fall back to kDefaultKeptBackups, so
    // the result is always at least 1 when that default is.
    const int n = core::IniFile::read(settingsPath(), kSection, kKeptKey).trimmed().toInt(&ok);
    return ok && n > 0 ? n : kDefaultKeptBackups;
}

void setBackupSettings(const QString& folder, int kept) {
    // Rejected before anything is written. Both keys are written in one call, the folder trimmed.
    if (kept < 1) throw fb::DbError(QStringLiteral("Saklanacak yedek sayısı en az 1 olmalı."));
    QString error;
    if (!core::IniFile::write(settingsPath(), kSection,
                              {{kFolderKey, folder.trimmed()}, {kKeptKey, QString::number(kept)}},
                              &error))
        throw fb::DbError(error);
}

// Gives <safe code>_yyyyMMdd_HHmmss.fbk; the fixed width is what pruneBackups relies on to sort by
// time.
QString backupFileName(const QString& code, const QDateTime& when) {
    return QStringLiteral("%1_%2.fbk")
        .arg(safeCode(code), when.toString(QStringLiteral("yyyyMMdd_HHmmss")));
}

QString backupCompany(const fb::ConnectParams& db, const QString& code,
                      const BackupProgress& progress) {
    const QString folder = backupFolder();
    // If the name for second S is taken, S+1, S+2 and so on are tried until a free one is found.
    QDateTime when = QDateTime::currentDateTime();
    QString file = folder + QLatin1Char('/') + backupFileName(code, when);
    // Two backups within one second: the later one takes the next free second's name, so
    // the names still sort as the backups were made.
    while (QFileInfo::exists(file)) {
        when = when.addSecs(1);
        file = folder + QLatin1Char('/') + backupFileName(code, when);
    }
    // The backup comes first, so a failed backup deletes no older one; pruning then counts the new
    // file among the kept ones.
    backupDatabase(db, file, progress);
    pruneBackups(folder, code, keptBackupCount(), progress);
    tell(progress, QStringLiteral("İndeks istatistikleri güncelleniyor"));
    try {
        // Reached only after a successful backup; a failure here is only told, never thrown.
        refreshIndexStatistics(db);
    } catch (const fb::DbError& e) {
        // The backup is there and sound; the statistics wait for the next one.
        tell(progress, QStringLiteral("İndeks istatistikleri güncellenemedi: %1").arg(e.text()));
    }
    return file;
}

void refreshIndexStatistics(const fb::ConnectParams& params) {
    // The block walks every active user index and recomputes its statistics; nothing takes effect
    // until the commit.
    fb::Database db = fb::Database::attach(params);
    fb::Transaction tr(db);
    // As a script statement: ":IDX" is the block's variable, not a parameter.
    fb::runStatement(
        tr, QStringLiteral(
                "EXECUTE BLOCK AS DECLARE IDX VARCHAR(63); BEGIN "
                "FOR SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES "
                "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND COALESCE(RDB$INDEX_INACTIVE, 0) = 0 "
                "INTO :IDX DO EXECUTE STATEMENT 'SET STATISTICS INDEX \"' || IDX || '\"'; END"));
    tr.commit();
}

QString replaceDatabase(const QString& file, const fb::ConnectParams& current,
                        const fb::ConnectParams& replacement, const QString& code,
                        const std::function<void()>& switchTo, const BackupProgress& progress,
                        const std::function<void()>& releaseOwn) {
    // The replacement is restored first, so a bad file fails before the current database is
    // touched. From the backup up to switchTo, any exception removes the replacement again and
    // leaves the current database in place.
    restoreDatabase(file, replacement, progress);
    QString saved;
    try {
        tell(progress, QStringLiteral("Mevcut veri tabanının yedeği alınıyor"));
        saved = backupCompany(current, code, progress);
        // The caller drops its own attachments here, so that the count below sees only other
        // users.
        if (releaseOwn) releaseOwn();
        {
            fb::Database db;
            try {
                db = fb::Database::attach(current);
            } catch (const fb::DbError& e) {
                throw fb::DbError(
                    QStringLiteral("Firma veri tabanı değiştirilemedi: %1").arg(e.text()),
                    e.codes(), e.detail());
            }
            fb::Transaction tr(db, fb::TransactionOptions{.readOnly = true});
            // Counts user attachments other than this one; system attachments are left out. Any
            // other attachment cancels the switch.
            const qint64 others =
                fb::Statement::scalar(
                    tr, QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS "
                                       "WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION "
                                       "AND COALESCE(MON$SYSTEM_FLAG, 0) = 0"))
                    .toLongLong();
            if (others > 0)
                throw fb::DbError(
                    QStringLiteral("Firma veri tabanı kullanımda (%1 bağlantı açık); "
                                   "değiştirilmedi. Firmayı kullanan programlar kapandıktan "
                                   "sonra yeniden deneyin.")
                        .arg(others));
        }
        switchTo();
    } catch (...) {
        removeDatabase(replacement);
        throw;
    }
    tell(progress, QStringLiteral("Eski veri tabanı siliniyor"));
    // Runs outside the try, so a failure here is thrown after the switch, and the replacement,
    // already in use, is kept.
    removeDatabase(current);
    return saved;
}

}  // namespace data
