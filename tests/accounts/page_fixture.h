#pragma once

#include <gtest/gtest.h>

#include <QDate>
#include <vector>

#include "data/company_data.h"
#include "fb/value.h"
#include "support/recording_dialogs.h"
#include "support/temp_dir.h"

namespace testsupport {

// A fresh company database, connected, with helpers that write groups, accounts and movements
// straight into it (committed), as other windows would have left them.
class PageFixture : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    qint64 addGroup(const QString& name, qint64 parent = -1);
    qint64 addAccount(const QString& title, qint64 group, const QString& notes = {});
    // direction "B" (debit) or "A" (credit); origin "CH", "SH", "ALIS" or "SATIS".
    qint64 addMovement(qint64 account, const QString& direction, int amount, const fb::Value& due = {},
                       const QString& origin = QStringLiteral("CH"));
    void commit();
    // What another connection sees: only what was committed.
    qint64 committedCount(const QString& sql);

    data::RowSet& rs(const QString& name) { return m_company.rowSet(name); }

    TempDir m_dir;
    QString m_path;
    RecordingDialogs m_dialogs;
    data::CompanyData m_company;
};

}  // namespace testsupport
