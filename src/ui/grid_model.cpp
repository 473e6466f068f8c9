#include "ui/grid_model.h"

#include <QBrush>

#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QHashFunctions>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "core/number_format.h"
#include "data/row_set.h"
#include "ui/error_display.h"
#include "ui/grid_text.h"

namespace ui {
namespace {

using core::Decimal;

constexpr qint64 kNull = std::numeric_limits<qint64>::min();
constexpr qint64 kMax = std::numeric_limits<qint64>::max();

bool isNullValue(const QVariant& v) {
    return !v.isValid() || v.isNull();
}

// m * 10^by; saturates instead of overflowing, which only a NUMERIC(18,0) near its limit
// shown beside a NUMERIC(18,6) could ask for.
qint64 scaleUp(qint64 m, int by) {
    for (int i = 0; i < by; ++i) {
        if (m > kMax / 10) return kMax;
        if (m < -(kMax / 10)) return -kMax;
        m *= 10;
    }
    return m;
}

qint64 saturatingAdd(qint64 a, qint64 b) {
    qint64 r;
    if (__builtin_add_overflow(a, b, &r)) return b > 0 ? kMax : -kMax;
    return r;
}

Decimal decimalOf(const QVariant& v) {
    switch (v.typeId()) {
        case QMetaType::LongLong:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
            return Decimal(v.toLongLong(), 0);
        case QMetaType::Double:
        case QMetaType::Float:
            return Decimal(std::llround(v.toDouble() * 1e6), 6);
        case QMetaType::QString:
            return core::parseTurkishNumber(v.toString()).value_or(Decimal());
        default:
            return v.canConvert<Decimal>() ? v.value<Decimal>() : Decimal();
    }
}

QString plainPattern(int scale) {
    return scale > 0 ? QStringLiteral(",0.") + QString(scale, u'0') : QStringLiteral(",0");
}

QString autoText(const QVariant& v) {
    switch (v.typeId()) {
        case QMetaType::QString:
            return v.toString();
        case QMetaType::LongLong:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
            return QString::number(v.toLongLong());
        case QMetaType::QDate:
            return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
        case QMetaType::QTime:
            return v.toTime().toString(QStringLiteral("HH:mm:ss"));
        case QMetaType::QDateTime:
            return v.toDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
        case QMetaType::Double:
        case QMetaType::Float:
            return QString::number(v.toDouble(), 'g', 15).replace(u'.', u',');
        default:
            break;
    }
    if (v.canConvert<Decimal>()) {
        const Decimal d = v.value<Decimal>();
        return core::formatByPattern(d, plainPattern(d.scale()));
    }
    return v.toString();
}

QString formatNumber(const GridColumn& c, const Decimal& d) {
    switch (c.format.kind) {
        case GridFormat::Kind::Money:
            return core::moneyFormat().display(d);
        case GridFormat::Kind::Quantity:
            return core::quantityFormat().display(d);
        case GridFormat::Kind::Pattern:
            return core::formatByPattern(d, c.format.pattern);
        default:
            return core::formatByPattern(d, plainPattern(d.scale()));
    }
}

// The ids of distinct values: an open-addressing table of indexes into the caller's list of
// distinct values, found by hash. Reading a column of a million different texts (document
// numbers) spends most of its time here, and a node per value, as QHash makes, costs twice as
// much as probing one flat array.
class DistinctIndex {
  public:
    // The id of the value with this hash for which same(id) holds; -1 when there is none.
    template <typename Same>
    int find(size_t hash, Same same) const {
        if (m_slots.empty()) return -1;
        for (size_t i = hash & m_mask;; i = (i + 1) & m_mask) {
            const int id = m_slots[i];
            if (id < 0) return -1;
            if (m_hashes[size_t(id)] == hash && same(id)) return id;
        }
    }
    // Records the next id (the count so far) under its hash.
    void add(size_t hash) {
        if ((m_hashes.size() + 1) * 2 > m_slots.size()) grow();
        const int id = int(m_hashes.size());
        m_hashes.push_back(hash);
        place(hash, id);
    }
    void clear() {
        m_slots.clear();
        m_hashes.clear();
        m_mask = 0;
    }

  private:
    void place(size_t hash, int id) {
        size_t i = hash & m_mask;
        while (m_slots[i] >= 0) i = (i + 1) & m_mask;
        m_slots[i] = id;
    }
    void grow() {
        const size_t size = std::max<size_t>(64, m_slots.size() * 2);
        m_slots.assign(size, -1);
        m_mask = size - 1;
        for (size_t id = 0; id < m_hashes.size(); ++id) place(m_hashes[id], int(id));
    }
    std::vector<int> m_slots;
    std::vector<size_t> m_hashes;
    size_t m_mask = 0;
};

size_t hashOf(qint64 key) {
    // A 64-bit mix: amounts and dates differ in their low digits, which a plain modulo of
    // the table size would crowd together.
    quint64 x = quint64(key);
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdULL;
    x ^= x >> 33;
    return size_t(x);
}

}  // namespace

// What the model knows of one column of the row set, read once.
struct GridModel::ColumnData {
    enum class Type { Number, Text };
    // How a number key was made, so that a key can be turned back into its value.
    enum class NumberKind { Integer, Decimal, Date, Time, DateTime, Double, Bool };

    int field = -1;
    const GridColumn* tableColumn = nullptr;  // the table column; none for a running value's term

    bool loaded = false;
    Type type = Type::Number;
    NumberKind kind = NumberKind::Integer;
    std::vector<qint64> keys;  // numbers: the value at `scale`; texts: the rank (sortKeys)
    int scale = 0;

    // Texts always, numbers once a filter asks: one id per row into the distinct values.
    bool idsLoaded = false;
    std::vector<int> ids;
    DistinctIndex index;                // finds the id of a text or a number key
    std::vector<QString> distinctText;  // texts: each id's text
    std::vector<qint64> distinctKey;    // numbers: each id's key
    // Each id's display text, and folded: made for the ids known when last asked, and
    // extended for the ids added since (a value's text does not depend on the others).
    std::vector<QString> display;
    std::vector<QString> folded;
    bool sortKeysLoaded = false;  // texts: keys hold each row's rank
    std::vector<int> ranks;       // texts: each id's rank

