/*
 * Formats Decimal values by sign-section patterns and holds the shared money and quantity formats.
 * formatByPattern picks a section by sign, counts the fixed decimals after '.', rounds through
 * Decimal::rescaled and swaps the section's placeholder run for Turkish-grouped digits.
 * NumberFormat::apply builds matching display and edit patterns from a decimal count.
 * parseTurkishNumber turns typed text back into a Decimal.
 */
#include "core/number_format.h"

namespace core {
namespace {

// Puts '.' before each full group of three digits counted from the right, so "1234567" gives
// "1.234.567" and three digits or fewer stay as they are.
QString group(const QString& digits) {
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += u'.';
        out += digits[i];
    }
    return out;
}

}  // namespace

QString formatByPattern(const Decimal& value, const QString& pattern) {
    const qsizetype semi = pattern.indexOf(u';');
    const bool negative = value.sign() < 0;
    // A negative value uses the text after ';' when there is one. Otherwise the first (or only)
    // section serves every sign.
    const QString section =
        (negative && semi >= 0) ? pattern.mid(semi + 1) : pattern.left(semi >= 0 ? semi : pattern.size());
    const bool grouping = section.contains(u',');
    const qsizetype point = section.indexOf(u'.');
    int decimals = 0;
    // Only the run of '0' right after '.' counts, so ",0.00 " gives 2 decimals.
    if (point >= 0)
        for (qsizetype i = point + 1; i < section.size() && section[i] == u'0'; ++i) ++decimals;

    // rescaled throws std::overflow_error when the rounded value does not fit, and this function
    // passes that on.
    const Decimal rounded = value.rescaled(decimals);
    QString digits = rounded.toString();
    if (digits.startsWith(u'-')) digits.remove(0, 1);
    // A single-section pattern shows the minus itself, as its sign is not in the pattern.
    const bool ownSign = negative && semi < 0 && rounded.sign() < 0;
    // toString gives "1234.50" at scale 2, split at its '.' into "1234" and "50". With a
    // single-section pattern, -0.004 at two decimals rounds to zero and shows "0,00" with no
    // minus.
    QString integer = decimals > 0 ? digits.left(digits.indexOf(u'.')) : digits;
    const QString fraction = decimals > 0 ? digits.mid(digits.indexOf(u'.') + 1) : QString();
    if (grouping) integer = group(integer);
    QString number = integer;
    if (decimals > 0) number += u',' + fraction;
    if (ownSign) number.prepend(u'-');

    // Replace the number's placeholder run (",0.00") by the formatted number; keep the rest.
    qsizetype start = -1, end = -1;
    // The first run of ',', '0', '#' and '.' is the placeholder: in ",0.00 " it is ",0.00", so
    // 1234.5 becomes "1.234,50 ".
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (c == u',' || c == u'0' || c == u'#' || c == u'.') {
            if (start < 0) start = i;
            end = i + 1;
        } else if (start >= 0) {
            break;
        }
    }
    // A section with no placeholder gets the number appended after it.
    if (start < 0) return section + number;
    return section.left(start) + number + section.mid(end);
}

// apply(2, 6) always succeeds here, which fills both patterns.
NumberFormat::NumberFormat(int decimals) { apply(decimals, 6); }

bool NumberFormat::apply(int decimals, int maxDecimals) {
    if (decimals < 0 || decimals > maxDecimals) return false;
    m_decimals = decimals;
    if (decimals == 0) {
        // Without decimals the patterns hold no '.', so no fraction is shown. The edit pattern
        // also lacks the trailing blank.
        m_display = QStringLiteral(",0 ;-,0 ");
        m_edit = QStringLiteral(",0;-,0");
        return true;
    }
    const QString zeros(decimals, u'0');
    // For 3 decimals the display pattern is ",0.000 ;-,0.000 ", and editing uses the same one,
    // trailing blank included.
    m_display = QStringLiteral(",0.%1 ;-,0.%1 ").arg(zeros);
    m_edit = m_display;
    return true;
}

NumberFormat& moneyFormat() {
    static NumberFormat f;
    return f;
}

NumberFormat& quantityFormat() {
    static NumberFormat f;
    return f;
}

std::optional<Decimal> parseTurkishNumber(const QString& text) {
    QString t = text.trimmed();
    // Inner spaces are removed too, so "1 234" reads as 1234.
    t.remove(u' ');
    if (t.isEmpty()) return std::nullopt;
    // When a ',' is present, every '.' is a thousands separator, so "1.234,5" becomes "1234.5" for
    // Decimal::parse. Without ',', a single '.' stays as the decimal point.
    if (t.contains(u',')) {
        t.remove(u'.');
        t.replace(u',', u'.');
    } else if (t.count(u'.') > 1) {
        t.remove(u'.');  // "1.234.567": thousands only
    }
    return Decimal::parse(t);
}

}  // namespace core
