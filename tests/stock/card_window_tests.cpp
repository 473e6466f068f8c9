/*
 * Tests the stock card window Frm_Stok_Karti and the stock search window Frm_Stok_Arama against
 * row sets shared through the company object. StockCardTest sets up the state the stock cards page
 * leaves behind: a focused group in Tbl_Stok_Grup_Liste and a freshly posted card in
 * Tbl_Stok_Kart. Only then is the window built, because it works on those row sets. Edits go in
 * through the property list's editors, as a user types them. The tests then check what save or
 * cancel commits and where the page's lists end up. StockSearchTest checks Turkish-aware prefix
 * search and what a choice does for each SearchPurpose.
 */
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "card_fixture.h"
#include "fb/statement.h"
#include "stock/frm_stok_arama.h"
#include "stock/frm_stok_karti.h"
#include "stock/stock_cards.h"
#include "stock/stock_links.h"
#include "ui/property_list.h"
#include "ui/value_list_field.h"

namespace stocktest {
namespace {

using stock::Frm_Stok_Arama;
using stock::Frm_Stok_Karti;
using stock::SearchPurpose;

class StockCardTest : public StockFixture {
  protected:
    // What the stock cards page does before "Stok Ekle": an empty card written at once.
    qint64 prepareNewCard() {
        // The card must already be posted and carry an ID before Frm_Stok_Karti is built; callers
        // use the returned ID to find that row later.
        data::RowSet& card = rs("Tbl_Stok_Kart");
        if (!card.isOpen()) card.open();
        card.append();
        card.post();
        return card.value(QStringLiteral("ID")).toLongLong();
    }
    void focusPageGroup(qint64 group) {
        data::RowSet& groups = rs("Tbl_Stok_Grup_Liste");
        if (!groups.isOpen()) groups.open();
        // ASSERT only ends this helper; the calling test goes on even if the group was not found.
        ASSERT_TRUE(groups.locate(QStringLiteral("PR_ID"), group));
    }
    // Types into a row of the card and confirms it with Enter, as the user does.
    void type(Frm_Stok_Karti& window, const QString& row, const QString& text) {
        // The window is shown and activated only once; focusRow and the Return key need a visible,
        // active window.
        if (!window.isVisible()) {
            window.show();
            window.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        }
        window.properties()->focusRow(row);
        QWidget* editor = window.properties()->editor(row);
        auto* edit = qobject_cast<QLineEdit*>(editor);
        // Editable combo boxes are reached through their line edit, so a plain line edit and a
        // combo are handled the same way.
        if (auto* combo = qobject_cast<QComboBox*>(editor)) edit = combo->lineEdit();
        ASSERT_NE(edit, nullptr) << row.toStdString();
        edit->setText(text);  // QTest types only ASCII keys
        // QLineEdit::setText clears the modified flag, so it is set again to make the text look
        // user-entered when Return confirms it.
        edit->setModified(true);
        QTest::keyClick(edit, Qt::Key_Return);
    }
};

TEST_F(StockCardTest, NewCardIsFiledInPageGroupAndShownOnPageAfterSave) {
    addGroup(QStringLiteral("Temizlik"));
    const qint64 group = addGroup(QStringLiteral("Gıda"));
    focusPageGroup(group);
    const qint64 id = prepareNewCard();
    Frm_Stok_Karti window(m_company, true);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Stok Kartı"));
    // Nothing is typed into the group row; the card is expected to take the page's focused group.
    type(window, QStringLiteral("ADI"), QStringLiteral("Şeker 1 kg"));
    type(window, QStringLiteral("BIRIM"), QStringLiteral("Paket"));
    // Each confirmed row has already been posted, so the row set is back in Browse before save.
    EXPECT_EQ(rs("Tbl_Stok_Kart").state(), data::RowSet::State::Browse);
    window.save();

    EXPECT_TRUE(m_dialogs.shown().isEmpty()) << m_dialogs.texts().join('\n').toStdString();
    EXPECT_EQ(committedCount(QStringLiteral("select count(*) from STOK_KART where ID = %1 and "
                                            "STOK_GRUP_ID = %2 and ADI = 'Şeker 1 kg' and "
                                            "BIRIM = 'Paket'")
                                 .arg(id)
                                 .arg(group)),
              1);
    // After save the page lists are expected to be open and positioned on the saved card in its
    // group, with the card's own row set closed.
    data::RowSet& page = rs("Tbl_Stok_Liste");
    ASSERT_TRUE(page.isOpen());
    EXPECT_EQ(rs("Tbl_Stok_Grup_Liste").value(QStringLiteral("PR_ID")).toLongLong(), group);
    EXPECT_EQ(page.value(QStringLiteral("ID")).toLongLong(), id);
    EXPECT_FALSE(rs("Tbl_Stok_Kart").isOpen());
}

TEST_F(StockCardTest, SaveWithoutGroupIsRefusedAndCommitsNothing) {
    prepareNewCard();
    // Neither a page group nor a card group was set, so save must refuse and move focus to the
    // STOK_GRUP_ID row.
    Frm_Stok_Karti window(m_company, false);
    window.save();
    ASSERT_EQ(m_dialogs.shown().size(), 1);
    EXPECT_EQ(m_dialogs.shown()[0].text, QStringLiteral("Bir stok grubu seçiniz."));
    EXPECT_EQ(m_dialogs.shown()[0].caption, QStringLiteral("Uyarı"));
    EXPECT_EQ(m_dialogs.shown()[0].icon, core::Dialogs::Icon::Warning);
    EXPECT_EQ(window.properties()->currentRow(), QStringLiteral("STOK_GRUP_ID"));
    EXPECT_EQ(committedCount(QStringLiteral("select count(*) from STOK_KART")), 0);
    // cancel must also remove the empty card that prepareNewCard posted, hence count through
    // IBTransaction1 is 0.
    window.cancel();
    EXPECT_EQ(count(QStringLiteral("select count(*) from STOK_KART")), 0);
}

TEST_F(StockCardTest, CardsAddedInTheWindowAreSavedOrUndoneTogether) {
    const qint64 group = addGroup(QStringLiteral("Gıda"));
    // The cancel round runs first, so its cards must be gone before the save round; otherwise the
    // later counts of 3 would be off.
    for (bool save : {false, true}) {
        SCOPED_TRACE(save ? "Kaydet" : "Vazgeç");
        focusPageGroup(group);
        prepareNewCard();
        Frm_Stok_Karti window(m_company, true);
        type(window, QStringLiteral("ADI"), QStringLiteral("Birinci"));
        window.addCard();
        type(window, QStringLiteral("ADI"), QStringLiteral("İkinci"));
        window.addCard();
        // addCard leaves focus on the BARKOD row of the new card.
        EXPECT_EQ(window.properties()->currentRow(), QStringLiteral("BARKOD"));
        type(window, QStringLiteral("ADI"), QStringLiteral("Üçüncü"));
        // All three cards are visible to the program's transaction and filed in the page group,
        // before either save or cancel.
        EXPECT_EQ(count(QStringLiteral("select count(*) from STOK_KART where STOK_GRUP_ID = %1")
                            .arg(group)),
                  3);
        if (save)
            window.save();
        else
            window.cancel();
        EXPECT_EQ(committedCount(QStringLiteral("select count(*) from STOK_KART")), save ? 3 : 0);
        EXPECT_EQ(count(QStringLiteral("select count(*) from STOK_KART")), save ? 3 : 0);
    }
}

TEST_F(StockCardTest, TypedUnitReachesLaterCardsOnlyThroughKaydet) {
    const qint64 group = addGroup(QStringLiteral("Gıda"));
    // Opens a fresh card, reads the unit field's value list and cancels again; each call therefore
    // adds and removes its own empty card.
    auto unitsOfNextCard = [&] {
        prepareNewCard();
        Frm_Stok_Karti window(m_company, false);
        auto* units =
            qobject_cast<ui::ValueListField*>(window.properties()->editor(QStringLiteral("BIRIM")));
        const QStringList values = units ? units->values() : QStringList{};
        window.cancel();
        return values;
    };
    for (bool save : {false, true}) {
        SCOPED_TRACE(save ? "Kaydet" : "Vazgeç");
        focusPageGroup(group);
        prepareNewCard();
        Frm_Stok_Karti window(m_company, true);
        type(window, QStringLiteral("BIRIM"),
             save ? QStringLiteral("Koli") : QStringLiteral("Çuval"));
        if (save)
            window.save();
        else
            window.cancel();
        // A unit typed and then cancelled ("Çuval") never enters the list; one typed and saved
        // ("Koli") appears in it from then on.
        EXPECT_EQ(unitsOfNextCard().contains(QStringLiteral("Çuval")), false);
        EXPECT_EQ(unitsOfNextCard().contains(QStringLiteral("Koli")), save);
    }
}

TEST_F(StockCardTest, UpdatedCardKeepsItsOwnGroup) {
    const qint64 own = addGroup(QStringLiteral("Gıda"));
    const qint64 focused = addGroup(QStringLiteral("Temizlik"));
    const qint64 id = addItem(QStringLiteral("Çay"), own);
    focusPageGroup(focused);
    data::RowSet& card = rs("Tbl_Stok_Kart");
    // The card row set is opened on an existing item, the way an edit is set up, while the page
    // focuses a different group.
    card.setSql(QStringLiteral("Select * from STOK_KART where  ID = :ID"));
    card.setParam(QStringLiteral("ID"), id);
    card.open();
    Frm_Stok_Karti window(m_company, false);
    type(window, QStringLiteral("KODU"), QStringLiteral("ÇAY-01"));
    window.save();
    // The scalar here is the STOK_GRUP_ID value itself, so it equals own only if the update kept
    // the card's original group.
    EXPECT_EQ(committedCount(QStringLiteral("select STOK_GRUP_ID from STOK_KART where ID = %1 "
                                            "and KODU = 'ÇAY-01'")
                                 .arg(id)),
              own);
    // The page follows the card to its own group.
    EXPECT_EQ(rs("Tbl_Stok_Grup_Liste").value(QStringLiteral("PR_ID")).toLongLong(), own);
}

TEST_F(StockCardTest, CustomFieldRowsTakeTheCompanysCaptions) {
    // Caption text is stored in TANIMLAR and committed, so the window reads it when it builds the
    // OZELKOD1 row.
    fb::Statement::run(m_company.IBTransaction1(),
                       QStringLiteral("update TANIMLAR set STOK_KART_OZEL_ALAN_1 = 'Renk'"));
    m_company.IBTransaction1().commitRetaining();
    prepareNewCard();
    Frm_Stok_Karti window(m_company, false);
    EXPECT_EQ(window.properties()->caption(QStringLiteral("OZELKOD1")), QStringLiteral("Renk"));
    window.cancel();
}

class StockSearchTest : public StockFixture {};

TEST_F(StockSearchTest, TurkishPrefixMatchesInBothCases) {
    const qint64 g = addGroup(QStringLiteral("Genel"));
    for (const char* name :
         {"İNCİR Kurusu", "irmik", "IHLAMUR", "ısırgan Çayı", "şeker", "ŞAMPUAN", "Zeytin"})
        addItem(QString::fromUtf8(name), g);
    // The nameless item is counted when the search window opens (8 rows) but is not among the 7
    // rows listed again after the search box is cleared.
    addItem(QString(), g);  // an item whose name was never filled
    Frm_Stok_Arama window(m_company, SearchPurpose::Locate);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Stok Arama"));
    data::RowSet& rows = rs("Tbl_Stok_Arama");
    EXPECT_EQ(rows.rowCount(), 8);

    struct Case {
        const char* typed;
        QStringList names;
    };
    // Dotted and dotless i are kept apart in both cases: "i" and "İ" find the same pair, while "ı"
    // and "I" find a different pair.
    const Case cases[] = {
        {"i", {QStringLiteral("irmik"), QStringLiteral("İNCİR Kurusu")}},
        {"İ", {QStringLiteral("irmik"), QStringLiteral("İNCİR Kurusu")}},
        {"ı", {QStringLiteral("IHLAMUR"), QStringLiteral("ısırgan Çayı")}},
        {"I", {QStringLiteral("IHLAMUR"), QStringLiteral("ısırgan Çayı")}},
        {"ş", {QStringLiteral("şeker"), QStringLiteral("ŞAMPUAN")}},
        {"ŞE", {QStringLiteral("şeker")}},
        {"_h", {QStringLiteral("IHLAMUR")}},  // a typed wildcard keeps its meaning
        {"x", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        window.searchBox()->setText(QString::fromUtf8(c.typed));
        QStringList found;
        for (int r = 0; r < rows.rowCount(); ++r)
            found << rows.value(r, QStringLiteral("ADI")).toString();
        found.sort();
        QStringList expected = c.names;
        expected.sort();
        EXPECT_EQ(found, expected);
        // The choose button is enabled only while at least one row matches.
        EXPECT_EQ(window.chooseButton()->isEnabled(), !c.names.isEmpty());
    }
    window.searchBox()->clear();
    EXPECT_EQ(rows.rowCount(), 7);  // every stored name
}

TEST_F(StockSearchTest, NewMovementIsStartedByAChoiceAndNotByEsc) {
    const qint64 g = addGroup(QStringLiteral("Genel"));
    const qint64 id = addItem(QStringLiteral("Çay"), g);
    // Registers the stock card windows before any search is made with the NewMovement purpose.
    stock::registerStockCardWindows();
    {
        Frm_Stok_Arama window(m_company, SearchPurpose::NewMovement);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        // Escape closes the window without a choice, so no movement may be started or written.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_FALSE(window.isVisible());
        EXPECT_FALSE(window.movementStarted());
    }
    // Counted through IBTransaction, the transaction whose view is checked again after the choice
    // below.
    EXPECT_EQ(fb::Statement::scalar(m_company.IBTransaction(),
                                    QStringLiteral("select count(*) from STOK_HAREKET"))
                  .toLongLong(),
              0);

    Frm_Stok_Arama window(m_company, SearchPurpose::NewMovement);
    window.searchBox()->setText(QStringLiteral("ÇA"));
    // "ÇA" leaves only Çay, so choose starts a movement for that item.
    window.choose();
    EXPECT_TRUE(window.movementStarted());
    data::RowSet& movements = rs("Tbl_Stok_Hareket");
    EXPECT_TRUE(movements.isEditing());
    EXPECT_EQ(movements.value(QStringLiteral("STOK_KART_ID")).toLongLong(), id);
    EXPECT_EQ(movements.value(QStringLiteral("ISLEM_YERI")).toString(), QStringLiteral("SH"));
    EXPECT_EQ(movements.value(QStringLiteral("TARIH")).toDate(), QDate::currentDate());
    EXPECT_EQ(movements.value(QStringLiteral("ADI")).toString(), QStringLiteral("Çay"));
    // Written, waiting for the movement window's "Kaydet".
    EXPECT_EQ(fb::Statement::scalar(m_company.IBTransaction(),
                                    QStringLiteral("select count(*) from STOK_HAREKET"))
                  .toLongLong(),
              1);
    // The new movement is written but not committed: IBTransaction sees it, while a second
    // connection does not.
    EXPECT_EQ(committedCount(QStringLiteral("select count(*) from STOK_HAREKET")), 0);
}

// As the stock movements page arranges them: the item follows the focused movement.
TEST_F(StockSearchTest, NewMovementOnTheMovementsPageBringsItsItem) {
    const qint64 g = addGroup(QStringLiteral("Genel"));
    const qint64 older = addItem(QStringLiteral("Ayran"), g);
    const qint64 chosen = addItem(QStringLiteral("Bal"), g);
    addMovement(older, QStringLiteral("G"), 2);
    data::RowSet& movements = rs("Tbl_Stok_Hareket");
    data::RowSet& item = rs("Tbl_Stok_Hareket_Stok");
    movements.open();
    // Links the item row set to movements by STOK_KART_ID, so it follows whichever movement is
    // current.
    item.setSql(QStringLiteral("SELECT * FROM Stok_KART \n WHERE \nID=:stok_kart_id "));
    item.setMaster(&movements, QStringLiteral("STOK_KART_ID"), QStringLiteral("stok_kart_id"));
    item.open();
    // Before the choice, the item follows the existing movement of older.
    ASSERT_EQ(item.value(QStringLiteral("ID")).toLongLong(), older);

    Frm_Stok_Arama window(m_company, SearchPurpose::NewMovement);
    window.searchBox()->setText(QStringLiteral("bal"));
    window.choose();
    EXPECT_TRUE(m_dialogs.shown().isEmpty()) << m_dialogs.texts().join('\n').toStdString();
    EXPECT_TRUE(window.movementStarted());
    EXPECT_TRUE(movements.isEditing());
    EXPECT_EQ(movements.value(QStringLiteral("STOK_KART_ID")).toLongLong(), chosen);
    // Once the new movement takes the chosen item, the linked item row set moves with it.
    EXPECT_EQ(item.value(QStringLiteral("ID")).toLongLong(), chosen);
    item.close();
    // The link is removed so the shared row set does not stay tied to movements.
    item.setMaster(nullptr, {});
}

TEST_F(StockSearchTest, ChooseToLocateMovesThePageToTheItem) {
    const qint64 g1 = addGroup(QStringLiteral("Bir"));
    const qint64 g2 = addGroup(QStringLiteral("İki"));
    addItem(QStringLiteral("Ayran"), g1);
    addItem(QStringLiteral("Bal"), g2);
    const qint64 wanted = addItem(QStringLiteral("Ceviz"), g2);
    rs("Tbl_Stok_Grup_Liste").open();
    rs("Tbl_Stok_Liste").open();
    Frm_Stok_Arama window(m_company, SearchPurpose::Locate);
    // Ceviz is the only match and lies in g2, not the group the page lists were first opened on.
    window.searchBox()->setText(QStringLiteral("ce"));
    window.choose();
    EXPECT_EQ(rs("Tbl_Stok_Grup_Liste").value(QStringLiteral("PR_ID")).toLongLong(), g2);
    EXPECT_EQ(rs("Tbl_Stok_Liste").value(QStringLiteral("ID")).toLongLong(), wanted);
    // After a Locate choice the search row set is closed.
    EXPECT_FALSE(rs("Tbl_Stok_Arama").isOpen());
}

TEST_F(StockSearchTest, ChoiceForAPurchaseOrSaleBecomesItsItem) {
    const qint64 g = addGroup(QStringLiteral("Genel"));
    addItem(QStringLiteral("Ayran"), g);
    const qint64 wanted = addItem(QStringLiteral("Bal"), g);
    // The same check runs for the purchase and the sale row sets: a header row is posted and then
    // put back into edit.
    for (const auto& [purpose, name] : {std::pair{SearchPurpose::PurchaseItem, "Tbl_Alis"},
                                        std::pair{SearchPurpose::SaleItem, "Tbl_Satis"}}) {
        SCOPED_TRACE(name);
        data::RowSet& trade = rs(name);
        trade.open();
        trade.append();
        trade.setValue(QStringLiteral("TARIH"), QDate(2024, 5, 1));
        trade.post();
        if (!trade.isEditing()) trade.edit();
        Frm_Stok_Arama window(m_company, purpose);
        // "ba" matches only Bal, since Ayran does not start with those letters.
        window.searchBox()->setText(QStringLiteral("ba"));
        window.choose();
        EXPECT_TRUE(m_dialogs.shown().isEmpty()) << m_dialogs.texts().join('\n').toStdString();
        EXPECT_FALSE(window.movementStarted());
        // The choice is written into the trade row, which stays in edit, and no stock movement is
        // started.
        EXPECT_EQ(trade.value(QStringLiteral("STOK_KART_ID")).toLongLong(), wanted);
        EXPECT_EQ(trade.value(QStringLiteral("ADI")).toString(), QStringLiteral("Bal"));
        EXPECT_TRUE(trade.isEditing());
    }
}

}  // namespace
}  // namespace stocktest
