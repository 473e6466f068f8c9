/*
 * Implements the fixed display settings. Invalid dates and times format as empty text. parseDate
 * accepts day, month and year separated by '.', '/' or '-' (mixed separators included), and leaves
 * range checks to QDate.
 */
#include "core/display_format.h"

#include <QLocale>
#include <QRegularExpression>

namespace core {

void applyProcessDisplaySettings() { QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey)); }

QString formatDate(const QDate& d) { return d.isValid() ? d.toString(kDatePattern) : QString(); }

QString formatTime(const QTime& t) { return t.isValid() ? t.toString(kTimePattern) : QString(); }

QString formatDateTime(const QDateTime& dt) {
    return dt.isValid() ? formatDate(dt.date()) + u' ' + formatTime(dt.time()) : QString();
}

std::optional<QDate> parseDate(const QString& text) {
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,2})[./-](\\d{1,2})[./-](\\d{2}|\\d{4})\\s*$"));
    const auto m = re.match(text);
    if (!m.hasMatch()) return std::nullopt;
    int year = m.captured(3).toInt();
    // Two-digit years fall in 2000 to 2099, so "5.3.24" gives 5 March 2024.
    if (m.captured(3).size() == 2) year += 2000;
    const QDate d(year, m.captured(2).toInt(), m.captured(1).toInt());
    // The pattern lets impossible days through, such as "31.02.2024", and QDate's validity check
    // refuses them.
    if (!d.isValid()) return std::nullopt;
    return d;
}

}  // namespace core
