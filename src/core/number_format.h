#pragma once

#include <QString>
#include <optional>

#include "core/decimal.h"

namespace core {

// Formats a number by a pattern of the form "<positive and zero>;<negative>", for example
// ",0.00 ;-,0.00 ": "," asks for thousands grouping, "." places the decimal separator, each
// "0" after it is one fixed decimal digit, and every other character ("-", the trailing
// blank) is printed as it stands. Thousands are grouped with "." and decimals separated
// with ",", the program's Turkish settings. Values are rounded half away from zero.
QString formatByPattern(const Decimal& value, const QString& pattern);

// The company's money or quantity format: the number of decimals with its display and edit
// patterns. Every money and quantity display, editing included, formats through one of the
// two shared instances.
class NumberFormat {
public:
    // The two-decimal format a company starts with.
    NumberFormat() : NumberFormat(2) {}

    int decimals() const { return m_decimals; }
    const QString& displayPattern() const { return m_display; }
    const QString& editPattern() const { return m_edit; }
    QString display(const Decimal& v) const { return formatByPattern(v, m_display); }
    QString edit(const Decimal& v) const { return formatByPattern(v, m_edit); }

    // Sets the decimals when maxDecimals allows them (6 for money, 4 for quantities);
    // any other value leaves the format as it was and returns false.
    bool apply(int decimals, int maxDecimals);

private:
    explicit NumberFormat(int decimals);
    int m_decimals = 2;
    QString m_display;
    QString m_edit;
};

NumberFormat& moneyFormat();     // para_ondalik_format
NumberFormat& quantityFormat();  // miktar_ondalik_format

// Reads a number typed the Turkish way ("1.234,5", "-12", "0,75"); a lone "." is taken as
// the decimal separator when there is no ",", so "12.5" reads as 12,5. Empty when the text
// is not a number.
std::optional<Decimal> parseTurkishNumber(const QString& text);

}  // namespace core
