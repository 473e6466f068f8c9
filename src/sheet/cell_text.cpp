/*
 * Turns cell numbers into display text and converts between serial day numbers and Qt dates and
 * times. numberText either prints an exact integer or makes a 15-significant-digit scientific
 * rendering, which plainOrScientific rewrites with a decimal comma. classifyFormatCode and
 * classifyBuiltinFormat decide which NumberKind a format shows. numberTextAs uses that kind to
 * send a value through the serial conversions and falls back to numberText. serialSeconds rounds
 * to whole seconds before day and time are split, so a date and a time taken from one serial
 * agree.
 */
#include "sheet/cell_text.h"

#include <charconv>
#include <cmath>

namespace sheet {
namespace {

// Doubles hold every whole number below 2^53 exactly.
constexpr double kExactIntegerLimit = 9007199254740992.0;
constexpr qint64 kSecondsPerDay = 86400;

// digits is the mantissa without sign or point, and exponent is the power of ten of its first
// digit. Worked: "125" with exponent 1 gives "12,5", "25" with exponent -3 gives "0,0025", and
// "15" with exponent 25 gives "1,5E+25".
QString plainOrScientific(bool negative, QString digits, int exponent) {
    while (digits.size() > 1 && digits.endsWith(QLatin1Char('0'))) digits.chop(1);
    QString text = negative ? QStringLiteral("-") : QString();
    if (exponent >= 21 || exponent < -7) {
        text += digits.front();
        if (digits.size() > 1) text += QLatin1Char(',') + digits.mid(1);
        text += exponent < 0 ? QStringLiteral("E-") : QStringLiteral("E+");
        return text + QStringLiteral("%1").arg(std::abs(exponent), 2, 10, QLatin1Char('0'));
    }
    if (exponent < 0) return text + QStringLiteral("0,") + QString(-exponent - 1, u'0') + digits;
    const qsizetype integerDigits = exponent + 1;
    if (digits.size() <= integerDigits)
        return text + digits + QString(integerDigits - digits.size(), u'0');
    return text + digits.left(integerDigits) + QLatin1Char(',') + digits.mid(integerDigits);
}

}  // namespace

QString numberText(double value) {
    // Infinity and NaN take Qt's own spelling.
    if (!std::isfinite(value)) return QString::number(value);
    // Matches both +0 and -0, so negative zero prints as "0".
    if (value == 0) return QStringLiteral("0");
    char buffer[64];
    // Integers below 2^53 print every digit. 123456789012345678 is above the limit, so it takes
    // the 15-digit path and prints as "123456789012346000".
    if (std::fabs(value) < kExactIntegerLimit && value == std::trunc(value)) {
        const auto end =
            std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 0);
        return QString::fromLatin1(buffer, end.ptr - buffer);
    }
    // Fifteen significant digits: "-d.dddddddddddddde+XX".
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
    const QLatin1StringView text(buffer, end.ptr - buffer);
    const bool negative = text.startsWith(QLatin1Char('-'));
    const qsizetype mantissaStart = negative ? 1 : 0;
    const qsizetype exponentMark = text.indexOf(QLatin1Char('e'));
    QString digits;
    for (qsizetype i = mantissaStart; i < exponentMark; ++i) {
        if (text[i] != QLatin1Char('.')) digits += text[i];
    }
    // The text after 'e', sign included, is parsed as the exponent.
    const int exponent = QString(text.mid(exponentMark + 1)).toInt();
    return plainOrScientific(negative, digits, exponent);
}

QString dateText(const QDate& date) {
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

QString timeText(const QTime& time) {
    return time.toString(QStringLiteral("HH:mm:ss"));
}

QString dateTimeText(const QDateTime& dateTime) {
    return dateText(dateTime.date()) + QLatin1Char(' ') + timeText(dateTime.time());
}

namespace {

// True only for tags made entirely of h, m and s, such as "[h]" or "[mm]". Tags like "[Red]" or
// "[$-41F]" fail.
bool isElapsedTimeTag(QStringView tag) {
    if (tag.isEmpty()) return false;
    for (QChar c : tag) {
        const char16_t lower = c.toLower().unicode();
        if (lower != u'h' && lower != u'm' && lower != u's') return false;
    }
    return true;
}

bool startsWithAmPm(QStringView rest) {
    return rest.startsWith(u"AM/PM", Qt::CaseInsensitive) ||
           rest.startsWith(u"A/P", Qt::CaseInsensitive);
}

}  // namespace

NumberKind classifyFormatCode(QStringView code) {
    bool date = false, time = false, monthOrMinute = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const char16_t c = code[i].unicode();
        if (c == u';') break;  // only the section for positive numbers decides
        // Quoted literal text is skipped whole, and an unclosed quote ends the scan.
        if (c == u'"') {
            const qsizetype close = code.indexOf(u'"', i + 1);
            if (close < 0) break;
            i = close;
        } else if (c == u'\\' || c == u'_' || c == u'*') {
            ++i;  // an escaped character, a padding width or a fill character
        } else if (c == u'[') {
            const qsizetype close = code.indexOf(u']', i + 1);
            if (close < 0) break;
            if (isElapsedTimeTag(code.mid(i + 1, close - i - 1))) time = true;
            i = close;
        } else if (startsWithAmPm(code.mid(i))) {
            time = true;
            // Sets i to the character after the slash. Since time is already true, an 'M' of the
            // marker that is read as month or minute cannot make the code a date.
            i = code.indexOf(u'/', i) + 1;
        } else {
            switch (QChar(c).toLower().unicode()) {
                case u'd':
                case u'y':
                    date = true;
                    break;
                case u'h':
                case u's':
                    time = true;
                    break;
                case u'm':
                    monthOrMinute = true;
                    break;
                default:
                    break;
            }
        }
    }
    // "m" is the minute next to hours or seconds and the month otherwise.
    if (monthOrMinute && !time) date = true;
    // Worked: "dd.mm.yyyy" gives Date, "h:mm" and "mm:ss" give Time, and "m/d/yy h:mm" gives
    // DateTime.
    if (date && time) return NumberKind::DateTime;
    if (date) return NumberKind::Date;
    if (time) return NumberKind::Time;
    return NumberKind::Plain;
}

