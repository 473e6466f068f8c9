/*
 * Splits an SQL script into statements and runs them one by one. splitScript walks the text once.
 * It copies quoted strings and comments whole, so a terminator inside them is not seen, and it
 * calls finish at each terminator. finish turns SET TERM into the new terminator and drops the
 * client settings. runScript gives each statement its own Transaction, commits it before the next
 * statement, and rewraps a failure with the line on which that statement began.
 */
#include "fb/script.h"

#include <QRegularExpression>

#include "fb/database.h"
#include "fb/fb_api.h"

using namespace Firebird;

namespace fb {
namespace {

// Strips leading comments and blanks, so that a statement can be recognised by its first words.
QString leadingCode(const QString& s) {
    qsizetype i = 0;
    const qsizetype n = s.size();
    // Alternates between skipping blanks and skipping one comment until neither comes next. An
    // unclosed block comment or a final line comment consumes the rest, so the result is empty.
    for (;;) {
        while (i < n && s[i].isSpace()) ++i;
        if (i + 1 < n && s[i] == u'-' && s[i + 1] == u'-') {
            const qsizetype j = s.indexOf(u'\n', i);
            i = j < 0 ? n : j + 1;
        } else if (i + 1 < n && s[i] == u'/' && s[i + 1] == u'*') {
            const qsizetype j = s.indexOf(QStringLiteral("*/"), i + 2);
            i = j < 0 ? n : j + 2;
        } else {
            break;
        }
    }
    return s.mid(i).trimmed();
}

bool isClientSetting(const QString& code) {
    // It matches the text after leadingCode, so a comment before the SET does not hide it. \b
    // stops a longer word such as NAMESX from matching.
    static const QRegularExpression re(QStringLiteral("^SET\\s+(SQL\\s+DIALECT|NAMES|AUTODDL)\\b"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(code).hasMatch();
}

}  // namespace

std::vector<ScriptStatement> splitScript(const QString& script) {
    // The whole statement must be SET TERM and one token. With ';' as terminator, "SET TERM ^ ;"
    // reaches finish as "SET TERM ^" and makes '^' the terminator; later, "SET TERM ; ^" reaches
    // finish as "SET TERM ;" and brings ';' back.
    static const QRegularExpression setTerm(QStringLiteral("^SET\\s+TERM\\s+(\\S+)\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    std::vector<ScriptStatement> out;
    QString term = QStringLiteral(";");
    QString current;
    // line counts the newlines consumed so far. startLine is taken at the first non-blank
    // character after the last terminator, so a comment before a statement counts as its start.
    int line = 1;
    int startLine = 1;
    bool started = false;
    const qsizetype n = script.size();

    auto finish = [&] {
        const QString code = leadingCode(current);
        if (!code.isEmpty()) {
            const auto m = setTerm.match(code);
            if (m.hasMatch()) {
                term = m.captured(1);
            } else if (!isClientSetting(code)) {
                // The statement keeps its own comments, trimmed. leadingCode serves only to
                // recognise it.
                out.push_back({current.trimmed(), startLine});
            }
        }
        current.clear();
        started = false;
    };

    for (qsizetype i = 0; i < n;) {
        const QChar c = script[i];
        if (!started && !c.isSpace()) {
            started = true;
            startLine = line;
        }
        // Copies up to the next identical quote. A doubled quote closes and reopens the string,
        // which leaves the copied text the same. An unclosed quote runs to the end of the script,
        // and newlines inside it still advance line.
        if (c == u'\'' || c == u'"') {
            qsizetype j = i + 1;
            while (j < n && script[j] != c) ++j;
            const QString part = script.mid(i, std::min(j + 1, n) - i);
            line += int(part.count(u'\n'));
            current += part;
            i = j + 1;
            continue;
        }
        // A line comment stops before its newline, so the general path below counts that newline.
        if (c == u'-' && i + 1 < n && script[i + 1] == u'-') {
            qsizetype j = script.indexOf(u'\n', i);
            if (j < 0) j = n;
            current += script.mid(i, j - i);
            i = j;
            continue;
        }
        if (c == u'/' && i + 1 < n && script[i + 1] == u'*') {
            qsizetype j = script.indexOf(QStringLiteral("*/"), i + 2);
            j = j < 0 ? n : j + 2;
            const QString part = script.mid(i, j - i);
            line += int(part.count(u'\n'));
            current += part;
            i = j;
            continue;
        }
        // A terminator may be several characters long. It is only looked for outside quotes and
        // comments, because the branches above consume those.
        if (QStringView(script).mid(i).startsWith(term)) {
            finish();
            i += term.size();
            continue;
        }
        if (c == u'\n') ++line;
        current += c;
        ++i;
    }
    // Text after the last terminator still forms a statement, so a final statement without ';' is
    // not lost.
    finish();
    return out;
}

// Dialect 3, with no input or output message. tr.handle() starts a transaction if none is running.
void runStatement(Transaction& tr, const QString& sql) {
    detail::guarded([&] {
        detail::Status st;
        const QByteArray text = sql.toUtf8();
        auto* tra = tr.handle().tra;
        tr.attachment()->get()->execute(&st, tra, 0, text.constData(), 3, nullptr, nullptr,
                                        nullptr, nullptr);
    });
}

void runScript(Database& db, const QString& script) {
    // The pattern is matched against the statement without its leading comments, so "--
    // done\nCOMMIT WORK" is skipped too.
    static const QRegularExpression commit(QStringLiteral("^COMMIT(\\s+WORK)?$"),
                                           QRegularExpression::CaseInsensitiveOption);
    for (const ScriptStatement& s : splitScript(script)) {
        if (commit.match(leadingCode(s.sql)).hasMatch()) continue;  // each statement commits
        try {
            // If runStatement throws, tr is destroyed, and so rolled back, before the catch
            // handler runs.
            Transaction tr(db);
            runStatement(tr, s.sql);
            tr.commit();
        } catch (const DbError& e) {
            // The server's codes are kept, so callers can still test isConflict() and the like. At
            // most 200 characters of the statement are shown.
            throw DbError(
                QStringLiteral("Betik satır %1: %2\n%3").arg(s.line).arg(e.text(), s.sql.left(200)),
                e.codes());
        }
    }
}

}  // namespace fb
