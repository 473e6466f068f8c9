#pragma once

#include <QString>
#include <memory>

#include "fb/error.h"

namespace fb {

namespace detail {
struct AttachmentHandle;
struct TransactionHandle;
}  // namespace detail

// Where and as whom to connect. A path that names no host ("/data/FIRMA.FDB") opens the
// file with the embedded engine in this process; "host:/path" and "host/port:/path" go
// through a Firebird server. The embedded engine checks no password.
struct ConnectParams {
    QString path;
    QString user;
    QString password;
};

class Transaction;

// Loads the client library and lets it set itself up (its dispatcher, and the signal handlers
// it installs for itself), so that the program can put its own in place afterwards.
void initializeClient();
// Ends every attachment and transaction of this process and stops the engine's threads, from
// the caller's thread and without waiting longer than timeoutMs. The program calls it once, on
// its way out, instead of leaving it to the client library's own handlers inside exit().
void shutdownClient(unsigned timeoutMs);

// One attachment to a database. Movable, not copyable; closing or destroying it ends the
// attachment (transactions still open on it are rolled back by the server).
class Database {
  public:
    Database();
    ~Database();
    Database(Database&&) noexcept;
    Database& operator=(Database&&) noexcept;

    static Database attach(const ConnectParams& params);
    // Creates an empty database (dialect 3, default character set UTF8). forcedWrites
    // chooses whether each commit waits for the disk; scripts that build a schema can run
    // faster without and switch it on afterwards with setForcedWrites().
    static Database create(const ConnectParams& params, bool forcedWrites = true);

    bool isOpen() const;
    QString path() const;
    void close();
    // Deletes the database, through the server where it is one (whose files this program
    // cannot reach otherwise), and ends the attachment; nobody else may be attached.
    void drop();

    // Runs an SQL script: statements end with the current terminator (';' until a
    // "SET TERM" changes it); comments are skipped; "SET SQL DIALECT", "SET NAMES" and
    // "SET AUTODDL" lines are ignored; "COMMIT" commits. Each statement is committed on its
    // own, as schema scripts need.
    void executeScript(const QString& script);

    // Switches synchronous writes on or off; needs the database to be otherwise unused.
    static void setForcedWrites(const ConnectParams& params, bool on);

    const std::shared_ptr<detail::AttachmentHandle>& handle() const { return m_handle; }

  private:
    explicit Database(std::shared_ptr<detail::AttachmentHandle> handle);
    std::shared_ptr<detail::AttachmentHandle> m_handle;
    friend class Transaction;
};

// Isolation and wait options. Every transaction of the program is read committed with
// record versions, read-write and no wait; the others are for tools and tests.
struct TransactionOptions {
    bool readOnly = false;
    bool wait = false;
    bool snapshot = false;
};

// A transaction on one attachment. It starts on first use (or start()) and, after commit or
// rollback, the next use starts a new one; the retaining forms keep it running with its
// cursors. Destroying it rolls back what is still open: an open transaction never leaks.
class Transaction {
  public:
    explicit Transaction(Database& db, TransactionOptions options = {});
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void start();
    bool isActive() const;
    void commit();
    void rollback();
    void commitRetaining();
    void rollbackRetaining();

    // True when a statement that may change data (anything but a SELECT) ran since the last
    // commit or rollback: there is something that "save" or "discard" still has to decide.
    bool hasChanges() const { return m_changed; }
    void markChanged() { m_changed = true; }
    // Counts the commits and rollbacks (retaining or not): what was written while it stayed
    // the same belongs to one and the same unfinished piece of work.
    quint64 epoch() const { return m_epoch; }

    // Moves this transaction object to another attachment of the same database, after the
    // connection of its own broke: what was running on the old one is let go without asking
    // the server (which took it back when the connection went), and the next use starts anew.
    void rebind(Database& db);

    // The running transaction, started when none is running.
    detail::TransactionHandle& handle();
    const std::shared_ptr<detail::AttachmentHandle>& attachment() const { return m_attachment; }

  private:
    std::shared_ptr<detail::AttachmentHandle> m_attachment;
    TransactionOptions m_options;
    std::unique_ptr<detail::TransactionHandle> m_handle;
    bool m_changed = false;
    quint64 m_epoch = 0;
};

// The next value of a generator, taken in its own statement on the given transaction.
qint64 nextValue(Transaction& tr, const QString& generator);

}  // namespace fb
