#include "reports/row_set_dataset.h"

#include <QSignalBlocker>

namespace reports {

namespace {

QString keyOf(const fb::Value& v) {
    if (fb::isNull(v)) return QStringLiteral("\x01null");
    return QString::number(v.typeId()) + QLatin1Char('\x02') + v.toString();
}

}  // namespace

RowSetDataset::RowSetDataset(data::RowSet& rows) : m_rows(rows) {}

RowSetDataset::~RowSetDataset() = default;

void RowSetDataset::readAll() {
    if (!m_rows.isOpen()) m_rows.open();
    m_rows.fetchAll();
}

void RowSetDataset::keepRowsPerMaster(Keep keep) {
    data::RowSet* master = m_rows.master();
    if (!master || m_blocker) return;
    m_keep = keep;
    m_blocker = std::make_unique<QSignalBlocker>(master);
    m_kept.clear();
    m_current = nullptr;
    m_row = -1;
    m_reads = 0;
}

void RowSetDataset::finishPreparation() {
    if (!m_blocker) return;
    m_blocker.reset();
    m_kept.clear();
    m_current = nullptr;
    m_row = -1;
    data::RowSet* master = m_rows.master();
    const bool has = master->isOpen() && master->currentRow() >= 0;
    m_rows.setParam(m_rows.masterParam(), has ? master->value(m_rows.masterColumn()) : fb::Value());
    if (!m_rows.isOpen()) return;
    m_rows.refresh();
    m_rows.fetchAll();
}

const std::vector<RowSetDataset::Row>& RowSetDataset::rowsFor(const fb::Value& masterValue) {
    const QString key = keyOf(masterValue);
    const auto found = m_kept.find(key);
    if (found != m_kept.end()) return found->second;
    if (m_keep == Keep::Last) {
        m_current = nullptr;
        m_kept.clear();
    }
    // The row set's own statement and parameters, as its link would have run them.
    m_rows.setParam(m_rows.masterParam(), masterValue);
    if (m_rows.isOpen())
        m_rows.refresh();
    else
        m_rows.open();
    m_rows.fetchAll();
    ++m_reads;
    std::vector<Row> rows;
    rows.reserve(std::size_t(m_rows.rowCount()));
    const int columns = m_rows.columnCount();
    for (int r = 0; r < m_rows.rowCount(); ++r) {
        Row row(columns);
        for (int c = 0; c < columns; ++c) row[c] = m_rows.value(r, c);
        rows.push_back(std::move(row));
    }
    return m_kept.emplace(key, std::move(rows)).first->second;
}

QStringList RowSetDataset::fieldNames() const {
    return m_rows.columns();
}

int RowSetDataset::rowCount() const {
    // Until the master's first move the row set holds the rows of its current row.
    if (m_current) return int(m_current->size());
    return m_rows.rowCount();
}

void RowSetDataset::setRow(int row) {
    if (m_current) {
        m_row = row;
        return;
    }
    // The row being edited is saved first, as when the user moves on in a list.
    m_rows.moveTo(row);
}

QVariant RowSetDataset::value(const QString& field) const {
    const int column = m_rows.columnIndex(field);
    if (column < 0) return {};
    if (m_current) {
        if (m_row < 0 || m_row >= int(m_current->size())) return {};
        return (*m_current)[std::size_t(m_row)][column];
    }
    if (m_rows.currentRow() < 0) return {};
    return m_rows.value(field);
}

void RowSetDataset::masterMoved(const report::Dataset&) {
    if (m_blocker) {
        data::RowSet* master = m_rows.master();
        const bool has = master->isOpen() && master->currentRow() >= 0;
        m_current = &rowsFor(has ? master->value(m_rows.masterColumn()) : fb::Value());
        m_row = m_current->empty() ? -1 : 0;
        return;
    }
    // The row set's own link (RowSet::setMaster) has already read it again for the master's
    // new current row, as the engine's move of the master changed that row; a move onto the
    // row the master already stood on leaves the detail on it. What is left is a detail
    // that is closed, or whose rows are still arriving: it is read whole now.
    readAll();
}

}  // namespace reports
