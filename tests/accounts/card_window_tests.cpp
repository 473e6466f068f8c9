/*
 * Tests for the account card window and the account search window on a CardFixture database.
 * CardWindowTest repeats what the accounts page does before opening a card: it appends and posts
 * an empty card row, and positions the page's group list on a group. Checks compare the program's
 * own view (count) with committed data (committedCount), to tell written rows from saved ones.
 */
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "accounts/frm_cari_arama.h"
#include "accounts/frm_cari_kart.h"
#include "card_fixture.h"
#include "fb/statement.h"
#include "ui/property_list.h"

namespace accountstest {
namespace {

using accounts::Frm_Cari_Arama;
using accounts::Frm_Cari_Kart;

class CardWindowTest : public CardFixture {
  protected:
    // What the accounts page does before "Cari Ekle": an empty card written at once.
    void prepareNewCard() {
        // The row set is opened only when closed, so the helper can run more than once in one
        // test.
        data::RowSet& card = rs("Tbl_Cari_Kart");
        if (!card.isOpen()) card.open();
        card.append();
        card.post();
    }
    void focusPageGroup(qint64 group) {
        data::RowSet& groups = rs("Tbl_Cari_Grup_Liste");
        if (!groups.isOpen()) groups.open();
        // This is the page group that the new card is expected to be filed in.
        ASSERT_TRUE(groups.locate(QStringLiteral("PR_ID"), group));
    }
};

TEST_F(CardWindowTest, NewCardIsFiledInPageGroupAndShownOnPageAfterSave) {
    const qint64 group = addGroup(QStringLiteral("Müşteriler"));
    focusPageGroup(group);
    prepareNewCard();
    Frm_Cari_Kart window(m_data, true);
    // The title goes both into the editor and into the posted row. The card id is read before save
    // closes the row set.
    window.properties()->setValue(QStringLiteral("UNVANI"), QStringLiteral("Işık Ticaret"));
    rs("Tbl_Cari_Kart").setValue(QStringLiteral("UNVANI"), QStringLiteral("Işık Ticaret"));
    rs("Tbl_Cari_Kart").post();
    const qint64 id = rs("Tbl_Cari_Kart").value(QStringLiteral("ID")).toLongLong();
    window.save();

    EXPECT_TRUE(m_dialogs.shown().isEmpty());
    EXPECT_EQ(
        committedCount(
            QStringLiteral("select count(*) from CARI_KART where ID = %1 and CARI_GRUP_ID = %2 "
                           "and UNVANI = 'Işık Ticaret'")
                .arg(id)
                .arg(group)),
        1);
    data::RowSet& page = rs("Tbl_Cari_Liste");
    ASSERT_TRUE(page.isOpen());
    EXPECT_EQ(page.value(QStringLiteral("ID")).toLongLong(), id);
    EXPECT_FALSE(rs("Tbl_Cari_Kart").isOpen());
}

TEST_F(CardWindowTest, SaveWithoutGroupIsRefusedAndKeepsTheWindow) {
    prepareNewCard();
    // No page group is focused here, so the card has no group when save is tried.
    Frm_Cari_Kart window(m_data, false);
    window.save();
    ASSERT_EQ(m_dialogs.shown().size(), 1);
    EXPECT_EQ(m_dialogs.shown()[0].text, QStringLiteral("Bir cari grup seçiniz."));
    EXPECT_EQ(m_dialogs.shown()[0].caption, QStringLiteral("Uyarı"));
    EXPECT_EQ(m_dialogs.shown()[0].icon, core::Dialogs::Icon::Warning);
    // The refusal moves the focus to the group row and commits nothing; cancel then discards the
    // prepared card.
    EXPECT_EQ(window.properties()->currentRow(), QStringLiteral("CARI_GRUP_ID"));
    EXPECT_EQ(committedCount(QStringLiteral("select count(*) from CARI_KART")), 0);
    window.cancel();
}

TEST_F(CardWindowTest, CardsAddedInTheWindowAreSavedOrUndoneTogether) {
    const qint64 group = addGroup(QStringLiteral("Müşteriler"));
    // In the save round, before is 0, three cards are written and three committed. In the cancel
    // round, before is 3 and six are visible to the program's transaction; cancel leaves the
    // committed three. That is why the group holds 3 after both rounds.
    for (bool save : {true, false}) {
        SCOPED_TRACE(save ? "Kaydet" : "Vazgeç");
        const qint64 before = count(QStringLiteral("select count(*) from CARI_KART"));
        focusPageGroup(group);
        prepareNewCard();
        Frm_Cari_Kart window(m_data, true);
        window.addCard();
        window.addCard();
        EXPECT_EQ(count(QStringLiteral("select count(*) from CARI_KART")), before + 3);
        if (save)
            window.save();
        else
            window.cancel();
        EXPECT_EQ(committedCount(QStringLiteral("select count(*) from CARI_KART")),
                  save ? before + 3 : before);
        EXPECT_EQ(count(QStringLiteral("select count(*) from CARI_KART where CARI_GRUP_ID = %1")
                            .arg(group)),
                  3);
    }
}

TEST_F(CardWindowTest, ConfirmedFieldIsWrittenAtOnce) {
    const qint64 group = addGroup(QStringLiteral("Müşteriler"));
    focusPageGroup(group);
    prepareNewCard();
    Frm_Cari_Kart window(m_data, true);
    auto* editor = window.properties()->editor(QStringLiteral("YETKILI"));
    ASSERT_NE(editor, nullptr);
    window.properties()->focusRow(QStringLiteral("YETKILI"));
    window.properties()->setValue(QStringLiteral("YETKILI"), QStringLiteral("Ayşe"));
    // The signal is emitted directly, as the property list does for a confirmed value. The card
    // row being back in Browse shows that the field was posted at once.
    Q_EMIT window.properties()->valueChanged(QStringLiteral("YETKILI"), QStringLiteral("Ayşe"));
    EXPECT_EQ(rs("Tbl_Cari_Kart").state(), data::RowSet::State::Browse);
    window.cancel();
    // Cancel also removes the prepared card, so nothing is left even in the program's own view.
    EXPECT_EQ(count(QStringLiteral("select count(*) from CARI_KART")), 0);
}

TEST_F(CardWindowTest, LongTitleIsCutToWhatItsColumnHoldsInsteadOfRefusedByTheDatabase) {
    focusPageGroup(addGroup(QStringLiteral("Müşteriler")));
    prepareNewCard();
    Frm_Cari_Kart window(m_data, true);
    // The window must be shown and active so that the key events reach the focused editor through
    // QApplication::focusWidget.
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ui::PropertyList* card = window.properties();
    card->focusRow(QStringLiteral("UNVANI"));
    for (int i = 0; i < 200; ++i)  // keyClicks knows only ASCII keys
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown,
                            QString(u'Ş'), Qt::NoModifier);
    // Enter confirms the 200-character title without any dialog and moves on to the next row.
    // After save, the committed title holds 150 characters.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(m_dialogs.shown().isEmpty()) << m_dialogs.texts().join(u'|').toStdString();
    EXPECT_EQ(card->currentRow(), QStringLiteral("CARI_KODU"));
    window.save();
    EXPECT_EQ(committedCount(QStringLiteral("select count(*) from CARI_KART "
                                            "where char_length(UNVANI) = 150")),
              1);
}

class SearchWindowTest : public CardFixture {};

TEST_F(SearchWindowTest, TurkishPrefixMatchesInBothCases) {
    const qint64 g = addGroup(QStringLiteral("Genel"));
    // Mixed-case Turkish titles plus one card with a null title; all six are listed before
    // anything is typed.
    for (const char* title : {"İSTANBUL Gıda", "ilker Yapı", "IRMAK Ltd", "ışık Ticaret", "Zeki"})
        addAccount(QString::fromUtf8(title), g);
    addAccount(QString(), g);  // a card whose title was never filled
    Frm_Cari_Arama window(m_data, Frm_Cari_Arama::Purpose::Locate);
    data::RowSet& rows = rs("Tbl_Cari_Arama");
    EXPECT_EQ(rows.rowCount(), 6);

    struct Case {
        const char* typed;
        QStringList titles;
    };
    const Case cases[] = {
        {"i", {QStringLiteral("ilker Yapı"), QStringLiteral("İSTANBUL Gıda")}},
        {"İ", {QStringLiteral("ilker Yapı"), QStringLiteral("İSTANBUL Gıda")}},
        {"ı", {QStringLiteral("IRMAK Ltd"), QStringLiteral("ışık Ticaret")}},
        {"IŞ", {QStringLiteral("ışık Ticaret")}},
        {"istanbul", {QStringLiteral("İSTANBUL Gıda")}},
        {"x", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        window.searchBox()->setText(QString::fromUtf8(c.typed));
        QStringList found;
        for (int r = 0; r < rows.rowCount(); ++r)
            found << rows.value(r, QStringLiteral("UNVANI")).toString();
        // Both lists are sorted, so only the set of matches is checked, not their order.
        found.sort();
        QStringList expected = c.titles;
        expected.sort();
        EXPECT_EQ(found, expected);
        // The choose button is enabled exactly when something matches.
        EXPECT_EQ(window.chooseButton()->isEnabled(), !c.titles.isEmpty());
    }
    window.searchBox()->clear();
    // A cleared box lists five; the null-title card, which was among the first six, is left out.
    EXPECT_EQ(rows.rowCount(), 5);  // every stored title, not the empty one
}

TEST_F(SearchWindowTest, ChooseForNewMovementStartsOneAndCloseStartsNone) {
    const qint64 g = addGroup(QStringLiteral("Genel"));
    const qint64 id = addAccount(QStringLiteral("Ahmet"), g);
    {
        Frm_Cari_Arama window(m_data, Frm_Cari_Arama::Purpose::NewMovement);
        window.reject();
        EXPECT_FALSE(window.movementStarted());
    }
    // Closing without choosing leaves CARI_HAREKET empty, as read through IBTransaction.
    EXPECT_EQ(fb::Statement::scalar(m_data.IBTransaction(),
                                    QStringLiteral("select count(*) from CARI_HAREKET"))
                  .toLongLong(),
              0);
    Frm_Cari_Arama window(m_data, Frm_Cari_Arama::Purpose::NewMovement);
    // Choosing starts a movement on the one account with its card id, ISLEM_YERI CH and today's
    // date, and the movement's account row set stands on the same id.
    window.choose();
    EXPECT_TRUE(window.movementStarted());
    data::RowSet& movements = rs("Tbl_Cari_Hareket");
    EXPECT_EQ(movements.value(QStringLiteral("CARI_KART_ID")).toLongLong(), id);
    EXPECT_EQ(movements.value(QStringLiteral("ISLEM_YERI")).toString(), QStringLiteral("CH"));
    EXPECT_EQ(movements.value(QStringLiteral("TARIH")).toDate(), QDate::currentDate());
    EXPECT_EQ(rs("Tbl_Cari_Hareket_Cari").value(QStringLiteral("ID")).toLongLong(), id);
}

TEST_F(SearchWindowTest, ChooseToLocateMovesThePageToTheAccount) {
    const qint64 g1 = addGroup(QStringLiteral("Bir"));
    const qint64 g2 = addGroup(QStringLiteral("İki"));
    addAccount(QStringLiteral("Ali"), g1);
    addAccount(QStringLiteral("Berk"), g2);
    const qint64 wanted = addAccount(QStringLiteral("Cem"), g2);
    rs("Tbl_Cari_Grup_Liste").open();
    rs("Tbl_Cari_Liste").open();
    Frm_Cari_Arama window(m_data, Frm_Cari_Arama::Purpose::Locate);
    // "ce" matches only Cem, which sits in the second group.
    window.searchBox()->setText(QStringLiteral("ce"));
    // Choosing moves both page lists, the groups to g2 and the accounts to the wanted card, and
    // closes the search row set.
    window.choose();
    EXPECT_EQ(rs("Tbl_Cari_Grup_Liste").value(QStringLiteral("PR_ID")).toLongLong(), g2);
    EXPECT_EQ(rs("Tbl_Cari_Liste").value(QStringLiteral("ID")).toLongLong(), wanted);
    EXPECT_FALSE(rs("Tbl_Cari_Arama").isOpen());
}

}  // namespace
}  // namespace accountstest
