/*
 * Drives the stock movements page over twelve movements written by the fixture. The page's
 * item-notes hook is silenced and its movement-window hook only records the requested mode, so no
 * real window opens. The tests check the latest-ten listing, the selector and status text, the
 * item panel, and which entry mode the add and update commands ask for. TearDown leaves the page
 * before destroying it, and the base fixture then clears the links.
 */
#include <QPushButton>
#include <memory>

#include "accounts/latest_n_selector.h"
#include "accounts/movement_list.h"
#include "accounts/statement_support.h"
#include "data/row_set.h"
#include "movement_stock_fixture.h"
#include "stock/page_stok_hareketler.h"
#include "stock/stock_links.h"
#include "stock/stock_movement_support.h"
#include "ui/data_grid.h"

using stock::Page_Stok_Hareketler;

namespace {

class StockMovementsPageTest : public testsupport::StockMovementTest {
  protected:
    void SetUp() override {
        StockMovementTest::SetUp();
        // Movement i has quantity i. It is an exit ("C") when i is divisible by 3 and an entry
        // otherwise. Odd i belong to m_item and even i to m_otherItem, so m_otherItem gets entries
        // 2, 4, 8, 10 and exits 6, 12.
        for (int i = 1; i <= 12; ++i)
            m_ids.push_back(addStockMovement(i % 3 ? QStringLiteral("G") : QStringLiteral("C"), i,
                                             {}, i % 2 ? m_item : m_otherItem));
        m_page = std::make_unique<Page_Stok_Hareketler>(m_company);
        m_page->hooks().itemNotes = [] {};
        // Records the mode each time the page asks for the movement window, instead of opening it.
        m_page->commands().hooks().movementWindow = [this](int mode) { m_modes << mode; };
    }
    void TearDown() override {
        if (m_page) m_page->leave();
        m_page.reset();
        StockMovementTest::TearDown();
    }

    std::vector<qint64> m_ids;
    QList<int> m_modes;
    std::unique_ptr<Page_Stok_Hareketler> m_page;
};

TEST_F(StockMovementsPageTest, EveryEntryStartsAtTheTenNewestWithTheirItem) {
    m_page->enter();
    ui::DataGrid* g = m_page->grid();
    ASSERT_EQ(g->rowCount(), 10);
    EXPECT_EQ(m_page->statusText(), QStringLiteral("Son 10 Kayıt Listelendi."));
    // The newest ten, shown oldest first, each with its item.
    EXPECT_EQ(
        rs("Tbl_Stok_Hareket").value(g->sourceRowOfLine(0), QStringLiteral("ID")).toLongLong(),
        m_ids[2]);
    EXPECT_EQ(g->text(0, QStringLiteral("ADI")), QStringLiteral("Vida M8"));
    EXPECT_EQ(g->text(1, QStringLiteral("ADI")), QStringLiteral("Somun M8"));
    g->setCurrentLine(1);
    EXPECT_EQ(m_page->itemText(QStringLiteral("ADI")), QStringLiteral("Somun M8"));
    // In: 2 + 4 + 8 + 10, out: 6 + 12.
    EXPECT_EQ(m_page->itemText(QStringLiteral("KALAN_MIKTAR")).trimmed(), QStringLiteral("6,00"));

    // Button 0 of the selector lists every row. Leaving and entering again returns to the latest
    // ten.
    m_page->selector()->button(0)->click();
    EXPECT_EQ(g->rowCount(), 12);
    EXPECT_EQ(m_page->statusText(), QStringLiteral("Tüm Kayıtlar Listelendi."));
    m_page->leave();
    m_page->enter();
    EXPECT_EQ(m_page->statusText(), QStringLiteral("Son 10 Kayıt Listelendi."));
    EXPECT_EQ(g->rowCount(), 10);
    EXPECT_EQ(m_page->latestCount(), 10);
}

// The search link refuses the first time, so no mode is recorded. The second time it starts a
// movement row for m_item, which raises the count from 12 to 13 and opens the window in
// kMovementMode.
TEST_F(StockMovementsPageTest, IslemEkleGoesThroughTheSearchAndOpensTheWindowInEntryMode2) {
    bool choose = false;
    stock::links().search = [&](data::CompanyData& company, stock::SearchPurpose purpose,
                                QWidget*) {
        EXPECT_EQ(purpose, stock::SearchPurpose::NewMovement);
        if (!choose) return false;
        accounts::startMovement(company.rowSet(QStringLiteral("Tbl_Stok_Hareket")),
                                QStringLiteral("STOK_KART_ID"), m_item, QStringLiteral("SH"));
        return true;
    };
    m_page->enter();
    m_page->islemEkle();
    EXPECT_TRUE(m_modes.isEmpty());
    choose = true;
    m_page->islemEkle();
    EXPECT_EQ(m_modes, QList<int>{Page_Stok_Hareketler::kMovementMode});
    EXPECT_EQ(stockMovementCount(), 13);

    // Without the administrator check, islemEkle shows the refusal text and records no further
    // mode.
    stock::setAdministratorCheck({});
    m_page->islemEkle();
    EXPECT_EQ(m_dialogs.texts(), QStringList{QStringLiteral("Giriş Yetkiniz Yok !")});
    EXPECT_EQ(m_modes.size(), 1);
}

// Updating asks for the same entry mode and keeps the selected line at 3.
TEST_F(StockMovementsPageTest, UpdateOpensAnShMovementInEntryMode2) {
    m_page->enter();
    m_page->grid()->setCurrentLine(3);
    m_page->islemGuncelle();
    EXPECT_EQ(m_modes, QList<int>{Page_Stok_Hareketler::kMovementMode});
    EXPECT_EQ(m_page->grid()->currentLine(), 3);
}

}  // namespace
