/*
 * Starts a private Firebird server process for tests. The constructor makes lock, tmp and data
 * folders under a temporary root and writes firebird.conf and databases.conf there, with symlinks
 * to the installed engine files. It then runs isql to create a security database with a random
 * SYSDBA password, launches the server and polls until its port accepts connections. Every child
 * process gets an environment that points FIREBIRD, FIREBIRD_LOCK and FIREBIRD_TMP at the root.
 * stop() and start() can cycle the server while keeping the same port, folder and password.
 */
#include "support/firebird_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QThread>
#include <stdexcept>

namespace testsupport {
namespace {

// Returns the exception rather than throwing it, so each caller writes throw failure(...). The
// fixed prefix tells which fixture produced the error.
std::runtime_error failure(const QString& text) {
    return std::runtime_error(("Firebird sunucusu: " + text).toStdString());
}

// A port that nothing listens on now. Another process may take it before the server does;
// the start then fails loudly rather than talking to a stranger.
int freePort() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0) throw failure(QStringLiteral("soket açılamadı"));
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 asks the kernel for any unused port on loopback. getsockname then reads which one was
    // assigned, and ntohs turns it into host order.
    a.sin_port = 0;
    socklen_t len = sizeof a;
    // On a bind or getsockname failure, the socket is closed before throwing so no descriptor is
    // left open.
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
        ::close(s);
        throw failure(QStringLiteral("boş port bulunamadı"));
    }
    ::close(s);
    return ntohs(a.sin_port);
}

// A blocking connect to loopback that is true only when something accepts. The socket is closed
// either way. waitUntilListening uses it as the readiness probe.
bool accepts(int port) {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0) return false;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(quint16(port));
    const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(s);
    return ok;
}

QString randomPassword() {
    // 56 characters: 24 lowercase, 24 uppercase and the digits 2 to 9. sizeof also counts the
    // trailing NUL, so bounded(56) picks an index from 0 to 55, and 20 picks give about 116 bits.
    // No character is a quote, so the password can sit unescaped inside the SQL literal in
    // createSecurityDatabase.
    static const char letters[] = "abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    QString p;
    for (int i = 0; i < 20; ++i)
        p += QLatin1Char(letters[QRandomGenerator::system()->bounded(int(sizeof letters) - 1)]);
    return p;
}

// Starts from this process's environment and points the engine's root, lock and temp folders at
// this server's root. ISC_USER and ISC_PASSWORD are removed because the constructor sets them in
// this process, and a later start() would otherwise hand them to the server.
QProcessEnvironment serverEnvironment(const QString& root) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FIREBIRD"), root);
    env.insert(QStringLiteral("FIREBIRD_LOCK"), root + QStringLiteral("/lock"));
    env.insert(QStringLiteral("FIREBIRD_TMP"), root + QStringLiteral("/tmp"));
    env.remove(QStringLiteral("ISC_USER"));
    env.remove(QStringLiteral("ISC_PASSWORD"));
    return env;
}

// The child dies with the test process, so a crashed test leaves no server behind.
void dieWithParent() {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
}

}  // namespace

// m_root is declared first, so it is built before m_port and m_password. The steps must run in
// this order: the configuration names the security database that isql creates, and the server
// needs both. The credentials go into this process's environment only once the server is up, so
// connections made later by this process log in as SYSDBA with the random password.
FirebirdServer::FirebirdServer() : m_port(freePort()), m_password(randomPassword()) {
    for (const char* sub : {"lock", "tmp", "data"})
        QDir().mkpath(m_root.path() + QLatin1Char('/') + QLatin1String(sub));
    writeConfiguration();
    createSecurityDatabase();
    start();
    qputenv("ISC_USER", "SYSDBA");
    qputenv("ISC_PASSWORD", m_password.toUtf8());
}

// The server is ended before the credentials that reached it are cleared from the environment.
FirebirdServer::~FirebirdServer() {
    stop();
    qunsetenv("ISC_USER");
    qunsetenv("ISC_PASSWORD");
}

QString FirebirdServer::localFolder() const {
    return m_root.path() + QStringLiteral("/data");
}

QString FirebirdServer::serverFolder() const {
    return QStringLiteral("127.0.0.1/%1:%2").arg(m_port).arg(localFolder());
}

fb::ConnectParams FirebirdServer::params(const QString& fileName) const {
    // For example, fileName A.FDB gives <serverFolder>/A.FDB with user SYSDBA and this run's
    // password.
    return {serverFolder() + QLatin1Char('/') + fileName, QStringLiteral("SYSDBA"), m_password};
}

