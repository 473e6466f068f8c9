#pragma once

// Shared helpers of the company schema tests: a fresh company database per test, writing
// rows, reading a card's totals and running the consistency check.

#include <gtest/gtest.h>

#include <QDate>
#include <QString>
#include <QStringList>
#include <memory>
#include <ostream>
#include <utility>
#include <vector>

#include "core/decimal.h"
#include "fb/database.h"
#include "fb/error.h"
#include "fb/statement.h"
#include "support/temp_dir.h"

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace core {
inline void PrintTo(const Decimal& value, std::ostream* out) {
    *out << value.toString().toStdString();
}
}  // namespace core

namespace schematest {

using fb::Transaction;
using fb::Value;
using Fields = std::vector<std::pair<QString, Value>>;

// An exact value from plain text ("12.5", "-0.000001"); nullptr gives NULL.
Value dec(const char* text);
Value text(const char* utf8);
inline Value date(int year, int month, int day) {
    return QDate(year, month, day);
}

// The totals a card shows: debit/credit of an account, in/out of an item, their balance and
// its state letter.
struct Totals {
    core::Decimal in;
    core::Decimal out;
    core::Decimal balance;
    QString state;
    bool operator==(const Totals&) const = default;
};
void PrintTo(const Totals& t, std::ostream* out);
// Expected totals; the balance is in - out.
Totals totals(const char* in, const char* out, const char* state);

Totals accountTotals(Transaction& tr, qint64 account);
Totals stockTotals(Transaction& tr, qint64 item);

// Inserts a row; the key is taken from GEN_<table>_ID unless the fields give ID.
qint64 insertRow(Transaction& tr, const QString& table, Fields fields);
void updateRow(Transaction& tr, const QString& table, qint64 id, const Fields& fields);
void deleteRow(Transaction& tr, const QString& table, qint64 id);
Value field(Transaction& tr, const QString& table, qint64 id, const QString& column);
// A value as text: decimals with the scale they are stored with, dates as yyyy-MM-dd,
// NULL as "(null)".
QString shown(const Value& v);
// The named columns of one row ("TUTAR, GUN"), shown and joined with '/'; "(no row)" when
// the row does not exist.
QString rowText(Transaction& tr, const QString& table, qint64 id, const QString& columns);
qint64 scalarInt(Transaction& tr, const QString& sql, const Fields& params = {});

qint64 addAccount(Transaction& tr, const QString& title = QStringLiteral("CARİ"));
qint64 addItem(Transaction& tr, const QString& name = QStringLiteral("KALEM"));
// An account movement as the movement window writes it (origin "CH").
qint64 addAccountMovement(Transaction& tr, qint64 account, const char* direction,
                          const char* amount, Fields more = {});
// A stock movement as the stock movement window writes it (origin "SH").
qint64 addStockMovement(Transaction& tr, qint64 item, const char* direction, const char* quantity,
                        const char* price, Fields more = {});

// Keys of the movements a purchase or sale produced ("ALIS"/"SATIS"), in key order.
std::vector<qint64> producedStockMovements(Transaction& tr, const QString& owner, qint64 id);
std::vector<qint64> producedAccountMovements(Transaction& tr, const QString& owner, qint64 id);

// Runs every statement of the consistency check as the admin tool does; one
// "WHAT | EXPECTED | ACTUAL" line per difference that tr sees.
QStringList checkDifferences(Transaction& tr);

// The text of the DbError that fn throws, followed by the engine's own text (which names a
// database exception) where there is one; empty when it throws none.
template <class F>
QString errorOf(F&& fn) {
    try {
        fn();
    } catch (const fb::DbError& e) {
        if (e.text().isEmpty()) return QStringLiteral("(error without text)");
        return e.detail().isEmpty() ? e.text() : e.text() + QLatin1Char('\n') + e.detail();
    }
    return {};
}

// A fresh company database for every test, one attachment and one transaction with the
// program's options (read committed, record versions, no wait).
class SchemaTest : public ::testing::Test {
  protected:
    SchemaTest();
    ~SchemaTest() override;

    fb::Database attach() const;
    fb::Database& db() { return m_db; }
    Transaction& tr() { return *m_tr; }
    // What the admin tool's check reports, in a read-only snapshot of its own (committed
    // work only).
    QStringList committedDifferences();

  private:
    testsupport::TempDir m_dir;
    QString m_path;
    fb::Database m_db;
    std::unique_ptr<Transaction> m_tr;
};

}  // namespace schematest
