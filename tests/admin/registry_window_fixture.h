#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <memory>

#include "data/login.h"
#include "fb/statement.h"
#include "support/fb_fixture.h"
#include "support/recording_dialogs.h"
#include "support/temp_installation.h"
#include "ui/data_grid.h"
#include "ui/property_list.h"

namespace admintest {

// A temporary installation (its companies and users laid out by each suite's SetUp), logged in
// as "patron" on "DEMO", and one registry window open at a time, driven by its object names.
template <class Window>
class RegistryWindowTest : public ::testing::Test {
  protected:
    RegistryWindowTest(const char* listName, const char* rowsName)
        : m_listName(listName), m_rowsName(rowsName) {}

    void TearDown() override {
        m_window.reset();
        m_company.disconnect();
        m_registry.disconnect();
    }

    void logIn() {
        m_registry.connectTo(testsupport::embedded(m_inst.registryPath()));
        data::LoginContext ctx{m_registry,
                               m_company,
                               m_inst.databaseFolder(),
                               m_inst.settingsFile(QStringLiteral("Acilis.ini")),
                               m_inst.settingsFile(QStringLiteral("Db_Ayar.ini")),
                               m_store,
                               {}};
        ASSERT_EQ(data::login(ctx, {QStringLiteral("DEMO"), QStringLiteral("patron"),
                                    QStringLiteral("p"), false}),
                  data::LoginResult::LoggedIn);
    }
    // Logs in first unless the registry is already connected.
    Window& open() {
        if (!m_registry.isConnected()) logIn();
        m_window.reset();  // one window at a time, as the modal windows are
        m_window = std::make_unique<Window>(m_registry);
        beforeShow(*m_window);
        m_window->show();
        m_window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
        return *m_window;
    }
    virtual void beforeShow(Window&) {}

    template <class W>
    W* child(const char* name) {
        W* w = m_window->template findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    void click(const char* button) {
        QTest::mouseClick(child<QPushButton>(button), Qt::LeftButton);
    }
    ui::PropertyList* rows() { return child<ui::PropertyList>(m_rowsName); }
    ui::DataGrid* list() { return child<ui::DataGrid>(m_listName); }
    // Types into a row and confirms it with Enter, as the user does.
    void type(const QString& row, const QString& text) {
        rows()->focusRow(row);
        auto* edit = qobject_cast<QLineEdit*>(rows()->editor(row));
        ASSERT_NE(edit, nullptr);
        if (text.contains(QRegularExpression(QStringLiteral("[^\\x20-\\x7e]")))) {
            edit->setText(text);  // QTest cannot type Turkish letters
            edit->setModified(true);
        } else {
            QTest::keyClicks(edit, text);
        }
        QTest::keyClick(edit, Qt::Key_Return);
    }

    // What another connection sees: only what was committed.
    fb::Value committed(const QString& sql) {
        fb::Database db = fb::Database::attach(testsupport::embedded(m_inst.registryPath()));
        fb::Transaction tr(db);
        return fb::Statement::scalar(tr, sql);
    }

    const char* m_listName;
    const char* m_rowsName;
    testsupport::TempInstallation m_inst;
    testsupport::RecordingDialogs m_dialogs;
    data::CredentialStore m_store{QStringLiteral("Zarvo Stok test")};
    data::RegistryData m_registry;
    data::CompanyData m_company;
    std::unique_ptr<Window> m_window;
};

}  // namespace admintest
