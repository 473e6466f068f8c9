/*
 * Tests the property-list editors. The readers of typed text (DateEdit::readTyped,
 * TimeEdit::readTyped, readTypedNumber and TurkishNumberValidator) are called directly; each
 * widget is then shown in an active window and driven with QTest keys. Across the tests, a
 * QSignalSpy on valueEdited counts only edits the user confirmed, and commit without a change or a
 * programmatic setValue must not emit. Refused input shows one warning through RecordingDialogs,
 * keeps the old value and the focus, and Esc brings the old text back. dec and decVar build
 * Decimal values from literal text.
 */
#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>
#include <QVBoxLayout>
#include <limits>

#include "core/decimal.h"
#include "core/number_format.h"
#include "editor_test_support.h"
#include "support/recording_dialogs.h"
#include "ui/code_combo.h"
#include "ui/date_edit.h"
#include "ui/lookup_combo.h"
#include "ui/property_list_editors.h"
#include "ui/time_edit.h"

using core::Decimal;

namespace {

// Only for literals Decimal::parse accepts: the parsed result is dereferenced directly.
Decimal dec(const char* text) {
    return *Decimal::parse(QString::fromLatin1(text));
}
QVariant decVar(const char* text) {
    return QVariant::fromValue(dec(text));
}

// --- dates ---

TEST(DateEditReading, PartsLeftBlankComeFromToday) {
    // A fixed today makes the parts filled from it predictable.
    const QDate today(2024, 6, 10);
    const struct {
        const char* shown;
        QDate expected;
    } dates[] = {
        {"15.03.2024", QDate(2024, 3, 15)}, {"15.__.____", QDate(2024, 6, 15)},
        {"15.03.____", QDate(2024, 3, 15)}, {"15.03.24__", QDate(2024, 3, 15)},
        {"5_.1_.2023", QDate(2023, 1, 5)},  {"29.02.2024", QDate(2024, 2, 29)},
    };
    for (const auto& c : dates) {
        const auto read = ui::DateEdit::readTyped(QString::fromLatin1(c.shown), today);
        ASSERT_TRUE(read.has_value()) << c.shown;
        EXPECT_EQ(*read, c.expected) << c.shown;
    }
    // An all-blank field reads as a present but null QDate, meaning empty; a missing result means
    // the text is impossible.
    EXPECT_EQ(ui::DateEdit::readTyped(QStringLiteral("__.__.____"), today), QDate());
    // Refused are a day that the month lacks, 29 February in a non-leap year, a blank day before a
    // typed month, month 13, and the partly typed year "202_".
    for (const char* impossible :
         {"31.02.2024", "29.02.2023", "__.03.2024", "15.13.2024", "01.01.202_"})
        EXPECT_FALSE(ui::DateEdit::readTyped(QString::fromLatin1(impossible), today).has_value())
            << impossible;
}

class DateEditTest : public ::testing::Test {
  protected:
    void SetUp() override { editortest::showActive(edit); }
    ui::DateEdit edit;
};

TEST_F(DateEditTest, TypedDateIsTakenOnEnterAndReportedOnce) {
    QSignalSpy edited(&edit, &ui::DateEdit::valueEdited);
    // With the cursor at the start, the eight digits fill the mask and the dots are skipped,
    // giving "07.04.2024".
    edit.setCursorPosition(0);
    QTest::keyClicks(&edit, QStringLiteral("07042024"));
    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_EQ(edit.date(), QDate(2024, 4, 7));
    EXPECT_EQ(edit.text(), QStringLiteral("07.04.2024"));
    ASSERT_EQ(edited.count(), 1);
    EXPECT_EQ(edited[0][0], QVariant(QDate(2024, 4, 7)));
    // A second commit of the already taken date must not report it again.
    edit.commit();
    EXPECT_EQ(edited.count(), 1);
}

TEST(DateEditRefusal, ImpossibleDateIsToldAndKeepsTheFieldUntilMendedOrEscaped) {
    testsupport::RecordingDialogs dialogs;
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* edit = new ui::DateEdit;
    auto* other = new QLineEdit;
    layout->addWidget(edit);
    layout->addWidget(other);
    editortest::showActive(window);

    // Neither an earlier date nor an empty field hides the mistake.
    for (const QDate& before : {QDate(2026, 1, 31), QDate()}) {
        dialogs.clear();
        edit->setDate(before);
        QSignalSpy edited(edit, &ui::DateEdit::valueEdited);
        editortest::focus(edit);
        edit->selectAll();
        // "31022026" names a day that month does not have. Enter shows one Warning captioned
        // "Uyarı" that quotes the typed date. The stored date stays as before, while the typed
        // text and the focus remain for mending.
        QTest::keyClicks(edit, QStringLiteral("31022026"));
        QTest::keyClick(edit, Qt::Key_Return);
        ASSERT_EQ(dialogs.shown().size(), 1);
        EXPECT_EQ(dialogs.shown()[0].caption, QStringLiteral("Uyarı"));
        EXPECT_EQ(dialogs.shown()[0].icon, core::Dialogs::Icon::Warning);
        EXPECT_TRUE(dialogs.shown()[0].text.contains(QStringLiteral("31.02.2026")));
        EXPECT_EQ(edit->date(), before);
        EXPECT_EQ(edit->text(), QStringLiteral("31.02.2026"));  // left to be mended
        EXPECT_TRUE(edit->hasFocus());

        // Leaving the field is refused the same way.
        editortest::focus(other);
        EXPECT_EQ(dialogs.shown().size(), 2);
        EXPECT_TRUE(edit->hasFocus());

        // Esc brings the date back; then the field can be left.
        QTest::keyClick(edit, Qt::Key_Escape);
        EXPECT_EQ(edit->date(), before);
        editortest::focus(other);
        EXPECT_TRUE(other->hasFocus());
        EXPECT_EQ(dialogs.shown().size(), 2);
        EXPECT_EQ(edited.count(), 0);
    }

    // Mended, the date is taken.
    editortest::focus(edit);
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("28022026"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(edit->date(), QDate(2026, 2, 28));
    EXPECT_EQ(dialogs.shown().size(), 2);
}

TEST_F(DateEditTest, DeleteClearsTheWholeDate) {
    edit.setDate(QDate(2024, 5, 1));
    QSignalSpy edited(&edit, &ui::DateEdit::valueEdited);
    // Delete in the middle of the text clears the whole date, not one character, and reports an
    // invalid QVariant once. A second Delete on the empty field reports nothing.
    edit.setCursorPosition(3);
    QTest::keyClick(&edit, Qt::Key_Delete);
    EXPECT_TRUE(edit.date().isNull());
    EXPECT_FALSE(edit.value().isValid());
    ASSERT_EQ(edited.count(), 1);
    EXPECT_FALSE(edited[0][0].isValid());
    QTest::keyClick(&edit, Qt::Key_Delete);
    EXPECT_EQ(edited.count(), 1);
}

TEST_F(DateEditTest, DatePickedFromTheCalendarIsTaken) {
    edit.setDate(QDate(2024, 5, 1));
    QSignalSpy edited(&edit, &ui::DateEdit::valueEdited);
    // F4 opens the calendar preselected on the current date. Emitting clicked stands for a click
    // on a day; the calendar must close and the date be taken with one emission.
    QTest::keyClick(&edit, Qt::Key_F4);
    ASSERT_TRUE(edit.isCalendarVisible());
    EXPECT_EQ(edit.calendar()->selectedDate(), QDate(2024, 5, 1));
    Q_EMIT edit.calendar()->clicked(QDate(2024, 5, 20));
    EXPECT_FALSE(edit.isCalendarVisible());
    EXPECT_EQ(edit.date(), QDate(2024, 5, 20));
    EXPECT_EQ(edited.count(), 1);
}

// --- times ---

TEST(TimeEditReading, MinutesAndSecondsLeftBlankAreZero) {
    // Blank minutes and seconds become zero ("9_:__" is 9:00) and seconds may be omitted. All
    // blanks mean an empty time. Refused are hour 24, minute 60 and a blank hour before typed
    // minutes.
    EXPECT_EQ(ui::TimeEdit::readTyped(QStringLiteral("14:05")), QTime(14, 5));
    EXPECT_EQ(ui::TimeEdit::readTyped(QStringLiteral("9_:__")), QTime(9, 0));
    EXPECT_EQ(ui::TimeEdit::readTyped(QStringLiteral("23:59:5_")), QTime(23, 59, 5));
    EXPECT_EQ(ui::TimeEdit::readTyped(QStringLiteral("__:__")), QTime());
    for (const char* impossible : {"24:00", "12:60", "__:30"})
        EXPECT_FALSE(ui::TimeEdit::readTyped(QString::fromLatin1(impossible)).has_value())
            << impossible;
}

TEST(TimeEditTest, ImpossibleTimeIsToldAndKeptToBeMended) {
    testsupport::RecordingDialogs dialogs;
    ui::TimeEdit edit;
    editortest::showActive(edit);
    edit.setTime(QTime(9, 30));
    QSignalSpy edited(&edit, &ui::TimeEdit::valueEdited);
    edit.selectAll();
    QTest::keyClicks(&edit, QStringLiteral("2500"));
    // "2500" shows as 25:00; commit returns false, shows one message quoting the text and keeps
    // 09:30 as the value. Esc restores the shown text, and commit then succeeds without emitting.
    EXPECT_FALSE(edit.commit());
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_TRUE(dialogs.shown()[0].text.contains(QStringLiteral("25:00")));
    EXPECT_EQ(edit.time(), QTime(9, 30));
    EXPECT_EQ(edit.text(), QStringLiteral("25:00"));
    QTest::keyClick(&edit, Qt::Key_Escape);
    EXPECT_EQ(edit.text(), QStringLiteral("09:30"));
    EXPECT_TRUE(edit.commit());
    EXPECT_EQ(edited.count(), 0);
}

TEST(TimeEditTest, HiddenSecondsSurviveUntilTheTimeIsTyped) {
    ui::TimeEdit edit;
    editortest::showActive(edit);
    // The display shows only hours and minutes, yet commit without typing keeps the 33 seconds.
    // Typing "0930" with the keypad Enter replaces the whole time with 9:30:00, and Delete then
    // clears it, giving two emissions.
    edit.setTime(QTime(14, 5, 33));
    EXPECT_EQ(edit.text(), QStringLiteral("14:05"));
    QSignalSpy edited(&edit, &ui::TimeEdit::valueEdited);
    edit.commit();
    EXPECT_EQ(edit.time(), QTime(14, 5, 33));

    edit.selectAll();
    QTest::keyClicks(&edit, QStringLiteral("0930"));
    QTest::keyClick(&edit, Qt::Key_Enter);
    EXPECT_EQ(edit.time(), QTime(9, 30));
    QTest::keyClick(&edit, Qt::Key_Delete);
    EXPECT_FALSE(edit.value().isValid());
    EXPECT_EQ(edited.count(), 2);
}

// --- numbers ---

TEST(TypedNumbers, CommaIsTheDecimalSeparatorAndDotsGroupThousands) {
    const struct {
        const char* typed;
        const char* expected;
    } cases[] = {
        {"1.234,5", "1234.5"},
        {"1234", "1234"},
        {"1.234", "1234"},
        {"12.345.678", "12345678"},
        {"-1.234,56", "-1234.56"},
        {"0,75", "0.75"},
        // A dot that does not group thousands is a decimal point (pasted "12.5").
        {"12.5", "12.5"},
        {"1.2345", "1.23"},
        {" 7 ", "7"},
        // More decimals than the format: rounded half away from zero.
        {"2,345", "2.35"},
        {"-2,345", "-2.35"},
    };
    for (const auto& c : cases) {
        // The 2 is the number of decimals kept. "1.234" reads as a thousands group, giving 1234.
        // In "1.2345" the dot is not followed by three digits, so it is a decimal point, and
        // 1.2345 rounds to 1.23. In "2,345" the third decimal 5 rounds away from zero, giving 2.35
        // and -2.35.
        const ui::TypedNumber n = ui::readTypedNumber(QString::fromLatin1(c.typed), 2);
        ASSERT_TRUE(n.value.has_value()) << c.typed;
        EXPECT_EQ(*n.value, dec(c.expected)) << c.typed;
    }
    // An empty text is flagged empty rather than refused; letters and a twenty-digit number give
    // no value.
    EXPECT_TRUE(ui::readTypedNumber(QString(), 2).empty);
    EXPECT_FALSE(ui::readTypedNumber(QStringLiteral("abc"), 2).value.has_value());
    EXPECT_FALSE(ui::readTypedNumber(QStringLiteral("99999999999999999999"), 2).value.has_value());
}

TEST(TypedNumbers, ValidatorKeepsToTheFormatsDecimals) {
    // The default format keeps two decimals, so a third one ("1,234") is Invalid. A lone minus is
    // Intermediate because digits may follow, while a second comma, an inner minus, a letter or a
    // dot after the comma is Invalid.
    core::NumberFormat twoDecimals;
    ui::TurkishNumberValidator v(twoDecimals);
    int pos = 0;
    auto state = [&](const char* text) {
        QString s = QString::fromLatin1(text);
        return v.validate(s, pos);
    };
    EXPECT_EQ(state("1.234,56"), QValidator::Acceptable);
    EXPECT_EQ(state("-"), QValidator::Intermediate);
    EXPECT_EQ(state("1,234"), QValidator::Invalid);
    EXPECT_EQ(state("1,2,3"), QValidator::Invalid);
    EXPECT_EQ(state("1-2"), QValidator::Invalid);
    EXPECT_EQ(state("12a"), QValidator::Invalid);
    EXPECT_EQ(state("1,5.000"), QValidator::Invalid);

    core::NumberFormat whole;
    // With zero decimals any comma is Invalid.
    whole.apply(0, 4);
    ui::TurkishNumberValidator noDecimals(whole);
    QString s = QStringLiteral("1,5");
    EXPECT_EQ(noDecimals.validate(s, pos), QValidator::Invalid);
}

class NumberEditTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // moneyFormat is shared by every test. SetUp and TearDown both set two decimals, so a test
        // that changes it, as apply(4, 6) below does, cannot affect the next one.
        core::moneyFormat().apply(2, 6);
        editortest::showActive(edit);
    }
    void TearDown() override { core::moneyFormat().apply(2, 6); }
    // The edit uses the shared moneyFormat, which is why refreshFormat picks up a later change to
    // it.
    ui::NumberEdit edit{core::moneyFormat()};
};