// The engine's own files (plugins, character sets, messages) are the installed ones; the
// configuration and the security database are this server's.
void FirebirdServer::writeConfiguration() {
    const QString installed = QStringLiteral(ZARVO_FIREBIRD_ROOT);
    // QFile::link makes symbolic links. An entry missing from the installed tree is skipped rather
    // than treated as an error.
    for (const char* entry : {"plugins", "intl", "lib", "UDF", "firebird.msg", "plugins.conf"}) {
        const QString from = installed + QLatin1Char('/') + QLatin1String(entry);
        if (QFileInfo::exists(from))
            QFile::link(from, m_root.path() + QLatin1Char('/') + QLatin1String(entry));
    }
    const QString security = m_root.path() + QStringLiteral("/security3.fdb");
    // WriteOnly truncates any earlier content. A failed open or write throws with the file name,
    // and the file closes when f leaves scope.
    auto write = [this](const char* name, const QString& text) {
        QFile f(m_root.path() + QLatin1Char('/') + QLatin1String(name));
        if (!f.open(QIODevice::WriteOnly) || f.write(text.toUtf8()) < 0)
            throw failure(QStringLiteral("%1 yazılamadı").arg(QLatin1String(name)));
    };
    write("firebird.conf", QStringLiteral("RemoteServicePort = %1\n"
                                          "RemoteBindAddress = 127.0.0.1\n"
                                          "SecurityDatabase = %2\n"
                                          "ServerMode = Super\n")
                               .arg(m_port)
                               .arg(security));
    write("databases.conf", QStringLiteral("security.db = %1\n").arg(security));
}

void FirebirdServer::createSecurityDatabase() {
    const QString security = m_root.path() + QStringLiteral("/security3.fdb");
    QProcess isql;
    isql.setProcessEnvironment(serverEnvironment(m_root.path()));
    isql.start(QStringLiteral(ZARVO_FIREBIRD_ISQL),
               {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA")});
    // -q drops the banner, and the SQL script arrives on standard input.
    if (!isql.waitForStarted()) throw failure(QStringLiteral("isql başlatılamadı"));
    // The password goes through the pipe, never through a file or the command line.
    isql.write(QStringLiteral("create database '%1';\n"
                              "create or alter user SYSDBA password '%2' using plugin Srp;\n"
                              "commit;\nexit;\n")
                   .arg(security, m_password)
                   .toUtf8());
    // Closing standard input gives isql an end of input even if the script ended early, so
    // waitForFinished cannot wait forever on more input.
    isql.closeWriteChannel();
    // Success needs all three conditions: isql finished within 60 s, its exit code is 0, and the
    // file exists. Otherwise stderr is appended to the message.
    if (!isql.waitForFinished(60000) || isql.exitCode() != 0 || !QFileInfo::exists(security))
        throw failure(QStringLiteral("güvenlik veri tabanı oluşturulamadı: ") +
                      QString::fromLocal8Bit(isql.readAllStandardError()));
}

void FirebirdServer::start() {
    // A start while the server is running does nothing, so calling it twice or after a failed stop
    // is a no-op.
    if (isRunning()) return;
    m_process = std::make_unique<QProcess>();
    m_process->setProcessEnvironment(serverEnvironment(m_root.path()));
    // Server stderr goes to the test's stderr, and stdout is discarded.
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process->setStandardOutputFile(QProcess::nullDevice());
    // Runs in the forked child before exec, so the death signal is tied to the server process
    // itself.
    m_process->setChildProcessModifier(dieWithParent);
    m_process->start(QStringLiteral(ZARVO_FIREBIRD_SERVER), {});
    if (!m_process->waitForStarted()) throw failure(QStringLiteral("başlatılamadı"));
    waitUntilListening();
}

void FirebirdServer::waitUntilListening() {
    // Polls every 50 ms for up to 30 s. The process state is checked first, so an early exit fails
    // at once instead of waiting out the deadline. This also keeps another listener on the same
    // port from counting as ready while the server is dead.
    const QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired()) {
        if (m_process->state() != QProcess::Running)
            throw failure(QStringLiteral("başlarken sona erdi (port %1)").arg(m_port));
        if (accepts(m_port)) return;
        QThread::msleep(50);
    }
    throw failure(QStringLiteral("port %1 dinlenmiyor").arg(m_port));
}

bool FirebirdServer::isRunning() const {
    return m_process && m_process->state() == QProcess::Running;
}

// terminate() sends SIGTERM. After 10 s without an exit, kill() sends SIGKILL and waits 5 s more.
// Resetting the pointer leaves isRunning() false, and a stop with no process returns at once.
void FirebirdServer::stop() {
    if (!m_process) return;
    if (m_process->state() == QProcess::Running) {
        m_process->terminate();
        if (!m_process->waitForFinished(10000)) {
            m_process->kill();
            m_process->waitForFinished(5000);
        }
    }
    m_process.reset();
}

}  // namespace testsupport
