#pragma once

#include <QDate>
#include <QString>
#include <memory>

#include "data/row_set.h"
#include "fb/database.h"
#include "support/temp_dir.h"
#include "ui/grid_column.h"

namespace gridtest {

// A company database in a temporary folder with accounts and movements written through the
// ordinary inserts, so that the database derives the debit and credit amounts and the totals.
class GridDatabase {
  public:
    GridDatabase();
    ~GridDatabase();

    qint64 addAccount(const QString& title, const QString& code = {});
    struct Movement {
        QString direction;  // "B" debit, "A" credit
        const char* amount;
        QString description = {};
        QDate date = QDate(2024, 5, 1);
        QString origin = QStringLiteral("CH");
        QString documentType = {};
    };
    qint64 addMovement(qint64 account, const Movement& m);

    // The movements (of one account, or of all when account is 0) joined with the account's
    // title, in entry order: editable like the data module's Tbl_Cari_Hareket.
    std::unique_ptr<data::RowSet> movements(qint64 account = 0);
    // The accounts with their totals, in entry order.
    std::unique_ptr<data::RowSet> accounts();
    fb::Transaction& transaction() { return *m_tr; }

  private:
    testsupport::TempDir m_dir;
    fb::Database m_db;
    std::unique_ptr<fb::Transaction> m_tr;
};

// The movement list of the account statement window: date, hidden key sorted at first, origin
// picture, description, document type, amounts and the running balance.
ui::GridColumns statementColumns();

}  // namespace gridtest
