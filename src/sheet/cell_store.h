#pragma once

#include <QString>
#include <stdexcept>
#include <vector>

#include "sheet/cell_text.h"

namespace sheet {

// The non-empty cells of one worksheet, as the readers found them, by 0-based row and column.
// Values keep their kind so that a number becomes text only when it is asked for.
class CellStore {
  public:
    static constexpr int kMaxRows = 1048576;
    static constexpr int kMaxColumns = 16384;
    // Far beyond any list a person imports (100,000 rows of 20 columns), and small enough to
    // keep a file that repeats cells without end within a few hundred megabytes.
    static constexpr qint64 kMaxCells = 2'000'000;
    // The most characters a cell holds (as in the spreadsheet programs themselves).
    static constexpr qsizetype kMaxTextLength = 32'767;

    // Thrown when kMaxCells would be passed.
    struct TooManyCells : std::runtime_error {
        TooManyCells() : std::runtime_error("too many cells") {}
    };
    // Thrown by the readers before they build a text longer than kMaxTextLength, and by
    // setText() for a text that the format bounds only at a larger length (.xls: 65,535).
    struct TooLongText : std::runtime_error {
        TooLongText() : std::runtime_error("text too long") {}
    };

    // Readers that lay out repeated cells say how many they are about to add, so that a file
    // asking for too many is refused before anything is allocated.
    void reserve(qint64 cells) const {
        if (cells > kMaxCells - m_cellCount) throw TooManyCells();
    }

    // Cells outside kMaxRows x kMaxColumns are ignored; empty text stores nothing; a cell set
    // twice keeps the last value.
    void setText(int row, int column, const QString& text);
    void setNumber(int row, int column, double value, NumberKind kind = NumberKind::Plain);

    void setDateSystem(DateSystem system) { m_dateSystem = system; }

    // Puts the cells that came out of column order in their places; text() needs it after the
    // last cell is set.
    void finish();

    // The used range: one past the last row and column that hold a cell.
    int rowCount() const { return static_cast<int>(m_rows.size()); }
    int columnCount() const { return m_columnCount; }

    // Empty text for cells that hold nothing and for positions outside the used range.
    QString text(int row, int column) const;

  private:
    struct Entry {
        explicit Entry(int column) : column(column) {}
        int column;
        NumberKind kind = NumberKind::Plain;
        bool isText = false;
        double number = 0;
        QString text;
    };
    Entry* entryFor(int row, int column);
    static bool columnBefore(const Entry& entry, int column) { return entry.column < column; }

    std::vector<std::vector<Entry>> m_rows;
    // Rows whose cells came out of column order. Their cells are appended and sorted once by
    // finish(): putting each in its place at once would move the rest of the row every time,
    // and a row written from its last column to its first took a quarter of a second.
    std::vector<char> m_isUnsorted;  // by row
    std::vector<int> m_unsortedRows;
    int m_columnCount = 0;
    qint64 m_cellCount = 0;
    DateSystem m_dateSystem = DateSystem::From1900;
};

}  // namespace sheet
