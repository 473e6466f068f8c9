#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <vector>

#include "data/company_data.h"
#include "support/recording_dialogs.h"
#include "support/temp_installation.h"
#include "support/when_modal.h"

namespace accounts {
class Frm_Cari_Islem;
}
namespace ui {
class PropertyList;
}

namespace testsupport {

// What a person does in the movement window: pick a direction ("B" or "A") from its list,
// and type into a field of a list of fields and press Enter.
void pickDirection(accounts::Frm_Cari_Islem& window, const QString& code);
void type(ui::PropertyList* list, const QString& row, const QString& text);

// A company with one account and whatever movements a test adds, under a temporary
// installation (value lists and layout files go to its Ayarlar).
class MovementTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    data::RowSet& rs(const char* name) { return m_company.rowSet(QString::fromLatin1(name)); }

    // Inserts and commits a movement of the account; returns its key.
    qint64 addMovement(const QString& direction, int amount, const QString& origin = QStringLiteral("CH"),
                       const QString& documentNo = {}, const QString& date = QStringLiteral("2024-05-01"));
    // Rows of CARI_HAREKET as this connection sees them, and as another one (committed only).
    qint64 movementCount();
    qint64 committedMovementCount();
    // The account's TOPLAM_BAKIYE as this connection sees it.
    QString balance();

    TempInstallation m_inst;
    QString m_path;
    RecordingDialogs m_dialogs;
    data::CompanyData m_company;
    qint64 m_account = 0;
};

}  // namespace testsupport