    QVariant valueOfKey(qint64 key) const {
        if (key == kNull) return {};
        switch (kind) {
            case NumberKind::Decimal:
            case NumberKind::Double:
                return QVariant::fromValue(Decimal(key, scale));
            case NumberKind::Date:
                return QDate::fromJulianDay(key);
            case NumberKind::Time:
                return QTime::fromMSecsSinceStartOfDay(int(key));
            case NumberKind::DateTime:
                return QDateTime::fromMSecsSinceEpoch(key);
            case NumberKind::Bool:
                return key != 0;
            case NumberKind::Integer:
                break;
        }
        return key;
    }

    // The key of a value at the column's scale; widens the scale of every key when a value
    // has more decimals than those read before it.
    qint64 keyOf(const QVariant& v) {
        if (isNullValue(v)) return kNull;
        int s = 0;
        qint64 k = 0;
        switch (v.typeId()) {
            case QMetaType::QDate:
                kind = NumberKind::Date;
                k = v.toDate().toJulianDay();
                break;
            case QMetaType::QTime:
                kind = NumberKind::Time;
                k = v.toTime().msecsSinceStartOfDay();
                break;
            case QMetaType::QDateTime:
                kind = NumberKind::DateTime;
                k = v.toDateTime().toMSecsSinceEpoch();
                break;
            case QMetaType::Bool:
                kind = NumberKind::Bool;
                k = v.toBool() ? 1 : 0;
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                kind = NumberKind::Double;
                k = std::llround(v.toDouble() * 1e6);
                s = 6;
                break;
            case QMetaType::LongLong:
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::ULongLong:
                k = v.toLongLong();
                break;
            default:
                if (!v.canConvert<Decimal>()) return kNull;
                kind = NumberKind::Decimal;
                k = v.value<Decimal>().mantissa();
                s = v.value<Decimal>().scale();
                break;
        }
        if (s > scale) widenScale(s);
        return scaleUp(k, scale - s);
    }

    void widenScale(int s) {
        for (qint64& k : keys)
            if (k != kNull) k = scaleUp(k, s - scale);
        for (qint64& k : distinctKey)
            if (k != kNull) k = scaleUp(k, s - scale);
        index.clear();
        for (qint64 k : distinctKey) index.add(hashOf(k));
        scale = s;
    }

    // The id of a row's value, adding a distinct value when it is new.
    int idOfText(const QString& text) {
        const size_t hash = qHash(text);
        const int found =
            index.find(hash, [&](int id) { return distinctText[size_t(id)] == text; });
        if (found >= 0) return found;
        const int id = int(distinctText.size());
        index.add(hash);
        distinctText.push_back(text);
        newDistinct();
        return id;
    }

    int idOfKey(qint64 key) {
        const size_t hash = hashOf(key);
        const int found = index.find(hash, [&](int id) { return distinctKey[size_t(id)] == key; });
        if (found >= 0) return found;
        const int id = int(distinctKey.size());
        index.add(hash);
        distinctKey.push_back(key);
        newDistinct();
        return id;
    }

    // A new distinct value invalidates the ranks, which place each value among all others.
    void newDistinct() {
        if (type == Type::Text) keys.clear();
        sortKeysLoaded = false;
        ranks.clear();
    }

