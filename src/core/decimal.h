#pragma once

#include <QMetaType>
#include <QString>
#include <QStringView>
#include <compare>
#include <cstdint>
#include <optional>
#include <stdexcept>

namespace core {

// Exact decimal number: a 64-bit integer mantissa with a decimal scale, as NUMERIC(18, s)
// stores it. Money and quantities never pass through floating point.
class Decimal {
public:
    static constexpr int kMaxScale = 18;

    constexpr Decimal() = default;
    // value = mantissa / 10^scale
    Decimal(std::int64_t mantissa, int scale);
    static Decimal fromInteger(std::int64_t value) { return Decimal(value, 0); }

    // Plain notation only: optional sign, digits, optional '.' and digits. No separators,
    // no exponent. The scale is the number of digits written after the point.
    static std::optional<Decimal> parse(QStringView text);

    std::int64_t mantissa() const { return m_mantissa; }
    int scale() const { return m_scale; }
    bool isZero() const { return m_mantissa == 0; }
    int sign() const { return (m_mantissa > 0) - (m_mantissa < 0); }

    // Rounds half away from zero when the scale shrinks. Throws std::overflow_error when the
    // result does not fit the 64-bit mantissa.
    Decimal rescaled(int scale) const;

    // Plain notation with exactly scale() digits after '.', e.g. "-1234.50".
    QString toString() const;
    double toDouble() const;

    // Exact results; the scale of a sum is the larger scale, of a product the sum of the
    // scales (rounded down to kMaxScale). Overflow throws std::overflow_error.
    Decimal operator+(const Decimal& other) const;
    Decimal operator-(const Decimal& other) const;
    Decimal operator*(const Decimal& other) const;
    Decimal operator-() const;
    Decimal& operator+=(const Decimal& other) { return *this = *this + other; }
    Decimal& operator-=(const Decimal& other) { return *this = *this - other; }

    // Compares values, not representations: 1.5 == 1.50.
    std::strong_ordering operator<=>(const Decimal& other) const;
    bool operator==(const Decimal& other) const { return (*this <=> other) == 0; }

private:
    std::int64_t m_mantissa = 0;
    int m_scale = 0;
};

}  // namespace core

Q_DECLARE_METATYPE(core::Decimal)