TEST_F(NumberEditTest, EditsInTheCompanyFormat) {
    edit.setValue(decVar("1234.5"));
    EXPECT_EQ(edit.text(), QStringLiteral("1.234,50"));
    QSignalSpy edited(&edit, &ui::NumberEdit::valueEdited);

    edit.selectAll();
    // The validator refuses the keystrokes for the third and fourth decimals, leaving "98765,43".
    // Return then takes the value and redisplays it with the thousands dot.
    QTest::keyClicks(&edit, QStringLiteral("98765,4321"));  // the third decimal is refused
    EXPECT_EQ(edit.text(), QStringLiteral("98765,43"));
    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_EQ(edit.value().value<Decimal>(), dec("98765.43"));
    EXPECT_EQ(edit.text(), QStringLiteral("98.765,43"));
    ASSERT_EQ(edited.count(), 1);
    EXPECT_EQ(edited[0][0].value<Decimal>(), dec("98765.43"));
}

TEST_F(NumberEditTest, UntouchedValueKeepsDecimalsTheFormatDoesNotShow) {
    // The value keeps six decimals while the text rounds them to two. A commit of untouched text
    // must keep 12.345678 and not emit.
    edit.setValue(decVar("12.345678"));
    EXPECT_EQ(edit.text(), QStringLiteral("12,35"));
    QSignalSpy edited(&edit, &ui::NumberEdit::valueEdited);
    edit.commit();
    EXPECT_EQ(edit.value().value<Decimal>(), dec("12.345678"));
    EXPECT_EQ(edited.count(), 0);

    // A changed format shows at the next display.
    core::moneyFormat().apply(4, 6);
    // With four decimals the same value shows as 12,3457, rounded from 12.345678.
    edit.refreshFormat();
    EXPECT_EQ(edit.text(), QStringLiteral("12,3457"));
}

