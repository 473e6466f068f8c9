/*
 * Drives the stock group window Frm_Stok_Grup against groups and items written by the fixture.
 * Tests add groups beside or under the focused tree item, reach the add command through the real
 * popup menu, cancel pending edits, and check the delete rules. Results are read back with
 * committedCount for what was saved and count for what the program's transaction sees after a
 * cancel. The delete rules form a parameterised table, so each rule runs on a fresh installation.
 */
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTreeWidgetItem>

#include "accounts/group_tree.h"
#include "card_fixture.h"
#include "stock/frm_stok_grup.h"

namespace stocktest {
namespace {

using stock::Frm_Stok_Grup;

class StockGroupTest : public StockFixture {};

TEST_F(StockGroupTest, AddBesideAndUnderTheFocusedGroupThenSave) {
    const qint64 top = addGroup(QStringLiteral("Gıda"));
    const qint64 child = addGroup(QStringLiteral("İçecek"), top);
    Frm_Stok_Grup window(m_company);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Stok Grup - İşlemler"));
    accounts::GroupTree* tree = window.tree();

    // selectKey focuses the tree item with that PR_ID; addGroup and addSubgroup place the new item
    // relative to the focused one.
    ASSERT_TRUE(tree->selectKey(top));
    window.addGroup();  // beside a top-level group: another top-level group
    tree->currentItem()->setText(0, QStringLiteral("Temizlik"));
    ASSERT_TRUE(tree->selectKey(child));
    window.addGroup();  // beside a subgroup: a sibling under the same parent
    tree->currentItem()->setText(0, QStringLiteral("Şekerleme"));
    ASSERT_TRUE(tree->selectKey(child));
    window.addSubgroup();
    tree->currentItem()->setText(0, QStringLiteral("Işıklı"));
    // After save, each new group is expected as a committed row under the parent its position
    // implied: Temizlik at -1, Şekerleme under top, Işıklı under child.
    window.save();

    EXPECT_TRUE(m_dialogs.shown().isEmpty()) << m_dialogs.texts().join('\n').toStdString();
    const QString under =
        QStringLiteral("select count(*) from STOK_GRUP where PR_NAME = '%1' and PR_PARENT = %2");
    EXPECT_EQ(committedCount(under.arg(QStringLiteral("Temizlik")).arg(-1)), 1);
    EXPECT_EQ(committedCount(under.arg(QStringLiteral("Şekerleme")).arg(top)), 1);
    EXPECT_EQ(committedCount(under.arg(QStringLiteral("Işıklı")).arg(child)), 1);
    // The stock cards page's tree is read again, with the new groups.
    EXPECT_TRUE(rs("Tbl_Stok_Grup_Liste").isOpen());
    // Two fixture groups plus the three added in the window give 5 rows.
    EXPECT_EQ(rs("Tbl_Stok_Grup_Liste").rowCount(), 5);
    EXPECT_FALSE(rs("Tbl_Stok_Grup").isOpen());
}

// From the command menu, as a person reaches it: the menu closes first, then the new group's
// name takes what is typed.
TEST_F(StockGroupTest, AGroupAddedFromTheMenuTakesTheTypedName) {
    addGroup(QStringLiteral("Gıda"));
    Frm_Stok_Grup window(m_company);
    window.show();
    window.activateWindow();
    // Keyboard input only reaches the menu and the tree editor once the window is really active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    window.tree()->setFocus();
    QMenu* menu = window.commandMenu();
    menu->popup(window.tree()->mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    // The first action of the command menu is the add command this test relies on.
    menu->setActiveAction(menu->actions().first());
    QTest::keyClick(menu, Qt::Key_Return);
    // Typing must wait until the menu has closed, otherwise the keystrokes go to the menu instead
    // of the new group's editor; processEvents then lets focus settle on that editor.
    QTRY_VERIFY(!menu->isVisible());
    QApplication::processEvents();
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Elektrik"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Nothing was focused beforehand, so the new group is expected at the top level (PR_PARENT =
    // -1).
    window.save();
    EXPECT_EQ(committedCount(QStringLiteral(
                  "select count(*) from STOK_GRUP where PR_NAME = 'Elektrik' and PR_PARENT = -1")),
              1);
}

TEST_F(StockGroupTest, CancelLeavesNoNewGroupNameOrDeletion) {
    const qint64 top = addGroup(QStringLiteral("Gıda"));
    const qint64 spare = addGroup(QStringLiteral("Boş"));
    Frm_Stok_Grup window(m_company);
    // Three kinds of pending change follow: a new subgroup, a rename of an existing group, and a
    // deletion confirmed with Yes. cancel must undo all three.
    window.tree()->selectKey(top);
    window.addSubgroup();
    window.tree()->currentItem()->setText(0, QStringLiteral("Yeni"));
    window.tree()->selectKey(top);
    window.tree()->currentItem()->setText(0, QStringLiteral("Eski Ad"));
    window.tree()->selectKey(spare);
    m_dialogs.answer(true);
    window.deleteGroup();
    window.cancel();

    // Checked through IBTransaction1 as well as a second connection, so cancel must roll back the
    // program's own view and not just avoid a commit.
    EXPECT_EQ(count(QStringLiteral("select count(*) from STOK_GRUP")), 2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from STOK_GRUP where PR_NAME = 'Gıda'")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from STOK_GRUP where PR_ID = %1").arg(spare)),
              1);
    EXPECT_EQ(committedCount(QStringLiteral("select count(*) from STOK_GRUP")), 2);
}

TEST_F(StockGroupTest, DeleteWithoutFocusedGroupDoesNothing) {
    // No group exists, so nothing is focused; deleteGroup must return without asking anything.
    Frm_Stok_Grup window(m_company);
    window.deleteGroup();
    EXPECT_TRUE(m_dialogs.shown().isEmpty());
}

struct DeleteCase {
    const char* label;
    bool subgroup;
    bool item;
    // An answer is queued only when answer is 0 or 1; in the refusal cases the single dialog is an
    // informational message that needs no answer.
    int answer;  // -1: no question expected; 0 No; 1 Yes
    const char* message;
    const char* caption;
    // Whether the group is gone from the committed data after save.
    bool deleted;
};

class StockGroupDeleteTest : public StockFixture,
                             public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(StockGroupDeleteTest, RefusesOrAsks) {
    const DeleteCase& c = GetParam();
    const qint64 group = addGroup(QStringLiteral("Silinecek"));
    if (c.subgroup) addGroup(QStringLiteral("Alt"), group);
    if (c.item) addItem(QStringLiteral("Çay"), group);
    if (c.answer >= 0) m_dialogs.answer(c.answer == 1);
    Frm_Stok_Grup window(m_company);
    ASSERT_TRUE(window.tree()->selectKey(group));
    window.deleteGroup();
    // Exactly one dialog per case: either a refusal or the confirmation question, never both.
    ASSERT_EQ(m_dialogs.shown().size(), 1);
    EXPECT_EQ(m_dialogs.shown()[0].text, QString::fromUtf8(c.message));
    EXPECT_EQ(m_dialogs.shown()[0].caption, QString::fromUtf8(c.caption));
    // save runs in every case, so a refused or declined delete must leave the row committed as
    // before.
    window.save();
    EXPECT_EQ(committedCount(
                  QStringLiteral("select count(*) from STOK_GRUP where PR_ID = %1").arg(group)),
              c.deleted ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, StockGroupDeleteTest,
    ::testing::Values(
        DeleteCase{"Subgroup", true, false, -1, "Önce Alt grup silinmeli !", "Uyarı", false},
        DeleteCase{"Item", false, true, -1, "Bu kasa grubu silinemez !", "Bilgi", false},
        DeleteCase{"SubgroupBeforeItem", true, true, -1, "Önce Alt grup silinmeli !", "Uyarı",
                   false},
        DeleteCase{"EmptyAnsweredNo", false, false, 0, "Bu kaydı silmek istiyor musunuz?", "Dikkat",
                   false},
        DeleteCase{"EmptyAnsweredYes", false, false, 1, "Bu kaydı silmek istiyor musunuz?",
                   "Dikkat", true}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace stocktest
