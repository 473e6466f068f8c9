/*
 * Tests EditMask, which parses a mask written as "mask;saveLiterals;blank", and MaskedEdit, the
 * line edit built on it. The parameterized suite checks that each mask becomes the expected
 * QLineEdit input mask, literal flag and blank character. The value tests use the phone mask to
 * show how valueOf turns shown text into a stored value and how shownOf turns it back. The widget
 * tests type into a shown, active MaskedEdit and check value(), valueText() and the valueEdited
 * signal.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "editor_test_support.h"
#include "ui/masked_edit.h"

using ui::EditMask;
using ui::MaskedEdit;

namespace {

// The area code places take optional digits and the number places required ones, so a number typed
// without an area code is still complete.
const QString kPhoneMask = QStringLiteral("!\\(999\\)000-0000;1;_");

// One translation case: the source mask, the QLineEdit mask it must become, and the literal flag
// and blank character parsed from its sections.
struct MaskCase {
    const char* mask;
    const char* qtMask;
    bool savesLiterals;
    char16_t blank;
};

// Lets gtest name a failing case by its source mask instead of dumping the struct's bytes.
void PrintTo(const MaskCase& c, std::ostream* out) { *out << c.mask; }

class EditMaskTranslation : public ::testing::TestWithParam<MaskCase> {};

TEST_P(EditMaskTranslation, BecomesTheLineEditMask) {
    const MaskCase& c = GetParam();
    const EditMask m = EditMask::parse(QString::fromUtf8(c.mask));
    EXPECT_EQ(m.qtInputMask(), QString::fromUtf8(c.qtMask));
    EXPECT_EQ(m.savesLiterals(), c.savesLiterals);
    EXPECT_EQ(m.blank(), QChar(c.blank));
}

INSTANTIATE_TEST_SUITE_P(
    Masks, EditMaskTranslation,
    ::testing::Values(
        // Required and optional digits swap their letters between the two notations.
        MaskCase{"!\\(999\\)000-0000;1;_", "(000)999-9999;_", true, u'_'},
        MaskCase{"00/00/0000;0;*", "99.99.9999;*", false, u'*'},
        MaskCase{">LL-0000", ">AA-9999;_", true, u'_'},
        MaskCase{"AaCc#l<>c;1;_", "NnXx#a!x;_", true, u'_'},
        // Literals that mean something to QLineEdit are escaped; an escaped ';' is a literal.
        MaskCase{"H0\\;0;1;_", "\\H9\\;9;_", true, u'_'},
        MaskCase{"00:00_ab;1;_", "99:99 n\\b;_", true, u'_'}));

// A partly filled mask keeps its literals and turns each blank place into a space, so the value
// keeps the mask's 13 characters; only a wholly blank mask gives the empty string.
TEST(EditMask, PhoneValuesKeepLiteralsAndAnUntouchedMaskIsEmpty) {
    const EditMask m = EditMask::parse(kPhoneMask);
    const struct {
        const char* shown;
        const char* value;
    } cases[] = {
        {"(___)___-____", ""},
        {"(555)123-4567", "(555)123-4567"},
        {"(___)123-4567", "(   )123-4567"},
        {"(5__)123-45__", "(5  )123-45  "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(m.valueOf(QString::fromUtf8(c.shown)), QString::fromUtf8(c.value)) << c.shown;
}

// shownOf swaps spaces back to the blank character only when the text already has the mask's
// literals in their places.
TEST(EditMask, StoredValuesAreShownPlaceByPlace) {
    const EditMask m = EditMask::parse(kPhoneMask);
    EXPECT_EQ(m.shownOf(QStringLiteral("(   )123-4567")), QStringLiteral("(___)123-4567"));
    EXPECT_EQ(m.shownOf(QStringLiteral("( 12)555-1234")), QStringLiteral("(_12)555-1234"));
    // Not the stored form: left for the line edit to fit.
    EXPECT_EQ(m.shownOf(QStringLiteral("5551234567")), QStringLiteral("5551234567"));
    EXPECT_EQ(m.shownOf(QStringLiteral("[555]123-4567")), QStringLiteral("[555]123-4567"));
}

// With saveLiterals 0 only the six places are stored: "12_-__" gives "12" plus three spaces, one
// for each empty place, and shownOf puts the '-' back.
TEST(EditMask, WithoutLiteralsOnlyThePlacesAreStored) {
    const EditMask m = EditMask::parse(QStringLiteral("000-00;0;_"));
    EXPECT_EQ(m.valueOf(QStringLiteral("123-45")), QStringLiteral("12345"));
    EXPECT_EQ(m.valueOf(QStringLiteral("12_-__")), QStringLiteral("12   "));
    EXPECT_EQ(m.shownOf(QStringLiteral("12345")), QStringLiteral("123-45"));
}

class MaskedEditTest : public ::testing::Test {
  protected:
    // The edit is shown and made active so the key clicks in the tests reach it.
    void SetUp() override {
        edit.setEditMask(kPhoneMask);
        editortest::showActive(edit);
    }
    MaskedEdit edit;
};

TEST_F(MaskedEditTest, TypedDigitsFillThePlacesAndAreStoredWithTheLiterals) {
    QSignalSpy edited(&edit, &MaskedEdit::valueEdited);
    // Starting at 0 puts the first three digits in the area code and the other seven in the
    // number.
    edit.setCursorPosition(0);
    QTest::keyClicks(&edit, QStringLiteral("5551234567"));
    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_EQ(edit.value(), QVariant(QStringLiteral("(555)123-4567")));
    ASSERT_EQ(edited.count(), 1);
    EXPECT_EQ(edited[0][0], QVariant(QStringLiteral("(555)123-4567")));
}

TEST_F(MaskedEditTest, OptionalAreaCodeLeftOutIsStoredAsBlanks) {
    // Position 5 is just past "(___)", the first place of the required part, so the seven digits
    // fill the number and the area code stays blank.
    edit.setCursorPosition(5);
    QTest::keyClicks(&edit, QStringLiteral("1234567"));
    edit.commit();
    EXPECT_EQ(edit.valueText(), QStringLiteral("(   )123-4567"));

    // Shown again, the blanks stay in the area code instead of pulling the digits in.
    edit.setValue(edit.value());
    EXPECT_EQ(edit.displayText(), QStringLiteral("(___)123-4567"));
    EXPECT_EQ(edit.valueText(), QStringLiteral("(   )123-4567"));
}

TEST_F(MaskedEditTest, UntouchedMaskCountsAsEmpty) {
    QSignalSpy edited(&edit, &MaskedEdit::valueEdited);
    // A cleared value shows the bare mask, and committing it gives an invalid QVariant, not an
    // empty string.
    edit.setValue(QVariant());
    EXPECT_EQ(edit.displayText(), QStringLiteral("(___)___-____"));
    edit.commit();
    EXPECT_FALSE(edit.value().isValid());

    // Typing and then erasing everything gives an empty value too.
    edit.setValue(QStringLiteral("(555)123-4567"));
    edit.selectAll();
    QTest::keyClick(&edit, Qt::Key_Backspace);
    edit.commit();
    EXPECT_FALSE(edit.value().isValid());
    // Only the erase after typing counts as an edit; committing the untouched mask reports
    // nothing.
    EXPECT_EQ(edited.count(), 1);
}

TEST_F(MaskedEditTest, StoredValueOfAnotherFormIsKeptUntilTyped) {
    QSignalSpy edited(&edit, &MaskedEdit::valueEdited);
    // This value lacks the mask's literals, so it is kept as it stands, and with nothing typed no
    // edit is reported.
    edit.setValue(QStringLiteral("0555 123 45 67"));
    edit.commit();
    EXPECT_EQ(edit.valueText(), QStringLiteral("0555 123 45 67"));
    EXPECT_EQ(edited.count(), 0);
}

}  // namespace
