#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include "data/company_data.h"
#include "data/row_set.h"
#include "report/prepared.h"
#include "support/recording_dialogs.h"
#include "support/temp_dir.h"

namespace reportstest {

// A connected company database with helpers that write accounts and movements as committed
// rows, and write templates into the temporary folder.
class ReportFixture : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    data::RowSet& rs(const char* name) { return m_data.rowSet(QString::fromLatin1(name)); }
    qint64 addAccount(const QString& title);
    qint64 addMovement(qint64 account, const QString& text, const QString& amount);
    // Writes a one-page template holding the bands (XML of <band> elements) and returns its
    // path.
    QString writeTemplate(const QString& name, const QString& bands);

    // Every text of the prepared pages in the order the pages hold them.
    static QStringList texts(const report::PreparedReport& pages);

    testsupport::TempDir m_dir;
    QString m_path;
    data::CompanyData m_data;
    testsupport::RecordingDialogs m_dialogs;
};

}  // namespace reportstest