TEST_F(NumberEditTest, EmptiedFieldIsEmptyAndJunkBringsTheValueBack) {
    edit.setValue(decVar("5"));
    QSignalSpy edited(&edit, &ui::NumberEdit::valueEdited);
    edit.selectAll();
    // A lone minus is not a number: commit brings back 5 and "5,00" without emitting. Emptying the
    // field instead stores an invalid value and counts as the one edit.
    QTest::keyClicks(&edit, QStringLiteral("-"));
    edit.commit();
    EXPECT_EQ(edit.value().value<Decimal>(), dec("5"));
    EXPECT_EQ(edit.text(), QStringLiteral("5,00"));

    edit.selectAll();
    QTest::keyClick(&edit, Qt::Key_Backspace);
    edit.commit();
    EXPECT_FALSE(edit.value().isValid());
    EXPECT_EQ(edited.count(), 1);
}

TEST_F(NumberEditTest, NumberBeyondItsColumnIsRefusedAndTheValueKept) {
    testsupport::RecordingDialogs dialogs;
    // qint64 max at scale 6 is 9223372036854.775807, so in two decimals the largest typable value
    // is 9223372036854.77 and .78 is beyond it. The warning quotes that limit in display form.
    edit.setLargest(Decimal(std::numeric_limits<qint64>::max(), 6));  // NUMERIC(18,6)
    const struct {
        const char* typed;
        const char* taken;  // nullptr: refused
    } cases[] = {
        {"9.223.372.036.854,77", "9223372036854.77"},  // the largest in two decimals
        {"-9223372036854,77", "-9223372036854.77"},
        {"9223372036854,78", nullptr},
        {"-9.223.372.036.855", nullptr},
        {"123456789012345678901234", nullptr},  // beyond any decimal
    };
    for (const auto& c : cases) {
        edit.setValue(decVar("5"));
        dialogs.clear();
        QSignalSpy edited(&edit, &ui::NumberEdit::valueEdited);
        edit.selectAll();
        QTest::keyClicks(&edit, QString::fromLatin1(c.typed));
        QTest::keyClick(&edit, Qt::Key_Return);
        // Accepted cases must emit once and show no message; the remaining checks are for refused
        // cases only.
        if (c.taken) {
            EXPECT_EQ(edit.value().value<Decimal>(), dec(c.taken)) << c.typed;
            EXPECT_EQ(edited.count(), 1) << c.typed;
            EXPECT_TRUE(dialogs.shown().isEmpty()) << c.typed;
            continue;
        }
        // A refusal puts back the value 5 and its text, keeps the focus, emits nothing and shows
        // exactly one Warning.
        EXPECT_EQ(edit.value().value<Decimal>(), dec("5")) << c.typed;
        EXPECT_EQ(edit.text(), QStringLiteral("5,00")) << c.typed;
        EXPECT_EQ(edited.count(), 0) << c.typed;
        EXPECT_TRUE(edit.hasFocus()) << c.typed;
        ASSERT_EQ(dialogs.shown().size(), 1) << c.typed;
        EXPECT_EQ(dialogs.shown()[0].caption, QStringLiteral("Uyarı"));
        EXPECT_EQ(dialogs.shown()[0].icon, core::Dialogs::Icon::Warning);
        EXPECT_TRUE(dialogs.shown()[0].text.contains(QStringLiteral("9.223.372.036.854,77")))
            << dialogs.shown()[0].text.toStdString();
    }
}

