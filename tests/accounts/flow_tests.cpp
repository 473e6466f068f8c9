#include "accounts/frm_cari_hareket.h"
#include "accounts/frm_cari_islem.h"
#include "accounts/page_cari_hesaplar.h"
#include "data/row_set.h"
#include "movement_fixture.h"
#include "ui/data_grid.h"

namespace {

using accounts::Frm_Cari_Hareket;
using accounts::Frm_Cari_Islem;
using testsupport::whenModal;

// The way a person keeps an account, through the windows the accounts page really opens:
// the statement from the page, a movement entered in the movement window, the balance in
// the statement and back on the page.
class AccountFlowTest : public testsupport::MovementTest {};

TEST_F(AccountFlowTest, MovementEnteredFromTheStatementMovesTheBalanceEverywhere) {
    accounts::Page_Cari_Hesaplar page(m_company);
    page.resize(1000, 600);
    page.show();
    page.enter();
    ASSERT_TRUE(rs("Tbl_Cari_Liste").locate(QStringLiteral("ID"), m_account));

    QString statementBalance;
    int statementRows = -1;
    whenModal<Frm_Cari_Hareket>([&](Frm_Cari_Hareket& statement) {
        whenModal<Frm_Cari_Islem>([](Frm_Cari_Islem& movement) {
            testsupport::pickDirection(movement, QStringLiteral("B"));
            testsupport::type(movement.infoList(), QStringLiteral("TUTAR"), QStringLiteral("250"));
            EXPECT_EQ(movement.stateText(), QStringLiteral("BİZE BORÇLU"));
            movement.save();
        });
        statement.addMovement();
        statementRows = statement.grid()->rowCount();
        statementBalance = statement.grid()->text(0, QStringLiteral("BAKIYE"));
        statement.reject();
    });
    page.cariIslemler();

    EXPECT_EQ(statementRows, 1);
    EXPECT_EQ(statementBalance, QStringLiteral("250,00"));
    EXPECT_EQ(committedMovementCount(), 1);
    // The page is back on the account, with its new totals.
    EXPECT_EQ(rs("Tbl_Cari_Liste").value(QStringLiteral("ID")).toLongLong(), m_account);
    page.bakiyeler();
    EXPECT_EQ(page.grid()->text(page.grid()->currentLine(), QStringLiteral("TOPLAM_BAKIYE")).trimmed(),
              QStringLiteral("250,00"));
    EXPECT_TRUE(m_dialogs.shown().isEmpty());
    page.leave();
}

}  // namespace