NumberKind classifyBuiltinFormat(int id) {
    if ((id >= 14 && id <= 17) || (id >= 27 && id <= 31) || id == 36 || (id >= 50 && id <= 58))
        return NumberKind::Date;
    if ((id >= 18 && id <= 21) || (id >= 32 && id <= 35) || (id >= 45 && id <= 47))
        return NumberKind::Time;
    if (id == 22) return NumberKind::DateTime;
    return NumberKind::Plain;
}

namespace {

// Whole seconds since the start of the serial count; rounding here lets 0.99999999 of a day
// become the next midnight rather than 23:59:59.
std::optional<qint64> serialSeconds(double serial) {
    // Rejects negative, non-finite and too large serials before rounding. Serial 1.5 gives 129,600
    // seconds.
    if (!std::isfinite(serial) || serial < 0 || serial > 3.0e6) return std::nullopt;
    return std::llround(serial * kSecondsPerDay);
}

std::optional<QDate> dateFromDayNumber(qint64 day, DateSystem system) {
    QDate date;
    if (system == DateSystem::From1904) {
        date = QDate(1904, 1, 1).addDays(day);
    } else {
        if (day == 0 || day == 60) return std::nullopt;  // "0 January" and the missing leap day
        // Worked: day 1 is 1899-12-31 + 1 = 1900-01-01, and day 59 is 1900-02-28. Day 61 is
        // 1899-12-30 + 61 = 1900-03-01, which skips the phantom day 60.
        date = day < 60 ? QDate(1899, 12, 31).addDays(day) : QDate(1899, 12, 30).addDays(day);
    }
    if (date.year() > 9999) return std::nullopt;
    return date;
}

}  // namespace

std::optional<QDate> dateFromSerial(double serial, DateSystem system) {
    const auto seconds = serialSeconds(serial);
    if (!seconds) return std::nullopt;
    // The seconds are never negative, so integer division floors. 45000.999999999 rounds up to the
    // next midnight and yields day 45001.
    return dateFromDayNumber(*seconds / kSecondsPerDay, system);
}

QTime timeFromSerial(double serial) {
    const double fraction = serial - std::floor(serial);
    // Keeps only the fraction of the day. The modulo turns a fraction that rounds to 86,400
    // seconds into 00:00:00; 0.5 gives 43,200 seconds, which is 12:00:00.
    const qint64 seconds = std::llround(fraction * kSecondsPerDay) % kSecondsPerDay;
    return QTime(0, 0).addSecs(static_cast<int>(seconds));
}

std::optional<QDateTime> dateTimeFromSerial(double serial, DateSystem system) {
    const auto seconds = serialSeconds(serial);
    if (!seconds) return std::nullopt;
    const auto date = dateFromDayNumber(*seconds / kSecondsPerDay, system);
    if (!date) return std::nullopt;
    // Date and time come from the same rounded seconds, so a serial just short of a whole day
    // moves to the next date at 00:00:00.
    return QDateTime(*date, QTime(0, 0).addSecs(static_cast<int>(*seconds % kSecondsPerDay)));
}

std::optional<double> serialFromDate(const QDate& date) {
    if (!date.isValid() || date < QDate(1900, 1, 1) || date > QDate(9999, 12, 31))
        return std::nullopt;
    // Counts days from 1899-12-30 and takes one away before March 1900 to undo the phantom day 60.
    // 1900-01-01 is 2 days on and gives serial 1; 1900-03-01 gives 61.
    const qint64 days = QDate(1899, 12, 30).daysTo(date);
    return static_cast<double>(date < QDate(1900, 3, 1) ? days - 1 : days);
}

double serialFromTime(const QTime& time) {
    // Seconds since midnight divided by 86,400, so 12:00:00 gives 0.5. secsTo counts whole
    // seconds, so milliseconds are dropped.
    return static_cast<double>(QTime(0, 0).secsTo(time)) / kSecondsPerDay;
}

QString numberTextAs(double value, NumberKind kind, DateSystem system) {
    switch (kind) {
        case NumberKind::Date:
            if (const auto date = dateFromSerial(value, system)) return dateText(*date);
            break;
        case NumberKind::DateTime:
            if (const auto dateTime = dateTimeFromSerial(value, system))
                return dateTimeText(*dateTime);
            break;
        case NumberKind::Time:
            // A time needs no date system, only a finite non-negative value; the day part is
            // ignored.
            if (std::isfinite(value) && value >= 0) return timeText(timeFromSerial(value));
            break;
        case NumberKind::Plain:
            break;
    }
    return numberText(value);
}

}  // namespace sheet