TEST_F(NumberEditTest, KeypadDecimalKeyTypesAComma) {
    edit.clear();
    QTest::keyClicks(&edit, QStringLiteral("3"));
    // The keypad decimal key, sent with KeypadModifier, must insert the comma the format uses.
    QTest::keyClick(&edit, Qt::Key_Period, Qt::KeypadModifier);
    QTest::keyClicks(&edit, QStringLiteral("5"));
    EXPECT_EQ(edit.text(), QStringLiteral("3,5"));
}

// --- codes ---

class CodeComboTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Two codes with badge icons and a "-" entry with no icon; no value is set, so nothing is
        // selected at first.
        combo.setCodes({{QStringLiteral("B"), QStringLiteral("Borçlandır"),
                         ui::badgeIcon(QStringLiteral("B"))},
                        {QStringLiteral("A"), QStringLiteral("Alacaklandır"),
                         ui::badgeIcon(QStringLiteral("A"))},
                        {QStringLiteral("-"), QStringLiteral("-"), QIcon()}});
        editortest::showActive(combo);
    }
    ui::CodeCombo combo;
};

TEST_F(CodeComboTest, EmptyShowsSeciniz) {
    // Empty shows no item and the placeholder; setting A selects the item with its long text and
    // icon.
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_EQ(combo.placeholderText(), QStringLiteral("Seçiniz ..."));
    combo.setValue(QStringLiteral("A"));
    EXPECT_EQ(combo.currentText(), QStringLiteral("Alacaklandır"));
    EXPECT_FALSE(combo.itemIcon(combo.currentIndex()).isNull());
}

