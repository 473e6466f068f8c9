// A logged-in program that is told to end (SIGTERM at a logout, Ctrl+C) or loses its display
// ends within seconds, commits nothing it was not told to save, and leaves the embedded engine
// free: another process opens the same database at once.
#include <gtest/gtest.h>

#include <signal.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include "data/password.h"
#include "fb/statement.h"
#include "support/fb_fixture.h"
#include "support/temp_dir.h"
#include "support/temp_installation.h"

namespace {

// An X server of the test's own.
class Xvfb {
  public:
    Xvfb() {
        for (m_display = 140; QFileInfo::exists(lock()); ++m_display) {
        }
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral("Xvfb"), {QStringLiteral(":%1").arg(m_display), QStringLiteral("-nolisten"),
                                                QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                                                QStringLiteral("1280x800x24")});
        m_process.waitForStarted();
        // The lock file is written by this server; a socket may be left over from another.
        for (int i = 0; i < 400 && !(QFileInfo::exists(lock()) && QFileInfo::exists(socket())); ++i)
            QThread::msleep(50);
    }
    ~Xvfb() { kill(); }
    bool isUp() const { return m_process.state() == QProcess::Running && QFileInfo::exists(lock()); }
    QString display() const { return QStringLiteral(":%1").arg(m_display); }
    void kill() {
        if (m_process.state() == QProcess::NotRunning) return;
        m_process.kill();
        m_process.waitForFinished(5000);
    }

  private:
    QString lock() const { return QStringLiteral("/tmp/.X%1-lock").arg(m_display); }
    QString socket() const { return QStringLiteral("/tmp/.X11-unix/X%1").arg(m_display); }
    int m_display = 0;
    QProcess m_process;
};

class ProgramEndTest : public ::testing::Test {
  protected:
    void SetUp() override {
        m_inst.addCompany(QStringLiteral("DEMO"), QStringLiteral("2024_10_00_00"));
        m_inst.addUser(QStringLiteral("YONETICI"), data::hashPassword(QStringLiteral("gizli")));
    }

    // Starts the logged-in program on the given platform and waits until it is ready.
    void start(const QString& platform, const QString& display = QString()) {
        run(platform, display, {m_inst.dir(), QStringLiteral("DEMO"), QStringLiteral("YONETICI"), QStringLiteral("gizli")});
    }
    // Starts the program (at its login window when only a folder is given) and waits until it
    // is ready.
    void run(const QString& platform, const QString& display, const QStringList& arguments) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
        if (!display.isEmpty()) env.insert(QStringLiteral("DISPLAY"), display);
        m_program.setProcessEnvironment(env);
        m_program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_program.start(QStringLiteral(ZARVO_BINARY_DIR "/tests/app/program_end_target"), arguments);
        ASSERT_TRUE(m_program.waitForStarted());
        QElapsedTimer t;
        t.start();
        while (!m_program.readAllStandardOutput().contains("HAZIR")) {
            ASSERT_EQ(m_program.state(), QProcess::Running) << "the program ended before it was ready";
            ASSERT_LT(t.elapsed(), 120000) << "the program never got ready";
            m_program.waitForReadyRead(500);
        }
    }
    // Waits for the program to end; returns the milliseconds it took.
    qint64 waitForEnd() {
        QElapsedTimer t;
        t.start();
        if (!m_program.waitForFinished(15000)) {
            m_program.kill();
            m_program.waitForFinished();
            ADD_FAILURE() << "the program did not end";
        }
        return t.elapsed();
    }
    // Opens the company database from this process, as another program would, and counts the
    // movements that reached it.
    qlonglong committedMovements() {
        fb::Database db = fb::Database::attach(testsupport::embedded(m_inst.databaseFolder() + QStringLiteral("/2024_10_00_00.FDB")));
        fb::Transaction tr(db);
        return fb::Statement::scalar(tr, QStringLiteral("SELECT COUNT(*) FROM CARI_HAREKET")).toLongLong();
    }

    testsupport::TempInstallation m_inst;
    QProcess m_program;
};

TEST_F(ProgramEndTest, SignalsEndTheProgramAndRollBackWhatWasNotSaved) {
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        start(QStringLiteral("offscreen"));
        ::kill(pid_t(m_program.processId()), sig);
        EXPECT_LT(waitForEnd(), 10000) << "signal " << sig;
        EXPECT_EQ(m_program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(m_program.exitCode(), 128 + sig);
        EXPECT_EQ(committedMovements(), 0) << "signal " << sig;
    }
}

// At the login window of an installation that zarvo-admin made (and that this process never
// opened), with only the registry open: detaching it there used to spin inside the engine
// until the alarm ended the process.
TEST_F(ProgramEndTest, ASignalAtTheLoginWindowOfANewInstallationEndsTheProgramAtOnce) {
    testsupport::TempDir dir;
    QProcess admin;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZARVO_ADMIN_PASSWORD"), QStringLiteral("Ç0k-gizli"));
    admin.setProcessEnvironment(env);
    admin.setStandardInputFile(QProcess::nullDevice());
    admin.start(QStringLiteral(ZARVO_ADMIN_EXE), {QStringLiteral("init"), dir.path(), QStringLiteral("--demo")});
    ASSERT_TRUE(admin.waitForFinished(120000));
    ASSERT_EQ(admin.exitCode(), 0) << admin.readAllStandardError().toStdString();

    run(QStringLiteral("offscreen"), QString(), {dir.path()});
    // Not at once: the detach spun only once the engine had been up for a moment.
    QThread::msleep(1500);
    ::kill(pid_t(m_program.processId()), SIGTERM);
    EXPECT_LT(waitForEnd(), 5000);
    EXPECT_EQ(m_program.exitCode(), 128 + SIGTERM);
    fb::Database db = fb::Database::attach(testsupport::embedded(dir.path() + QStringLiteral("/Veri/FIRMA.FDB")));
    fb::Transaction tr(db);
    EXPECT_EQ(fb::Statement::scalar(tr, QStringLiteral("SELECT COUNT(*) FROM FIRMA_TANIM")).toLongLong(), 1);
}

TEST_F(ProgramEndTest, UnderAnXServerSigtermAndALostDisplayEndTheProgram) {
    {
        Xvfb x;
        ASSERT_TRUE(x.isUp());
        start(QStringLiteral("xcb"), x.display());
        ::kill(pid_t(m_program.processId()), SIGTERM);
        EXPECT_LT(waitForEnd(), 10000);
        EXPECT_EQ(m_program.exitCode(), 128 + SIGTERM);
        EXPECT_EQ(committedMovements(), 0);
    }
    {
        Xvfb x;
        ASSERT_TRUE(x.isUp());
        start(QStringLiteral("xcb"), x.display());
        x.kill();
        EXPECT_LT(waitForEnd(), 10000);
        EXPECT_EQ(m_program.exitCode(), 1);
        EXPECT_EQ(committedMovements(), 0);
    }
}

}  // namespace
