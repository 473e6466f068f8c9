/*
 * Tests core::NumberFormat, whose apply sets the number of decimals within a given maximum and
 * reports whether it was taken. It also tests parseTurkishNumber, which reads text with '.' for
 * grouping and ',' for the decimal comma. display and edit render a Decimal rounded half away from
 * zero at the set number of decimals, with Turkish separators.
 */
#include <gtest/gtest.h>

#include "core/number_format.h"

using core::Decimal;
using core::NumberFormat;

namespace {

// The optional is taken without a check, so only valid literals may be passed.
Decimal d(const char* text) { return *Decimal::parse(QString::fromLatin1(text)); }

struct FormatCase {
    int decimals;
    const char* value;
    const char* display;
    const char* edit;
};

// With 0 decimals the display text ends in a blank and the edit text does not; with any decimals
// both do. 999.999995 at 5 decimals rounds to 1.000,00000 and gains a group separator.
TEST(NumberFormat, EveryMoneyDecimalsValue) {
    const FormatCase cases[] = {
        {0, "1234.5", "1.235 ", "1.235"},
        {0, "-1234.5", "-1.235 ", "-1.235"},
        {0, "0", "0 ", "0"},
        {1, "1234.56", "1.234,6 ", "1.234,6 "},
        {2, "1234.5", "1.234,50 ", "1.234,50 "},
        {2, "-1234.5", "-1.234,50 ", "-1.234,50 "},
        {2, "0.005", "0,01 ", "0,01 "},
        {2, "-0.005", "-0,01 ", "-0,01 "},
        {2, "1234567890.1", "1.234.567.890,10 ", "1.234.567.890,10 "},
        {3, "12", "12,000 ", "12,000 "},
        {4, "-0.00004", "-0,0000 ", "-0,0000 "},
        {5, "999.999995", "1.000,00000 ", "1.000,00000 "},
        {6, "9223372036854.775807", "9.223.372.036.854,775807 ", "9.223.372.036.854,775807 "},
    };
    for (const FormatCase& c : cases) {
        NumberFormat f;
        ASSERT_TRUE(f.apply(c.decimals, 6));
        EXPECT_EQ(f.display(d(c.value)), QString::fromUtf8(c.display)) << c.decimals << " " << c.value;
        EXPECT_EQ(f.edit(d(c.value)), QString::fromUtf8(c.edit)) << c.decimals << " " << c.value;
    }
}

// A failed apply leaves the earlier decimals and patterns in force. The second argument caps the
// accepted range: 7 fails under 6 and 5 under 4.
TEST(NumberFormat, ValuesOutsideTheTableLeaveTheFormatAsItWas) {
    NumberFormat money;
    ASSERT_TRUE(money.apply(3, 6));
    EXPECT_FALSE(money.apply(7, 6));
    EXPECT_FALSE(money.apply(-1, 6));
    EXPECT_EQ(money.decimals(), 3);
    EXPECT_EQ(money.displayPattern(), QStringLiteral(",0.000 ;-,0.000 "));

    NumberFormat quantity;
    ASSERT_TRUE(quantity.apply(4, 4));
    EXPECT_FALSE(quantity.apply(5, 4));
    EXPECT_FALSE(quantity.apply(6, 4));
    EXPECT_EQ(quantity.decimals(), 4);
    ASSERT_TRUE(quantity.apply(0, 4));
    // With 0 decimals the edit pattern has no trailing blank, matching the 0-decimal edit texts
    // above.
    EXPECT_EQ(quantity.editPattern(), QStringLiteral(",0;-,0"));
}

TEST(NumberFormat, TurkishInputIsRead) {
    // The results show '.' read as grouping in "1.234,5" and "1.234.567" but as the decimal point
    // in "12.5". Bad or empty text gives an empty result.
    EXPECT_EQ(core::parseTurkishNumber(QStringLiteral("1.234,5")), d("1234.5"));
    EXPECT_EQ(core::parseTurkishNumber(QStringLiteral("-0,75")), d("-0.75"));
    EXPECT_EQ(core::parseTurkishNumber(QStringLiteral("12.5")), d("12.5"));
    EXPECT_EQ(core::parseTurkishNumber(QStringLiteral("1.234.567")), d("1234567"));
    EXPECT_EQ(core::parseTurkishNumber(QStringLiteral(" 1.234,50 ")), d("1234.50"));
    EXPECT_FALSE(core::parseTurkishNumber(QStringLiteral("12a")));
    EXPECT_FALSE(core::parseTurkishNumber(QString()));
}

}  // namespace
