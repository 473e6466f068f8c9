#include "app/program_end.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QThread>
#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "fb/database.h"

namespace app {
namespace {

int g_signalPipe[2] = {-1, -1};
bool g_installed = false;
std::atomic_bool g_finishing{false};
QtMessageHandler g_previousMessageHandler = nullptr;

constexpr unsigned kClientShutdownMs = 3000;
constexpr unsigned kSignalAlarmSeconds = 10;

bool inMainThread() {
    return QCoreApplication::instance() &&
           QThread::currentThread() == QCoreApplication::instance()->thread();
}

[[noreturn]] void leave(int status, bool mayTouchDatabases) {
    if (!g_finishing.exchange(true) && mayTouchDatabases) fb::shutdownClient(kClientShutdownMs);
    std::fflush(stdout);
    std::fflush(stderr);
    ::_exit(status);
}

// Only async-signal-safe calls here: the work is done by the event loop.
void onSignal(int sig) {
    const unsigned char byte = static_cast<unsigned char>(sig);
    [[maybe_unused]] const ssize_t n = ::write(g_signalPipe[1], &byte, 1);
    ::alarm(kSignalAlarmSeconds);
}

// Registered after the client library's own exit handlers, so it runs before them.
void onExit() {
    // A thread other than the main one may be inside the database right now: leave the
    // databases as a power cut would (the engine recovers them at the next attachment).
    leave(1, inMainThread());
}

// Qt says that the display connection broke just before it calls exit(1).
void onMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (g_previousMessageHandler)
        g_previousMessageHandler(type, context, text);
    else
        std::fprintf(stderr, "%s\n", qUtf8Printable(text));
    if (type == QtWarningMsg && text.startsWith(QLatin1String("The X11 connection broke")))
        leave(1, inMainThread());
}

void installSignalHandlers() {
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(sig, &sa, nullptr);
}

}  // namespace

void installProgramEnd() {
    g_installed = true;

    // Let the client library install its handlers first, then put ours in front.
    fb::initializeClient();
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalPipe) == 0) {
        ::fcntl(g_signalPipe[1], F_SETFL, O_NONBLOCK);
        auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read,
                                             QCoreApplication::instance());
        QObject::connect(notifier, &QSocketNotifier::activated, [] {
            unsigned char sig = 0;
            [[maybe_unused]] const ssize_t n = ::read(g_signalPipe[0], &sig, 1);
            leave(128 + sig, true);
        });
    }
    g_previousMessageHandler = qInstallMessageHandler(onMessage);
    reassertProgramEnd();
}

void reassertProgramEnd() {
    if (!g_installed) return;  // a program (or test) that never asked for this way out
    installSignalHandlers();
    std::atexit(onExit);
}

void finish(int status) {
    leave(status, true);
}

}  // namespace app
