/*
 * Keeps each row's cells in a vector sorted by column, which text() binary-searches. entryFor
 * appends a cell that arrives in column order and replaces a repeated column in place. Any other
 * cell is appended out of order and its row is marked; finish() later sorts and de-duplicates that
 * row. Every new entry is checked against kMaxCells.
 */
#include "sheet/cell_store.h"

#include <algorithm>

namespace sheet {

CellStore::Entry* CellStore::entryFor(int row, int column) {
    // Out-of-range positions return null, and setText and setNumber then store nothing.
    if (row < 0 || row >= kMaxRows || column < 0 || column >= kMaxColumns) return nullptr;
    if (static_cast<size_t>(row) >= m_rows.size()) {
        m_rows.resize(row + 1);
        m_isUnsorted.resize(row + 1, false);
    }
    auto& cells = m_rows[row];
    // The column count grows even when the call only overwrites an existing cell.
    m_columnCount = std::max(m_columnCount, column + 1);
    if (!m_isUnsorted[row]) {
        // Readers deliver cells in order, so appending is the usual case.
        if (cells.empty() || cells.back().column < column) {
            if (++m_cellCount > kMaxCells) throw TooManyCells();
            cells.emplace_back(column);
            return &cells.back();
        }
        const auto at = std::lower_bound(cells.begin(), cells.end(), column, columnBefore);
        if (at != cells.end() && at->column == column) {
            *at = Entry(column);
            return &*at;
        }
        // Once a row is marked, its later cells skip the search and are appended, which leaves any
        // duplicates for finish().
        m_isUnsorted[row] = true;
        m_unsortedRows.push_back(row);
    }
    if (++m_cellCount > kMaxCells) throw TooManyCells();
    cells.emplace_back(column);
    return &cells.back();
}

void CellStore::finish() {
    for (const int row : m_unsortedRows) {
        auto& cells = m_rows[row];
        // stable_sort keeps cells of the same column in the order they were set, so the loop below
        // keeps the last one.
        std::stable_sort(cells.begin(), cells.end(),
                         [](const Entry& a, const Entry& b) { return a.column < b.column; });
        // Of a cell set twice, the later value stays.
        std::vector<Entry> kept;
        kept.reserve(cells.size());
        for (Entry& entry : cells) {
            if (!kept.empty() && kept.back().column == entry.column) {
                kept.back() = std::move(entry);
            } else {
                kept.push_back(std::move(entry));
            }
        }
        // Removed duplicates had been counted as cells; 5 entries collapsing to 3 return 2 to the
        // budget.
        m_cellCount -= static_cast<qint64>(cells.size() - kept.size());
        cells = std::move(kept);
        m_isUnsorted[row] = false;
    }
    m_unsortedRows.clear();
}

void CellStore::setText(int row, int column, const QString& text) {
    if (text.isEmpty()) return;
    if (text.size() > kMaxTextLength) throw TooLongText();
    if (Entry* entry = entryFor(row, column)) {
        entry->isText = true;
        entry->text = text;
    }
}

void CellStore::setNumber(int row, int column, double value, NumberKind kind) {
    if (Entry* entry = entryFor(row, column)) {
        entry->number = value;
        entry->kind = kind;
    }
}

QString CellStore::text(int row, int column) const {
    if (row < 0 || static_cast<size_t>(row) >= m_rows.size()) return {};
    const auto& cells = m_rows[row];
    const auto at = std::lower_bound(cells.begin(), cells.end(), column, columnBefore);
    if (at == cells.end() || at->column != column) return {};
    if (at->isText) return at->text;
    // Numbers become text only here, using the date system set at the time of the lookup.
    return numberTextAs(at->number, at->kind, m_dateSystem);
}

}  // namespace sheet
