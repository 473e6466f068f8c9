/*
 * Tests the notes window Frm_Notlar against an embedded company database. The fixture inserts one
 * account, one account movement, one item and one stock movement. It commits them and opens the
 * row sets the window reads, positioned on those rows. Each test opens the window for one kind (1
 * to 6) and presses its buttons with QTest. It then checks which buttons are enabled, whether the
 * text box is read-only, whether the row set is still editing and what a separate connection reads
 * after a save. RecordingDialogs collects the dialogs the window shows, so a test can assert that
 * none appeared.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <stdexcept>

#include "data/company_data.h"
#include "fb/statement.h"
#include "support/fb_fixture.h"
#include "support/recording_dialogs.h"
#include "ui/frm_notlar.h"

using data::RowSet;
using ui::Frm_Notlar;

namespace {

// The texts carry Turkish letters so every test also checks that they survive the trip through the
// database. kItemNote holds a CRLF break that the window is expected to show as a single "\n".
const QString kAccount = QStringLiteral("Öztürk Gıda");
const QString kItem = QStringLiteral("Çay");
const QString kMovementNote = QStringLiteral("Tahsilat sözü");
const QString kItemNote = QStringLiteral("Rize\r\nİkinci satır");
const QString kStockMovementNote = QStringLiteral("Kırık koli");

// A company with one account (without notes) and one of its movements, one item and one of
// its movements, all with notes but the account; the row sets of the pages and statement
// windows stand on them as their openers leave them.
class NotesTest : public ::testing::Test {
  protected:
    // Every insert runs in the company's IBTransaction and becomes visible only after
    // commitRetaining below. The row sets are opened after that, so they read the new rows.
    void SetUp() override {
        m_path = m_dir.file(QStringLiteral("firma.fdb"));
        testsupport::createFromScript(m_path, QStringLiteral("company.sql"));
        m_company.connectTo(testsupport::embedded(m_path));
        fb::Transaction& tr = m_company.IBTransaction();
        // The account row needs its group's key, so the group is inserted first and its returned
        // id is passed as the G parameter.
        m_accountGroup = insert(QStringLiteral("GEN_CARI_GRUP_ID"),
                                QStringLiteral("insert into cari_grup (pr_id, pr_parent, pr_name) "
                                               "values (:ID, -1, 'Müşteriler')"));
        m_account = insert(
            QStringLiteral("GEN_CARI_KART_ID"),
            QStringLiteral("insert into cari_kart (id, unvani, cari_grup_id) values (:ID, :T, :G)"),
            {{QStringLiteral("T"), kAccount}, {QStringLiteral("G"), m_accountGroup}});
        m_movement =
            insert(QStringLiteral("GEN_CARI_HAREKET_ID"),
                   QStringLiteral(
                       "insert into cari_hareket (id, cari_kart_id, tarih, borc_alacak, tutar, "
                       "islem_yeri, notlar) values (:ID, :K, '2024-05-01', 'B', 100, 'CH', :N)"),
                   {{QStringLiteral("K"), m_account}, {QStringLiteral("N"), kMovementNote}});
        m_stockGroup = insert(QStringLiteral("GEN_STOK_GRUP_ID"),
                              QStringLiteral("insert into stok_grup (pr_id, pr_parent, pr_name) "
                                             "values (:ID, -1, 'İçecek')"));
        // This second group gets no items; only AnEmptyListOffersNothingToChange uses it, to reach
        // a stock list with no rows.
        m_emptyStockGroup =
            insert(QStringLiteral("GEN_STOK_GRUP_ID"),
                   QStringLiteral("insert into stok_grup (pr_id, pr_parent, pr_name) "
                                  "values (:ID, -1, 'Boş')"));
        m_item = insert(
            QStringLiteral("GEN_STOK_KART_ID"),
            QStringLiteral(
                "insert into stok_kart (id, adi, stok_grup_id, notlar) values (:ID, :A, :G, :N)"),
            {{QStringLiteral("A"), kItem},
             {QStringLiteral("G"), m_stockGroup},
             {QStringLiteral("N"), kItemNote}});
        m_stockMovement =
            insert(QStringLiteral("GEN_STOK_HAREKET_ID"),
                   QStringLiteral(
                       "insert into stok_hareket (id, stok_kart_id, tarih, giris_cikis, miktar, "
                       "birim_fiyat, "
                       "islem_yeri, notlar) values (:ID, :S, '2024-05-02', 'G', 3, 10, 'SH', :N)"),
                   {{QStringLiteral("S"), m_item}, {QStringLiteral("N"), kStockMovementNote}});
        // Commits the rows while keeping the transaction usable, so later reads through
        // committed() on another connection can see them.
        tr.commitRetaining();

        // Each group list is located on its new group before the list under it is opened, and
        // Tbl_Stok_Liste follows that choice: AnEmptyListOffersNothingToChange gets zero rows by
        // locating the empty group.
        rs("Tbl_Cari_Grup_Liste").open();
        ASSERT_TRUE(rs("Tbl_Cari_Grup_Liste").locate(QStringLiteral("PR_ID"), m_accountGroup));
        rs("Tbl_Cari_Liste").open();
        rs("Tbl_Cari_Hareket").open();
        rs("Tbl_Cari_Hareket_Cari").open();
        rs("Tbl_Stok_Grup_Liste").open();
        ASSERT_TRUE(rs("Tbl_Stok_Grup_Liste").locate(QStringLiteral("PR_ID"), m_stockGroup));
        rs("Tbl_Stok_Liste").open();
        rs("Tbl_Stok_Hareket_Stok").open();
        // Tbl_Stok_Hareket_Stok is placed on the item before Tbl_Stok_Hareket opens, the order
        // that lets kind 5 find that item's movement.
        ASSERT_TRUE(rs("Tbl_Stok_Hareket_Stok").locate(QStringLiteral("ID"), m_item));
        rs("Tbl_Stok_Hareket").open();
    }
    // The window is destroyed before the company disconnects, so it never outlives the row sets it
    // points into.
    void TearDown() override {
        m_window.reset();
        m_company.disconnect();
    }

    RowSet& rs(const char* name) { return m_company.rowSet(QString::fromLatin1(name)); }

    // Draws a fresh key from the named generator and appends it as the ID parameter, so every
    // statement passed here must use :ID. The key is returned for later lookups. params is taken
    // by value, so the append never changes the caller's list.
    qint64 insert(const QString& generator, const QString& sql,
                  std::vector<std::pair<QString, fb::Value>> params = {}) {
        const qint64 id = fb::nextValue(m_company.IBTransaction(), generator);
        params.emplace_back(QStringLiteral("ID"), id);
        fb::Statement::run(m_company.IBTransaction(), sql, params);
        return id;
    }

    // What another connection sees: only what was committed.
    fb::Value committed(const QString& sql, qint64 id) {
        // A new attachment and transaction per call, so each read starts after the latest commit
        // and ignores anything still pending in the company's own transaction.
        fb::Database other = fb::Database::attach(testsupport::embedded(m_path));
        fb::Transaction tr(other);
        return fb::Statement::scalar(tr, sql, {{QStringLiteral("ID"), id}});
    }

    // Assigning m_window destroys any window a previous open() left. Waiting until the window is
    // active makes the focus checks that follow meaningful.
    Frm_Notlar& open(int kind) {
        m_window = std::make_unique<Frm_Notlar>(m_company, kind);
        m_window->show();
        m_window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
        return *m_window;
    }
    // Which buttons can be pressed: "Not Ekle", "Kaydet", "Vazgeç", "Kapat".
    std::vector<bool> enabled() const {
        return {m_window->addButton()->isEnabled(), m_window->saveButton()->isEnabled(),
                m_window->cancelButton()->isEnabled(), m_window->closeButton()->isEnabled()};
    }
    // Reading: only "Not Ekle" and "Kapat" can be pressed. Changing is the exact opposite, so the
    // window can be neither closed nor re-entered while a change is pending.
    const std::vector<bool> kReading{true, false, false, true};
    const std::vector<bool> kChanging{false, true, true, false};

    testsupport::TempDir m_dir;
    QString m_path;
    testsupport::RecordingDialogs m_dialogs;
    data::CompanyData m_company;
    std::unique_ptr<Frm_Notlar> m_window;
    qint64 m_accountGroup = 0, m_account = 0, m_movement = 0;
    qint64 m_stockGroup = 0, m_emptyStockGroup = 0, m_item = 0, m_stockMovement = 0;
};

// Kinds 1 and 3 show the account, which has no notes, and kinds 4 and 6 show the item. Kind 2
// shows the account movement and kind 5 the stock movement, each under its owner's name. Every
// kind opens read-only with focus on "Kapat" and without the title-bar close button.
TEST_F(NotesTest, EveryKindShowsItsRowReadOnlyUnderItsTitle) {
    const struct {
        int kind;
        QString title;
        QString notes;
    } cases[] = {
        {1, QStringLiteral("Notlar: Öztürk Gıda ait notlar."), QString()},
        {2, QStringLiteral("Notlar: Öztürk Gıda ait cari hareket notları."), kMovementNote},
        {3, QStringLiteral("Notlar: Öztürk Gıda ait notlar."), QString()},
        {4, QStringLiteral("Notlar: Çay ait notlar."), kItemNote},
        {5, QStringLiteral("Notlar: Çay ait stok hareket notları."), kStockMovementNote},
        {6, QStringLiteral("Notlar: Çay ait notlar."), kItemNote},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        Frm_Notlar& w = open(c.kind);
        EXPECT_EQ(w.windowTitle(), c.title);
        EXPECT_FALSE(w.windowFlags() & Qt::WindowCloseButtonHint);
        QString shown = c.notes;
        // The stored "Rize\r\nİkinci satır" is expected in the box as "Rize\nİkinci satır".
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        EXPECT_EQ(w.notes()->toPlainText(), shown);
        EXPECT_TRUE(w.notes()->isReadOnly());
        EXPECT_EQ(enabled(), kReading);
        EXPECT_EQ(QApplication::focusWidget(), w.closeButton());
    }
    // Any kind outside 1 to 6 is rejected while the window is being built, before it is shown.
    EXPECT_THROW(Frm_Notlar(m_company, 7), std::invalid_argument);
}

TEST_F(NotesTest, SavedNotesAreCommittedAndMarkTheAccountAsHavingNotes) {
    RowSet& accounts = rs("Tbl_Cari_Liste");
    // NOT_GOSTER starts at 0 for an account without notes, and the save below is expected to set
    // it.
    EXPECT_EQ(accounts.value(QStringLiteral("NOT_GOSTER")).toLongLong(), 0);
    Frm_Notlar& w = open(1);
    // "Not Ekle" puts the row set itself into editing, makes the box writable and moves focus into
    // it.
    QTest::mouseClick(w.addButton(), Qt::LeftButton);
    EXPECT_FALSE(w.notes()->isReadOnly());
    EXPECT_EQ(enabled(), kChanging);
    EXPECT_EQ(QApplication::focusWidget(), w.notes());
    EXPECT_TRUE(accounts.isEditing());

    w.notes()->setPlainText(QStringLiteral("Ödemeler Cuma günü"));
    QTest::mouseClick(w.saveButton(), Qt::LeftButton);

    EXPECT_TRUE(m_dialogs.shown().isEmpty()) << m_dialogs.texts().join(u'\n').toStdString();
    EXPECT_TRUE(w.notes()->isReadOnly());
    EXPECT_EQ(enabled(), kReading);
    EXPECT_FALSE(accounts.isEditing());
    EXPECT_EQ(committed(QStringLiteral("select notlar from cari_kart where id = :ID"), m_account)
                  .toString(),
              QStringLiteral("Ödemeler Cuma günü"));
    // Refreshing reads the row again from the database, so the 1 checked next is what the save
    // wrote, not a stale value in the row set.
    accounts.refresh();
    EXPECT_EQ(accounts.value(QStringLiteral("NOT_GOSTER")).toLongLong(), 1);

    // Clearing them again leaves an account without notes.
    QTest::mouseClick(w.addButton(), Qt::LeftButton);
    // An emptied text saved through the same path sets NOT_GOSTER back to 0, in the row set and as
    // committed.
    w.notes()->clear();
    QTest::mouseClick(w.saveButton(), Qt::LeftButton);
    accounts.refresh();
    EXPECT_EQ(accounts.value(QStringLiteral("NOT_GOSTER")).toLongLong(), 0);
    EXPECT_EQ(
        committed(QStringLiteral("select not_goster from cari_kart where id = :ID"), m_account)
            .toLongLong(),
        0);
}

// The movement row sets go back to editing after every save for their entry windows; the notes
// window must leave them as it found them, whether it saved or not.
TEST_F(NotesTest, MovementNotesAreCancelledOrSavedAndTheRowIsLeftAlone) {
    const struct {
        int kind;
        const char* rowSet;
        const char* select;
        qint64 id;
        QString before;
    } cases[] = {
        {2, "Tbl_Cari_Hareket", "select notlar from cari_hareket where id = :ID", m_movement,
         kMovementNote},
        {5, "Tbl_Stok_Hareket", "select notlar from stok_hareket where id = :ID", m_stockMovement,
         kStockMovementNote},
    };
    // Each kind first cancels a change and then saves one, on the same open window.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        RowSet& rows = rs(c.rowSet);
        const QString select = QString::fromLatin1(c.select);
        Frm_Notlar& w = open(c.kind);

        QTest::mouseClick(w.addButton(), Qt::LeftButton);
        w.notes()->setPlainText(QStringLiteral("Değişmeyecek"));
        // "Vazgeç" restores the text, the row set's NOTLAR and the committed value to what they
        // were before, and it ends editing.
        QTest::mouseClick(w.cancelButton(), Qt::LeftButton);
        EXPECT_EQ(w.notes()->toPlainText(), c.before);
        EXPECT_EQ(enabled(), kReading);
        EXPECT_FALSE(rows.isEditing());
        EXPECT_EQ(rows.value(QStringLiteral("NOTLAR")).toString(), c.before);
        EXPECT_EQ(committed(select, c.id).toString(), c.before);

        QTest::mouseClick(w.addButton(), Qt::LeftButton);
        w.notes()->setPlainText(c.before + QStringLiteral("\nİkinci satır"));
        // After the save the row set is no longer editing and is still on the same movement id,
        // with the new text committed.
        QTest::mouseClick(w.saveButton(), Qt::LeftButton);
        EXPECT_FALSE(rows.isEditing());
        EXPECT_EQ(rows.value(QStringLiteral("ID")).toLongLong(), c.id);
        EXPECT_EQ(w.notes()->toPlainText(), c.before + QStringLiteral("\nİkinci satır"));
        EXPECT_EQ(committed(select, c.id).toString(), c.before + QStringLiteral("\nİkinci satır"));
    }
    // The account beside the movement was read again and is still the movement's.
    EXPECT_EQ(rs("Tbl_Cari_Hareket_Cari").value(QStringLiteral("ID")).toLongLong(), m_account);
    // No message box may have appeared in either case.
    EXPECT_TRUE(m_dialogs.shown().isEmpty()) << m_dialogs.texts().join(u'\n').toStdString();
}

// While a change is pending, Escape and close() both leave the window open and the row set still
// editing. Once "Vazgeç" ends the change, Escape closes the window and the row set leaves editing.
TEST_F(NotesTest, EscClosesOnlyWhileKapatIsEnabled) {
    Frm_Notlar& w = open(6);
    QTest::mouseClick(w.addButton(), Qt::LeftButton);
    QTest::keyClick(w.notes(), Qt::Key_Escape);
    EXPECT_TRUE(w.isVisible());
    w.close();
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(rs("Tbl_Stok_Hareket_Stok").isEditing());

    QTest::mouseClick(w.cancelButton(), Qt::LeftButton);
    QTest::keyClick(w.notes(), Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(rs("Tbl_Stok_Hareket_Stok").isEditing());
}

// With no item in the list, the name in the title is empty, which leaves two spaces, and only
// "Kapat" can be pressed.
TEST_F(NotesTest, AnEmptyListOffersNothingToChange) {
    ASSERT_TRUE(rs("Tbl_Stok_Grup_Liste").locate(QStringLiteral("PR_ID"), m_emptyStockGroup));
    ASSERT_EQ(rs("Tbl_Stok_Liste").rowCount(), 0);
    Frm_Notlar& w = open(4);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Notlar:  ait notlar."));
    EXPECT_EQ(w.notes()->toPlainText(), QString());
    EXPECT_EQ(enabled(), (std::vector<bool>{false, false, false, true}));
    QTest::mouseClick(w.closeButton(), Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
}

}  // namespace
