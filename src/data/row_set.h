#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "fb/database.h"
#include "fb/statement.h"
#include "fb/value.h"

class QTimer;

namespace data {

// What a row set reads and what it may write.
struct RowSetDef {
    QString name;        // "Tbl_Cari_Hareket"
    QString sql;         // the statement at start
    QString table;       // editable table; empty for a read-only row set
    QString key;         // key column of the table ("ID", "PR_ID")
    QString generator;   // generator of new keys; empty when the row set starts no rows
    QStringList written; // columns written on insert and update (insert adds the key)
    // Re-reads one row by its key (parameter named like the key). Empty: "SELECT * FROM
    // <table> WHERE <key> = :<key>", right for every row set that selects a whole table.
    QString refreshSql;
};

class RowSet;

// A write that found the stored row no longer as this window read it: another user changed
// the columns being written, or deleted the row, and committed first. Nothing was written;
// the row stays in editing with the user's values.
class RowConflict : public fb::DbError {
public:
    RowConflict(const QString& table, bool deleted, RowSet* rowSet);
    bool deleted() const { return m_deleted; }
    const QString& table() const { return m_table; }
    // Drops the user's values and shows the row as it is stored now (or drops the row when
    // it is gone). Does nothing when the row set is gone.
    void showStoredValues() const;

private:
    QString m_table;
    bool m_deleted;
    QPointer<RowSet> m_rowSet;
};

// The rows of one statement, held in memory in the statement's order, with a current row and
// the browse / edit / insert states that entry windows work in. Every change is written to
// the database at once, inside the row set's transaction: post() writes an INSERT of the
// written columns, or an UPDATE of those the user changed, addressed by the key as it was read
// and only where the stored row still holds the values read for them (otherwise RowConflict,
// and nothing is written); then it re-reads the row by key. A delete that finds no row throws
// RowConflict too, after dropping the row from the list.
//
// A detail row set follows a master: whenever the master's current row changes (or the
// master is re-read), the detail is re-queried with the master's column as its parameter.
//
// Incremental reading (setIncremental): open() and refresh() read only the first rows and
// return, leaving the cursor open; the rest arrive in short slices from the event loop, so a
// list of a million rows shows and takes input at once. rowCount() counts the rows read so
// far; rows only ever arrive at the end. What needs every row (locate(), last(), append())
// reads the rest first. The cursor lives in the row set's transaction, which keeps it across
// commitRetaining() and rollbackRetaining(); a real commit or rollback, or a lost connection,
// ends the reading quietly with the rows read so far.
class RowSet : public QObject {
    Q_OBJECT
public:
    enum class State { Browse, Edit, Insert };

    RowSet(fb::Transaction& transaction, RowSetDef def, QObject* parent = nullptr);
    ~RowSet() override;

    const QString& name() const { return m_def.name; }
    const RowSetDef& definition() const { return m_def; }
    fb::Transaction& transaction() const { return m_tr; }

    // --- statement ---
    QString sql() const { return m_sql; }
    // Replaces the statement; the row set is closed and must be opened again.
    void setSql(const QString& sql);
    void setParam(const QString& name, const fb::Value& value);
    fb::Value param(const QString& name) const;

    // The detail follows master: masterColumn of the master's current row is passed as
    // parameter `param` (the same name when empty). When the detail cannot be read for
    // another master row, it is left empty (and stale) rather than showing the rows of the
    // last one.
    void setMaster(RowSet* master, const QString& masterColumn, const QString& param = {});
    RowSet* master() const { return m_master; }
    const QString& masterColumn() const { return m_masterColumn; }
    // The parameter that takes the master's column (upper case).
    const QString& masterParam() const { return m_masterParam; }

    // --- open, close, re-read ---
    // 0 (the default) reads every row in open() and refresh(). N > 0 reads the first N rows
    // there and the rest in the background of the event loop. Takes effect at the next read.
    void setIncremental(int firstRows);
    int incremental() const { return m_incremental; }
    // True while rows of the last read are still to come.
    bool isFetching() const { return m_fetching; }
    // Reads every row still to come, now. A database error is shown as in the background
    // and ends the read with the rows read so far.
    void fetchAll();

    void open();
    void close();
    bool isOpen() const { return m_open; }
    // Re-runs the statement and keeps the current row on the same key when it is still there.
    // When it fails, the rows, the current row and any editing stay as they were and the
    // error is thrown.
    void refresh();
    // Re-reads the current row by its key; a row that is gone is dropped from the list. When
    // it fails, the row stays as it was and the error is thrown.
    void refreshCurrent();
    // True once a re-read after the last successful open() or refresh() failed (refresh,
    // refreshCurrent, the re-read of post, or the background read): the rows shown may differ
    // from what the database holds. A successful open() or refresh() clears it.
    bool isStale() const { return m_stale; }

    // --- columns and rows ---
    int columnCount() const { return int(m_columns.size()); }
    const QStringList& columns() const { return m_columns; }
    int columnIndex(const QString& name) const;  // -1 when there is none
    // What the column can hold, as the statement describes it; nothing known (no limit) for
    // a column the row set lacks or while it is closed.
    fb::ColumnCapacity columnCapacity(const QString& name) const;
    int rowCount() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.empty(); }
    fb::Value value(int row, int column) const;
    fb::Value value(int row, const QString& column) const;

