#pragma once

#include "data/row_set.h"
#include "report/dataset.h"

namespace reports {

// A row set seen by the report engine: its columns are the fields, its rows the rows, and
// its values go to the report as the row set holds them (money and quantities stay exact).
// Moving the report's cursor moves the row set's current row, so a detail row set linked to
// it (RowSet::setMaster) is read again for each of its rows, as it is in the windows.
class RowSetDataset : public report::Dataset {
  public:
    explicit RowSetDataset(data::RowSet& rows) : m_rows(rows) {}

    data::RowSet& rowSet() const { return m_rows; }

    // Opens the row set when it is closed and reads every row still to come, so that the
    // report sees all of them. Throws fb::DbError when the rows cannot be read.
    void readAll();

    QStringList fieldNames() const override;
    int rowCount() const override { return m_rows.rowCount(); }
    void setRow(int row) override;
    QVariant value(const QString& field) const override;
    void masterMoved(const report::Dataset& master) override;

  private:
    data::RowSet& m_rows;
};

}  // namespace reports
