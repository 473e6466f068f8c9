#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QVariant>

#include "data/company_data.h"
#include "data/row_set.h"
#include "support/recording_dialogs.h"
#include "support/temp_dir.h"

namespace accountstest {

// A connected company database made from the schema script, with helpers that write groups
// and cards as committed rows, and count rows as another connection sees them.
class CardFixture : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    data::RowSet& rs(const char* name) { return m_data.rowSet(QString::fromLatin1(name)); }
    qint64 addGroup(const QString& name, qint64 parent = -1);
    qint64 addAccount(const QString& title, const QVariant& group);
    // What a second connection sees: only committed rows.
    qint64 committedCount(const QString& sql);
    qint64 count(const QString& sql);  // as the program's own IBTransaction1 sees it

    testsupport::TempDir m_dir;
    QString m_path;
    data::CompanyData m_data;
    testsupport::RecordingDialogs m_dialogs;
};

}  // namespace accountstest
