/*
 * Implements MemoryDataset as rows held in memory and read through m_visible, a list of row
 * indices. The list starts as every row; once linkTo() has set a master field, masterMoved()
 * rebuilds it from the master's current row and puts the cursor back on the first row. findField()
 * matches names without regard to case, while value() matches them exactly.
 */
#include "report/dataset.h"

namespace report {

QString Dataset::findField(const QString& name) const {
    for (const QString& f : fieldNames())
        if (f.compare(name, Qt::CaseInsensitive) == 0) return f;
    return QString();
}

MemoryDataset::MemoryDataset(QStringList fields, std::vector<QVariantList> rows)
    : m_fields(std::move(fields)), m_rows(std::move(rows)) {
    for (int i = 0; i < int(m_rows.size()); ++i) m_visible.push_back(i);
}

void MemoryDataset::linkTo(const QString& masterField, const QString& detailField) {
    m_masterField = masterField;
    m_detailField = detailField;
}

QVariant MemoryDataset::value(const QString& field) const {
    const qsizetype column = m_fields.indexOf(field);
    if (column < 0 || m_row < 0 || m_row >= int(m_visible.size())) return QVariant();
    const QVariantList& row = m_rows[m_visible[m_row]];
    return column < row.size() ? row[column] : QVariant();
}

void MemoryDataset::masterMoved(const Dataset& master) {
    if (m_masterField.isEmpty()) return;
    const QVariant key = master.value(master.findField(m_masterField));
    // A detail field missing from fieldNames() gives column -1, so no row matches and the detail
    // shows no rows at all.
    const qsizetype column = m_fields.indexOf(findField(m_detailField));
    m_visible.clear();
    for (int i = 0; i < int(m_rows.size()); ++i)
        if (column >= 0 && column < m_rows[i].size() && m_rows[i][column] == key)
            m_visible.push_back(i);
    m_row = 0;
}

}  // namespace report
