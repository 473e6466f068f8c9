/*
 * Pins the text cells get when read and how number formats are classified, which together decide
 * what an import sees for a cell. numberText writes plain numbers with a decimal comma.
 * classifyFormatCode and classifyBuiltinFormat choose a NumberKind. dateFromSerial, timeFromSerial
 * and their inverses convert spreadsheet serial numbers. numberTextAs combines them and falls back
 * to numberText when a serial has no date or time.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "sheet/cell_text.h"
#include "sheet_fixtures.h"

using namespace sheet;

namespace {

// One value and the exact text numberText must give for it; PrintTo prints that text, so a failing
// case is named by it.
struct NumberCase {
    double value;
    const char* text;
};

void PrintTo(const NumberCase& c, std::ostream* out) {
    *out << c.text;
}

class NumberTextTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberTextTest, GivesTheValueWithATurkishDecimalComma) {
    EXPECT_EQ(numberText(GetParam().value), QString::fromUtf8(GetParam().text));
}

// 0.1 + 0.2 is stored as 0.30000000000000004 yet reads "0,3", and 1/3 gives fifteen significant
// digits. Whole numbers keep every digit, though: 9007199254740991 has sixteen. Negative zero
// loses its sign.
INSTANTIATE_TEST_SUITE_P(
    Values, NumberTextTest,
    ::testing::Values(NumberCase{0, "0"}, NumberCase{-0.0, "0"}, NumberCase{3.0, "3"},
                      NumberCase{12.5, "12,5"}, NumberCase{-0.25, "-0,25"},
                      NumberCase{1234.5, "1234,5"}, NumberCase{0.1 + 0.2, "0,3"},
                      NumberCase{1.0 / 3, "0,333333333333333"},
                      // Phone numbers, barcodes and other whole numbers keep every digit.
                      NumberCase{5321234567.0, "5321234567"},
                      NumberCase{8690000000017.0, "8690000000017"},
                      NumberCase{9007199254740991.0, "9007199254740991"},
                      NumberCase{-123456789012.0, "-123456789012"},
                      // No exponent for ordinary magnitudes, one beyond them.
                      NumberCase{1e20, "100000000000000000000"}, NumberCase{0.000001, "0,000001"},
                      NumberCase{1.5e25, "1,5E+25"}, NumberCase{2.5e-9, "2,5E-09"},
                      NumberCase{123456.789, "123456,789"}));

// A format code and the kind classifyFormatCode must give for it; quoted text, colour tags and
// escaped characters must not make a code a date.
struct FormatCase {
    const char* code;
    NumberKind kind;
};

void PrintTo(const FormatCase& c, std::ostream* out) {
    *out << c.code;
}

class FormatCodeTest : public ::testing::TestWithParam<FormatCase> {};

// "mm" means months in "mmm yy" but minutes beside "ss" or after "h", so letters are read in
// context. A code with both day and hour parts is DateTime.
TEST_P(FormatCodeTest, TellsDatesAndTimesFromNumbers) {
    EXPECT_EQ(classifyFormatCode(QString::fromUtf8(GetParam().code)), GetParam().kind)
        << GetParam().code;
}

INSTANTIATE_TEST_SUITE_P(
    Codes, FormatCodeTest,
    ::testing::Values(
        FormatCase{"General", NumberKind::Plain}, FormatCase{"#,##0.00", NumberKind::Plain},
        FormatCase{"0.00E+00", NumberKind::Plain}, FormatCase{"0%", NumberKind::Plain},
        FormatCase{R"(#,##0.00\ "TL")", NumberKind::Plain},
        FormatCase{R"([Red]#,##0;[Blue]-#,##0)", NumberKind::Plain},
        FormatCase{R"(#,##0 "days")", NumberKind::Plain}, FormatCase{"@", NumberKind::Plain},
        FormatCase{"dd.mm.yyyy", NumberKind::Date}, FormatCase{"d/m/yy", NumberKind::Date},
        FormatCase{R"(dd\.mm\.yyyy)", NumberKind::Date},
        FormatCase{"[$-41F]d mmmm yyyy dddd", NumberKind::Date},
        FormatCase{"mmm yy", NumberKind::Date}, FormatCase{"hh:mm:ss", NumberKind::Time},
        FormatCase{"h:mm AM/PM", NumberKind::Time}, FormatCase{"[h]:mm", NumberKind::Time},
        FormatCase{"mm:ss", NumberKind::Time}, FormatCase{"dd.mm.yyyy hh:mm", NumberKind::DateTime},
        // Only the first section counts.
        FormatCase{R"(0.00;"dd")", NumberKind::Plain}));

// Built-in ids come with no format code to read, so classifyBuiltinFormat must know each id's kind
// by number; the checks cover all four kinds.
TEST(BuiltinFormatTest, KnowsTheBuiltInDateAndTimeFormats) {
    EXPECT_EQ(classifyBuiltinFormat(0), NumberKind::Plain);
    EXPECT_EQ(classifyBuiltinFormat(4), NumberKind::Plain);
    EXPECT_EQ(classifyBuiltinFormat(14), NumberKind::Date);
    EXPECT_EQ(classifyBuiltinFormat(17), NumberKind::Date);
    EXPECT_EQ(classifyBuiltinFormat(20), NumberKind::Time);
    EXPECT_EQ(classifyBuiltinFormat(22), NumberKind::DateTime);
    EXPECT_EQ(classifyBuiltinFormat(46), NumberKind::Time);
    EXPECT_EQ(classifyBuiltinFormat(49), NumberKind::Plain);
}

struct SerialCase {
    double serial;
    QDate date;
};

void PrintTo(const SerialCase& c, std::ostream* out) {
    *out << c.serial << " " << c.date.toString(Qt::ISODate).toStdString();
}

class SerialDateTest : public ::testing::TestWithParam<SerialCase> {};

// Each case is checked both ways. Serials 59 and 61 are the neighbours of 60, the day the 1900
// system counts that has no real date, so every later date sits one serial above a plain day
// count.
TEST_P(SerialDateTest, FollowsThe1900SystemWithItsMissingLeapDay) {
    EXPECT_EQ(dateFromSerial(GetParam().serial, DateSystem::From1900), GetParam().date);
    EXPECT_EQ(serialFromDate(GetParam().date), GetParam().serial);
}

INSTANTIATE_TEST_SUITE_P(Days, SerialDateTest,
                         ::testing::Values(SerialCase{1, QDate(1900, 1, 1)},
                                           SerialCase{59, QDate(1900, 2, 28)},
                                           SerialCase{61, QDate(1900, 3, 1)},
                                           SerialCase{45356, QDate(2024, 3, 5)},
                                           SerialCase{2958465, QDate(9999, 12, 31)}));

// Serial 60 is the false leap day and 0 comes before the first day; NaN and negative serials also
// give no date, and a date before serial 1 has no serial.
TEST(SerialDateTest, HasNoDateForDayZeroTheFalseLeapDayOrNegativeSerials) {
    EXPECT_FALSE(dateFromSerial(0, DateSystem::From1900));
    EXPECT_FALSE(dateFromSerial(60, DateSystem::From1900));
    EXPECT_FALSE(dateFromSerial(-1, DateSystem::From1900));
    EXPECT_FALSE(dateFromSerial(NAN, DateSystem::From1900));
    EXPECT_FALSE(serialFromDate(QDate(1899, 12, 31)));
}

// The same day sits 1462 serials lower in the 1904 system than in the 1900 system (45356 − 43894).
TEST(SerialDateTest, Counts1904DatesFromTheFirstOf1904) {
    EXPECT_EQ(dateFromSerial(0, DateSystem::From1904), QDate(1904, 1, 1));
    EXPECT_EQ(dateFromSerial(43894, DateSystem::From1904), QDate(2024, 3, 5));
}

// The fraction is the time of day: 0.75 × 24 = 18 hours. For 45356.9999999, 0.9999999 × 86400 ≈
// 86399.991 seconds rounds to 86400, which rolls into midnight of the next day instead of showing
// 23:59:59.
TEST(SerialDateTest, RoundsTimesToWholeSecondsAcrossMidnight) {
    EXPECT_EQ(timeFromSerial(0.5), QTime(12, 0));
    EXPECT_EQ(timeFromSerial(45356 + 13.0 / 24 + 5.0 / 1440 + 9.0 / 86400), QTime(13, 5, 9));
    EXPECT_EQ(dateTimeFromSerial(45356.9999999, DateSystem::From1900),
              QDateTime(QDate(2024, 3, 6), QTime(0, 0)));
    EXPECT_EQ(serialFromTime(QTime(18, 0)), 0.75);
}

// A serial with no date, such as −5, falls back to its plain number.
TEST(NumberTextAsTest, ShowsDatesTimesAndFallsBackToTheNumber) {
    EXPECT_EQ(numberTextAs(45356, NumberKind::Date, DateSystem::From1900), "05.03.2024");
    EXPECT_EQ(numberTextAs(45356.5, NumberKind::DateTime, DateSystem::From1900),
              "05.03.2024 12:00:00");
    EXPECT_EQ(numberTextAs(0.75, NumberKind::Time, DateSystem::From1900), "18:00:00");
    EXPECT_EQ(numberTextAs(-5, NumberKind::Date, DateSystem::From1900), "-5");
    EXPECT_EQ(numberTextAs(12.5, NumberKind::Plain, DateSystem::From1900), "12,5");
}

}  // namespace
