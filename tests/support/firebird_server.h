#pragma once

#include <QProcess>
#include <QString>
#include <memory>

#include "fb/database.h"
#include "support/temp_dir.h"

namespace testsupport {

// A private Firebird server on 127.0.0.1 for the tests that need one: its own port, its own
// folder with a configuration and a security database of its own, and a SYSDBA password made
// up at random for this run. The password lives only in memory and in this process's
// environment (ISC_USER/ISC_PASSWORD, which the program's connection settings read), never in
// a file. The server is started by the constructor and stopped with the object; if this
// process dies, the kernel ends the server with it.
class FirebirdServer {
  public:
    FirebirdServer();
    ~FirebirdServer();
    FirebirdServer(const FirebirdServer&) = delete;
    FirebirdServer& operator=(const FirebirdServer&) = delete;

    int port() const { return m_port; }
    const QString& password() const { return m_password; }

    // A folder on this machine that the server keeps databases in, and the same folder as a
    // client names it ("127.0.0.1/<port>:<folder>").
    QString localFolder() const;
    QString serverFolder() const;
    // Connection parameters of a database file in localFolder(), through the server.
    fb::ConnectParams params(const QString& fileName) const;

    bool isRunning() const;
    // Ends the server as a shutdown would (SIGTERM, then SIGKILL after a grace period).
    void stop();
    // Starts it again on the same port, folder and password.
    void start();

  private:
    void writeConfiguration();
    void createSecurityDatabase();
    void waitUntilListening();

    TempDir m_root;
    int m_port = 0;
    QString m_password;
    std::unique_ptr<QProcess> m_process;
};

}  // namespace testsupport
