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

void RowSetDataset::masterMoved(const report::Dataset& master) {
    // The row set's own link re-reads it whenever its master's current row changes, which
    // the engine's move has just done. What is left: a link to a master whose move did not
    // change its current row finds the detail already on it; a detail that is closed, or
    // whose rows are still arriving, is read whole now.
    const auto* masterRows = dynamic_cast<const RowSetDataset*>(&master);
    if (masterRows && m_rows.master() == &masterRows->rowSet() && m_rows.isOpen() &&
        m_rows.isStale())
        m_rows.refresh();
    readAll();
}

}  // namespace reports
