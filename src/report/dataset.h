#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace report {

// What a report reads its rows from: a cursor over rows of named fields. The program adapts
// its row sets to it; tests and small reports use MemoryDataset. Values are QVariants; money
// and quantities come as core::Decimal (integers are taken as exact too), never as double.
class Dataset {
  public:
    virtual ~Dataset() = default;

    virtual QStringList fieldNames() const = 0;
    virtual int rowCount() const = 0;
    // Moves the cursor; the engine calls it with 0 <= row < rowCount().
    virtual void setRow(int row) = 0;
    // The value of a field of the current row, by one of fieldNames() as written there.
    virtual QVariant value(const QString& field) const = 0;
    // Called on a detail dataset each time its master moved to another row, before the
    // detail's rows are read: a linked dataset narrows its rows to the master's row here.
    virtual void masterMoved(const Dataset& master) { (void)master; }

    // The field's name as fieldNames() writes it, found without regard to letter case;
    // empty when there is no such field.
    QString findField(const QString& name) const;
};

// Rows held in memory. linkTo() makes it a detail dataset: after its master moves, only the
// rows whose detail field equals the master's field are seen.
class MemoryDataset : public Dataset {
  public:
    MemoryDataset(QStringList fields, std::vector<QVariantList> rows);

    void linkTo(const QString& masterField, const QString& detailField);

    QStringList fieldNames() const override { return m_fields; }
    int rowCount() const override { return int(m_visible.size()); }
    void setRow(int row) override { m_row = row; }
    QVariant value(const QString& field) const override;
    void masterMoved(const Dataset& master) override;

  private:
    QStringList m_fields;
    std::vector<QVariantList> m_rows;
    std::vector<int> m_visible;
    int m_row = 0;
    QString m_masterField, m_detailField;
};

}  // namespace report