    bool usesDisplayOrder() const { return tableColumn && !tableColumn->valueTexts.isEmpty(); }
};

struct GridModel::Heading {
    int level = 0;
    std::vector<qint64> path;  // the group keys from the outermost level down to this one
    int count = 0;
    bool expanded = true;
    int firstRow = -1;
};

// --- GridFooterValues ---

int GridFooterValues::rowCount() const {
    return m_model.filteredRowCount();
}

Decimal GridFooterValues::sum(const QString& column) const {
    const int c = m_model.columnOf(column);
    return c < 0 ? Decimal() : m_model.sumOf(c);
}

QString GridFooterValues::text(const QString& column) const {
    const int c = m_model.columnOf(column);
    return c < 0 ? QString() : m_model.m_footerTexts[size_t(c)];
}

void GridFooterValues::setText(const QString& column, const QString& text) {
    const int c = m_model.columnOf(column);
    if (c >= 0) m_model.m_footerTexts[size_t(c)] = text;
}

// --- GridModel ---

GridModel::GridModel(GridColumns columns, QObject* parent)
    : QAbstractTableModel(parent), m_columns(std::move(columns)) {
    for (const GridColumn& c : m_columns) m_designedNames.push_back({c.caption, c.description});
    m_filters.resize(m_columns.size());
    m_passCache.resize(m_columns.size());
    m_resortTimer = new QTimer(this);
    m_resortTimer->setSingleShot(true);
    m_resortTimer->setInterval(500);
    connect(m_resortTimer, &QTimer::timeout, this, &GridModel::resort);
    m_footerTimer = new QTimer(this);
    m_footerTimer->setSingleShot(true);
    m_footerTimer->setInterval(500);
    connect(m_footerTimer, &QTimer::timeout, this, &GridModel::computeFooters);
    m_footerTexts.resize(m_columns.size());
    m_fields.assign(m_columns.size(), -1);
    for (size_t c = 0; c < m_columns.size(); ++c) {
        if (m_columns[c].initialSort != GridSort::None)
            m_sort.push_back({int(c), m_columns[c].initialSort});
    }
}

GridModel::~GridModel() = default;

int GridModel::columnOf(const QString& name) const {
    for (size_t c = 0; c < m_columns.size(); ++c)
        if (m_columns[c].name.compare(name, Qt::CaseInsensitive) == 0) return int(c);
    return -1;
}

void GridModel::setCaption(int column, const QString& caption) {
    GridColumn& c = m_columns[size_t(column)];
    const auto& [designedCaption, designedDescription] = m_designedNames[size_t(column)];
    c.caption = caption;
    // A caption left blank (a custom field the company did not name) leaves the header blank,
    // but the column chooser and assistive tools still need a name: the designed caption.
    c.description = designedDescription.isEmpty() && caption.trimmed().isEmpty()
                        ? designedCaption.trimmed()
                        : designedDescription;
    Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
}

void GridModel::setRowSet(data::RowSet* rowSet) {
    for (const auto& link : m_links) disconnect(link);
    m_links.clear();
    m_rowSet = rowSet;
    if (m_rowSet) connectRowSet();
    onReset();
}

data::RowSet* GridModel::rowSet() const {
    return m_rowSet.data();
}

void GridModel::connectRowSet() {
    data::RowSet* r = m_rowSet;
    m_links.push_back(connect(r, &data::RowSet::reset, this, &GridModel::onReset));
    m_links.push_back(connect(r, &data::RowSet::rowChanged, this, &GridModel::onRowChanged));
    m_links.push_back(connect(r, &data::RowSet::rowInserted, this, &GridModel::onRowInserted));
    m_links.push_back(connect(r, &data::RowSet::rowRemoved, this, &GridModel::onRowRemoved));
    m_links.push_back(connect(r, &data::RowSet::rowsAppended, this, &GridModel::onRowsAppended));
    m_links.push_back(connect(r, &data::RowSet::fetchFinished, this, &GridModel::onFetchFinished));
}

void GridModel::resolveFields() {
    for (size_t c = 0; c < m_columns.size(); ++c) {
        const QString& f = m_columns[c].field;
        m_fields[c] = (m_rowSet && !f.isEmpty()) ? m_rowSet->columnIndex(f) : -1;
    }
}

void GridModel::onReset() {
    resolveFields();
    m_data.clear();
    m_data.resize(m_columns.size());
    m_extra.clear();
    m_passCache.assign(m_columns.size(), {});
    m_resortTimer->setInterval(500);
    rebuild(Stage::Order);
}

QVariant GridModel::value(int row, int column) const {
    const int f = m_fields[size_t(column)];
    if (!m_rowSet || f < 0) return {};
    return m_rowSet->value(row, f);
}

// --- reading columns ---

GridModel::ColumnData& GridModel::load(int column) {
    auto& slot = m_data[size_t(column)];
    if (!slot) {
        slot = std::make_unique<ColumnData>();
        slot->field = m_fields[size_t(column)];
        slot->tableColumn = &m_columns[size_t(column)];
    }
    return fill(*slot);
}

// A running value's term: the column of the table that shows the same field when there is
// one, so that its values are read once.
GridModel::ColumnData& GridModel::termData(int field) {
    for (size_t k = 0; k < m_columns.size(); ++k)
        if (m_fields[k] == field) return load(int(k));
    for (auto& e : m_extra)
        if (e->field == field) return fill(*e);
    m_extra.push_back(std::make_unique<ColumnData>());
    m_extra.back()->field = field;
    return fill(*m_extra.back());
}

GridModel::ColumnData& GridModel::fill(ColumnData& d) {
    if (d.loaded) return d;
    const int rows = m_rowSet && d.field >= 0 ? m_rowSet->rowCount() : 0;
    // The first value that is not empty tells numbers from texts; a column with no value
    // at all counts as numbers, every key empty.
    d.type = ColumnData::Type::Number;
    for (int r = 0; r < rows; ++r) {
        const QVariant v = m_rowSet->value(r, d.field);
        if (isNullValue(v)) continue;
        if (v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray)
            d.type = ColumnData::Type::Text;
        break;
    }
    d.loaded = true;
    if (d.type == ColumnData::Type::Text) {
        d.idsLoaded = true;
        d.ids.resize(size_t(rows));
        for (int r = 0; r < rows; ++r)
            d.ids[size_t(r)] = d.idOfText(m_rowSet->value(r, d.field).toString());
    } else {
        d.keys.resize(size_t(rows));
        for (int r = 0; r < rows; ++r) d.keys[size_t(r)] = d.keyOf(m_rowSet->value(r, d.field));
    }
    return d;
}

GridModel::ColumnData& GridModel::loadIds(int column) {
    ColumnData& d = load(column);
    if (d.idsLoaded) return d;
    d.ids.resize(d.keys.size());
    for (size_t r = 0; r < d.keys.size(); ++r) d.ids[r] = d.idOfKey(d.keys[r]);
    d.idsLoaded = true;
    return d;
}

GridModel::ColumnData& GridModel::loadDisplay(int column) {
    ColumnData& d = loadIds(column);
    const bool text = d.type == ColumnData::Type::Text;
    const size_t n = text ? d.distinctText.size() : d.distinctKey.size();
    if (d.display.size() >= n) return d;
    const GridColumn& c = m_columns[size_t(column)];
    const bool plain = text && c.valueTexts.isEmpty() && c.format.emptyText.isEmpty();
    d.display.reserve(n);
    for (size_t i = d.display.size(); i < n; ++i) {
        if (plain) {
            d.display.push_back(d.distinctText[i]);  // a plain text shows as it is
            continue;
        }
        const QVariant v = text ? QVariant(d.distinctText[i]) : d.valueOfKey(d.distinctKey[i]);
        d.display.push_back(displayTextOfValue(column, v));
    }
    return d;
}

GridModel::ColumnData& GridModel::loadFolded(int column) {
    ColumnData& d = loadDisplay(column);
    d.folded.reserve(d.display.size());
    for (size_t i = d.folded.size(); i < d.display.size(); ++i)
        d.folded.push_back(gridtext::fold(d.display[i]));
    return d;
}

GridModel::ColumnData& GridModel::loadSortKeys(int column) {
    ColumnData& d = load(column);
    if (d.type == ColumnData::Type::Number || d.sortKeysLoaded) return d;
    // Coded columns sort by the text shown, every other text column by its own text.
    if (d.usesDisplayOrder()) {
        loadDisplay(column);
        d.ranks = gridtext::rank(d.display);
    } else {
        d.ranks = gridtext::rank(d.distinctText);
    }
    d.keys.resize(d.ids.size());
    for (size_t r = 0; r < d.ids.size(); ++r) d.keys[r] = d.ranks[size_t(d.ids[r])];
    d.sortKeysLoaded = true;
    return d;
}

// Brings one row's entries of a loaded column up to date with the row set.
void GridModel::readRow(ColumnData& d, int row) {
    const QVariant v = m_rowSet->value(row, d.field);
    const size_t r = size_t(row);
    if (d.type == ColumnData::Type::Number && v.typeId() == QMetaType::QString) {
        // A column that held no value when it was read turned out to hold texts: read it
        // again when it is next needed.
        const int field = d.field;
        const GridColumn* tableColumn = d.tableColumn;
        d = ColumnData();
        d.field = field;
        d.tableColumn = tableColumn;
        m_passCache.assign(m_columns.size(), {});  // the ids will be new ones
        return;
    }
    if (d.type == ColumnData::Type::Text) {
        d.ids[r] = d.idOfText(v.toString());
        if (d.sortKeysLoaded) d.keys[r] = d.ranks[size_t(d.ids[r])];
        return;
    }
    d.keys[r] = d.keyOf(v);
    if (d.idsLoaded) d.ids[r] = d.idOfKey(d.keys[r]);
}

std::vector<GridModel::ColumnData*> GridModel::loadedData() const {
    std::vector<ColumnData*> all;
    for (const auto& slot : m_data)
        if (slot && slot->loaded) all.push_back(slot.get());
    for (const auto& e : m_extra)
        if (e->loaded) all.push_back(e.get());
    return all;
}

void GridModel::insertRowEntries(int row) {
    for (ColumnData* d : loadedData()) {
        if (d->idsLoaded) d->ids.insert(d->ids.begin() + row, 0);
        if (d->type == ColumnData::Type::Number || d->sortKeysLoaded)
            d->keys.insert(d->keys.begin() + row, kNull);
        readRow(*d, row);
    }
}

void GridModel::eraseRowEntries(int row) {
    for (ColumnData* d : loadedData()) {
        if (d->idsLoaded) d->ids.erase(d->ids.begin() + row);
        if (d->type == ColumnData::Type::Number || d->sortKeysLoaded)
            d->keys.erase(d->keys.begin() + row);
    }
}

// Reads a changed row; true when the change moves it (its sort, group or filter keys).
bool GridModel::rowEntriesChanged(int row) {
    std::vector<char> orders(m_columns.size(), 0);
    for (const GridSortKey& k : effectiveSort()) orders[size_t(k.column)] = 1;
    for (size_t c = 0; c < m_filters.size(); ++c)
        if (!m_filters[c].text.isEmpty()) orders[c] = 1;
    bool moved = false;
    for (ColumnData* d : loadedData()) {
        const qint64 oldKey = d->keys.empty() ? 0 : d->keys[size_t(row)];
        const int oldId = d->idsLoaded ? d->ids[size_t(row)] : 0;
        readRow(*d, row);
        const bool changed = !d->loaded || (!d->keys.empty() && d->keys[size_t(row)] != oldKey) ||
                             (d->idsLoaded && d->ids[size_t(row)] != oldId);
        // A new distinct text drops the ranks: its place is only known after re-ranking.
        const bool unranked = d->type == ColumnData::Type::Text && !d->sortKeysLoaded;
        for (size_t c = 0; c < m_data.size(); ++c)
            if (m_data[c].get() == d && orders[c] && (changed || unranked)) moved = true;
    }
    return moved;
}

void GridModel::onRowChanged(int row) {
    if (!m_rowSet || row < 0 || row >= m_rowSet->rowCount()) return;
    if (rowEntriesChanged(row)) {
        rebuild(Stage::Order);
        return;
    }
    computeRunning();
    const int item = itemOfSourceRow(row);
    if (!m_running.empty())
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    else if (item >= 0)
        Q_EMIT dataChanged(index(item, 0), index(item, columnCount() - 1));
    computeFooters();
}

void GridModel::onRowInserted(int row) {
    insertRowEntries(row);
    rebuild(Stage::Order);
}

void GridModel::onRowRemoved(int row) {
    eraseRowEntries(row);
    rebuild(Stage::Order);
}

// --- rows read in the background ---

void GridModel::onRowsAppended(int first, int count) {
    if (!m_rowSet || count <= 0) return;
    // Anything but rows added right after those the model knows is a new list.
    if (first != int(m_itemOfRow.size()) || first + count != m_rowSet->rowCount()) {
        onReset();
        return;
    }
    if (!appendRowEntries(first, count)) {
        onReset();
        return;
    }
    const bool inOrder = !m_orderStale && rowsFollowOrder(first, count);
    for (int r = first; r < first + count; ++r) m_order.push_back(r);
    m_itemOfRow.resize(size_t(first + count), -1);
    const std::vector<int> passing = passingRows(first, count);
    m_pass.insert(m_pass.end(), passing.begin(), passing.end());
    appendItems(passing);
    if (!inOrder) {
        m_orderStale = true;
        scheduleResort();
    }
    if (!m_footerTimer->isActive()) m_footerTimer->start();
}

void GridModel::onFetchFinished() {
    m_footerTimer->stop();
    if (m_orderStale) {
        resort();  // footers included
        return;
    }
    computeFooters();
}

// Extends every column read so far by the new rows; false when a column turned out to hold
// another kind of value than it was read as, which asks for a rebuild.
bool GridModel::appendRowEntries(int first, int count) {
    const size_t rows = size_t(first + count);
    for (ColumnData* d : loadedData()) {
        if (d->idsLoaded) d->ids.resize(rows, 0);
        if (d->type == ColumnData::Type::Number || d->sortKeysLoaded) d->keys.resize(rows, kNull);
        for (int r = first; r < first + count; ++r) {
            readRow(*d, r);
            if (!d->loaded) return false;
        }
    }
    return true;
}

// True when the new rows, in the order they came, each sort at or after the one before them,
// starting from the last row of the order shown: then the sorted list is the old one with
// them at its end. Groups and texts of a new distinct value (whose rank is not known yet)
// never qualify.
bool GridModel::rowsFollowOrder(int first, int count) {
    if (!activeGrouping().empty()) return false;
    std::vector<const std::vector<qint64>*> columns;
    std::vector<bool> descending;
    for (const GridSortKey& k : effectiveSort()) {
        const ColumnData* d = m_data[size_t(k.column)].get();
        if (!d || !d->loaded) return false;
        if (d->type == ColumnData::Type::Text && !d->sortKeysLoaded) return false;
        columns.push_back(&d->keys);
        descending.push_back(k.order == GridSort::Descending);
    }
    if (columns.empty()) return true;
    auto before = [&](int a, int b) {
        for (size_t k = 0; k < columns.size(); ++k) {
            const qint64 x = (*columns[k])[size_t(a)], y = (*columns[k])[size_t(b)];
            if (x != y) return descending[k] ? x > y : x < y;
        }
        return a < b;
    };
    int previous = m_order.empty() ? -1 : m_order.back();
    for (int r = first; r < first + count; ++r) {
        if (previous >= 0 && before(r, previous)) return false;
        previous = r;
    }
    return true;
}

std::vector<int> GridModel::passingRows(int first, int count) {
    std::vector<const std::vector<char>*> tables;
    std::vector<const std::vector<int>*> ids;
    for (size_t c = 0; c < m_filters.size(); ++c) {
        if (m_filters[c].text.isEmpty() || m_fields[c] < 0) continue;
        tables.push_back(&passTable(int(c)));
        ids.push_back(&m_data[c]->ids);
    }
    std::vector<int> passing;
    passing.reserve(size_t(count));
    for (int row = first; row < first + count; ++row) {
        bool pass = true;
        for (size_t t = 0; t < tables.size() && pass; ++t)
            pass = (*tables[t])[size_t((*ids[t])[size_t(row)])] != 0;
        if (pass) passing.push_back(row);
    }
    return passing;
}

// Shows rows at the end of the list, their running values going on from the last line.
void GridModel::appendItems(const std::vector<int>& rows) {
    if (rows.empty()) return;
    const size_t at = m_items.size();
    beginInsertRows({}, int(at), int(at + rows.size()) - 1);
    for (int row : rows) {
        m_itemOfRow[size_t(row)] = int(m_items.size());
        m_items.push_back(row);
    }
    if (m_running.size() == m_columns.size()) extendRunning(at);
    endInsertRows();
}

// A re-sort costs O(rows log rows); while rows keep arriving it waits at least half a second
// and at least three times as long as the last one took, so the list stays usable.
void GridModel::scheduleResort() {
    if (!m_resortTimer->isActive()) m_resortTimer->start();
}

void GridModel::resort() {
    QElapsedTimer clock;
    clock.start();
    Q_EMIT aboutToResort();
    rebuild(Stage::Order);
    Q_EMIT resorted();
    m_resortTimer->setInterval(int(std::max<qint64>(500, 3 * clock.elapsed())));
}

// --- the pipeline: order, filter, items (group headings), running values, footers ---

void GridModel::rebuild(Stage from) {
    beginResetModel();
    if (from <= Stage::Order) {
        computeOrder();
        m_orderStale = false;
        m_resortTimer->stop();
    }
    if (from <= Stage::Filter) m_footerTimer->stop();
    if (from <= Stage::Filter) computePass();
    if (from <= Stage::Items) computeItems();
    computeRunning();
    endResetModel();
    if (from <= Stage::Filter) computeFooters();
}

std::vector<int> GridModel::activeGrouping() const {
    std::vector<int> levels;
    for (int g : m_grouping)
        if (m_fields[size_t(g)] >= 0) levels.push_back(g);
    return levels;
}

// Groups come first (each sorted its own way when the list is also sorted by it), then the
// sorted columns. Columns that show no field of the row set take no part.
std::vector<GridSortKey> GridModel::effectiveSort() const {
    std::vector<GridSortKey> keys;
    for (int g : activeGrouping()) {
        GridSort order = GridSort::Ascending;
        for (const GridSortKey& k : m_sort)
            if (k.column == g) order = k.order;
        keys.push_back({g, order});
    }
    bool sorted = false;
    for (const GridSortKey& k : m_sort) {
        if (std::find(m_grouping.begin(), m_grouping.end(), k.column) != m_grouping.end()) continue;
        if (k.order != GridSort::None && m_fields[size_t(k.column)] >= 0) {
            keys.push_back(k);
            sorted = true;
        }
    }
    if (!sorted)
        for (const GridSortKey& k : m_unsorted)
            if (m_fields[size_t(k.column)] >= 0) keys.push_back(k);
    return keys;
}

void GridModel::computeOrder() {
    const int rows = m_rowSet ? m_rowSet->rowCount() : 0;
    m_order.resize(size_t(rows));
    std::iota(m_order.begin(), m_order.end(), 0);
    const std::vector<GridSortKey> keys = effectiveSort();
    if (keys.empty() || rows == 0) return;

    std::vector<const std::vector<qint64>*> columns;
    std::vector<bool> descending;
    for (const GridSortKey& k : keys) {
        columns.push_back(&loadSortKeys(k.column).keys);
        descending.push_back(k.order == GridSort::Descending);
    }
    if (columns.size() == 1) {
        // One key: sort (key, row) pairs, which keeps the comparisons in one array.
        std::vector<std::pair<qint64, int>> pairs(static_cast<size_t>(rows));
        const std::vector<qint64>& key = *columns[0];
        for (int r = 0; r < rows; ++r) pairs[size_t(r)] = {key[size_t(r)], r};
        if (descending[0])
            std::sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) {
                return a.first != b.first ? a.first > b.first : a.second < b.second;
            });
        else
            std::sort(pairs.begin(), pairs.end());
        for (int i = 0; i < rows; ++i) m_order[size_t(i)] = pairs[size_t(i)].second;
        return;
    }
    std::sort(m_order.begin(), m_order.end(), [&](int a, int b) {
        for (size_t k = 0; k < columns.size(); ++k) {
            const qint64 x = (*columns[k])[size_t(a)], y = (*columns[k])[size_t(b)];
            if (x != y) return descending[k] ? x > y : x < y;
        }
        return a < b;
    });
}

