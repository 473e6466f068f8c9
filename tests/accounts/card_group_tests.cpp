/*
 * Tests for the account group window and for the window that moves accounts between groups, each
 * on a fresh CardFixture database. Groups and accounts are written and committed beforehand, and
 * the windows are driven through their public methods. committedCount checks what a save really
 * committed, while count checks the program's uncommitted view. Dialog answers are queued on
 * m_dialogs before the call that asks, and the shown messages are read back from it.
 */
#include <QTreeWidgetItem>

#include "accounts/frm_cari_grup.h"
#include "accounts/frm_cari_grup_aktar.h"
#include "accounts/group_tree.h"
#include "card_fixture.h"
#include "ui/data_grid.h"

namespace accountstest {
namespace {

using accounts::Frm_Cari_Grup;
using accounts::Frm_Cari_Grup_Aktar;

class GroupWindowTest : public CardFixture {};

// Ankara is added after İstanbul and stays second, so the tree follows creation order rather than
// the alphabet. The second top-level item is identified by its key role.
TEST_F(GroupWindowTest, TreeShowsChildrenUnderParentsInCreationOrder) {
    const qint64 a = addGroup(QStringLiteral("Müşteriler"));
    const qint64 b = addGroup(QStringLiteral("Tedarikçiler"));
    addGroup(QStringLiteral("İstanbul"), a);
    addGroup(QStringLiteral("Ankara"), a);
    Frm_Cari_Grup window(m_data);
    accounts::GroupTree* tree = window.tree();
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("Müşteriler"));
    EXPECT_EQ(tree->topLevelItem(1)->data(0, accounts::GroupTree::kKeyRole).toLongLong(), b);
    ASSERT_EQ(tree->topLevelItem(0)->childCount(), 2);
    EXPECT_EQ(tree->topLevelItem(0)->child(0)->text(0), QStringLiteral("İstanbul"));
    EXPECT_EQ(tree->topLevelItem(0)->child(1)->text(0), QStringLiteral("Ankara"));
}

TEST_F(GroupWindowTest, AddGroupBesideFocusedAndSubgroupUnderItThenSave) {
    const qint64 top = addGroup(QStringLiteral("Müşteriler"));
    const qint64 child = addGroup(QStringLiteral("İstanbul"), top);
    Frm_Cari_Grup window(m_data);
    accounts::GroupTree* tree = window.tree();

    // Three groups are made below: Bayiler at top level (parent -1), İzmir as a sibling of
    // İstanbul under top, and Bursa as a subgroup of top, named in its tree item.
    ASSERT_TRUE(tree->selectKey(top));
    window.addGroup();  // beside a top-level group: another top-level group
    tree->finishEditing();
    rs("Tbl_Cari_Grup").setValue(QStringLiteral("PR_NAME"), QStringLiteral("Bayiler"));
    ASSERT_TRUE(tree->selectKey(child));  // leaving the new row writes it
    window.addGroup();                    // beside a subgroup: a sibling under the same parent
    rs("Tbl_Cari_Grup").setValue(QStringLiteral("PR_NAME"), QStringLiteral("İzmir"));
    ASSERT_TRUE(tree->selectKey(top));
    window.addSubgroup();
    QTreeWidgetItem* item = tree->currentItem();
    ASSERT_NE(item, nullptr);
    item->setText(0, QStringLiteral("Bursa"));  // typed in place
    window.save();

    EXPECT_EQ(committedCount(QStringLiteral(
                  "select count(*) from CARI_GRUP where PR_NAME = 'Bayiler' and PR_PARENT = -1")),
              1);
    EXPECT_EQ(committedCount(
                  QStringLiteral(
                      "select count(*) from CARI_GRUP where PR_NAME = 'İzmir' and PR_PARENT = %1")
                      .arg(top)),
              1);
    EXPECT_EQ(committedCount(
                  QStringLiteral(
                      "select count(*) from CARI_GRUP where PR_NAME = 'Bursa' and PR_PARENT = %1")
                      .arg(top)),
              1);
    EXPECT_TRUE(rs("Tbl_Cari_Grup_Liste").isOpen());
    // Five rows: the two groups from the setup plus the three made above.
    EXPECT_EQ(rs("Tbl_Cari_Grup_Liste").rowCount(), 5);
    EXPECT_FALSE(rs("Tbl_Cari_Grup").isOpen());
}

TEST_F(GroupWindowTest, CancelUndoesSubgroupsRenamesAndDeletions) {
    const qint64 top = addGroup(QStringLiteral("Müşteriler"));
    const qint64 spare = addGroup(QStringLiteral("Boş"));
    Frm_Cari_Grup window(m_data);
    window.tree()->selectKey(top);
    window.addSubgroup();
    window.tree()->currentItem()->setText(0, QStringLiteral("Yeni"));
    window.tree()->selectKey(top);
    window.tree()->currentItem()->setText(0, QStringLiteral("Eski Ad"));
    window.tree()->selectKey(spare);
    // Queues a yes for the delete question that follows.
    m_dialogs.answer(true);
    window.deleteGroup();
    // Two rows in the program's view: the original two, plus Yeni, minus the deleted Boş.
    EXPECT_EQ(count(QStringLiteral("select count(*) from CARI_GRUP")),
              2);  // written, not committed
    window.cancel();

    // The count is still two, but it is made of the originals again: Yeni is gone, Boş is back and
    // the rename to Eski Ad is undone.
    EXPECT_EQ(count(QStringLiteral("select count(*) from CARI_GRUP")), 2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from CARI_GRUP where PR_NAME = 'Müşteriler'")),
              1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from CARI_GRUP where PR_ID = %1").arg(spare)),
              1);
}

// One deletion rule: which children the group gets before the window opens, the answer to queue,
// the single message expected, and whether the group is gone after saving.
struct DeleteCase {
    const char* label;
    bool subgroup;
    bool account;
    int answers;  // -1: no question expected; 0 No; 1 Yes
    const char* message;
    bool deleted;
};

class GroupDeleteTest : public CardFixture, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(GroupDeleteTest, RefusesOrAsks) {
    const DeleteCase& c = GetParam();
    const qint64 group = addGroup(QStringLiteral("Silinecek"));
    if (c.subgroup) addGroup(QStringLiteral("Alt"), group);
    if (c.account) addAccount(QStringLiteral("Ahmet"), group);
    if (c.answers >= 0) m_dialogs.answer(c.answers == 1);
    Frm_Cari_Grup window(m_data);
    ASSERT_TRUE(window.tree()->selectKey(group));
    window.deleteGroup();
    // Every case, whether refused or asked, shows exactly one dialog.
    ASSERT_EQ(m_dialogs.shown().size(), 1);
    EXPECT_EQ(m_dialogs.shown()[0].text, QString::fromUtf8(c.message));
    // Save runs in every case, so a refused or declined deletion is checked against committed data
    // as well.
    window.save();
    EXPECT_EQ(committedCount(
                  QStringLiteral("select count(*) from CARI_GRUP where PR_ID = %1").arg(group)),
              c.deleted ? 0 : 1);
}

// With both a subgroup and an account the subgroup message appears, so that check runs first. Only
// the two empty-group cases queue an answer.
INSTANTIATE_TEST_SUITE_P(
    Rules, GroupDeleteTest,
    ::testing::Values(
        DeleteCase{"Subgroup", true, false, -1, "Önce Alt grup silinmeli !", false},
        DeleteCase{"Account", false, true, -1, "bu cari grup silinemez !", false},
        DeleteCase{"SubgroupBeforeAccount", true, true, -1, "Önce Alt grup silinmeli !", false},
        DeleteCase{"EmptyAnsweredNo", false, false, 0, "Bu kaydı silmek istiyor musunuz?", false},
        DeleteCase{"EmptyAnsweredYes", false, false, 1, "Bu kaydı silmek istiyor musunuz?", true}),
    [](const auto& info) { return std::string(info.param.label); });

// The database holds no groups here, so nothing is focused and deleteGroup shows no dialog.
TEST_F(GroupWindowTest, DeleteWithoutFocusedGroupDoesNothing) {
    Frm_Cari_Grup window(m_data);
    window.deleteGroup();
    EXPECT_TRUE(m_dialogs.shown().isEmpty());
}

class GroupTransferTest : public CardFixture {};

// The target already holds one account. Moving all three appends them after it in the order they
// were created, with no dialog.
TEST_F(GroupTransferTest, MoveAllKeepsOrderAndMovesNothingElse) {
    const qint64 source = addGroup(QStringLiteral("Kaynak"));
    const qint64 target = addGroup(QStringLiteral("Hedef"));
    const qint64 before = addAccount(QStringLiteral("Önceki"), target);
    const qint64 a = addAccount(QStringLiteral("Birinci"), source);
    const qint64 b = addAccount(QStringLiteral("İkinci"), source);
    const qint64 c = addAccount(QStringLiteral("Üçüncü"), source);
    Frm_Cari_Grup_Aktar window(m_data);
    ASSERT_TRUE(window.sourceTree()->selectKey(source));
    ASSERT_TRUE(window.targetTree()->selectKey(target));
    EXPECT_EQ(rs("Tbl_Kaynak_Cari").rowCount(), 3);
    window.moveAll();

    EXPECT_TRUE(m_dialogs.shown().isEmpty());
    EXPECT_EQ(rs("Tbl_Kaynak_Cari").rowCount(), 0);
    data::RowSet& targetList = rs("Tbl_Hedef_Cari");
    ASSERT_EQ(targetList.rowCount(), 4);
    const qint64 expected[] = {before, a, b, c};
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(targetList.value(r, QStringLiteral("ID")).toLongLong(), expected[r]);
    // All four belong to the target as another connection sees them, so the move was committed.
    EXPECT_EQ(
        committedCount(
            QStringLiteral("select count(*) from CARI_KART where CARI_GRUP_ID = %1").arg(target)),
        4);
}

TEST_F(GroupTransferTest, MoveOneCommitsTheFocusedAccount) {
    const qint64 source = addGroup(QStringLiteral("Kaynak"));
    const qint64 target = addGroup(QStringLiteral("Hedef"));
    addAccount(QStringLiteral("Birinci"), source);
    const qint64 second = addAccount(QStringLiteral("İkinci"), source);
    Frm_Cari_Grup_Aktar window(m_data);
    window.sourceTree()->selectKey(source);
    window.targetTree()->selectKey(target);
    // Locating the second account makes it the focused row that moveOne moves; the first stays in
    // the source.
    rs("Tbl_Kaynak_Cari").locate(QStringLiteral("ID"), second);
    window.moveOne();
    EXPECT_EQ(rs("Tbl_Kaynak_Cari").rowCount(), 1);
    // Here committedCount reads the moved card's group id, which must equal the target's id.
    EXPECT_EQ(committedCount(
                  QStringLiteral("select CARI_GRUP_ID from CARI_KART where ID = %1").arg(second)),
              target);
}

TEST_F(GroupTransferTest, SameGroupIsRefusedAndEmptySourceDoesNothing) {
    const qint64 group = addGroup(QStringLiteral("Tek"));
    const qint64 empty = addGroup(QStringLiteral("Boş"));
    addAccount(QStringLiteral("Birinci"), group);
    Frm_Cari_Grup_Aktar window(m_data);
    window.sourceTree()->selectKey(group);
    window.targetTree()->selectKey(group);
    // With the same group on both sides, the move is refused with one warning and nothing moves.
    window.moveAll();
    ASSERT_EQ(m_dialogs.shown().size(), 1);
    EXPECT_EQ(m_dialogs.shown()[0].text, QStringLiteral("Kaynak ve hedef grup aynı olmaz !"));
    EXPECT_EQ(m_dialogs.shown()[0].caption, QStringLiteral("Uyarı"));

    // Cleared so the next empty check sees only what moveOne shows.
    m_dialogs.clear();
    window.sourceTree()->selectKey(empty);
    window.moveOne();
    EXPECT_TRUE(m_dialogs.shown().isEmpty());
    // The single account still sits in its original group.
    EXPECT_EQ(
        committedCount(
            QStringLiteral("select count(*) from CARI_KART where CARI_GRUP_ID = %1").arg(group)),
        1);
}

}  // namespace
}  // namespace accountstest