TEST_F(CodeComboTest, PickStoresTheCodeAndDeleteClearsIt) {
    QSignalSpy edited(&combo, &ui::CodeCombo::valueEdited);
    combo.setValue(QStringLiteral("B"));
    // setValue does not emit. Down moves from B to the next item A and reports A; Delete clears to
    // no item and shows the placeholder again, so two emissions in all.
    QTest::keyClick(&combo, Qt::Key_Down);
    EXPECT_EQ(combo.value(), QVariant(QStringLiteral("A")));
    QTest::keyClick(&combo, Qt::Key_Delete);
    EXPECT_FALSE(combo.value().isValid());
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_EQ(combo.placeholderText(), QStringLiteral("Seçiniz ..."));
    ASSERT_EQ(edited.count(), 2);
    EXPECT_EQ(edited[0][0], QVariant(QStringLiteral("A")));
    EXPECT_FALSE(edited[1][0].isValid());
}

TEST_F(CodeComboTest, UnknownStoredValueIsShownAndKept) {
    // A code that is not in the list selects nothing and is shown as the placeholder text, and
    // value() still returns it.
    combo.setValue(QStringLiteral("X"));
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_EQ(combo.placeholderText(), QStringLiteral("X"));
    EXPECT_EQ(combo.value(), QVariant(QStringLiteral("X")));
}

