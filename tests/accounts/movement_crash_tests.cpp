// The program killed (SIGKILL, a power cut of the process) on the embedded engine while the
// movement window holds a movement written but not saved, or while the statement window is
// still reading a long list: opened again, the unsaved movement is gone with its share of the
// account's totals, every committed movement is there, and the check finds nothing.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <ostream>

#include "data/schema.h"
#include "fb/script.h"
#include "fb/statement.h"
#include "support/fb_fixture.h"

namespace {

// Each test gets a fresh company file in a temporary directory, holding one account and 5000
// committed movements. Their count and totals are kept in m_committed before any process is
// killed.
class MovementCrashTest : public ::testing::Test {
  protected:
    void SetUp() override {
        m_path = m_dir.file(QStringLiteral("firma.fdb"));
        testsupport::createFromScript(m_path, QStringLiteral("company.sql"));
        fb::Database db = fb::Database::attach(testsupport::embedded(m_path));
        fb::Transaction tr(db);
        fb::Statement::run(
            tr,
            QStringLiteral(
                "insert into cari_grup (pr_id, pr_parent, pr_name) values (1, -1, 'Müşteriler')"));
        // The account's key comes from its generator. The child process needs it, and so does
        // every later query.
        m_account = fb::nextValue(tr, QStringLiteral("GEN_CARI_KART_ID"));
        fb::Statement::run(
            tr,
            QStringLiteral(
                "insert into cari_kart (id, unvani, cari_grup_id) values (:ID, 'Öztürk Gıda', 1)"),
            {{QStringLiteral("ID"), m_account}});
        // Long enough that the statement is still reading when the window is killed.
        fb::Statement insert(
            tr, QStringLiteral(
                    "insert into cari_hareket (id, cari_kart_id, tarih, borc_alacak, tutar, "
                    "islem_yeri) "
                    "values (gen_id(gen_cari_hareket_id, 1), :K, current_date, :B, :T, 'CH')"));
        // Movements alternate so both totals grow. When i % 3 == 0 the movement is a credit "A",
        // otherwise a debit "B". Amounts run from 1 to 97: i = 0 gives A 1, i = 1 gives B 2, and i
        // = 97 gives B 1.
        for (int i = 0; i < 5000; ++i) {
            insert.set(QStringLiteral("K"), m_account);
            insert.set(QStringLiteral("B"), i % 3 == 0 ? QStringLiteral("A") : QStringLiteral("B"));
            insert.set(QStringLiteral("T"), i % 97 + 1);
            insert.execute();
        }
        // Committed before snapshot(), because snapshot() reads through an attachment of its own
        // and sees only committed rows.
        tr.commit();
        m_committed = snapshot();
    }

    // The account's state as any later connection would read it. The totals are kept as the text
    // of the column values, so equality needs exactly the same stored figures. PrintTo lets gtest
    // show a mismatch readably.
    struct Snapshot {
        qint64 count = 0;
        QString debit, credit;
        bool operator==(const Snapshot&) const = default;
        friend void PrintTo(const Snapshot& s, std::ostream* os) {
            *os << s.count << " hareket, borç " << s.debit.toStdString() << ", alacak "
                << s.credit.toStdString();
        }
    };
    // Attaches afresh on every call, so after a kill it reads only what the database kept. If the
    // account row is missing, q.next() fails and the zero Snapshot comes back, which differs from
    // m_committed.
    Snapshot snapshot() {
        fb::Database db = fb::Database::attach(testsupport::embedded(m_path));
        fb::Transaction tr(db);
        fb::Statement q(
            tr,
            QStringLiteral("select (select count(*) from cari_hareket where cari_kart_id = k.id), "
                           "toplam_borc, toplam_alacak from cari_kart k where k.id = :K"));
        q.set(QStringLiteral("K"), m_account);
        q.execute();
        Snapshot s;
        if (q.next()) s = {q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString()};
        return s;
    }
    // Used to show that the key the child reported for its unsaved movement has no row left.
    qint64 rowsWithId(qint64 id) {
        fb::Database db = fb::Database::attach(testsupport::embedded(m_path));
        fb::Transaction tr(db);
        return fb::Statement::scalar(
                   tr, QStringLiteral("select count(*) from cari_hareket where id = :ID"),
                   {{QStringLiteral("ID"), id}})
            .toLongLong();
    }
    // What "zarvo-admin check" reports: one line per difference.
    QStringList differences() {
        // Runs each statement of the check script in one transaction. Every result row becomes one
        // line from its first and third columns; the second column is left out. An empty list
        // means the check found nothing.
        fb::Database db = fb::Database::attach(testsupport::embedded(m_path));
        fb::Transaction tr(db);
        QStringList found;
        for (const fb::ScriptStatement& s : fb::splitScript(data::checkScript())) {
            fb::Statement q(tr, s.sql);
            q.execute();
            while (q.next())
                found << q.value(0).toString() + QLatin1Char(' ') + q.value(2).toString();
        }
        return found;
    }

