#include "data/row_set.h"

#include <QTimer>
#include <map>
#include <optional>

#include "core/dialogs.h"
#include "fb/packed_row.h"
#include "fb/statement.h"

namespace data {

// Placeholder name of the key as it was read, in UPDATE and DELETE statements.
static const QString kOldKey = QStringLiteral("ZS_ESKI_ANAHTAR");

// How long one background slice reads before it gives the event loop back: short enough
// that typing and scrolling stay smooth, long enough that the reading is not slowed much by
// what the list does with each slice.
constexpr qint64 kSliceMs = 16;
// Rows read in slices are handed on together at most this often: each announcement lays out
// and repaints the lists that show the row set, which costs about as much as a slice reads.
constexpr qint64 kAnnounceMs = 100;

class Prepared {
public:
    Prepared(fb::Transaction& tr, const QString& sql) : stmt(tr, sql) {}
    fb::Statement stmt;
};

struct RowSet::Statements {
    std::unique_ptr<Prepared> select;
    std::unique_ptr<Prepared> refresh;
    std::unique_ptr<Prepared> insert;
    // One UPDATE for each set of changed columns that was written, by the columns' names.
    std::map<QString, std::unique_ptr<Prepared>> updates;
    std::unique_ptr<Prepared> remove;
};

namespace {

// The parameter that carries a column's value as it was read.
QString oldValueParam(const QString& column) {
    return QStringLiteral("ZS_ESKI_") + column;
}

bool sameValue(const fb::Value& a, const fb::Value& b) {
    if (fb::isNull(a) || fb::isNull(b)) return fb::isNull(a) == fb::isNull(b);
    return a == b;
}

}  // namespace

RowConflict::RowConflict(const QString& table, bool deleted, RowSet* rowSet)
    : fb::DbError(deleted ? QStringLiteral("Bu kayıt siz çalışırken başka bir kullanıcı tarafından "
                                           "silinmiş; değişikliğiniz kaydedilmedi.")
                          : QStringLiteral("Bu kaydın değiştirdiğiniz bilgilerini siz çalışırken "
                                           "başka bir kullanıcı değiştirmiş; onun kaydettiğinin "
                                           "üzerine yazılmadı, sizin değişikliğiniz de kaydedilmedi.")),
      m_table(table),
      m_deleted(deleted),
      m_rowSet(rowSet) {}

void RowConflict::showStoredValues() const {
    if (!m_rowSet) return;
    m_rowSet->cancel();
    m_rowSet->refreshCurrent();
}

RowSet::RowSet(fb::Transaction& transaction, RowSetDef def, QObject* parent)
    : QObject(parent),
      m_tr(transaction),
      m_def(std::move(def)),
      m_sql(m_def.sql),
      m_stmts(std::make_unique<Statements>()) {
    setObjectName(m_def.name);
}

RowSet::~RowSet() = default;

void RowSet::setIncremental(int firstRows) {
    m_incremental = std::max(firstRows, 0);
}

void RowSet::setSql(const QString& sql) {
    close();
    stopFetching();
    m_sql = sql;
    m_stmts->select.reset();
}

void RowSet::setParam(const QString& name, const fb::Value& value) {
    m_params.insert(name.toUpper(), value);
}

fb::Value RowSet::param(const QString& name) const { return m_params.value(name.toUpper()); }

void RowSet::setMaster(RowSet* master, const QString& masterColumn, const QString& param) {
    if (m_masterLink) disconnect(m_masterLink);
    m_master = master;
    m_masterColumn = masterColumn;
    m_masterParam = (param.isEmpty() ? masterColumn : param).toUpper();
    if (master) {
        m_masterLink = connect(master, &RowSet::currentChanged, this, [this] { followMaster(); });
        followMaster();
    }
}

void RowSet::followMaster() {
    if (!m_master) return;
    const bool has = m_master->isOpen() && m_master->currentRow() >= 0;
    const fb::Value before = m_params.value(m_masterParam);
    const fb::Value now = has ? m_master->value(m_masterColumn) : fb::Value();
    m_params.insert(m_masterParam, now);
    if (!m_open) return;
    try {
        refresh();
    } catch (...) {
        // The rows kept belong to another master row: shown under this one they would pass
        // for its own.
        if (!(before == now)) {
            if (isEditing()) cancel();
            m_rows.clear();
            Q_EMIT reset();
            setCurrent(-1, true);
        }
        throw;
    }
}

void RowSet::bindParams(Prepared& p) const {
    for (const QString& name : p.stmt.parameterNames()) {
        const auto it = m_params.constFind(name);
        if (it != m_params.constEnd()) p.stmt.set(name, *it);
    }
}

void RowSet::open() {
    if (m_open) return;
    if (m_master) {
        const bool has = m_master->isOpen() && m_master->currentRow() >= 0;
        m_params.insert(m_masterParam, has ? m_master->value(m_masterColumn) : fb::Value());
    }
    adopt(startRead());
    m_open = true;
    m_state = State::Browse;
    Q_EMIT reset();
    setCurrent(m_rows.empty() ? -1 : 0, true);
}

void RowSet::close() {
    if (!m_open) return;
    stopFetching();
    m_open = false;
    m_rows.clear();
    m_rows.shrink_to_fit();
    m_columns.clear();
    m_columnIndex.clear();
    m_edit.clear();
    m_old.clear();
    m_state = State::Browse;
    m_current = -1;
    m_stale = false;
    if (m_stmts->select) m_stmts->select->stmt.closeCursor();
    Q_EMIT reset();
    Q_EMIT currentChanged(-1);
}

// Runs the statement and reads its first rows: all of them, or with incremental reading the
// first ones, the cursor staying open for the rest. Nothing of the row set changes before the
// first rows are in: a statement that fails leaves the rows of the last read as they were.
RowSet::Read RowSet::startRead() {
    stopFetching();
    if (!m_stmts->select) m_stmts->select = std::make_unique<Prepared>(m_tr, m_sql);
    fb::Statement& s = m_stmts->select->stmt;
    bindParams(*m_stmts->select);
    s.execute();
    Read read;
    for (int i = 0; i < s.columnCount(); ++i) {
        const QString name = s.columnName(i).toUpper();
        read.columns << name;
        read.capacities.push_back(s.columnCapacity(i));
        if (!read.columnIndex.contains(name)) read.columnIndex.insert(name, i);
    }
    m_fetching = m_incremental > 0;
    try {
        readRows(read.rows, m_fetching ? m_incremental : -1);
    } catch (...) {
        abandonRead();
        throw;
    }
    return read;
}

// Ends a read that failed before its rows were taken: the cursor is closed (or released with
// its statement when the transaction is gone) and the background read stays off.
void RowSet::abandonRead() {
    if (m_fetchTimer) m_fetchTimer->stop();
    m_pending.clear();
    m_fetching = false;
    if (!m_stmts->select) return;
    if (!m_tr.isActive()) {
        m_stmts->select.reset();
        return;
    }
    try {
        m_stmts->select->stmt.closeCursor();
    } catch (...) {
        m_stmts->select.reset();
    }
}

// Takes the rows of a read that succeeded, and goes on reading the rest in the background
// when some are still to come.
void RowSet::adopt(Read&& read) {
    m_columns = std::move(read.columns);
    m_columnIndex = std::move(read.columnIndex);
    m_capacities = std::move(read.capacities);
    m_rows = std::move(read.rows);
    m_stale = false;
    if (!m_fetching) return;
    m_fetchTransaction = &m_tr.handle();
    m_announced.start();
    if (!m_fetchTimer) {
        m_fetchTimer = new QTimer(this);
        m_fetchTimer->setInterval(0);
        connect(m_fetchTimer, &QTimer::timeout, this, &RowSet::readSlice);
    }
    m_fetchTimer->start();
}

// Reads up to limit rows (all with -1), for at most budgetMs of wall time (no limit with -1);
// the count read. Reaching the end closes the cursor and ends the fetching state.
int RowSet::readRows(std::vector<QByteArray>& into, int limit, qint64 budgetMs) {
    fb::Statement& s = m_stmts->select->stmt;
    QElapsedTimer clock;
    if (budgetMs >= 0) clock.start();
    QByteArray packed;
    int read = 0;
    while (limit < 0 || read < limit) {
        // Asking the clock for every row would cost more than reading a short row.
        if (budgetMs >= 0 && (read & 63) == 63 && clock.elapsed() >= budgetMs) break;
        if (!s.next()) {
            m_fetching = false;
            if (m_fetchTimer) m_fetchTimer->stop();
            break;
        }
        packed.clear();
        s.packRow(packed);
        into.emplace_back(packed.constData(), packed.size());
        ++read;
    }
    return read;
}

// The cursor is gone with its transaction once that ended (committed, rolled back, or the
// connection closed); retaining commits and rollbacks keep both. A transaction started again
// at the very same address cannot be told from the old one: reading the dead cursor then
// fails, and that is shown like any database error.
bool RowSet::cursorUsable() {
    return m_tr.isActive() && &m_tr.handle() == m_fetchTransaction;
}

// Stops the background read, closing the cursor; the rows read stay.
void RowSet::stopFetching() {
    if (m_fetchTimer) m_fetchTimer->stop();
    m_pending.clear();
    if (!m_fetching) return;
    m_fetching = false;
    if (!m_stmts->select) return;
    if (!cursorUsable()) {
        // The cursor went with its transaction or connection and must not be asked to close
        // (a closed connection would not answer): dropping the statement releases it.
        m_stmts->select.reset();
        return;
    }
    try {
        m_stmts->select->stmt.closeCursor();
    } catch (const fb::DbError&) {
        m_stmts->select.reset();  // released all the same
    }
}

// Hands the rows read in slices on to the list.
void RowSet::announcePending() {
    m_announced.restart();
    if (m_pending.empty()) return;
    const int first = rowCount();
    m_rows.insert(m_rows.end(), std::make_move_iterator(m_pending.begin()),
                  std::make_move_iterator(m_pending.end()));
    m_pending.clear();
    Q_EMIT rowsAppended(first, rowCount() - first);
}

// Reads in the background read's way: a database error comes back as its text, never as an
// exception, since the read goes on from timer slots and from list commands.
QString RowSet::readPending(int limit, qint64 budgetMs) {
    try {
        readRows(m_pending, limit, budgetMs);
    } catch (const fb::DbError& e) {
        return e.text();
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    }
    return {};
}

// Ends the background read: the rows read so far stay and are handed on, an error is shown.
void RowSet::endRead(const QString& error) {
    std::vector<QByteArray> rest = std::move(m_pending);
    stopFetching();
    m_pending = std::move(rest);
    announcePending();
    if (!error.isEmpty()) {
        // The list holds only part of what the statement selects.
        m_stale = true;
        core::Dialogs::current().message(QStringLiteral("Hata"), error, core::Dialogs::Icon::Error);
    }
    // A slot may have re-read the row set meanwhile: that read is not this one.
    if (!m_fetching) Q_EMIT fetchFinished();
}

// One slice of the background read.
void RowSet::readSlice() {
    if (!m_fetching) {
        if (m_fetchTimer) m_fetchTimer->stop();
        return;
    }
    QString error;
    if (cursorUsable()) {
        error = readPending(-1, kSliceMs);
        if (m_fetching && error.isEmpty()) {
            if (m_announced.elapsed() >= kAnnounceMs) announcePending();
            return;
        }
    }
    // At the end, on an error, or with the transaction gone.
    endRead(error);
}

void RowSet::fetchAll() {
    if (!m_fetching) return;
    if (m_fetchTimer) m_fetchTimer->stop();
    endRead(cursorUsable() ? readPending(-1) : QString());
}

// The first row of the read with the key, reading on while it has not turned up; -1 when
// none has it.
int RowSet::readUntilKey(Read& read, const fb::Value& key) {
    const int k = read.columnIndex.value(m_def.key.toUpper(), -1);
    if (k < 0) return -1;
    for (int r = 0;; ++r) {
        while (r >= int(read.rows.size())) {
            if (!m_fetching) return -1;
            readRows(read.rows, std::max(m_incremental, 256));
        }
        if (fb::packed::value(read.rows[size_t(r)].constData(), k) == key) return r;
    }
}

// A re-read that fails changes nothing on screen: the rows of the last good read stay, on the
// same current row, marked stale, and the error goes to the caller to be shown. Emptying the
// list instead would let a window go on working, and saving, on rows that no one can see.
void RowSet::refresh() {
    if (!m_open) return;
    // A new row that was never written has nothing to be read again, and no place to keep.
    if (m_state == State::Insert) cancel();
    const fb::Value key =
        (m_current >= 0 && !m_def.key.isEmpty() && columnIndex(m_def.key) >= 0)
            ? value(m_current, m_def.key)
            : fb::Value();
    const int oldRow = m_current;
    int row = -1;
    Read read;
    try {
        read = startRead();
        // With incremental reading the row may lie beyond the first rows: those before it
        // are read now, so that the current row stays where it was.
        if (!fb::isNull(key)) row = readUntilKey(read, key);
    } catch (...) {
        abandonRead();
        m_stale = true;
        throw;
    }
    if (isEditing()) cancel();
    adopt(std::move(read));
    Q_EMIT reset();
    if (row < 0 && !m_rows.empty()) row = std::clamp(oldRow, 0, rowCount() - 1);
    setCurrent(row, true);
}

QString RowSet::refreshSql() const {
    if (!m_def.refreshSql.isEmpty()) return m_def.refreshSql;
    return QStringLiteral("SELECT * FROM %1 WHERE %2 = :%2").arg(m_def.table, m_def.key);
}

QByteArray RowSet::readRowByKey(const fb::Value& key, bool* found) {
    if (!m_stmts->refresh) m_stmts->refresh = std::make_unique<Prepared>(m_tr, refreshSql());
    fb::Statement& s = m_stmts->refresh->stmt;
    bindParams(*m_stmts->refresh);
    s.set(m_def.key, key);
    s.execute();
    QByteArray packed;
    *found = s.next();
    if (*found) {
        // The refresh statement may list its columns in another order: pack in ours.
        if (s.columnCount() == columnCount()) {
            s.packRow(packed);
        } else {
            for (const QString& c : m_columns) {
                const int i = s.columnIndex(c);
                fb::packed::append(packed, i >= 0 ? s.value(i) : fb::Value());
            }
        }
        s.closeCursor();
    }
    return packed;
}

void RowSet::refreshCurrent() {
    requireOpen();
    if (m_current < 0 || m_def.key.isEmpty()) return;
    // A new row is not in the database yet: dropping it is its re-read.
    if (m_state == State::Insert) cancel();
    if (m_current < 0) return;
    bool found = false;
    QByteArray packed;
    try {
        packed = readRowByKey(value(m_current, m_def.key), &found);
    } catch (...) {
        // The row stays as it was read last, edits included.
        m_stale = true;
        throw;
    }
    if (isEditing()) cancel();
    if (found) {
        storeRow(m_current, packed);
        Q_EMIT rowChanged(m_current);
        return;
    }
    const int gone = m_current;
    m_rows.erase(m_rows.begin() + gone);
    Q_EMIT rowRemoved(gone);
    setCurrent(m_rows.empty() ? -1 : std::min(gone, rowCount() - 1), true);
}

int RowSet::columnIndex(const QString& name) const {
    return m_columnIndex.value(name.toUpper(), -1);
}

fb::ColumnCapacity RowSet::columnCapacity(const QString& name) const {
    const int column = columnIndex(name);
    if (!m_open || column < 0 || size_t(column) >= m_capacities.size()) return {};
    return m_capacities[size_t(column)];
}

fb::Value RowSet::value(int row, int column) const {
    if (row == m_current && isEditing() && column >= 0 && column < m_edit.size())
        return m_edit[column];
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return {};
    return fb::packed::value(m_rows[size_t(row)].constData(), column);
}

fb::Value RowSet::value(int row, const QString& column) const {
    const int c = columnIndex(column);
    if (c < 0) throw fb::DbError(QStringLiteral("%1 içinde %2 sütunu yok.").arg(m_def.name, column));
    return value(row, c);
}

fb::Value RowSet::value(const QString& column) const {
    if (m_current < 0) return {};
    return value(m_current, column);
}

fb::Value RowSet::oldValue(const QString& column) const {
    const int c = columnIndex(column);
    if (c < 0 || m_current < 0) return {};
    if (!isEditing()) return value(m_current, c);
    return c < m_old.size() ? m_old[c] : fb::Value();
}

QVector<fb::Value> RowSet::rowValues(int row) const {
    return fb::packed::values(m_rows[size_t(row)].constData(), columnCount());
}

void RowSet::storeRow(int row, const QByteArray& packed) {
    m_rows[size_t(row)] = packed;
}

bool RowSet::moveTo(int row) {
    if (!m_open || row < 0 || row >= rowCount()) return false;
    if (row == m_current) return true;
    // Leaving a row that is being edited saves it, as a list does when the user moves on.
    if (isEditing()) post();
    setCurrent(row);
    return true;
}

bool RowSet::last() {
    fetchAll();
    return moveTo(rowCount() - 1);
}

// Rows only arrive at the end, so the first match among the rows read is the first of all:
// the rest are read only when none of those matches.
bool RowSet::locate(const QString& column, const fb::Value& v) {
    const int c = columnIndex(column);
    if (c < 0) return false;
    for (int r = 0; r < rowCount(); ++r)
        if (value(r, c) == v) return moveTo(r);
    const int read = rowCount();
    fetchAll();
    for (int r = read; r < rowCount(); ++r)
        if (value(r, c) == v) return moveTo(r);
    return false;
}

void RowSet::setCurrent(int row, bool force) {
    if (row == m_current && !force) return;
    m_current = row;
    Q_EMIT currentChanged(row);
}

void RowSet::setState(State s) {
    if (s == m_state) return;
    m_state = s;
    Q_EMIT stateChanged(s);
}

void RowSet::requireOpen() const {
    if (!m_open) throw fb::DbError(QStringLiteral("%1 açık değil.").arg(m_def.name));
}

void RowSet::requireEditable() const {
    requireOpen();
    if (m_def.table.isEmpty() || m_def.key.isEmpty())
        throw fb::DbError(QStringLiteral("%1 yalnızca okunabilir.").arg(m_def.name));
}

void RowSet::edit() {
    requireEditable();
    if (isEditing()) return;
    if (m_current < 0) throw fb::DbError(QStringLiteral("Düzenlenecek kayıt yok."));
    m_old = rowValues(m_current);
    m_edit = m_old;
    setState(State::Edit);
}

void RowSet::append() {
    requireEditable();
    if (isEditing()) post();
    // A new row belongs after every row of the statement.
    fetchAll();
    QVector<fb::Value> row(columnCount());
    if (!m_def.generator.isEmpty()) {
        const int k = columnIndex(m_def.key);
        if (k >= 0) row[k] = QVariant::fromValue(fb::nextValue(m_tr, m_def.generator));
    }
    QByteArray packed;
    for (const fb::Value& v : row) fb::packed::append(packed, v);
    m_rows.push_back(packed);
    const int at = rowCount() - 1;
    Q_EMIT rowInserted(at);
    m_old.clear();
    m_edit = row;
    setCurrent(at);
    setState(State::Insert);
}

void RowSet::setValue(const QString& column, const fb::Value& v) {
    const int c = columnIndex(column);
    if (c < 0) throw fb::DbError(QStringLiteral("%1 içinde %2 sütunu yok.").arg(m_def.name, column));
    if (!isEditing()) edit();
    m_edit[c] = v;
    Q_EMIT rowChanged(m_current);
}

void RowSet::writeRow(Write write) {
    const bool inserting = m_state == State::Insert;
    QStringList columns, all;
    for (const QString& c : m_def.written) {
        const int i = columnIndex(c);
        if (i < 0 || c.compare(m_def.key, Qt::CaseInsensitive) == 0) continue;
        all << c.toUpper();
        // An update writes what this window changed and nothing else, so that what another
        // user saved meanwhile in the other columns stays.
        if (!inserting && sameValue(m_edit[i], m_old[i])) continue;
        columns << c.toUpper();
    }
    if (!inserting && columns.isEmpty()) {
        if (write == Write::Changed) return;
        columns = all;
    }

    Prepared* prepared = nullptr;
    if (inserting) {
        if (!m_stmts->insert) {
            QStringList names{m_def.key.toUpper()};
            names += columns;
            QStringList markers;
            for (const QString& n : names) markers << QLatin1Char(':') + n;
            m_stmts->insert = std::make_unique<Prepared>(
                m_tr, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                          .arg(m_def.table, names.join(QStringLiteral(", ")),
                               markers.join(QStringLiteral(", "))));
        }
        prepared = m_stmts->insert.get();
    } else {
        // ...and only where the stored row still holds what was read for those columns: a
        // change saved by another user meanwhile is never overwritten unseen.
        std::unique_ptr<Prepared>& slot = m_stmts->updates[columns.join(u',')];
        if (!slot) {
            QStringList sets, checks;
            for (const QString& n : columns) {
                sets << QStringLiteral("%1 = :%1").arg(n);
                checks << QStringLiteral(" AND %1 IS NOT DISTINCT FROM :%2").arg(n, oldValueParam(n));
            }
            slot = std::make_unique<Prepared>(
                m_tr, QStringLiteral("UPDATE %1 SET %2 WHERE %3 = :%4%5")
                          .arg(m_def.table, sets.join(QStringLiteral(", ")), m_def.key, kOldKey,
                               checks.join(QString())));
        }
        prepared = slot.get();
    }
    fb::Statement& s = prepared->stmt;
    for (const QString& c : columns) s.set(c, m_edit[columnIndex(c)]);
    const int k = columnIndex(m_def.key);
    if (inserting) {
        s.set(m_def.key, m_edit[k]);
        s.execute();
        noteWrite(m_edit[k], true);
        return;
    }
    s.set(kOldKey, m_old[k]);
    for (const QString& c : columns) s.set(oldValueParam(c), m_old[columnIndex(c)]);
    s.execute();
    if (s.affectedRows() == 0) {
        bool found = false;
        readRowByKey(m_old[k], &found);
        throw RowConflict(m_def.table, !found, this);
    }
    noteWrite(m_old[k], false);
}

void RowSet::noteWrite(const fb::Value& key, bool inserted) {
    if (m_writtenEpoch != m_tr.epoch()) {
        m_written.clear();
        m_writtenEpoch = m_tr.epoch();
    }
    // Only the first write counts: it holds what the row was before this piece of work.
    m_written.try_emplace(key.toString(), PendingWrite{inserted, inserted ? QVector<fb::Value>() : m_old});
}

int RowSet::reattach() {
    if (m_fetchTimer) m_fetchTimer->stop();
    m_pending.clear();
    m_fetching = false;
    m_stmts = std::make_unique<Statements>();
    std::map<QString, PendingWrite> written;
    if (m_writtenEpoch == m_tr.epoch()) written = std::move(m_written);
    m_written.clear();
    if (!m_open || written.empty()) return 0;

    const int k = columnIndex(m_def.key);
    const QString current = (m_current >= 0 && k >= 0) ? value(m_current, k).toString() : QString();
    int lost = 0;
    for (auto& [key, w] : written) {
        // A delete there (no values before) comes back as the row it was; the re-read shows it.
        if (key != current || (!w.inserted && w.before.isEmpty())) {
            ++lost;
            continue;
        }
        QVector<fb::Value> typed = isEditing() ? m_edit : rowValues(m_current);
        m_old = w.inserted ? QVector<fb::Value>() : std::move(w.before);
        m_edit = std::move(typed);
        // The state changes even when it stays "editing": an insert turned update must
        // become an insert again.
        m_state = State::Browse;
        setState(w.inserted ? State::Insert : State::Edit);
        Q_EMIT rowChanged(m_current);
    }
    if (lost > 0) m_stale = true;
    return lost;
}

void RowSet::post(Write write) {
    if (!isEditing()) return;
    for (const Hook& h : m_beforePost) h(*this);
    writeRow(write);
    // Written: the stored row now holds these values, whatever the re-read below makes of
    // it. Should the re-read fail, the row stays in editing as an existing row, and the next
    // post updates it over what this window wrote (not over what it read before).
    m_old = m_edit;
    m_state = State::Edit;
    bool found = false;
    QByteArray packed;
    try {
        packed = readRowByKey(m_edit[columnIndex(m_def.key)], &found);
    } catch (...) {
        // Written, but what the database made of it cannot be shown: the row stays in
        // editing with what was typed.
        m_stale = true;
        throw;
    }
    if (found) {
        storeRow(m_current, packed);
    } else {
        QByteArray asWritten;
        for (const fb::Value& v : m_edit) fb::packed::append(asWritten, v);
        storeRow(m_current, asWritten);
    }
    m_edit.clear();
    m_old.clear();
    setState(State::Browse);
    Q_EMIT rowChanged(m_current);
    for (const Hook& h : m_afterPost) h(*this);
}

void RowSet::cancel() {
    if (!isEditing()) return;
    const bool inserting = m_state == State::Insert;
    m_edit.clear();
    m_old.clear();
    setState(State::Browse);
    if (inserting) {
        const int gone = m_current;
        m_rows.erase(m_rows.begin() + gone);
        Q_EMIT rowRemoved(gone);
        setCurrent(m_rows.empty() ? -1 : std::min(gone, rowCount() - 1), true);
    } else {
        Q_EMIT rowChanged(m_current);
    }
}

void RowSet::remove() {
    requireEditable();
    if (m_state == State::Insert) return cancel();
    if (m_current < 0) throw fb::DbError(QStringLiteral("Silinecek kayıt yok."));
    if (isEditing()) cancel();
    if (!m_stmts->remove)
        m_stmts->remove = std::make_unique<Prepared>(
            m_tr, QStringLiteral("DELETE FROM %1 WHERE %2 = :%3").arg(m_def.table, m_def.key, kOldKey));
    m_stmts->remove->stmt.set(kOldKey, value(m_current, m_def.key));
    m_stmts->remove->stmt.execute();
    // Nothing deleted: another user deleted it first. The row goes from the list all the same,
    // and the user is told.
    const bool deletedElsewhere = m_stmts->remove->stmt.affectedRows() == 0;
    if (!deletedElsewhere) {
        const QString key = value(m_current, m_def.key).toString();
        // A row both made and deleted in the same piece of work leaves nothing to lose.
        const auto made = m_written.find(key);
        if (m_writtenEpoch == m_tr.epoch() && made != m_written.end() && made->second.inserted) {
            m_written.erase(made);
        } else {
            m_old.clear();
            noteWrite(value(m_current, m_def.key), false);
        }
    }
    const int gone = m_current;
    m_rows.erase(m_rows.begin() + gone);
    Q_EMIT rowRemoved(gone);
    setCurrent(m_rows.empty() ? -1 : std::min(gone, rowCount() - 1), true);
    if (deletedElsewhere) throw RowConflict(m_def.table, true, nullptr);
}

}  // namespace data
