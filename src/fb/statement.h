#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

#include "core/decimal.h"
#include "fb/database.h"
#include "fb/value.h"

namespace fb {

// What a selected column can hold, as the statement's result describes it, so that an
// editor can refuse what the column would refuse before anything is written.
struct ColumnCapacity {
    // Characters a CHAR or VARCHAR column holds (characters, not bytes); 0 for any other
    // column, and for text blobs, which hold any length.
    int characters = 0;
    // Integers and NUMERIC/DECIMAL columns: the largest value the column stores (the
    // smallest is its negative); none for any other column.
    std::optional<core::Decimal> largest;
};

namespace detail {
struct StatementHandle;
}

// A prepared statement with named parameters: ":NAME" (letters, digits, '_' and '$', not
// case-sensitive); a name may occur several times and every occurrence takes the value.
// Binding a name the statement does not have, or executing with a name left unbound, throws
// DbError at once. Values stay bound across executions until set again or cleared.
//
// Text inside quotes and comments is left alone, so ':' there is not a parameter.
class Statement {
  public:
    Statement(Transaction& tr, const QString& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    const QString& sql() const { return m_sql; }
    // Parameter names in upper case, each once, in order of first occurrence.
    const QStringList& parameterNames() const { return m_paramNames; }
    bool hasParameter(const QString& name) const;

    void set(const QString& name, const Value& value);
    void clearBindings();

    // Runs the statement. A SELECT opens a cursor that next() walks; any other statement
    // runs to completion, and one that returns values (RETURNING, EXECUTE PROCEDURE) makes
    // them the current row.
    void execute();
    bool isSelect() const;
    // Moves to the next row of the cursor; false at the end (the cursor is then closed).
    bool next();
    void closeCursor();

    int columnCount() const;
    // Alias (or field name) of a column, as the server reports it.
    QString columnName(int index) const;
    int columnIndex(const QString& name) const;  // -1 when there is none
    ColumnCapacity columnCapacity(int index) const;
    Value value(int index) const;
    Value value(const QString& name) const;  // throws DbError for an unknown column
    // Appends the current row to out in the packed form of packed_row.h, straight from the
    // fetched message: the fast way to keep many rows.
    void packRow(QByteArray& out) const;
    // Rows changed by the last INSERT, UPDATE or DELETE.
    qint64 affectedRows() const;

    // Convenience: execute and return the first column of the first row (null when none).
    static Value scalar(Transaction& tr, const QString& sql,
                        const std::vector<std::pair<QString, Value>>& params = {});
    static void run(Transaction& tr, const QString& sql,
                    const std::vector<std::pair<QString, Value>>& params = {});

  private:
    Transaction& m_tr;
    QString m_sql;
    QStringList m_paramNames;
    std::unique_ptr<detail::StatementHandle> m_h;
};

// Splits SQL into the form the server takes ('?' markers) and the parameter name of each
// marker in order. Exposed for tests.
struct ParsedSql {
    QString sql;
    QStringList markerNames;
};
ParsedSql parseNamedParameters(const QString& sql);

}  // namespace fb
