#pragma once

#include <gtest/gtest.h>

#include <QString>

#include "data/company_data.h"
#include "data/credential_store.h"
#include "data/registry_data.h"
#include "data/row_set.h"
#include "support/recording_dialogs.h"
#include "support/temp_installation.h"

namespace stocktest {

// A temporary installation with one company, logged in (as the administrator "patron" unless
// a test logs in as the clerk "kasiyer"), with helpers that write stock groups, items and
// movements as committed rows and count rows as the program and as another connection see them.
class StockFixture : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    void logIn(const QString& user);

    data::RowSet& rs(const char* name) { return m_company.rowSet(QString::fromLatin1(name)); }
    qint64 addGroup(const QString& name, qint64 parent = -1);
    qint64 addItem(const QString& name, const QVariant& group, const QString& code = {});
    // direction "G" (in) or "C" (out); the database keeps the item's totals from it.
    qint64 addMovement(qint64 item, const QString& direction, int quantity);
    // What a second connection sees: only committed rows.
    qint64 committedCount(const QString& sql);
    qint64 count(const QString& sql);  // as the program's own IBTransaction1 sees it

    testsupport::TempInstallation m_inst;
    testsupport::RecordingDialogs m_dialogs;
    data::CredentialStore m_store{QStringLiteral("Zarvo Stok test")};
    data::RegistryData m_registry;
    data::CompanyData m_company;
    QString m_path;
};

}  // namespace stocktest
