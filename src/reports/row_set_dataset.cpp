#include "reports/row_set_dataset.h"

namespace reports {

void RowSetDataset::readAll() {
    if (!m_rows.isOpen()) m_rows.open();
    m_rows.fetchAll();
}

QStringList RowSetDataset::fieldNames() const {
    return m_rows.columns();
}

void RowSetDataset::setRow(int row) {
    // The row being edited is saved first, as when the user moves on in a list.
    m_rows.moveTo(row);
}

QVariant RowSetDataset::value(const QString& field) const {
    if (m_rows.currentRow() < 0 || m_rows.columnIndex(field) < 0) return {};
    return m_rows.value(field);
}

void RowSetDataset::masterMoved(const report::Dataset&) {
    // The row set's own link (RowSet::setMaster) has already read it again for the master's
    // new current row, as the engine's move of the master changed that row; a move onto the
    // row the master already stood on leaves the detail on it. What is left is a detail
    // that is closed, or whose rows are still arriving: it is read whole now.
    readAll();
}

}  // namespace reports