    // --- current row ---
    int currentRow() const { return m_current; }
    bool moveTo(int row);
    bool first() { return moveTo(0); }
    bool last();
    // Moves to the first row whose column equals value; false (and no move) when none does.
    bool locate(const QString& column, const fb::Value& value);
    // The current row's value: while editing, the value being edited.
    fb::Value value(const QString& column) const;
    // The value the current row had when it was read (null for a new row).
    fb::Value oldValue(const QString& column) const;

    // --- editing ---
    State state() const { return m_state; }
    bool isEditing() const { return m_state != State::Browse; }
    void edit();
    // Starts a new row at the end, its key taken from the generator at once (a discarded new
    // row leaves a gap in the key sequence).
    void append();
    // Sets a value of the current row; starts editing when browsing.
    void setValue(const QString& column, const fb::Value& value);
    // Writes the row being edited; on failure the row stays in editing and the error is
    // thrown. Runs the before-post hooks first and the after-post hooks last.
    // An existing row is written only in the columns that changed, and not at all when none
    // did; Write::Always writes an unchanged row whole (over what was read, as ever), for a
    // record the database must process on every save.
    enum class Write { Changed, Always };
    void post(Write write = Write::Changed);
    void cancel();
    // Deletes the current row from the database and the list.
    void remove();

    // After the connection broke and the row set's transaction was moved to a new one
    // (fb::Transaction::rebind): the prepared statements of the old connection are let go, and
    // what this row set wrote in the unfinished transaction that the server took back is
    // accounted for. The current row, when it was written there, is put back in editing with
    // the user's values over what was stored before (a new row is new again), so that the next
    // post writes it anew, still only over what was read. Returns how many other rows lost a
    // write that way; their list is stale until re-read.
    int reattach();

    using Hook = std::function<void(RowSet&)>;
    void addBeforePost(Hook hook) { m_beforePost.push_back(std::move(hook)); }
    void addAfterPost(Hook hook) { m_afterPost.push_back(std::move(hook)); }

Q_SIGNALS:
    // The whole list changed (opened, closed, re-read): models reset.
    void reset();
    void rowChanged(int row);
    void rowInserted(int row);
    void rowRemoved(int row);
    void currentChanged(int row);
    void stateChanged(RowSet::State state);
    // Rows first .. first + count - 1 arrived at the end of the list (incremental reading).
    void rowsAppended(int first, int count);
    // The background read has ended: every row is there (or a database error, already
    // shown, stopped the read and the rows read so far stay). Emitted once per read that was
    // left running by open() or refresh(), never when close(), setSql() or refresh() abandon
    // it (they reset) and never for a read that open() finished on its own.
    void fetchFinished();

private:
    void requireOpen() const;
    void requireEditable() const;
    struct Read {
        QStringList columns;
        QHash<QString, int> columnIndex;
        std::vector<fb::ColumnCapacity> capacities;
        std::vector<QByteArray> rows;
    };
    Read startRead();
    void abandonRead();
    void adopt(Read&& read);
    int readRows(std::vector<QByteArray>& into, int limit, qint64 budgetMs = -1);
    void announcePending();
    QString readPending(int limit, qint64 budgetMs = -1);
    void endRead(const QString& error);
    int readUntilKey(Read& read, const fb::Value& key);
    void readSlice();
    void stopFetching();
    bool cursorUsable();
    void storeRow(int row, const QByteArray& packed);
    QVector<fb::Value> rowValues(int row) const;
    QByteArray readRowByKey(const fb::Value& key, bool* found);
    QString refreshSql() const;
    void writeRow(Write write);
    void followMaster();
    void setCurrent(int row, bool force = false);
    void setState(State s);
    void bindParams(class Prepared& s) const;
    void noteWrite(const fb::Value& key, bool inserted);

    fb::Transaction& m_tr;
    RowSetDef m_def;
    QString m_sql;
    QHash<QString, fb::Value> m_params;
    RowSet* m_master = nullptr;
    QString m_masterColumn;
    QString m_masterParam;
    QMetaObject::Connection m_masterLink;

    bool m_open = false;
    QStringList m_columns;
    QHash<QString, int> m_columnIndex;
    std::vector<fb::ColumnCapacity> m_capacities;  // by column
    // Rows in packed form (see fb/packed_row.h), one buffer each; shared arenas would save a
    // little more memory but complicate updates.
    std::vector<QByteArray> m_rows;
    int m_current = -1;
    bool m_stale = false;

    int m_incremental = 0;
    bool m_fetching = false;
    QTimer* m_fetchTimer = nullptr;
    // The transaction that the open cursor belongs to; a commit or rollback that ends it
    // ends the cursor too.
    const void* m_fetchTransaction = nullptr;
    // Rows read in the background and not yet handed on (rowsAppended), and since when.
    std::vector<QByteArray> m_pending;
    QElapsedTimer m_announced;

    State m_state = State::Browse;
    QVector<fb::Value> m_edit;  // the row being edited
    QVector<fb::Value> m_old;   // the row as read; empty for a new row

    // The rows written in the transaction's current, unfinished piece of work (see
    // fb::Transaction::epoch): by key, whether the row was new there, and otherwise the
    // values it had before its first write there.
    struct PendingWrite {
        bool inserted = false;
        QVector<fb::Value> before;
    };
    std::map<QString, PendingWrite> m_written;
    quint64 m_writtenEpoch = 0;

    std::vector<Hook> m_beforePost;
    std::vector<Hook> m_afterPost;

    struct Statements;
    std::unique_ptr<Statements> m_stmts;
};

}  // namespace data
