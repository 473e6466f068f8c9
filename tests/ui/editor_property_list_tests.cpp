/*
 * Tests PropertyList, a pane of captioned editor rows built from PropertyRow descriptions. The
 * unbound tests check that each row kind gets its editor, a caption that is its buddy and an
 * accessible name. They check that Enter and Tab confirm the row and move on, passing over
 * headings and read-only or disabled rows, also across lists joined by chainFocus. The bound tests
 * create a company database from a script, bind the list to its account row set, and check that a
 * confirmed edit is in the row set before valueChanged fires. They also check that the list
 * follows navigation, cancel, close and re-reads, and that write errors are shown.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "core/decimal.h"
#include "core/number_format.h"
#include "data/company_data.h"
#include "editor_test_support.h"
#include "support/fb_fixture.h"
#include "support/recording_dialogs.h"
#include "ui/code_combo.h"
#include "ui/date_edit.h"
#include "ui/frm_mru.h"
#include "ui/lookup_combo.h"
#include "ui/masked_edit.h"
#include "ui/property_list.h"
#include "ui/property_list_editors.h"
#include "ui/value_list_field.h"

using core::Decimal;
using ui::PropertyList;
using ui::PropertyRow;

namespace {

// Shorthand for the UTF-8 literals, since many captions and values use Turkish letters.
QString s(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Reads the name assistive tools get; gives an empty string when the widget has no accessible
// interface.
QString accessibleName(QWidget* w) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    return a ? a->text(QAccessible::Name) : QString();
}

const QString kPhoneMask = QStringLiteral("!\\(999\\)000-0000;1;_");

// The account card's rows, as the card window configures them.
QList<PropertyRow> cardRows() {
    // ADRES_2's caption is a single space, so it is given its own accessible name.
    return {
        PropertyRow::heading(s("CARİ HESAP KARTI :")),
        PropertyRow::text(s("UNVANI"), s("Cari Ünvanı")),
        PropertyRow::text(s("CARI_KODU"), s("Cari Kodu")),
        PropertyRow::list(s("CARI_GRUP_ID"), s("Cari Grup")),
        PropertyRow::valueList(s("OZEL_KOD"), s("Özel Kod"), 9),
        PropertyRow::text(s("ADRES_1"), s("Adres")),
        PropertyRow::text(s("ADRES_2"), s(" ")).withAccessibleName(s("Adres Devamı")),
        PropertyRow::masked(s("GSM_NO"), s("Gsm No"), kPhoneMask),
        PropertyRow::text(s("OZEL_ALAN_1"), s("Özel Alan 1")),
        PropertyRow::memo(s("NOTLAR"), s("Notlar")),
    };
}

// Every row kind once, with a heading between.
QList<PropertyRow> everyKind() {
    // The navigation tests depend on this order: the heading "Tutarlar" sits between SAAT and
    // TUTAR, and the read-only KILITLI sits between ISLE and NOTLAR.
    return {
        PropertyRow::heading(s("Genel")),
        PropertyRow::text(s("METIN"), s("Metin")),
        PropertyRow::masked(s("GSM"), s("Gsm No"), kPhoneMask),
        PropertyRow::date(s("TARIH"), s("Tarih")),
        PropertyRow::time(s("SAAT"), s("Saat")),
        PropertyRow::heading(s("Tutarlar")),
        PropertyRow::money(s("TUTAR"), s("Tutar")),
        PropertyRow::quantity(s("MIKTAR"), s("Miktar")),
        PropertyRow::list(s("GRUP"), s("Grup")),
        PropertyRow::lookup(s("CARI"), s("Cari")),
        PropertyRow::code(s("TUR"), s("İşlem Türü"), ui::codeItems({s("ALIŞ"), s("SATIŞ")})),
        PropertyRow::check(s("ISLE"), s("Stoklara İşle"), qint64(1), qint64(0)),
        PropertyRow::text(s("KILITLI"), s("Kilitli")).withReadOnly(),
        PropertyRow::memo(s("NOTLAR"), s("Notlar")),
        PropertyRow::valueList(s("BIRIM"), s("Birim"), 2),
    };
}

class PropertyListTest : public ::testing::Test {
  protected:
    void SetUp() override {
        list.setRows(everyKind());
        list.resize(420, 600);
        editortest::showActive(list);
    }
    // Shorthand for editorAs with a plain string row name.
    template <class E>
    E* editor(const char* name) {
        return list.editorAs<E>(s(name));
    }

    // Declared before list, so it is built first and destroyed after the list.
    editortest::ProgramFolder folder;
    PropertyList list;
};

// rowNames leaves out the headings; the two headings are found as labels whose object names start
// with "kategori".
TEST_F(PropertyListTest, EveryRowHasItsEditorCaptionAndNames) {
    EXPECT_EQ(list.rowNames(),
              QStringList({"METIN", "GSM", "TARIH", "SAAT", "TUTAR", "MIKTAR", "GRUP", "CARI",
                           "TUR", "ISLE", "KILITLI", "NOTLAR", "BIRIM"}));
    EXPECT_NE(editor<ui::TextEdit>("METIN"), nullptr);
    EXPECT_NE(editor<ui::MaskedEdit>("GSM"), nullptr);
    EXPECT_NE(editor<ui::DateEdit>("TARIH"), nullptr);
    EXPECT_NE(editor<ui::NumberEdit>("MIKTAR"), nullptr);
    EXPECT_NE(editor<ui::LookupCombo>("CARI"), nullptr);
    EXPECT_NE(editor<ui::CodeCombo>("TUR"), nullptr);
    EXPECT_NE(editor<ui::CheckEdit>("ISLE"), nullptr);
    EXPECT_NE(editor<ui::MemoEdit>("NOTLAR"), nullptr);
    EXPECT_NE(editor<ui::ValueListField>("BIRIM"), nullptr);
    for (const QString& name : list.rowNames()) {
        QWidget* e = list.editor(name);
        EXPECT_EQ(e->objectName(), name);
        EXPECT_EQ(list.captionLabel(name)->buddy(), e) << name.toStdString();
        EXPECT_EQ(accessibleName(e), list.caption(name)) << name.toStdString();
    }
    auto headings = list.findChildren<QLabel*>(QRegularExpression(QStringLiteral("^kategori")));
    ASSERT_EQ(headings.size(), 2);
    EXPECT_EQ(headings[0]->text(), s("Genel"));
}

// The single report carries the row name and the confirmed value.
TEST_F(PropertyListTest, EnterConfirmsTheRowAndMovesOnOverHeadingsAndDisabledRows) {
    QSignalSpy changed(&list, &PropertyList::valueChanged);
    list.focusRow(s("METIN"));
    QTest::keyClicks(QApplication::focusWidget(), s("Deneme"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(list.currentRow(), s("GSM"));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toString(), s("METIN"));
    EXPECT_EQ(changed[0][1], QVariant(s("Deneme")));

    // Through the rows without typing: nothing is reported.
    for (int i = 0; i < 3; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // From GSM, three presses reach TARIH, SAAT and then TUTAR, passing over the heading.
    EXPECT_EQ(list.currentRow(), s("TUTAR"));  // past the heading "Tutarlar"
    EXPECT_EQ(changed.count(), 1);

    // MIKTAR's next row is GRUP; disabled, it is skipped and CARI comes next.
    list.setRowReadOnly(s("GRUP"), true);  // a read-only list is disabled, and skipped
    list.focusRow(s("MIKTAR"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(list.currentRow(), s("CARI"));
}

TEST_F(PropertyListTest, TabAlsoMovesToTheNextRowAndConfirms) {
    QSignalSpy changed(&list, &PropertyList::valueChanged);
    list.focusRow(s("METIN"));
    QTest::keyClicks(QApplication::focusWidget(), s("abc"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(list.currentRow(), s("GSM"));
    EXPECT_EQ(changed.count(), 1);
}

// KILITLI is read-only, so Tab, Shift+Tab and Enter all pass it between ISLE and NOTLAR; once it
// is editable again, Tab stops there.
TEST_F(PropertyListTest, TabAndEnterStopOnlyOnRowsThatCanBeEdited) {
    EXPECT_EQ(list.focusPolicy(), Qt::NoFocus);  // the pane itself is no stop
    list.focusRow(s("ISLE"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(list.currentRow(), s("NOTLAR"));  // past the read-only row
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(list.currentRow(), s("ISLE"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(list.currentRow(), s("NOTLAR"));
    // A click still reaches the read-only row.
    EXPECT_EQ(list.editor(s("KILITLI"))->focusPolicy(), Qt::ClickFocus);
    list.setRowReadOnly(s("KILITLI"), false);
    list.focusRow(s("ISLE"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(list.currentRow(), s("KILITLI"));
}

// Three lists in one window, as the entry windows lay out their blocks.
class ChainedPropertyListTest : public ::testing::Test {
  protected:
    // Layout: the first list ends with the read-only C, the second starts with a heading, and the
    // third holds one row, so a walk crosses every kind of gap.
    void SetUp() override {
        auto* layout = new QHBoxLayout(&window);
        first =
            new PropertyList({PropertyRow::text(s("A"), s("A")), PropertyRow::date(s("B"), s("B")),
                              PropertyRow::text(s("C"), s("C")).withReadOnly()},
                             &window);
        second = new PropertyList(
            {PropertyRow::heading(s("Tutarlar")), PropertyRow::money(s("D"), s("D")),
             PropertyRow::text(s("E"), s("E"))},
            &window);
        third = new PropertyList({PropertyRow::text(s("F"), s("F"))}, &window);
        for (PropertyList* list : {first, second, third}) layout->addWidget(list);
        PropertyList::chainFocus({first, second, third});
        window.resize(900, 300);
        editortest::showActive(window);
    }
    // The rows the focus passes through, one key press each.
    QStringList walk(int presses, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QStringList passed;
        for (int i = 0; i < presses; ++i) {
            QTest::keyClick(QApplication::focusWidget(), key, modifiers);
            passed << QApplication::focusWidget()->objectName();
        }
        return passed;
    }

    QWidget window;
    PropertyList* first = nullptr;
    PropertyList* second = nullptr;
    PropertyList* third = nullptr;
};

TEST_F(ChainedPropertyListTest, EnterAndTabWalkTheListsAsOneAndShiftTabWalksBack) {
    // From A: C is read-only and the heading is no stop, so B, D, E, F follow, and the walk wraps
    // from the last list back to A. Shift+Tab walks the same rows in reverse and also wraps.
    const QStringList forward = {s("B"), s("D"), s("E"), s("F"), s("A")};
    first->focusRow(s("A"));
    EXPECT_EQ(walk(5, Qt::Key_Return), forward);
    EXPECT_EQ(walk(5, Qt::Key_Tab), forward);
    EXPECT_EQ(walk(5, Qt::Key_Backtab, Qt::ShiftModifier),
              QStringList({s("F"), s("E"), s("D"), s("B"), s("A")}));

    // A hidden list is passed over.
    second->hide();
    first->focusRow(s("B"));
    EXPECT_EQ(walk(1, Qt::Key_Return), QStringList{s("F")});
}

// "31022026" types 31.02.2026, a date that does not exist. Return and Tab are each refused and
// keep the focus on B, and commitCurrent fails too: three dialogs, one per attempt, and no
// valueChanged.
TEST_F(ChainedPropertyListTest, RefusedDateKeepsTheFocusOnItsRow) {
    testsupport::RecordingDialogs dialogs;
    QSignalSpy changed(first, &PropertyList::valueChanged);
    first->focusRow(s("B"));
    QTest::keyClicks(QApplication::focusWidget(), s("31022026"));
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Tab}) {
        QTest::keyClick(QApplication::focusWidget(), key);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), s("B"));
    }
    EXPECT_FALSE(first->commitCurrent());
    EXPECT_EQ(dialogs.shown().size(), 3);
    EXPECT_EQ(changed.count(), 0);
}

// The time row has an empty caption and sits beside the date. Its caption label is hidden, but it
// keeps its own accessible name and its own turn in Tab and Enter order.
TEST(PropertyListBesideTest, RowBesideThePreviousSharesItsLineAndKeepsItsTurn) {
    editortest::ProgramFolder folder;
    PropertyList list({PropertyRow::date(s("TARIH"), s("İşlem Tarih/Saat :")),
                       PropertyRow::time(s("SAAT"), QString())
                           .withAccessibleName(s("İşlem Saati"))
                           .withBesidePrevious(),
                       PropertyRow::text(s("EVRAK_NO"), s("Evrak No :"))});
    list.resize(420, 300);
    editortest::showActive(list);
    QWidget* date = list.editor(s("TARIH"));
    QWidget* time = list.editor(s("SAAT"));
    // One line: the time at the right of the date, under the one caption; the next row below.
    EXPECT_EQ(date->mapTo(&list, QPoint()).y(), time->mapTo(&list, QPoint()).y());
    EXPECT_GT(time->mapTo(&list, QPoint()).x(), date->mapTo(&list, QPoint()).x());
    EXPECT_GT(list.editor(s("EVRAK_NO"))->mapTo(&list, QPoint()).y(), date->mapTo(&list, QPoint()).y());
    EXPECT_FALSE(list.captionLabel(s("SAAT"))->isVisible());
    EXPECT_EQ(accessibleName(time), s("İşlem Saati"));

    list.focusRow(s("TARIH"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(list.currentRow(), s("SAAT"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(list.currentRow(), s("EVRAK_NO"));

    // Rebuilt rows leave nothing of the old line behind.
    list.setRows({PropertyRow::text(s("EVRAK_NO"), s("Evrak No :"))});
    EXPECT_EQ(list.findChildren<QWidget*>(s("TARIH_SAAT")).size(), 0);
}

// The typed "x" never reaches the value; the set value stays.
TEST_F(PropertyListTest, ReadOnlyTextRowIsEnteredButNotChanged) {
    list.setValue(s("KILITLI"), s("sabit"));
    list.focusRow(s("KILITLI"));
    QTest::keyClicks(QApplication::focusWidget(), s("x"));
    list.commitCurrent();
    EXPECT_EQ(list.value(s("KILITLI")), QVariant(s("sabit")));
}

// Entering the memo row by Enter leaves its popup closed, and Enter on it moves to BIRIM instead
// of opening it.
TEST_F(PropertyListTest, MemoRowDoesNotOpenOnEnteringAndEnterMovesOn) {
    list.focusRow(s("KILITLI"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(list.currentRow(), s("NOTLAR"));
    auto* memo = editor<ui::MemoEdit>("NOTLAR");
    EXPECT_FALSE(memo->isPopupVisible());
    QTest::keyClick(memo, Qt::Key_Return);
    EXPECT_FALSE(memo->isPopupVisible());
    EXPECT_EQ(list.currentRow(), s("BIRIM"));
}

// Moving the focus elsewhere confirms the row. "1500,5" is read with a decimal comma as
// Decimal(15005, 1), that is 1500.5, and is shown again reformatted with grouping and two
// decimals.
TEST_F(PropertyListTest, LeavingARowConfirmsIt) {
    QSignalSpy changed(&list, &PropertyList::valueChanged);
    list.focusRow(s("TUTAR"));
    QTest::keyClicks(QApplication::focusWidget(), s("1500,5"));
    list.focusRow(s("METIN"));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][1].value<Decimal>(), Decimal(15005, 1));
    EXPECT_EQ(editor<QLineEdit>("TUTAR")->text(), s("1.500,50"));
}

// setValue only shows the value: the date, the code item and the check state all change, but
// nothing is reported.
TEST_F(PropertyListTest, SetValueShowsWithoutReporting) {
    QSignalSpy changed(&list, &PropertyList::valueChanged);
    list.setValue(s("TARIH"), QDate(2024, 2, 29));
    list.setValue(s("TUR"), s("SATIŞ"));
    list.setValue(s("ISLE"), qint64(1));
    EXPECT_EQ(list.value(s("TARIH")), QVariant(QDate(2024, 2, 29)));
    EXPECT_EQ(editor<ui::CodeCombo>("TUR")->currentText(), s("SATIŞ"));
    EXPECT_TRUE(editor<ui::CheckEdit>("ISLE")->isChecked());
    EXPECT_EQ(changed.count(), 0);
}

// The caption label and the editor's accessible name change together; an empty caption falls back
// to the row name for assistive tools only.
TEST_F(PropertyListTest, CaptionSetAtRunTimeAlsoNamesTheEditor) {
    list.setCaption(s("METIN"), s("Plaka"));
    EXPECT_EQ(list.captionLabel(s("METIN"))->text(), s("Plaka"));
    EXPECT_EQ(accessibleName(list.editor(s("METIN"))), s("Plaka"));
    // An empty caption stays empty on screen; assistive tools get the row's name.
    list.setCaption(s("METIN"), QString());
    EXPECT_TRUE(list.captionLabel(s("METIN"))->text().isEmpty());
    EXPECT_EQ(accessibleName(list.editor(s("METIN"))), s("METIN"));
}

// onNextModal accepts the value list dialog as soon as it opens, so editList returns and the list
// relays exactly one valueListEdited with the row name.
TEST_F(PropertyListTest, ValueListRowRelaysTheEditorClosing) {
    QSignalSpy edited(&list, &PropertyList::valueListEdited);
    list.loadValueLists();
    editortest::onNextModal<ui::Frm_Mru>([](ui::Frm_Mru& editor) { editor.accept(); });
    list.valueListField(s("BIRIM"))->editList();
    ASSERT_EQ(edited.count(), 1);
    EXPECT_EQ(edited[0][0].toString(), s("BIRIM"));
}

// --- bound to a row set of a real company database ---

class BoundPropertyListTest : public ::testing::Test {
  protected:
    // Creates the database from its script and adds two committed groups. It then appends and
    // posts one account row whose phone has a blank area code, and binds the list with the group
    // row's choices taken from the group list.
    void SetUp() override {
        path = dir.file(QStringLiteral("firma.fdb"));
        testsupport::createFromScript(path, QStringLiteral("company.sql"));
        companyData.connectTo(testsupport::embedded(path));

        wholesale = addGroup(s("Toptancılar"));
        retail = addGroup(s("Perakende"));
        groupList().open();

        card().open();
        card().append();
        card().setValue(s("UNVANI"), s("Öztürk Gıda"));
        card().setValue(s("GSM_NO"), s("(   )555-1234"));
        card().setValue(s("CARI_GRUP_ID"), wholesale);
        card().post();

        list.setRows(cardRows());
        list.setChoices(s("CARI_GRUP_ID"), groupList(), s("PR_ID"), {s("PR_NAME")});
        list.bind(card());
        list.resize(420, 500);
        editortest::showActive(list);
    }
    void TearDown() override { companyData.disconnect(); }

    data::RowSet& card() { return companyData.rowSet(s("Tbl_Cari_Kart")); }
    data::RowSet& groupList() { return companyData.rowSet(s("Tbl_Cari_Grup_Liste")); }

    // Opens the group row set on first use and returns the key the database gave the new group.
    qint64 addGroup(const QString& name) {
        data::RowSet& g = companyData.rowSet(s("Tbl_Cari_Grup"));
        if (!g.isOpen()) g.open();
        g.append();
        g.setValue(s("PR_NAME"), name);
        companyData.save(g);  // committed, so that the group list's transaction sees it
        return g.value(s("PR_ID")).toLongLong();
    }

    testsupport::TempDir dir;
    editortest::ProgramFolder folder;
    QString path;
    data::CompanyData companyData;
    qint64 wholesale = 0, retail = 0;
    // Declared last, so it is destroyed before companyData and its row sets.
    PropertyList list;
};

// The stored blanks show as '_' in the area code, the group key shows as its name, and the
// never-set CARI_KODU reads as an invalid QVariant.
TEST_F(BoundPropertyListTest, ShowsTheCurrentRow) {
    EXPECT_EQ(list.value(s("UNVANI")), QVariant(s("Öztürk Gıda")));
    EXPECT_EQ(list.editorAs<ui::MaskedEdit>(s("GSM_NO"))->displayText(), s("(___)555-1234"));
    EXPECT_EQ(list.editorAs<ui::LookupCombo>(s("CARI_GRUP_ID"))->currentText(), s("Toptancılar"));
    EXPECT_FALSE(list.value(s("CARI_KODU")).isValid());
}

// The handler reads the row set inside the signal, which proves the value was written first;
// posting there returns the row set to Browse.
TEST_F(BoundPropertyListTest, ConfirmedChangeIsInTheRowSetBeforeTheWindowHearsOfIt) {
    QVariant seenByWindow;
    QObject::connect(&list, &PropertyList::valueChanged, [&](const QString& name, const QVariant&) {
        seenByWindow = card().value(name);
        card().post();  // what a window does: write at once
    });
    list.focusRow(s("CARI_KODU"));
    QTest::keyClicks(QApplication::focusWidget(), s("C-001"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(seenByWindow, QVariant(s("C-001")));
    EXPECT_EQ(card().state(), data::RowSet::State::Browse);
    EXPECT_EQ(card().value(s("CARI_KODU")), QVariant(s("C-001")));

    // A pick in the group list stores the key.
    list.focusRow(s("CARI_GRUP_ID"));
    auto* combo = list.editorAs<ui::LookupCombo>(s("CARI_GRUP_ID"));
    // Emitting activated with the row of the retail key stands in for a pick from the list.
    Q_EMIT combo->activated(combo->lookupModel()->rowOfKey(retail));
    EXPECT_EQ(card().value(s("CARI_GRUP_ID")).toLongLong(), retail);

    // The masked phone: literals stored, an untouched mask writes nothing.
    list.focusRow(s("GSM_NO"));
    // Typing 212 at position 0 fills only the area code; the rest of the stored number is kept and
    // written with its literals.
    auto* gsm = list.editorAs<ui::MaskedEdit>(s("GSM_NO"));
    gsm->setCursorPosition(0);
    QTest::keyClicks(gsm, s("212"));
    QTest::keyClick(gsm, Qt::Key_Return);
    EXPECT_EQ(card().value(s("GSM_NO")), QVariant(s("(212)555-1234")));
}

// The length limits come from the column sizes, 150 and 50. Of the 40 'ğ' typed into CARI_KODU, 30
// are kept, so the limit counts characters, and the post succeeds without a dialog.
TEST_F(BoundPropertyListTest, TextRowsTakeNoMoreCharactersThanTheirColumnsHold) {
    testsupport::RecordingDialogs dialogs;
    EXPECT_EQ(list.editorAs<QLineEdit>(s("UNVANI"))->maxLength(), 150);
    EXPECT_EQ(list.valueListField(s("OZEL_KOD"))->lineEdit()->maxLength(), 50);
    QObject::connect(&list, &PropertyList::valueChanged, [&] { card().post(); });
    // Characters, not bytes: each "ğ" takes two bytes in the database.
    list.focusRow(s("CARI_KODU"));
    for (int i = 0; i < 40; ++i)  // keyClicks knows only ASCII keys
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown,
                            QString(u'ğ'), Qt::NoModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_EQ(card().state(), data::RowSet::State::Browse);
    EXPECT_EQ(card().value(s("CARI_KODU")), QVariant(QString(30, u'ğ')));
}

// The handler replaces the confirmed value with 40 characters, too many for the column. The failed
// post shows one error dialog and leaves the row set in Edit, while the focus still moves on to
// the next row.
TEST_F(BoundPropertyListTest, DatabaseErrorOfTheWriteIsShownAndTheRowStaysInEditing) {
    testsupport::RecordingDialogs dialogs;
    // A window that writes more than the field took: the database refuses it.
    QObject::connect(&list, &PropertyList::valueChanged, [&] {
        card().setValue(s("CARI_KODU"), QString(40, u'X'));
        card().post();
    });
    list.focusRow(s("CARI_KODU"));
    QTest::keyClicks(QApplication::focusWidget(), s("C-1"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].icon, core::Dialogs::Icon::Error);
    EXPECT_FALSE(dialogs.shown()[0].text.isEmpty());
    EXPECT_EQ(card().state(), data::RowSet::State::Edit);
    EXPECT_EQ(list.currentRow(), s("CARI_GRUP_ID"));
}

// The list follows the row set: a new row with no phone shows the bare mask, first() brings the
// first row back, cancel restores the stored title after a committed edit, and close leaves no
// value.
TEST_F(BoundPropertyListTest, FollowsTheRowSetAndCancelBringsTheStoredValuesBack) {
    card().append();
    card().setValue(s("UNVANI"), s("Mavi Ltd"));
    card().post();
    EXPECT_EQ(list.value(s("UNVANI")), QVariant(s("Mavi Ltd")));
    EXPECT_FALSE(list.value(s("GSM_NO")).isValid());
    EXPECT_EQ(list.editorAs<ui::MaskedEdit>(s("GSM_NO"))->displayText(), s("(___)___-____"));

    card().first();
    EXPECT_EQ(list.value(s("UNVANI")), QVariant(s("Öztürk Gıda")));

    list.focusRow(s("UNVANI"));
    list.editorAs<QLineEdit>(s("UNVANI"))->selectAll();
    QTest::keyClicks(QApplication::focusWidget(), s("Yanlis"));
    list.commitCurrent();
    EXPECT_EQ(card().value(s("UNVANI")), QVariant(s("Yanlis")));
    card().cancel();
    EXPECT_EQ(list.value(s("UNVANI")), QVariant(s("Öztürk Gıda")));

    card().close();
    EXPECT_FALSE(list.value(s("UNVANI")).isValid());
}

// apply(4, 6) changes the money format, and the re-read row is shown with four decimals. It is set
// back to (2, 6) so that later tests see the usual format.
TEST_F(BoundPropertyListTest, ReReadRowShowsNumbersInTheFormatAsItIsNow) {
    list.setRows({PropertyRow::money(s("TOPLAM_BORC"), s("Borç")).withReadOnly()});
    list.bind(card());
    EXPECT_EQ(list.editorAs<QLineEdit>(s("TOPLAM_BORC"))->text(), s("0,00"));
    core::moneyFormat().apply(4, 6);
    card().refreshCurrent();
    EXPECT_EQ(list.editorAs<QLineEdit>(s("TOPLAM_BORC"))->text(), s("0,0000"));
    core::moneyFormat().apply(2, 6);
}

// Re-reading the group list keeps the chosen group's name shown. After the list is closed the name
// is gone, but the stored key is still held.
TEST_F(BoundPropertyListTest, ReReadGroupListKeepsTheChosenGroupShown) {
    auto* combo = list.editorAs<ui::LookupCombo>(s("CARI_GRUP_ID"));
    groupList().refresh();
    EXPECT_EQ(combo->currentText(), s("Toptancılar"));
    groupList().close();
    EXPECT_TRUE(combo->currentText().isEmpty());
    EXPECT_EQ(combo->value().toLongLong(), wholesale);  // kept, though not shown
}

}  // namespace