TEST(CodeItems, StoredValueIsTheShownTextAndEveryCodeHasAnIcon) {
    // For these items the stored value equals the shown text, and every item gets an icon.
    const auto items = ui::codeItems({QStringLiteral("AÇIK HESAP"), QStringLiteral("ÇEK")});
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].value, QVariant(QStringLiteral("AÇIK HESAP")));
    EXPECT_EQ(items[0].text, QStringLiteral("AÇIK HESAP"));
    EXPECT_FALSE(items[0].icon.isNull());
    EXPECT_FALSE(items[1].icon.isNull());
}

// --- lookups ---

class LookupComboTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Each choice pairs a qint64 key with two column texts; the final 2 is the column count
        // checked below.
        combo.setChoices({{qint64(7), {QStringLiteral("Öztürk Gıda"), QStringLiteral("C-007")}},
                          {qint64(3), {QStringLiteral("Mavi Ltd"), QStringLiteral("C-003")}},
                          {qint64(9), {QStringLiteral("Marmara AŞ"), QStringLiteral("C-009")}}},
                         2);
        editortest::showActive(combo);
    }
    ui::LookupCombo combo;
};

TEST_F(LookupComboTest, ShowsTwoColumnsWithoutHeaderAndStoresTheKey) {
    EXPECT_TRUE(combo.popupView()->isHeaderHidden());
    EXPECT_EQ(combo.model()->columnCount(), 2);
    EXPECT_EQ(combo.model()->index(1, 1).data().toString(), QStringLiteral("C-003"));

    QSignalSpy edited(&combo, &ui::LookupCombo::valueEdited);
    combo.setValue(int(3));  // any integer width finds the key
    EXPECT_EQ(combo.currentText(), QStringLiteral("Mavi Ltd"));
    // Emitting activated stands for the user picking row 0, which holds key 7; this is the only
    // emission because setValue does not emit.
    Q_EMIT combo.activated(0);
    EXPECT_EQ(combo.value(), QVariant(qint64(7)));
    ASSERT_EQ(edited.count(), 1);
    EXPECT_EQ(edited[0][0].toLongLong(), 7);
}

TEST_F(LookupComboTest, TypedLettersJumpAndDeleteClears) {
    combo.setValue(qint64(7));
    // Rows are Öztürk, Mavi, Marmara. "M" alone would stop at Mavi Ltd, while "Mar" reaches
    // Marmara AŞ, key 9.
    QTest::keyClicks(&combo, QStringLiteral("Mar"));
    EXPECT_EQ(combo.value(), QVariant(qint64(9)));
    QTest::keyClick(&combo, Qt::Key_Delete);
    EXPECT_FALSE(combo.value().isValid());
    EXPECT_TRUE(combo.currentText().isEmpty());
}

