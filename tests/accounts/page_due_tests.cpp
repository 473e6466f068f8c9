/*
 * Tests for the due list page Page_Vade_Listesi. SetUp writes two accounts in one group. The first
 * has a 100 debit and a 40 credit, both due today. The second has a 70 debit due yesterday and a 9
 * debit with no due date. The tests check the today list and its footers, column colours, the full
 * list with its title filter, and opening an account's statement through statementHook.
 */
#include <QBrush>
#include <QDate>

#include "accounts/page_vade_listesi.h"
#include "fb/statement.h"
#include "page_fixture.h"
#include "ui/data_grid.h"
#include "ui/grid_model.h"

using accounts::Page_Vade_Listesi;

namespace {

class DueListTest : public testsupport::PageFixture {
  protected:
    void SetUp() override {
        PageFixture::SetUp();
        const qint64 group = addGroup(QStringLiteral("Müşteriler"));
        m_first = addAccount(QStringLiteral("Öztürk Gıda"), group);
        m_second = addAccount(QStringLiteral("Çağlar İnşaat"), group);
        const QDate today = QDate::currentDate();
        addMovement(m_first, QStringLiteral("B"), 100, today);
        addMovement(m_first, QStringLiteral("A"), 40, today);
        addMovement(m_second, QStringLiteral("B"), 70, today.addDays(-1));
        // With no due argument the fixture passes a null fb::Value, so this movement has no due
        // date.
        addMovement(m_second, QStringLiteral("B"), 9);
        m_page = std::make_unique<Page_Vade_Listesi>(m_company);
    }
    void TearDown() override {
        if (m_page) m_page->leave();
        m_page.reset();
        PageFixture::TearDown();
    }
    QString footer(const char* column) { return m_page->grid()->footerText(QString::fromLatin1(column)); }

    qint64 m_first = 0, m_second = 0;
    std::unique_ptr<Page_Vade_Listesi> m_page;
};

// Only the first account's two movements are due today: the count footer reads "2", debit 100,00
// and credit 40,00.
TEST_F(DueListTest, EnteringListsTodaysDueMovementsWithFooters) {
    m_page->enter();
    EXPECT_EQ(m_page->content(), Page_Vade_Listesi::Content::DueToday);
    EXPECT_EQ(m_page->grid()->rowCount(), 2);
    EXPECT_EQ(footer("VADE_TARIHI"), QStringLiteral("2"));
    EXPECT_EQ(footer("BORC_TUTAR"), QStringLiteral("100,00"));
    EXPECT_EQ(footer("ALACAK_TUTAR"), QStringLiteral("40,00"));
}

// The first row's due date, debit and credit cells carry a foreground colour from the model, each
// one the listed QColor. The title cell has no ForegroundRole value.
TEST_F(DueListTest, DueDateAndAmountsHaveTheirColours) {
    m_page->enter();
    const ui::GridModel* model = m_page->grid()->model();
    ASSERT_GT(model->rowCount(), 0);
    const std::pair<const char*, QColor> colours[] = {{"VADE_TARIHI", QColor(0, 128, 0)},
                                                      {"BORC_TUTAR", QColor(255, 0, 0)},
                                                      {"ALACAK_TUTAR", QColor(0, 0, 255)}};
    for (const auto& [column, colour] : colours) {
        const QModelIndex cell = model->index(0, model->columnOf(QString::fromLatin1(column)));
        EXPECT_EQ(cell.data(Qt::ForegroundRole).value<QBrush>().color(), colour) << column;
    }
    const QModelIndex title = model->index(0, model->columnOf(QStringLiteral("UNVANI")));
    EXPECT_FALSE(title.data(Qt::ForegroundRole).isValid());
}

// tumunuGoster lists all four movements, the overdue and undated ones included. Filtering titles
// by "Çağ" leaves the second account's two movements: 70 + 9 = 79,00. vadesiBuGun then clears the
// filter and shows the two movements due today.
TEST_F(DueListTest, AllShowsOverdueAndUndatedAndKayitAraFiltersByTitle) {
    m_page->enter();
    m_page->tumunuGoster();
    EXPECT_EQ(m_page->grid()->rowCount(), 4);
    // kayitAra is called before the filter text is set on the grid.
    m_page->kayitAra();
    m_page->grid()->setFilterText(QStringLiteral("UNVANI"), QStringLiteral("Çağ"));
    EXPECT_EQ(m_page->grid()->rowCount(), 2);
    EXPECT_EQ(footer("BORC_TUTAR"), QStringLiteral("79,00"));
    // Every command of the list starts without a filter.
    m_page->vadesiBuGun();
    EXPECT_FALSE(m_page->grid()->hasFilter());
    EXPECT_EQ(m_page->grid()->rowCount(), 2);
}

TEST_F(DueListTest, GoToAccountOpensItsStatementAndComesBackToTheSameRow) {
    m_page->enter();
    m_page->tumunuGoster();
    m_page->grid()->setCurrentLine(2);
    const qint64 account = rs(QStringLiteral("Tbl_Vade_Listesi")).value(QStringLiteral("CARI_KART_ID")).toLongLong();
    int seen = -1;
    m_page->statementHook() = [&] {
        EXPECT_EQ(rs(QStringLiteral("Tbl_Cari_Hareket_Cari")).value(QStringLiteral("ID")).toLongLong(), account);
        seen = rs(QStringLiteral("Tbl_Cari_Hareket")).rowCount();
        addMovement(account, QStringLiteral("B"), 1);
    };
    m_page->cariIslemeGit();
    EXPECT_EQ(seen, 2);
    EXPECT_EQ(m_page->grid()->rowCount(), 5);
    EXPECT_EQ(m_page->grid()->currentLine(), 2);
}

// The movements are deleted and committed before enter(), so the list opens empty. cariIslemeGit
// must then show one info dialog and never reach the hook.
TEST_F(DueListTest, GoToAccountOnAnEmptyListSaysSo) {
    fb::Statement::run(m_company.IBTransaction(), QStringLiteral("delete from cari_hareket"));
    commit();
    bool opened = false;
    m_page->statementHook() = [&] { opened = true; };
    m_page->enter();
    m_page->cariIslemeGit();
    EXPECT_FALSE(opened);
    ASSERT_EQ(m_dialogs.shown().size(), 1);
    EXPECT_EQ(m_dialogs.shown()[0].text, QStringLiteral("Kayıt bulunamadı !"));
    EXPECT_EQ(m_dialogs.shown()[0].caption, QStringLiteral("Bilgi"));
}

}  // namespace
