/*
 * Reads and advances the schema version that a database records in SEMA_SURUM, running the
 * numbered step scripts built into the program's resources in order. currentSchemaVersion counts
 * those resources and checkSchema compares that count with the recorded version. bringUpToDate and
 * upgradeSchema then apply the missing steps; each step runs in its own transaction, which ends by
 * inserting that step's number. Upgrades are refused while other connections are open, and after a
 * finished upgrade, or on a database found current, TR_CI is dropped if the engine allows it.
 * schemaDescription separately renders the user metadata as sorted lines, so two databases can be
 * compared.
 */
#include "data/schema_upgrade.h"

#include <QFile>
#include <QRegularExpression>
#include <algorithm>

#include "fb/script.h"
#include "fb/statement.h"

#ifndef ZARVO_VERSION
// When the build defines no program version, the PROGRAM column of each recorded step gets an
// empty string.
#define ZARVO_VERSION ""
#endif

namespace data {
namespace {

// The step number is padded to three digits: Schema::Company with version 7 gives
// ":/db/upgrade/company/007.sql".
QString stepResource(Schema schema, int version) {
    return QStringLiteral(":/db/upgrade/%1/%2.sql")
        .arg(schema == Schema::Registry ? QStringLiteral("registry") : QStringLiteral("company"))
        .arg(version, 3, 10, QLatin1Char('0'));
}

// Asks the system catalogue rather than querying SEMA_SURUM, since a database built before
// versions were recorded has no such table and a query on it would fail.
bool hasVersionTable(fb::Transaction& tr) {
    return fb::Statement::scalar(tr, QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS "
                                                    "WHERE RDB$RELATION_NAME = 'SEMA_SURUM'"))
               .toLongLong() > 0;
}

// The highest recorded step is the version; an existing but empty table also gives 0 through
// COALESCE.
int versionIn(fb::Transaction& tr) {
    if (!hasVersionTable(tr)) return 0;
    return static_cast<int>(
        fb::Statement::scalar(tr, QStringLiteral("SELECT COALESCE(MAX(SURUM), 0) FROM SEMA_SURUM"))
            .toLongLong());
}

// Matches COMMIT or COMMIT WORK standing alone, in any letter case, with only whitespace and line
// or block comments before it; DotMatchesEverything lets a block comment span lines, and its lazy
// .*? stops at the first closing mark.
bool isCommit(const QString& sql) {
    // Comments may stand before it.
    static const QRegularExpression re(
        QStringLiteral("^(\\s*(--[^\\n]*\\n|/\\*.*?\\*/))*\\s*COMMIT(\\s+WORK)?\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    return re.match(sql).hasMatch();
}

// Runs inside the caller's transaction, so the record commits or fails together with whatever that
// transaction holds.
void insertVersion(fb::Transaction& tr, int version) {
    fb::Statement::run(
        tr, QStringLiteral("INSERT INTO SEMA_SURUM (SURUM, PROGRAM) VALUES (:S, :P)"),
        {{QStringLiteral("S"), version}, {QStringLiteral("P"), QStringLiteral(ZARVO_VERSION)}});
}

// Lines of one query's rows, each prefixed and its values joined with '|'.
void describe(fb::Transaction& tr, const QString& prefix, const QString& sql, QStringList& out) {
    fb::Statement q(tr, sql);
    q.execute();
    while (q.next()) {
        QStringList values;
        for (int c = 0; c < q.columnCount(); ++c) {
            const fb::Value v = q.value(c);
            // Catalogue names are blank-padded CHAR values, hence the trim; NULL is shown as "-".
            values << (v.isNull() ? QStringLiteral("-") : v.toString().trimmed());
        }
        // A row (G, 0, 1) under prefix "generator" becomes "generator G|0|1".
        out << prefix + QLatin1Char(' ') + values.join(QLatin1Char('|'));
    }
}

}  // namespace

// Probes resources 1, 2, 3, … until one is missing, so the steps must be numbered without a gap:
// with 001 to 004 present it returns 4; with none, 0.
int currentSchemaVersion(Schema schema) {
    int version = 0;
    while (QFile::exists(stepResource(schema, version + 1))) ++version;
    return version;
}

QString upgradeStepScript(Schema schema, int version) {
    QFile f(stepResource(schema, version));
    // A version outside 1 to currentSchemaVersion has no resource and ends here with a DbError
    // naming the number.
    if (!f.open(QIODevice::ReadOnly))
        throw fb::DbError(QStringLiteral("Şema yükseltme adımı bulunamadı: %1").arg(version));
    return QString::fromUtf8(f.readAll());
}

int schemaVersion(fb::Database& db) {
    // The read-only transaction is never committed; its handle rolls it back when it leaves scope.
    fb::Transaction tr(db, fb::TransactionOptions{.readOnly = true});
    return versionIn(tr);
}

void recordSchemaVersion(fb::Database& db, int version) {
    // Commits on its own; with no SEMA_SURUM table the insert fails with DbError.
    fb::Transaction tr(db);
    insertVersion(tr, version);
    tr.commit();
}

SchemaCheck checkSchema(fb::Database& db, Schema schema) {
    return SchemaCheck{schemaVersion(db), currentSchemaVersion(schema)};
}

QString newerSchemaText(const QString& what, const SchemaCheck& check) {
    return QStringLiteral(
               "%1, bu programdan daha yeni bir sürümle oluşturulmuş ya da yükseltilmiş "
               "(veri tabanı şema sürümü %2, bu programın açabildiği en yeni sürüm %3). "
               "Veri tabanına dokunulmadı; programın yeni sürümünü kurun.")
        .arg(what)
        .arg(check.found)
        .arg(check.current);
}

// Counts user attachments other than this connection; those with MON$SYSTEM_FLAG set are the
// engine's own and do not block an upgrade.
int otherAttachments(fb::Database& db) {
    fb::Transaction tr(db, fb::TransactionOptions{.readOnly = true});
    return static_cast<int>(
        fb::Statement::scalar(tr, QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS "
                                                 "WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION "
                                                 "AND MON$SYSTEM_FLAG = 0"))
            .toLongLong());
}

namespace {

// Any count above zero throws, with the count in the message; zero lets the caller go on.
void refuseWhileShared(fb::Database& db) {
    if (const int others = otherAttachments(db); others > 0)
        throw fb::DbError(
            QStringLiteral("Veri tabanı şu anda %1 başka bağlantı tarafından kullanılıyor; "
                           "yükseltme için bu veri tabanını kullanan herkesin programdan çıkması "
                           "gerekir.")
                .arg(others));
}

}  // namespace

// Looks first in a read-only transaction, so a database without TR_CI returns without starting a
// write transaction.
void dropRetiredCollations(fb::Database& db) noexcept {
    try {
        {
            fb::Transaction tr(db, fb::TransactionOptions{.readOnly = true});
            if (fb::Statement::scalar(tr, QStringLiteral("SELECT COUNT(*) FROM RDB$COLLATIONS "
                                                         "WHERE RDB$COLLATION_NAME = 'TR_CI'"))
                    .toLongLong() == 0)
                return;
        }
        // If DROP or commit throws, this transaction is rolled back when it leaves scope, and the
        // catch below swallows the DbError.
        fb::Transaction tr(db);
        fb::Statement::run(tr, QStringLiteral("DROP COLLATION TR_CI"));
        tr.commit();
    } catch (const fb::DbError&) {
        // Still in use, or still named by a column of a database not yet upgraded.
    }
}

SchemaCheck bringUpToDate(const fb::ConnectParams& params, Schema schema,
                          const std::function<void()>& backup, const UpgradeProgress& progress) {
    SchemaCheck check;
    {
        // This first attachment lives only inside this block, so it is detached before backup
        // runs.
        fb::Database db = fb::Database::attach(params);
        check = checkSchema(db, schema);
        if (check.isNewer())
            throw fb::DbError(newerSchemaText(QStringLiteral("Veri tabanı"), check));
        // A current database returns here, with no backup taken and no steps run.
        if (check.isCurrent()) {
            dropRetiredCollations(db);
            return check;
        }
        // Told before a backup that may take minutes, and again after it.
        refuseWhileShared(db);
    }
    // The backup tool opens the database itself, which the embedded engine allows to one
    // program at a time: this one lets go of it meanwhile.
    if (backup) backup();
    // upgradeSchema checks the version and the other connections again, since either may have
    // changed during the backup. The check returned is the one from before the upgrade, so the
    // caller learns the version it found.
    fb::Database db = fb::Database::attach(params);
    upgradeSchema(db, schema, progress);
    return check;
}

void upgradeSchema(fb::Database& db, Schema schema, const UpgradeProgress& progress) {
    const SchemaCheck check = checkSchema(db, schema);
    if (check.isNewer()) throw fb::DbError(newerSchemaText(QStringLiteral("Veri tabanı"), check));
    if (check.isCurrent()) return;
    refuseWhileShared(db);
    // Runs steps found+1 through current in order: found 2 and current 5 run 3, 4 and 5. Each step
    // records its own version, so a failure in step 4 leaves version 3 as the highest record.
    for (int version = check.found + 1; version <= check.current; ++version) {
        if (progress)
            progress(QStringLiteral("Şema yükseltiliyor: sürüm %1 → %2…")
                         .arg(version - 1)
                         .arg(version));
        const QString script = upgradeStepScript(schema, version);
        // A Transaction starts only when first used; after a mid-step COMMIT it has no handle
        // until something uses it again.
        fb::Transaction tr(db);
        // Turns true once any commit of this step has succeeded, so a later failure in the same
        // step tells the user to restore the backup instead of saying nothing changed.
        bool partlyMade = false;
        // What a failure leaves behind: the version before the step, or part of the step.
        auto leftAs = [&] {
            return partlyMade ? QStringLiteral(
                                    "Adımın bir kısmı uygulandı; veri tabanını "
                                    "yükseltmeden önce alınan yedekten geri yükleyin.")
                              : QStringLiteral("Veri tabanı değiştirilmedi.");
        };
        // The changes of a step are made when it commits: that is where most fail.
        auto commit = [&] {
            try {
                tr.commit();
            } catch (const fb::DbError& e) {
                // A commit refused over a foreign key is explained as orphaned movement, purchase
                // or sale records that the check command lists; any other refusal keeps the
                // engine's text. The original codes and detail go on with the new error.
                const QString why =
                    e.detail().contains(QLatin1String("FOREIGN KEY"), Qt::CaseInsensitive)
                        ? QStringLiteral(
                              "veri tabanında kartı artık olmayan hareket, alış ya da "
                              "satış kayıtları var (\"zarvo-admin check\" bunları "
                              "listeler)")
                        : e.text();
                throw fb::DbError(
                    QStringLiteral("Şema sürüm %1 yükseltme adımı kaydedilemedi: %2. %3")
                        .arg(version)
                        .arg(why, leftAs()),
                    e.codes(), e.detail());
            }
            // Reached only after a successful commit; the step's final commit sets it too, but the
            // next step starts with a fresh flag.
            partlyMade = true;
        };
        for (const fb::ScriptStatement& s : fb::splitScript(script)) {
            // A COMMIT mark is never sent to the engine as a statement; it commits tr instead. A
            // mark at the start of a script, or right after another mark, commits nothing, because
            // tr is not active.
            if (isCommit(s.sql)) {
                if (tr.isActive()) commit();
                continue;
            }
            try {
                fb::runStatement(tr, s.sql);
            } catch (const fb::DbError& e) {
                // The message names the step and s.line, where the failing statement starts in the
                // script, and adds what the failure left behind.
                throw fb::DbError(QStringLiteral("Şema sürüm %1 yükseltme adımının %2. satırı "
                                                 "çalışmadı: %3 %4")
                                      .arg(version)
                                      .arg(s.line)
                                      .arg(e.text(), leftAs()),
                                  e.codes(), e.detail());
            }
        }
        // The version row joins the last part of the step, so a step counts as done only if that
        // part commits.
        insertVersion(tr, version);
        commit();
    }
    // Tried only after every step has committed; a refusal leaves TR_CI for a later attempt.
    dropRetiredCollations(db);
    if (progress) progress(QStringLiteral("Şema yükseltildi: sürüm %1.").arg(check.current));
}

QStringList schemaDescription(fb::Database& db) {
    fb::Transaction tr(db, fb::TransactionOptions{.readOnly = true});
    QStringList out;
    // A name starting with RDB$ or INTEG_ is the engine's own choice, not the schema's.
    const QString userRelations = QStringLiteral(
        "JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = %1 "
        "WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0");
    describe(
        tr, QStringLiteral("table"),
        QStringLiteral("SELECT RDB$RELATION_NAME, IIF(RDB$VIEW_BLR IS NULL, 'T', 'V'), "
                       "RDB$VIEW_SOURCE FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"),
        out);
    // The collation and default of the column come before those of its domain. A domain name is
    // kept only when it was declared by the user, since the engine invents an RDB$ domain for a
    // column declared with a plain type.
    describe(
        tr, QStringLiteral("column"),
        QStringLiteral("SELECT RF.RDB$RELATION_NAME, RF.RDB$FIELD_NAME, RF.RDB$FIELD_POSITION, "
                       "F.RDB$FIELD_TYPE, F.RDB$FIELD_SUB_TYPE, F.RDB$FIELD_LENGTH, "
                       "F.RDB$FIELD_PRECISION, F.RDB$FIELD_SCALE, F.RDB$CHARACTER_LENGTH, "
                       "F.RDB$CHARACTER_SET_ID, COALESCE(RF.RDB$COLLATION_ID, F.RDB$COLLATION_ID), "
                       "COALESCE(RF.RDB$NULL_FLAG, F.RDB$NULL_FLAG, 0), F.RDB$COMPUTED_SOURCE, "
                       "COALESCE(RF.RDB$DEFAULT_SOURCE, F.RDB$DEFAULT_SOURCE), "
                       "IIF(RF.RDB$FIELD_SOURCE STARTING WITH 'RDB$', '', RF.RDB$FIELD_SOURCE) "
                       "FROM RDB$RELATION_FIELDS RF "
                       "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE ") +
            userRelations.arg(QStringLiteral("RF.RDB$RELATION_NAME")),
        out);
    // Segments are listed in position order. Each index line also carries the constraint that owns
    // it (blank name when engine-made) and, for a foreign key, the table that the referenced index
    // belongs to.
    describe(tr, QStringLiteral("index"),
             QStringLiteral(
                 "SELECT I.RDB$RELATION_NAME, "
                 "IIF(I.RDB$INDEX_NAME STARTING WITH 'RDB$', '', I.RDB$INDEX_NAME), "
                 "COALESCE(I.RDB$UNIQUE_FLAG, 0), COALESCE(I.RDB$INDEX_TYPE, 0), "
                 "COALESCE(I.RDB$INDEX_INACTIVE, 0), I.RDB$EXPRESSION_SOURCE, "
                 "(SELECT LIST(TRIM(S.RDB$FIELD_NAME), ',') FROM "
                 "(SELECT RDB$FIELD_NAME FROM RDB$INDEX_SEGMENTS S2 "
                 "WHERE S2.RDB$INDEX_NAME = I.RDB$INDEX_NAME ORDER BY RDB$FIELD_POSITION) S), "
                 "(SELECT IIF(C.RDB$CONSTRAINT_NAME STARTING WITH 'INTEG_', '', "
                 "C.RDB$CONSTRAINT_NAME) || ':' || C.RDB$CONSTRAINT_TYPE "
                 "FROM RDB$RELATION_CONSTRAINTS C WHERE C.RDB$INDEX_NAME = I.RDB$INDEX_NAME), "
                 "(SELECT RF.RDB$RELATION_NAME FROM RDB$INDICES RF "
                 "WHERE RF.RDB$INDEX_NAME = I.RDB$FOREIGN_KEY) "
                 "FROM RDB$INDICES I ") +
                 userRelations.arg(QStringLiteral("I.RDB$RELATION_NAME")),
             out);
    // The trigger-name list is filled only for NOT NULL constraints, whose INTEG_ names are
    // blanked and so cannot tell them apart.
    describe(
        tr, QStringLiteral("constraint"),
        QStringLiteral(
            "SELECT C.RDB$RELATION_NAME, C.RDB$CONSTRAINT_TYPE, "
            "IIF(C.RDB$CONSTRAINT_NAME STARTING WITH 'INTEG_', '', C.RDB$CONSTRAINT_NAME), "
            "RC.RDB$UPDATE_RULE, RC.RDB$DELETE_RULE, "
            "(SELECT LIST(TRIM(CC.RDB$TRIGGER_NAME)) FROM RDB$CHECK_CONSTRAINTS CC "
            "WHERE CC.RDB$CONSTRAINT_NAME = C.RDB$CONSTRAINT_NAME AND "
            "C.RDB$CONSTRAINT_TYPE = 'NOT NULL') "
            "FROM RDB$RELATION_CONSTRAINTS C "
            "LEFT JOIN RDB$REF_CONSTRAINTS RC ON RC.RDB$CONSTRAINT_NAME = C.RDB$CONSTRAINT_NAME ") +
            userRelations.arg(QStringLiteral("C.RDB$RELATION_NAME")),
        out);
    describe(tr, QStringLiteral("trigger"),
             QStringLiteral(
                 "SELECT RDB$TRIGGER_NAME, RDB$RELATION_NAME, RDB$TRIGGER_TYPE, "
                 "RDB$TRIGGER_SEQUENCE, COALESCE(RDB$TRIGGER_INACTIVE, 0), RDB$TRIGGER_SOURCE "
                 "FROM RDB$TRIGGERS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"),
             out);
    describe(tr, QStringLiteral("procedure"),
             QStringLiteral("SELECT RDB$PROCEDURE_NAME, RDB$PROCEDURE_SOURCE FROM RDB$PROCEDURES "
                            "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"),
             out);
    describe(
        tr, QStringLiteral("parameter"),
        QStringLiteral("SELECT P.RDB$PROCEDURE_NAME, P.RDB$PARAMETER_NAME, P.RDB$PARAMETER_TYPE, "
                       "P.RDB$PARAMETER_NUMBER, F.RDB$FIELD_TYPE, F.RDB$FIELD_LENGTH, "
                       "F.RDB$FIELD_SCALE, F.RDB$FIELD_PRECISION, F.RDB$CHARACTER_SET_ID "
                       "FROM RDB$PROCEDURE_PARAMETERS P "
                       "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = P.RDB$FIELD_SOURCE "
                       "WHERE COALESCE(P.RDB$SYSTEM_FLAG, 0) = 0"),
        out);
    describe(tr, QStringLiteral("function"),
             QStringLiteral("SELECT RDB$FUNCTION_NAME, RDB$FUNCTION_SOURCE FROM RDB$FUNCTIONS "
                            "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"),
             out);
    // Beyond the system flag, generators named RDB$… are left out as the engine's own.
    describe(tr, QStringLiteral("generator"),
             QStringLiteral("SELECT RDB$GENERATOR_NAME, RDB$INITIAL_VALUE, RDB$GENERATOR_INCREMENT "
                            "FROM RDB$GENERATORS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
                            "AND NOT RDB$GENERATOR_NAME STARTING WITH 'RDB$'"),
             out);
    describe(tr, QStringLiteral("exception"),
             QStringLiteral("SELECT RDB$EXCEPTION_NAME, RDB$MESSAGE FROM RDB$EXCEPTIONS "
                            "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"),
             out);
    describe(
        tr, QStringLiteral("collation"),
        QStringLiteral("SELECT RDB$COLLATION_NAME, RDB$CHARACTER_SET_ID, RDB$COLLATION_ID, "
                       "RDB$BASE_COLLATION_NAME, RDB$COLLATION_ATTRIBUTES, RDB$SPECIFIC_ATTRIBUTES "
                       "FROM RDB$COLLATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"),
        out);
    // Sorting removes the order in which the engine returns rows, so equal schemas give equal
    // lists.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace data