const std::vector<char>& GridModel::passTable(int column) {
    ColumnData& d = loadFolded(column);
    const Filter& f = m_filters[size_t(column)];
    PassCache& cache = m_passCache[size_t(column)];
    if (cache.text != f.text || cache.exact != f.exact || cache.pass.size() > d.folded.size())
        cache = {f.text, f.exact, {}};
    if (cache.pass.size() == d.folded.size()) return cache.pass;
    const QString needle = gridtext::fold(f.text);
    cache.pass.reserve(d.folded.size());
    for (size_t i = cache.pass.size(); i < d.folded.size(); ++i)
        cache.pass.push_back(f.exact ? d.folded[i] == needle : d.folded[i].contains(needle));
    return cache.pass;
}

void GridModel::computePass() {
    std::vector<const std::vector<char>*> tables;
    std::vector<const std::vector<int>*> ids;
    for (size_t c = 0; c < m_filters.size(); ++c) {
        if (m_filters[c].text.isEmpty() || m_fields[c] < 0) continue;
        tables.push_back(&passTable(int(c)));
        ids.push_back(&m_data[c]->ids);
    }
    if (tables.empty()) {
        m_pass = m_order;
        return;
    }
    m_pass.clear();
    for (int row : m_order) {
        bool pass = true;
        for (size_t t = 0; t < tables.size() && pass; ++t)
            pass = (*tables[t])[size_t((*ids[t])[size_t(row)])] != 0;
        if (pass) m_pass.push_back(row);
    }
}

