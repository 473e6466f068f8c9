#pragma once

#include <QVector>
#include <memory>
#include <unordered_map>
#include <vector>

#include "data/row_set.h"
#include "report/dataset.h"

class QSignalBlocker;

namespace reports {

// A row set seen by the report engine: its columns are the fields, its rows the rows, and
// its values go to the report as the row set holds them (money and quantities stay exact).
// Moving the report's cursor moves the row set's current row, so a detail row set linked to
// it (RowSet::setMaster) is read again for each of its rows, as it is in the windows.
//
// A detail under a master of many rows can instead keep master rows' rows (keepRowsPerMaster):
// the layout visits a master row more than once (a band kept together with its details
// measures them before it lays them out; a template that computes with its page total is laid
// out twice), and reading the detail again each time would repeat the same statement with the
// same values.
class RowSetDataset : public report::Dataset {
  public:
    explicit RowSetDataset(data::RowSet& rows);
    ~RowSetDataset() override;

    data::RowSet& rowSet() const { return m_rows; }

    // Opens the row set when it is closed and reads every row still to come, so that the
    // report sees all of them. Throws fb::DbError when the rows cannot be read.
    void readAll();

    // From now until finishPreparation(): the row set's own link to its master is held
    // (its master's moves no longer re-read it), and master values' rows are read through the
    // row set's statement and kept: every value's (All), for a layout that comes back to the
    // master rows, or the last value's only (Last), so that memory does not grow with the
    // report. The master's other listeners miss its moves meanwhile too. Does nothing for a
    // row set without a master.
    enum class Keep { All, Last };
    void keepRowsPerMaster(Keep keep = Keep::All);
    bool keepsRowsPerMaster() const { return m_blocker != nullptr; }
    // Lets the link go again and reads the row set for its master's current row, so that it
    // shows what it showed before for the row the master stands on then. Throws fb::DbError
    // when it cannot be read.
    void finishPreparation();
    // How many times the detail's statement ran for a master value since keepRowsPerMaster().
    int readsPerMaster() const { return m_reads; }

    QStringList fieldNames() const override;
    int rowCount() const override;
    void setRow(int row) override;
    QVariant value(const QString& field) const override;
    void masterMoved(const report::Dataset& master) override;

  private:
    using Row = QVector<fb::Value>;
    const std::vector<Row>& rowsFor(const fb::Value& masterValue);

    data::RowSet& m_rows;
    std::unique_ptr<QSignalBlocker> m_blocker;
    // By the master's value as text with its type, since QVariant has no hash; a node map,
    // so that m_current stays valid while other values are added.
    std::unordered_map<QString, std::vector<Row>> m_kept;
    const std::vector<Row>* m_current = nullptr;
    int m_row = -1;
    int m_reads = 0;
    Keep m_keep = Keep::All;
};

}  // namespace reports
