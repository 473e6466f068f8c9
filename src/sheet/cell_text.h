#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QTime>
#include <optional>

// How cell values read from a spreadsheet become the texts the imports see, and the serial day
// numbers in which spreadsheets keep dates.
namespace sheet {

// A number as a plain text: "," before the decimals, no thousands separator, no trailing zeros
// ("12,5", "3", "-0,25"). Like a spreadsheet's general format it keeps 15 significant digits,
// so 0.1 + 0.2 reads "0,3"; whole numbers below 2^53 are written with all their digits.
// Magnitudes from 1e-7 up to 1e21 never use an exponent; beyond that "1,5E+25".
QString numberText(double value);

QString dateText(const QDate& date);              // "05.03.2024"
QString timeText(const QTime& time);              // "13:05:09"
QString dateTimeText(const QDateTime& dateTime);  // "05.03.2024 13:05:09"

// What a cell's number format shows a number as.
enum class NumberKind { Plain, Date, Time, DateTime };

// Classifies a spreadsheet number format code ("dd.mm.yyyy", "#,##0.00", "[$-41F]d mmmm yy",
// "h:mm AM/PM") by the date and time parts its first section shows; quoted text, escaped
// characters, colours and locale tags do not count.
NumberKind classifyFormatCode(QStringView code);
// The kinds of the built-in format numbers that need no format code in the file (14 to 22,
// 45 to 47, and the East Asian date formats).
NumberKind classifyBuiltinFormat(int id);

// Serial day numbers. In the 1900 system day 1 is 1900-01-01 and, to stay compatible with a
// historic mistake, day 60 is a 29 February 1900 that never was; in the 1904 system day 0 is
// 1904-01-01. The fraction of a day is the time.
enum class DateSystem { From1900, From1904 };

std::optional<QDate> dateFromSerial(double serial, DateSystem system);
QTime timeFromSerial(double serial);
std::optional<QDateTime> dateTimeFromSerial(double serial, DateSystem system);
// nullopt for dates the 1900 system cannot hold (before 1900-01-01 or after 9999-12-31).
std::optional<double> serialFromDate(const QDate& date);
double serialFromTime(const QTime& time);

// The text of a number shown with the given kind; falls back to numberText() when the number
// is no valid date.
QString numberTextAs(double value, NumberKind kind, DateSystem system);

}  // namespace sheet