    // Starts the windows in a process of their own, kills it once they are ready and returns
    // what they said.
    QStringList runAndKill(const char* what) {
        // The windows run in a separate binary, so a kill takes down only that process. It
        // receives the database path, the account key and the mode word.
        QProcess p;
        // The child's stderr goes straight to the test output; stdout is kept for the READY line
        // read below.
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QStringLiteral(ZARVO_BINARY_DIR "/tests/accounts/movement_crash_target"),
                {m_path, QString::number(m_account), QString::fromLatin1(what)});
        EXPECT_TRUE(p.waitForStarted());
        QByteArray said;
        QElapsedTimer t;
        t.start();
        // Waits for one complete line, for the child to end, or for 120000 ms (two minutes),
        // polling every 500 ms.
        while (!said.contains('\n') && p.state() == QProcess::Running && t.elapsed() < 120000) {
            p.waitForReadyRead(500);
            said += p.readAllStandardOutput();
        }
        // kill() ends the process at once, as a power cut would. A child that had already exited
        // on its own reports NormalExit and fails the next expectation.
        p.kill();
        p.waitForFinished();
        EXPECT_EQ(p.exitStatus(), QProcess::CrashExit)
            << "the windows ended before they were killed";
        // The line is split on spaces. The mode-specific checks read words 1 and 2 and first
        // require exactly three words.
        const QStringList words = QString::fromUtf8(said).trimmed().split(QLatin1Char(' '));
        EXPECT_EQ(words.value(0), QStringLiteral("READY")) << said.toStdString();
        return words;
    }

    testsupport::TempDir m_dir;
    QString m_path;
    qint64 m_account = 0;
    Snapshot m_committed;
};

TEST_F(MovementCrashTest,
       KilledWithAnUnsavedMovementOrWhileReadingTheListLosesOnlyWhatWasNotSaved) {
    // Both kinds of kill run against the same file. The second "unsaved" shows that a database
    // killed while reading the list still accepts and then loses an unsaved movement.
    for (const char* what : {"unsaved", "list", "unsaved"}) {
        SCOPED_TRACE(what);
        const QStringList said = runAndKill(what);
        // For "unsaved", word 1 is the key of the written movement and word 2 is "1" once that
        // movement has reached the database.
        if (QLatin1String(what) == QLatin1String("unsaved")) {
            ASSERT_EQ(said.size(), 3);
            EXPECT_EQ(said[2], QStringLiteral("1")) << "the movement was never written through";
            EXPECT_EQ(rowsWithId(said[1].toLongLong()), 0)
                << "an unsaved movement outlived the program";
        } else {
            // For "list", word 1 is how many movements had been read. It must be below the
            // committed count, or the kill did not land mid-read.
            ASSERT_EQ(said.size(), 3);
            EXPECT_LT(said[1].toLongLong(), m_committed.count)
                << "the list was read whole before the kill";
        }
        // After every kill the committed count and both totals must equal the baseline, so no
        // share of a lost movement stays in the totals.
        EXPECT_EQ(snapshot(), m_committed);
    }
    EXPECT_EQ(differences(), QStringList());
}

}  // namespace