void GridModel::computeItems() {
    const size_t rows = m_rowSet ? size_t(m_rowSet->rowCount()) : 0;
    m_itemOfRow.assign(rows, -1);
    m_headings.clear();
    m_levels = activeGrouping();
    if (m_levels.empty()) {
        m_items = m_pass;
        for (size_t i = 0; i < m_items.size(); ++i) m_itemOfRow[size_t(m_items[i])] = int(i);
        return;
    }
    m_items.clear();
    std::vector<const std::vector<qint64>*> keys;
    for (int g : m_levels) keys.push_back(&loadSortKeys(g).keys);
    const size_t levels = keys.size();
    std::vector<qint64> path(levels);
    std::vector<int> open(levels, -1);  // the heading open at each level
    for (size_t p = 0; p < m_pass.size(); ++p) {
        const int row = m_pass[p];
        size_t first = p == 0 ? 0 : levels;
        for (size_t l = 0; l < levels; ++l) {
            const qint64 k = (*keys[l])[size_t(row)];
            if (p > 0 && first == levels && k != path[l]) first = l;
            path[l] = k;
        }
        for (size_t l = first; l < levels; ++l) {
            Heading h;
            h.level = int(l);
            h.path.assign(path.begin(), path.begin() + qsizetype(l) + 1);
            h.expanded = m_collapsed.count(h.path) == 0;
            h.firstRow = row;
            open[l] = int(m_headings.size());
            m_headings.push_back(std::move(h));
            bool shown = true;
            for (size_t up = 0; up < l; ++up)
                shown = shown && m_headings[size_t(open[up])].expanded;
            if (shown) m_items.push_back(-(open[l] + 1));
        }
        bool shown = true;
        for (size_t l = 0; l < levels; ++l) {
            Heading& h = m_headings[size_t(open[l])];
            ++h.count;
            shown = shown && h.expanded;
        }
        if (shown) {
            m_itemOfRow[size_t(row)] = int(m_items.size());
            m_items.push_back(row);
        }
    }
}

