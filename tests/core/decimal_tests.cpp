/*
 * Tests core::Decimal, which the cases show to be a signed 64-bit mantissa with a scale of 0 to 18
 * decimal places, covering parsing, printing, rescaling, exact arithmetic, comparison and
 * overflow. Most tests walk a table of cases through one loop and stream the case text into any
 * failure message. Literals come through dec, which throws instead of returning an empty optional,
 * so a mistyped literal fails the test that used it.
 */
#include <gtest/gtest.h>

#include <limits>

#include "core/decimal.h"
#include "qt_printers.h"

namespace {

using core::Decimal;

// The mantissa's own bounds, used to reach the overflow edges exactly.
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

// A thrown std::invalid_argument escapes the test body and GoogleTest reports it as a failure of
// that test.
Decimal dec(const char* text) {
    const auto value = Decimal::parse(QString::fromLatin1(text));
    if (!value) throw std::invalid_argument(text);
    return *value;
}

TEST(Decimal, ParsesPlainNotation) {
    struct Case {
        const char* text;
        std::int64_t mantissa;
        int scale;
        const char* printed;
    };
    // The scale is the number of digits written after the point, trailing zeros included ("1.50"
    // is 150 at scale 2). Negative zero prints unsigned. "-922337203685477.5808" is exactly kMin
    // at scale 4, since its digits without the point are 9223372036854775808.
    const Case cases[] = {
        {"0", 0, 0, "0"},
        {"1.50", 150, 2, "1.50"},
        {"-0.05", -5, 2, "-0.05"},
        {"+3", 3, 0, "3"},
        {".5", 5, 1, "0.5"},
        {"5.", 5, 0, "5"},
        {"  12.3 ", 123, 1, "12.3"},
        {"-0.00", 0, 2, "0.00"},
        {"007", 7, 0, "7"},
        {"0.000001", 1, 6, "0.000001"},
        {"9223372036854775807", kMax, 0, "9223372036854775807"},
        {"-9223372036854775808", kMin, 0, "-9223372036854775808"},
        {"-922337203685477.5808", kMin, 4, "-922337203685477.5808"},
        {"0.123456789012345678", 123456789012345678, 18, "0.123456789012345678"},
    };
    for (const Case& c : cases) {
        const auto value = Decimal::parse(QString::fromLatin1(c.text));
        ASSERT_TRUE(value.has_value()) << c.text;
        EXPECT_EQ(value->mantissa(), c.mantissa) << c.text;
        EXPECT_EQ(value->scale(), c.scale) << c.text;
        EXPECT_EQ(value->toString(), QString::fromLatin1(c.printed)) << c.text;
    }
}

TEST(Decimal, RejectsAnythingElse) {
    // Rejected texts have no digits, extra signs or points, a comma, an exponent, inner blanks, a
    // mantissa beyond 64 bits, or more than 18 decimals: the last one has 19.
    const char* const texts[] = {
        "",
        " ",
        "-",
        "+",
        ".",
        "-.",
        "1.2.3",
        "1,5",
        "1e5",
        "12a",
        "--1",
        "1 000",
        "9223372036854775808",
        "-9223372036854775809",
        "99999999999999999999",
        "0.1234567890123456789",  // 19 decimals
    };
    for (const char* text : texts)
        EXPECT_FALSE(Decimal::parse(QString::fromLatin1(text)).has_value()) << '"' << text << '"';
}

TEST(Decimal, RescalingRoundsHalfAwayFromZero) {
    struct Case {
        const char* value;
        int scale;
        const char* expected;
    };
    // Dropping digits rounds half away from zero: 1.005 to scale 2 is 1005 / 10 = 100.5, which
    // becomes 101, so "1.01", and -1.005 gives "-1.01". Raising the scale only appends zeros. In
    // the last case the mantissa is kMax at scale 3, and dropping one digit turns ...780.7 into
    // ...781.
    const Case cases[] = {
        {"1.005", 2, "1.01"},
        {"-1.005", 2, "-1.01"},
        {"1.004", 2, "1.00"},
        {"-1.004", 2, "-1.00"},
        {"2.5", 0, "3"},
        {"-2.5", 0, "-3"},
        {"0.5", 0, "1"},
        {"-0.5", 0, "-1"},
        {"0.49", 0, "0"},
        {"-0.49", 0, "0"},
        {"0.0000005", 6, "0.000001"},
        {"-0.0000005", 6, "-0.000001"},
        {"1.5", 3, "1.500"},
        {"-1.5", 6, "-1.500000"},
        {"12.345678", 6, "12.345678"},
        {"9223372036854775.807", 2, "9223372036854775.81"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dec(c.value).rescaled(c.scale).toString(), QString::fromLatin1(c.expected))
            << c.value << " to " << c.scale;
    }
    // Any scale outside 0 to kMaxScale throws, in rescaled as in the constructor; 19 is one past
    // the limit.
    EXPECT_THROW(dec("1").rescaled(-1), std::invalid_argument);
    EXPECT_THROW(dec("1").rescaled(Decimal::kMaxScale + 1), std::invalid_argument);
    EXPECT_THROW(Decimal(1, 19), std::invalid_argument);
}

TEST(Decimal, ArithmeticIsExact) {
    struct Case {
        Decimal result;
        const char* expected;
    };
    // Sums take the finer scale of the operands, so 999999.999999 + 0.000001 keeps 6 decimals.
    // Products add the scales: 6 + 6 = 12 decimals, and 1 + 6 = 7 in "-0.0000500". In the last
    // three cases 9 + 10 = 19 decimals hold mantissa 5, which rounds to 1 at scale 18, while 10 +
    // 11 = 21 decimals hold 15, which rounds to 0.
    const Case cases[] = {
        {dec("0.1") + dec("0.2"), "0.3"},
        {dec("0.333333") + dec("0.333333") + dec("0.333333"), "0.999999"},
        {dec("999999.999999") + dec("0.000001"), "1000000.000000"},
        {dec("1.25") - dec("2.5"), "-1.25"},
        {dec("1.5") * dec("2.25"), "3.375"},
        {dec("1.234567") * dec("2.000001"), "2.469135234567"},  // scale 6 times scale 6
        {dec("-12.5") * dec("0.000004"), "-0.0000500"},
        {dec("123456.78") * dec("-1000"), "-123456780.00"},
        {-dec("-7.10"), "7.10"},
        // A product finer than 18 decimals is rounded half away from zero at 18.
        {dec("0.000000001") * dec("0.0000000005"), "0.000000000000000001"},
        {dec("-0.000000001") * dec("0.0000000005"), "-0.000000000000000001"},
        {dec("0.0000000001") * dec("0.00000000015"), "0.000000000000000000"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.result.toString(), QString::fromLatin1(c.expected));

    // A default Decimal is zero. Ten additions of 0.1 give exactly 1, and == compares values, so
    // scale 1 equals fromInteger's result.
    Decimal sum;
    for (int i = 0; i < 10; ++i) sum += dec("0.1");
    EXPECT_EQ(sum, Decimal::fromInteger(1));
    sum -= dec("0.25");
    EXPECT_EQ(sum.toString(), "0.75");
}

TEST(Decimal, ComparesValuesNotRepresentations) {
    // Equality ignores the scale and the sign of zero.
    EXPECT_EQ(dec("1.5"), dec("1.50"));
    EXPECT_EQ(dec("0"), dec("-0.000"));
    EXPECT_NE(dec("1.5"), dec("1.51"));
    EXPECT_LT(dec("1.5"), dec("1.51"));
    EXPECT_LT(dec("-1.5"), dec("-1.49"));
    EXPECT_GT(dec("10"), dec("9.999999"));
    // kMin raised to scale 18 would not fit in 64 bits, yet the ordering must still hold.
    EXPECT_LT(Decimal(kMin, 0), Decimal(kMax, 18));
    // The right side is kMax divided by ten.
    EXPECT_GT(Decimal(kMax, 0), Decimal(kMax, 1));
    EXPECT_TRUE((dec("2.50") <=> dec("2.5")) == 0);
}

TEST(Decimal, ResultsBeyondTheMantissaThrow) {
    const Decimal max(kMax, 0);
    const Decimal min(kMin, 0);
    const Decimal one = Decimal::fromInteger(1);
    EXPECT_THROW(max + one, std::overflow_error);
    EXPECT_THROW(min - one, std::overflow_error);
    // kMin has no positive counterpart: its magnitude is kMax + 1.
    EXPECT_THROW(-min, std::overflow_error);
    EXPECT_THROW(Decimal(0, 0) - min, std::overflow_error);
    EXPECT_THROW(max * Decimal::fromInteger(2), std::overflow_error);
    // Adding needs kMax at scale 5, which is kMax times 10 and overflows although the true sum is
    // small.
    EXPECT_THROW(Decimal(kMax, 4) + dec("0.00001"), std::overflow_error);  // widening the scale
    EXPECT_THROW(max.rescaled(1), std::overflow_error);
    // kMax at scale 1 is 922337203685477580.7, which rounds to 922337203685477581 at scale 0;
    // times ten that is 9223372036854775810, past kMax.
    EXPECT_THROW(Decimal(kMax, 1).rescaled(0).rescaled(1), std::overflow_error);

    // Results at the limits themselves are fine.
    EXPECT_EQ((max - one) + one, max);
    EXPECT_EQ((min + one) - one, min);
    EXPECT_EQ(min * one, min);
    // -kMax - 1 is exactly kMin.
    EXPECT_EQ(-max - one, min);
    EXPECT_EQ(Decimal::fromInteger(-1) - min, max);
    EXPECT_EQ(min - min, Decimal());
}

}  // namespace