TEST_F(LookupComboTest, UnknownKeyIsKeptAndFoundOnceTheListHasIt) {
    // An unknown key stays as the value with no row selected; once setChoices brings key 42, the
    // combo shows its text.
    combo.setValue(qint64(42));
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_EQ(combo.value(), QVariant(qint64(42)));
    combo.setChoices({{qint64(42), {QStringLiteral("Yeni Cari"), QStringLiteral("C-042")}}}, 2);
    EXPECT_EQ(combo.currentText(), QStringLiteral("Yeni Cari"));
}

// --- check box and memo ---

TEST(CheckEditTest, StoresItsValuesAndLeavesAnEmptyFlagAlone) {
    ui::CheckEdit check;
    // Checked stores 1 and unchecked stores 0.
    check.setStoredValues(qint64(1), qint64(0));
    editortest::showActive(check);
    QSignalSpy edited(&check, &ui::CheckEdit::valueEdited);
    // An empty flag shows unchecked, but commit must keep it empty rather than store 0.
    check.setValue(QVariant());
    EXPECT_FALSE(check.isChecked());
    check.commit();
    EXPECT_FALSE(check.value().isValid());

    // Each Space toggles and reports the stored value: 1, then 0.
    QTest::keyClick(&check, Qt::Key_Space);
    EXPECT_EQ(check.value(), QVariant(qint64(1)));
    QTest::keyClick(&check, Qt::Key_Space);
    EXPECT_EQ(check.value(), QVariant(qint64(0)));
    EXPECT_EQ(edited.count(), 2);

    check.setValue(qint64(5));  // any non-zero flag counts as set
    EXPECT_TRUE(check.isChecked());
}

class MemoEditTest : public ::testing::Test {
  protected:
    void SetUp() override { editortest::showActive(memo); }
    ui::MemoEdit memo;
};

TEST_F(MemoEditTest, OpensOnlyWhenAskedAndEnterStartsANewLine) {
    // Return on the closed memo must not open the drop-down.
    memo.setValue(QStringLiteral("ilk satır"));
    editortest::focus(&memo);
    EXPECT_FALSE(memo.isPopupVisible());
    QTest::keyClick(&memo, Qt::Key_Return);
    EXPECT_FALSE(memo.isPopupVisible());

    QSignalSpy edited(&memo, &ui::MemoEdit::valueEdited);
    // F4 opens it. Inside, Return starts a new line and keeps it open; commit closes it and takes
    // the text, shown on one line with " ¶ " between the lines, and emits once.
    QTest::keyClick(&memo, Qt::Key_F4);
    ASSERT_TRUE(memo.isPopupVisible());
    QTest::keyClick(memo.popupEditor(), Qt::Key_Return);
    QTest::keyClicks(memo.popupEditor(), QStringLiteral("ikinci"));
    EXPECT_TRUE(memo.isPopupVisible());
    memo.commit();
    EXPECT_FALSE(memo.isPopupVisible());
    EXPECT_EQ(memo.value(), QVariant(QStringLiteral("ilk satır\nikinci")));
    EXPECT_EQ(memo.text(), QStringLiteral("ilk satır ¶ ikinci"));
    EXPECT_EQ(edited.count(), 1);
}

TEST_F(MemoEditTest, TypingOpensTheDropDownAndEscDropsTheChange) {
    memo.setValue(QStringLiteral("not"));
    // A typed character opens the drop-down with the character appended to the existing text. Esc
    // closes it and the stored value stays unchanged.
    QTest::keyClicks(&memo, QStringLiteral("x"));
    ASSERT_TRUE(memo.isPopupVisible());
    EXPECT_EQ(memo.popupEditor()->toPlainText(), QStringLiteral("notx"));
    QTest::keyClick(memo.popupEditor(), Qt::Key_Escape);
    EXPECT_FALSE(memo.isPopupVisible());
    EXPECT_EQ(memo.value(), QVariant(QStringLiteral("not")));
}

TEST_F(MemoEditTest, StoredWindowsLineBreaksStayWindowsLineBreaks) {
    // A value stored with CR LF must keep CR LF after an edit, whereas a line started in the
    // drop-down above came back as a bare LF.
    memo.setValue(QStringLiteral("a\r\nb"));
    memo.showPopup();
    QTest::keyClicks(memo.popupEditor(), QStringLiteral("c"));
    memo.commit();
    EXPECT_EQ(memo.value(), QVariant(QStringLiteral("a\r\nbc")));
}

}  // namespace