struct GridModel::RunningTerms {
    struct Term {
        const ColumnData* data;
        int sign;
    };
    std::vector<Term> terms;
    int scale = 0;
};

GridModel::RunningTerms GridModel::runningTerms(int column) {
    RunningTerms out;
    for (const RunningTerm& t : m_columns[size_t(column)].runningTerms) {
        const int field = m_rowSet ? m_rowSet->columnIndex(t.field) : -1;
        if (field < 0) continue;
        const ColumnData& d = termData(field);
        if (d.type != ColumnData::Type::Number) continue;
        out.terms.push_back({&d, t.sign < 0 ? -1 : 1});
        out.scale = std::max(out.scale, d.scale);
    }
    return out;
}

void GridModel::computeRunning() {
    m_running.assign(m_columns.size(), {});
    m_runningScale.assign(m_columns.size(), 0);
    extendRunning(0);
}

// The running values of the items from fromItem on, going on from the item before it. Items
// before it keep their values unless a term's scale grew, which asks for all of them again.
void GridModel::extendRunning(size_t fromItem) {
    for (size_t c = 0; c < m_columns.size(); ++c) {
        if (!m_columns[c].isRunning()) continue;
        const RunningTerms running = runningTerms(int(c));
        const int scale = running.scale;
        std::vector<qint64>& values = m_running[c];
        const size_t from = scale != m_runningScale[c] ? 0 : std::min(fromItem, values.size());
        values.resize(m_items.size(), 0);
        m_runningScale[c] = scale;
        qint64 sum = from > 0 && m_items[from - 1] >= 0 ? values[from - 1] : 0;
        for (size_t i = from; i < m_items.size(); ++i) {
            const int row = m_items[i];
            if (row < 0) {  // a group heading starts the sum again
                sum = 0;
                values[i] = 0;
                continue;
            }
            for (const RunningTerms::Term& t : running.terms) {
                const qint64 k = t.data->keys[size_t(row)];
                if (k == kNull) continue;
                const qint64 v = scaleUp(k, scale - t.data->scale);
                sum = saturatingAdd(sum, t.sign > 0 ? v : -v);
            }
            values[i] = sum;
        }
    }
}

Decimal GridModel::sumOf(int column) {
    if (column < 0 || m_fields[size_t(column)] < 0) return Decimal();
    const ColumnData& d = load(column);
    if (d.type != ColumnData::Type::Number) return Decimal();
    __int128 sum = 0;
    for (int row : m_pass) {
        const qint64 k = d.keys[size_t(row)];
        if (k != kNull) sum += k;
    }
    const qint64 clamped = sum > kMax ? kMax : sum < -kMax ? -kMax : qint64(sum);
    return Decimal(clamped, d.scale);
}

void GridModel::computeFooters() {
    for (size_t c = 0; c < m_columns.size(); ++c) {
        const GridColumn& col = m_columns[c];
        QString& text = m_footerTexts[c];
        text.clear();
        switch (col.summary) {
            case GridSummary::Count: {
                const Decimal n(qint64(m_pass.size()), 0);
                text = core::formatByPattern(
                    n, col.summaryPattern.isEmpty() ? QStringLiteral(",0") : col.summaryPattern);
                break;
            }
            case GridSummary::Sum: {
                const Decimal s = sumOf(int(c));
                text = col.summaryPattern.isEmpty() ? formatNumber(col, s)
                                                    : core::formatByPattern(s, col.summaryPattern);
                break;
            }
            case GridSummary::None:
            case GridSummary::Custom:
                break;
        }
    }
    if (m_footerHook) {
        GridFooterValues values(*this);
        m_footerHook(values);
    }
    Q_EMIT footersChanged();
}

