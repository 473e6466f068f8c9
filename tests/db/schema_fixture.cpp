/*
 * Builds a fresh company database for each test and gives tests short ways to write rows, read
 * back a card's totals and run the consistency check. Row helpers build SQL text from table and
 * column names and bind every value as a named parameter. A key is either supplied in the fields
 * or drawn from the table's generator. Movement helpers start from default fields that a test can
 * override or extend by name. The SchemaTest constructor creates the file from company.sql,
 * attaches once and opens the shared transaction that tr() returns, while committedDifferences
 * reads in a separate read-only snapshot.
 */
#include "db/schema_fixture.h"

#include <QStringList>
#include <algorithm>
#include <stdexcept>

#include "data/schema.h"
#include "fb/script.h"
#include "support/fb_fixture.h"

namespace schematest {

// Parses through core::Decimal so the value keeps its exact digits; a null pointer gives NULL, and
// unparsable text throws instead of quietly becoming some default.
Value dec(const char* text) {
    if (!text) return fb::null();
    const auto d = core::Decimal::parse(QString::fromLatin1(text));
    if (!d) throw std::invalid_argument(std::string("not a decimal: ") + text);
    return QVariant::fromValue(*d);
}

Value text(const char* utf8) {
    return utf8 ? Value(QString::fromUtf8(utf8)) : fb::null();
}

void PrintTo(const Totals& t, std::ostream* out) {
    *out << "{" << t.in.toString().toStdString() << ", " << t.out.toString().toStdString() << ", "
         << t.balance.toString().toStdString() << ", " << t.state.toStdString() << "}";
}

// The balance is computed here as in minus out, e.g. totals("11", "2", "B") expects a balance of
// 9.
Totals totals(const char* in, const char* out, const char* state) {
    const auto i = dec(in).value<core::Decimal>();
    const auto o = dec(out).value<core::Decimal>();
    return Totals{i, o, i - o, QString::fromLatin1(state)};
}

namespace {

// Reads the first row of a four-column query bound to :ID as in, out, balance and state; throws
// when no row comes back, so a wrong key fails loudly.
Totals readTotals(Transaction& tr, const QString& sql, qint64 id) {
    fb::Statement s(tr, sql);
    s.set(QStringLiteral("ID"), id);
    s.execute();
    if (!s.next()) throw std::runtime_error("no such card");
    return Totals{s.value(0).value<core::Decimal>(), s.value(1).value<core::Decimal>(),
                  s.value(2).value<core::Decimal>(), s.value(3).toString()};
}

std::vector<qint64> keys(Transaction& tr, const QString& sql, qint64 id) {
    fb::Statement s(tr, sql);
    s.set(QStringLiteral("ID"), id);
    s.execute();
    std::vector<qint64> out;
    while (s.next()) out.push_back(s.value(0).toLongLong());
    return out;
}

// The defaults with the given fields put in place of those of the same name.
Fields overridden(Fields defaults, const Fields& given) {
    // Matches by exact name: an overridden field keeps its position, an unknown one is appended,
    // and a later duplicate in given replaces an earlier one.
    for (const auto& g : given) {
        auto same = std::find_if(defaults.begin(), defaults.end(),
                                 [&](const auto& d) { return d.first == g.first; });
        if (same != defaults.end())
            same->second = g.second;
        else
            defaults.push_back(g);
    }
    return defaults;
}

// Only ALIS and SATIS are accepted; the owner is spliced into SQL text, so anything else is
// refused before it reaches a query.
QString ownerColumn(const QString& owner) {
    if (owner != QLatin1String("ALIS") && owner != QLatin1String("SATIS"))
        throw std::invalid_argument("owner is ALIS or SATIS");
    return owner + QStringLiteral("_ID");
}

}  // namespace

Totals accountTotals(Transaction& tr, qint64 account) {
    return readTotals(
        tr,
        QStringLiteral("SELECT TOPLAM_BORC, TOPLAM_ALACAK, TOPLAM_BAKIYE, BAKIYE_DURUM "
                       "FROM CARI_KART WHERE ID = :ID"),
        account);
}

Totals stockTotals(Transaction& tr, qint64 item) {
    return readTotals(
        tr,
        QStringLiteral("SELECT GIREN_MIKTAR, CIKAN_MIKTAR, KALAN_MIKTAR, BAKIYE_DURUM "
                       "FROM STOK_KART WHERE ID = :ID"),
        item);
}

// Scans for a caller-supplied ID; without one, the key comes from GEN_<table>_ID and is put first.
// Columns and markers are built in field order, so {UNVANI} on CARI_KART becomes INSERT INTO
// CARI_KART (ID, UNVANI) VALUES (:ID, :UNVANI).
qint64 insertRow(Transaction& tr, const QString& table, Fields fields) {
    qint64 id = 0;
    bool hasKey = false;
    for (const auto& [name, value] : fields) {
        if (name == QLatin1String("ID")) {
            id = value.toLongLong();
            hasKey = true;
        }
    }
    if (!hasKey) {
        id = fb::nextValue(tr, QStringLiteral("GEN_%1_ID").arg(table));
        fields.insert(fields.begin(), {QStringLiteral("ID"), id});
    }
    QStringList columns, markers;
    for (const auto& f : fields) {
        columns << f.first;
        markers << QLatin1Char(':') + f.first;
    }
    fb::Statement::run(
        tr,
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(table, columns.join(QStringLiteral(", ")), markers.join(QStringLiteral(", "))),
        fields);
    return id;
}

// The key is bound as ROW$KEY rather than ID, so a field list that itself sets ID cannot clash
// with the WHERE parameter.
void updateRow(Transaction& tr, const QString& table, qint64 id, const Fields& fields) {
    QStringList sets;
    for (const auto& f : fields) sets << QStringLiteral("%1 = :%1").arg(f.first);
    Fields params = fields;
    params.push_back({QStringLiteral("ROW$KEY"), id});
    fb::Statement::run(tr,
                       QStringLiteral("UPDATE %1 SET %2 WHERE ID = :ROW$KEY")
                           .arg(table, sets.join(QStringLiteral(", "))),
                       params);
}

void deleteRow(Transaction& tr, const QString& table, qint64 id) {
    fb::Statement::run(tr, QStringLiteral("DELETE FROM %1 WHERE ID = :ID").arg(table),
                       {{QStringLiteral("ID"), id}});
}

Value field(Transaction& tr, const QString& table, qint64 id, const QString& column) {
    return fb::Statement::scalar(
        tr, QStringLiteral("SELECT %1 FROM %2 WHERE ID = :ID").arg(column, table),
        {{QStringLiteral("ID"), id}});
}

// Decimals are formatted by core::Decimal so their stored scale shows (12.500000), and dates use
// ISO form, keeping expected strings independent of locale.
QString shown(const Value& v) {
    if (fb::isNull(v)) return QStringLiteral("(null)");
    if (v.userType() == qMetaTypeId<core::Decimal>()) return v.value<core::Decimal>().toString();
    if (v.userType() == QMetaType::QDate) return v.toDate().toString(Qt::ISODate);
    return v.toString();
}

// Each selected column goes through shown and the parts are joined in select order, e.g.
// "5.000000/CH/0".
QString rowText(Transaction& tr, const QString& table, qint64 id, const QString& columns) {
    fb::Statement s(tr, QStringLiteral("SELECT %1 FROM %2 WHERE ID = :ID").arg(columns, table));
    s.set(QStringLiteral("ID"), id);
    s.execute();
    if (!s.next()) return QStringLiteral("(no row)");
    QStringList parts;
    for (int i = 0; i < s.columnCount(); ++i) parts << shown(s.value(i));
    return parts.join(QLatin1Char('/'));
}

qint64 scalarInt(Transaction& tr, const QString& sql, const Fields& params) {
    return fb::Statement::scalar(tr, sql, params).toLongLong();
}

qint64 addAccount(Transaction& tr, const QString& title) {
    return insertRow(tr, QStringLiteral("CARI_KART"), {{QStringLiteral("UNVANI"), title}});
}

qint64 addItem(Transaction& tr, const QString& name) {
    return insertRow(tr, QStringLiteral("STOK_KART"), {{QStringLiteral("ADI"), name}});
}

// The defaults fix the date, origin CH, direction and amount; entries in more override or add to
// them by name.
qint64 addAccountMovement(Transaction& tr, qint64 account, const char* direction,
                          const char* amount, Fields more) {
    Fields f{{QStringLiteral("CARI_KART_ID"), account},
             {QStringLiteral("TARIH"), date(2024, 5, 1)},
             {QStringLiteral("ISLEM_YERI"), QStringLiteral("CH")},
             {QStringLiteral("BORC_ALACAK"), text(direction)},
             {QStringLiteral("TUTAR"), dec(amount)}};
    return insertRow(tr, QStringLiteral("CARI_HAREKET"), overridden(std::move(f), more));
}

qint64 addStockMovement(Transaction& tr, qint64 item, const char* direction, const char* quantity,
                        const char* price, Fields more) {
    Fields f{{QStringLiteral("STOK_KART_ID"), item},
             {QStringLiteral("TARIH"), date(2024, 3, 10)},
             {QStringLiteral("ISLEM_YERI"), QStringLiteral("SH")},
             {QStringLiteral("GIRIS_CIKIS"), text(direction)},
             {QStringLiteral("MIKTAR"), dec(quantity)},
             {QStringLiteral("BIRIM_FIYAT"), dec(price)}};
    return insertRow(tr, QStringLiteral("STOK_HAREKET"), overridden(std::move(f), more));
}

std::vector<qint64> producedStockMovements(Transaction& tr, const QString& owner, qint64 id) {
    return keys(tr,
                QStringLiteral("SELECT ID FROM STOK_HAREKET WHERE %1 = :ID ORDER BY ID")
                    .arg(ownerColumn(owner)),
                id);
}

std::vector<qint64> producedAccountMovements(Transaction& tr, const QString& owner, qint64 id) {
    // Payment-plan rows of a sale carry SATIS_ID too but are the program's own rows.
    return keys(tr,
                QStringLiteral("SELECT ID FROM CARI_HAREKET WHERE %1 = :ID AND EDIT_RECORD = 1 "
                               "ORDER BY ID")
                    .arg(ownerColumn(owner)),
                id);
}

// Splits the check script into statements and runs each in tr, so the result depends on what tr
// sees. The first three columns of each row form one line, and the sort keeps comparisons
// independent of statement and row order.
QStringList checkDifferences(Transaction& tr) {
    QStringList found;
    for (const fb::ScriptStatement& s : fb::splitScript(data::checkScript())) {
        fb::Statement q(tr, s.sql);
        q.execute();
        // Labels built from CHAR literals arrive blank-padded; the padding is not content.
        while (q.next())
            found << QStringLiteral("%1 | %2 | %3")
                         .arg(q.value(0).toString().trimmed(), q.value(1).toString().trimmed(),
                              q.value(2).toString().trimmed());
    }
    found.sort();
    return found;
}

// m_dir is declared before m_path, so the temporary directory exists before the path is formed;
// forced writes are switched off before the attach.
SchemaTest::SchemaTest() : m_path(m_dir.file(QStringLiteral("firma.fdb"))) {
    testsupport::createFromScript(m_path, QStringLiteral("company.sql"));
    // A test's database is thrown away: its commits need not wait for the disk.
    fb::Database::setForcedWrites(testsupport::embedded(m_path), false);
    m_db = fb::Database::attach(testsupport::embedded(m_path));
    m_tr = std::make_unique<Transaction>(m_db);
}

SchemaTest::~SchemaTest() = default;

// A second, independent attachment to the same file, for tests that need another connection.
fb::Database SchemaTest::attach() const {
    return fb::Database::attach(testsupport::embedded(m_path));
}

// A read-only snapshot sees only work committed when it starts, so uncommitted changes still in
// tr() do not show up.
QStringList SchemaTest::committedDifferences() {
    Transaction snapshot(m_db, fb::TransactionOptions{.readOnly = true, .snapshot = true});
    return checkDifferences(snapshot);
}

}  // namespace schematest