void GridModel::setFooterHook(GridFooterHook hook) {
    m_footerHook = std::move(hook);
    computeFooters();
}

// --- state changes ---

void GridModel::setFilter(int column, const Filter& filter) {
    Filter& f = m_filters[size_t(column)];
    if (f.text == filter.text && f.exact == filter.exact) return;
    f = filter;
    rebuild(Stage::Filter);
    Q_EMIT filterChanged();
}

bool GridModel::hasFilter() const {
    return std::any_of(m_filters.begin(), m_filters.end(),
                       [](const Filter& f) { return !f.text.isEmpty(); });
}

void GridModel::clearFilter() {
    if (!hasFilter()) return;
    for (Filter& f : m_filters) f = {};
    rebuild(Stage::Filter);
    Q_EMIT filterChanged();
}

QStringList GridModel::presentValues(int column) {
    if (m_fields[size_t(column)] < 0) return {};
    // The values of rows still to come belong in the list too.
    if (m_rowSet && m_rowSet->isFetching()) m_rowSet->fetchAll();
    ColumnData& d = loadDisplay(column);
    // Rows removed since the column was read may have left values that no row holds now.
    std::vector<char> used(d.display.size(), 0);
    for (int id : d.ids) used[size_t(id)] = 1;
    std::vector<QString> texts;
    for (size_t i = 0; i < d.display.size(); ++i)
        if (used[i] && !d.display[i].isEmpty()) texts.push_back(d.display[i]);
    const std::vector<int> ranks = gridtext::rank(texts);
    std::vector<int> order(texts.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        return ranks[size_t(a)] != ranks[size_t(b)] ? ranks[size_t(a)] < ranks[size_t(b)]
                                                    : texts[size_t(a)] < texts[size_t(b)];
    });
    QStringList out;
    for (int i : order)
        if (out.isEmpty() || out.last() != texts[size_t(i)]) out << texts[size_t(i)];
    return out;
}

// A running value sums the rows above it in the order shown. Rows still to come can land above
// any row once the order changes, so a list with running values reads them all first: its
// running values are never shown over a part of the rows.
void GridModel::completeBeforeReordering() {
    if (!m_rowSet || !m_rowSet->isFetching()) return;
    if (std::none_of(m_columns.begin(), m_columns.end(),
                     [](const GridColumn& c) { return c.isRunning(); }))
        return;
    m_rowSet->fetchAll();
}

void GridModel::setUnsortedOrder(const std::vector<GridSortKey>& keys) {
    if (keys == m_unsorted) return;
    if (m_sort.empty()) completeBeforeReordering();
    m_unsorted = keys;
    if (m_sort.empty()) rebuild(Stage::Order);
}

void GridModel::setSort(const std::vector<GridSortKey>& keys) {
    std::vector<GridSortKey> cleaned;
    for (const GridSortKey& k : keys) {
        if (k.column < 0 || k.column >= int(m_columns.size()) || k.order == GridSort::None)
            continue;
        if (std::any_of(cleaned.begin(), cleaned.end(),
                        [&](const GridSortKey& o) { return o.column == k.column; }))
            continue;
        cleaned.push_back(k);
    }
    if (cleaned == m_sort) return;
    completeBeforeReordering();
    m_sort = cleaned;
    rebuild(Stage::Order);
    Q_EMIT sortChanged();
}

void GridModel::setGrouping(const std::vector<int>& columns) {
    std::vector<int> cleaned;
    for (int c : columns)
        if (c >= 0 && c < int(m_columns.size()) &&
            std::find(cleaned.begin(), cleaned.end(), c) == cleaned.end())
            cleaned.push_back(c);
    if (cleaned == m_grouping) return;
    completeBeforeReordering();
    m_grouping = cleaned;
    m_collapsed.clear();
    rebuild(Stage::Order);
    Q_EMIT groupingChanged();
}

void GridModel::setExpanded(int item, bool expanded) {
    if (!isHeading(item)) return;
    const Heading& h = m_headings[size_t(-m_items[size_t(item)] - 1)];
    if (h.expanded == expanded) return;
    if (expanded)
        m_collapsed.erase(h.path);
    else
        m_collapsed.insert(h.path);
    rebuild(Stage::Items);
}

void GridModel::setCollapsedGroups(const CollapsedGroups& groups) {
    m_collapsed = groups;
    rebuild(Stage::Items);
}

void GridModel::setAllExpanded(bool expanded) {
    m_collapsed.clear();
    if (!expanded)
        for (const Heading& h : m_headings) m_collapsed.insert(h.path);
    rebuild(Stage::Items);
}

// --- reading items ---

bool GridModel::isHeading(int item) const {
    return item >= 0 && item < int(m_items.size()) && m_items[size_t(item)] < 0;
}

int GridModel::sourceRow(int item) const {
    if (item < 0 || item >= int(m_items.size())) return -1;
    return std::max(m_items[size_t(item)], -1);
}

int GridModel::itemOfSourceRow(int row) const {
    if (row < 0 || row >= int(m_itemOfRow.size())) return -1;
    return m_itemOfRow[size_t(row)];
}

int GridModel::filteredRowCount() const {
    return int(m_pass.size());
}

int GridModel::filteredSourceRow(int i) const {
    return m_pass[size_t(i)];
}

QString GridModel::headingText(const Heading& h) const {
    const int column = m_levels[size_t(h.level)];
    return QStringLiteral("%1 : %2 (%3)")
        .arg(m_columns[size_t(column)].title(),
             displayTextOfValue(column, value(h.firstRow, column)), QString::number(h.count));
}

QVariant GridModel::cellValue(int item, int column) const {
    const int row = sourceRow(item);
    if (row < 0) return {};
    if (m_columns[size_t(column)].isRunning()) {
        const std::vector<qint64>& values = m_running[size_t(column)];
        return QVariant::fromValue(Decimal(values[size_t(item)], m_runningScale[size_t(column)]));
    }
    return value(row, column);
}

QString GridModel::displayText(int item, int column) const {
    if (sourceRow(item) < 0) return {};
    return displayTextOfValue(column, cellValue(item, column));
}

QString GridModel::displayTextOfValue(int column, const QVariant& v) const {
    const GridColumn& c = m_columns[size_t(column)];
    if (!c.valueTexts.isEmpty() && !isNullValue(v)) {
        const QString s = v.toString();
        for (const GridValueText& t : c.valueTexts)
            if (t.value == s) return t.text;
    }
    if (isNullValue(v) || (v.typeId() == QMetaType::QString && v.toString().isEmpty()))
        return c.format.emptyText;
    switch (c.format.kind) {
        case GridFormat::Kind::Money:
        case GridFormat::Kind::Quantity:
        case GridFormat::Kind::Pattern:
            if (v.typeId() == QMetaType::QString) return v.toString();
            return formatNumber(c, decimalOf(v));
        case GridFormat::Kind::Date:
            return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
        case GridFormat::Kind::Time:
            return v.toTime().toString(QStringLiteral("HH:mm:ss"));
        case GridFormat::Kind::DateTime:
            return v.toDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
        case GridFormat::Kind::Auto:
            break;
    }
    return autoText(v);
}

int GridModel::findPrefix(int column, const QString& prefix, int fromItem, bool wrap) {
    if (m_items.empty() || prefix.isEmpty() || column < 0 || m_fields[size_t(column)] < 0)
        return -1;
    if (m_columns[size_t(column)].isRunning()) return -1;
    ColumnData& d = loadFolded(column);
    const QString needle = gridtext::fold(prefix);
    std::vector<char> match(d.folded.size());
    for (size_t i = 0; i < d.folded.size(); ++i) match[i] = d.folded[i].startsWith(needle);
    const int n = int(m_items.size());
    const int start = std::clamp(fromItem, 0, n - 1);
    const int span = wrap ? n : n - start;
    for (int k = 0; k < span; ++k) {
        const int item = (start + k) % n;
        const int row = m_items[size_t(item)];
        if (row >= 0 && match[size_t(d.ids[size_t(row)])]) return item;
    }
    return -1;
}

// --- QAbstractTableModel ---

int GridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_items.size());
}

int GridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_columns.size());
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (m_editable && m_rowSet && index.row() < int(m_items.size()) && m_items[size_t(index.row())] >= 0) {
        const GridColumn& c = m_columns[size_t(index.column())];
        if (!c.isRunning() && !c.field.isEmpty() &&
            m_rowSet->definition().written.contains(c.field, Qt::CaseInsensitive))
            f |= Qt::ItemIsEditable;
    }
    return f;
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
    const int row = sourceRow(index.row());
    data::RowSet* rows = m_rowSet;
    const QString field = m_columns[size_t(index.column())].field;
    return runShowingErrors([rows, row, &field, &value] {
        rows->moveTo(row);
        rows->setValue(field, value);
        rows->post();
    });
}

QVariant GridModel::headingRole(int item, int role) const {
    const Heading& h = m_headings[size_t(-m_items[size_t(item)] - 1)];
    switch (role) {
        case HeadingRole:
            return true;
        case HeadingTextRole:
        case Qt::AccessibleTextRole:
            return headingText(h);
        case HeadingLevelRole:
            return h.level;
        case ExpandedRole:
            return h.expanded;
        case SourceRowRole:
            return -1;
        default:
            return {};
    }
}

// A cell's value, read from the row set when first asked for.
struct GridModel::LazyValue {
    LazyValue(const GridModel& m, int i, int c) : model(m), item(i), column(c) {}
    const GridModel& model;
    int item, column;
    mutable bool read = false;
    mutable QVariant value;
    const QVariant& operator()() const {
        if (!read) {
            value = model.cellValue(item, column);
            read = true;
        }
        return value;
    }
};

// One role of a data cell; `value` reads the cell's value once for all the roles asked.
QVariant GridModel::cellRole(int item, int column, int role, const LazyValue& value) const {
    const GridColumn& c = m_columns[size_t(column)];
    switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return displayTextOfValue(column, value());
        case Qt::ToolTipRole:
            return c.iconOnly ? QVariant(displayTextOfValue(column, value())) : QVariant();
        case Qt::ForegroundRole:
            return c.colour.isValid() ? QVariant(QBrush(c.colour)) : QVariant();
        case Qt::DecorationRole: {
            if (c.valueTexts.isEmpty()) return {};
            const QString s = value().toString();
            for (const GridValueText& t : c.valueTexts)
                if (t.value == s && !t.icon.isNull()) return t.icon;
            return {};
        }
        case Qt::TextAlignmentRole: {
            bool right = c.isNumeric();
            if (!right && c.format.kind == GridFormat::Kind::Auto && c.valueTexts.isEmpty()) {
                const int type = value().typeId();
                right = type == QMetaType::LongLong || type == QMetaType::Int ||
                        type == QMetaType::Double ||
                        value().metaType() == QMetaType::fromType<Decimal>();
            }
            return int((right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        }
        case SourceRowRole:
            return m_items[size_t(item)];
        case HeadingRole:
            return false;
        case IconOnlyRole:
            return c.iconOnly;
        default:
            return {};
    }
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(m_items.size())) return {};
    if (m_items[size_t(index.row())] < 0) return headingRole(index.row(), role);
    // What an editor starts from: the stored value, not its display text.
    if (role == Qt::EditRole) return value(m_items[size_t(index.row())], index.column());
    return cellRole(index.row(), index.column(), role,
                    LazyValue(*this, index.row(), index.column()));
}

// A delegate asks for a cell's roles together: the value is decoded from the row once.
void GridModel::multiData(const QModelIndex& index, QModelRoleDataSpan roleDataSpan) const {
    if (!index.isValid() || index.row() >= int(m_items.size())) {
        for (QModelRoleData& d : roleDataSpan) d.clearData();
        return;
    }
    const bool heading = m_items[size_t(index.row())] < 0;
    const LazyValue value(*this, index.row(), index.column());
    for (QModelRoleData& d : roleDataSpan)
        d.setData(heading ? headingRole(index.row(), d.role())
                          : cellRole(index.row(), index.column(), d.role(), value));
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= int(m_columns.size())) return {};
    const GridColumn& c = m_columns[size_t(section)];
    switch (role) {
        case Qt::DisplayRole:
            return c.caption;
        case Qt::AccessibleTextRole:
            return c.title();
        case Qt::TextAlignmentRole:
            return int((c.isNumeric() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        default:
            return {};
    }
}

}  // namespace ui
