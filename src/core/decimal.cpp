/*
 * Implements Decimal, a fixed-point number kept as a 64-bit mantissa times 10^-scale, with the
 * scale between 0 and kMaxScale. Arithmetic and comparison first widen both mantissas to 128 bits
 * at a common scale. narrow() then turns any result that does not fit back into 64 bits into an
 * overflow_error. Whenever a scale drops, rounding goes through divRound, half away from zero.
 * parse() returns nullopt instead of throwing.
 */
#include "core/decimal.h"

#include <cmath>
#include <limits>

namespace core {
namespace {

using Wide = __int128;

constexpr Wide pow10(int n) {
    Wide r = 1;
    for (int i = 0; i < n; ++i) r *= 10;
    return r;
}

// Every arithmetic result passes through here, so it throws instead of wrapping around.
std::int64_t narrow(Wide v) {
    if (v > std::numeric_limits<std::int64_t>::max() ||
        v < std::numeric_limits<std::int64_t>::min())
        throw std::overflow_error("Sayı izin verilen aralığın dışında");
    return static_cast<std::int64_t>(v);
}

// Divides by 10^n, rounding half away from zero.
Wide divRound(Wide v, int n) {
    if (n <= 0) return v;
    const Wide d = pow10(n);
    Wide q = v / d;
    Wide r = v % d;
    if (r < 0) r = -r;
    // The rounding works on the magnitude. For -25 with n=1: q=-2 and r=5, and since 10>=10, q
    // becomes -3. For 24 with n=1, 8<10 leaves q at 2.
    if (r * 2 >= d) q += (v < 0) ? -1 : 1;
    return q;
}

void checkScale(int scale) {
    if (scale < 0 || scale > Decimal::kMaxScale)
        throw std::invalid_argument("Geçersiz ondalık basamak sayısı");
}

}  // namespace

// Every result is built through this constructor, so no Decimal ever holds a scale outside the
// allowed range.
Decimal::Decimal(std::int64_t mantissa, int scale) : m_mantissa(mantissa), m_scale(scale) {
    checkScale(scale);
}

std::optional<Decimal> Decimal::parse(QStringView text) {
    text = text.trimmed();
    if (text.isEmpty()) return std::nullopt;
    bool negative = false;
    qsizetype i = 0;
    if (text[0] == u'-' || text[0] == u'+') {
        negative = text[0] == u'-';
        ++i;
    }
    Wide mantissa = 0;
    int scale = 0;
    bool seenPoint = false;
    bool seenDigit = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'.') {
            if (seenPoint) return std::nullopt;
            seenPoint = true;
            continue;
        }
        // Any other character, such as a comma, a space inside the number or an exponent, rejects
        // the whole text.
        if (c < u'0' || c > u'9') return std::nullopt;
        seenDigit = true;
        if (seenPoint) {
            // Fractional digits beyond kMaxScale are rejected, not rounded.
            if (++scale > kMaxScale) return std::nullopt;
        }
        mantissa = mantissa * 10 + (c.unicode() - u'0');
        // The limit is max+1 so that the most negative value still parses; the positive limit is
        // checked after the sign is applied.
        if (mantissa > Wide(std::numeric_limits<std::int64_t>::max()) + 1) return std::nullopt;
    }
    // "", "-" and "." are rejected, while ".5" gives mantissa 5 at scale 1 and "5." gives 5 at
    // scale 0.
    if (!seenDigit) return std::nullopt;
    if (negative) mantissa = -mantissa;
    if (mantissa > std::numeric_limits<std::int64_t>::max()) return std::nullopt;
    return Decimal(static_cast<std::int64_t>(mantissa), scale);
}

Decimal Decimal::rescaled(int scale) const {
    checkScale(scale);
    if (scale == m_scale) return *this;
    // Raising the scale multiplies the mantissa: 1.5 (15, scale 1) at scale 3 becomes 1500. Too
    // large a result throws.
    if (scale > m_scale) return Decimal(narrow(Wide(m_mantissa) * pow10(scale - m_scale)), scale);
    // Lowering the scale rounds: 1.25 (125, scale 2) at scale 1 becomes 13, that is 1.3.
    return Decimal(narrow(divRound(m_mantissa, m_scale - scale)), scale);
}

QString Decimal::toString() const {
    const bool negative = m_mantissa < 0;
    // Through the wide type so that the most negative mantissa has a magnitude too.
    Wide magnitude = m_mantissa;
    if (negative) magnitude = -magnitude;
    QString digits = QString::number(static_cast<unsigned long long>(magnitude));
    if (m_scale > 0) {
        // Short digit strings are padded first: mantissa 5 at scale 3 becomes "0005", and then
        // "0.005".
        if (digits.size() <= m_scale) digits = QString(m_scale - digits.size() + 1, u'0') + digits;
        digits.insert(digits.size() - m_scale, u'.');
    }
    return negative ? u'-' + digits : digits;
}

double Decimal::toDouble() const {
    // The result is approximate, since the division is done in floating point.
    return static_cast<double>(m_mantissa) / std::pow(10.0, m_scale);
}

Decimal Decimal::operator+(const Decimal& other) const {
    // The result keeps the larger scale: 1.5 + 0.25 aligns 150 and 25 at scale 2, giving 1.75.
    const int s = std::max(m_scale, other.m_scale);
    const Wide a = Wide(m_mantissa) * pow10(s - m_scale);
    const Wide b = Wide(other.m_mantissa) * pow10(s - other.m_scale);
    return Decimal(narrow(a + b), s);
}

// Not *this + (-other): negating the most negative mantissa overflows even where the
// difference fits (-1 - min is max).
Decimal Decimal::operator-(const Decimal& other) const {
    const int s = std::max(m_scale, other.m_scale);
    const Wide a = Wide(m_mantissa) * pow10(s - m_scale);
    const Wide b = Wide(other.m_mantissa) * pow10(s - other.m_scale);
    return Decimal(narrow(a - b), s);
}

Decimal Decimal::operator-() const {
    if (m_mantissa == std::numeric_limits<std::int64_t>::min())
        throw std::overflow_error("Sayı izin verilen aralığın dışında");
    return Decimal(-m_mantissa, m_scale);
}

Decimal Decimal::operator*(const Decimal& other) const {
    // The product of two 64-bit mantissas is exact in 128 bits. Scales add, so 0.5 * 0.5 gives 25
    // at scale 2.
    Wide product = Wide(m_mantissa) * Wide(other.m_mantissa);
    int s = m_scale + other.m_scale;
    if (s > kMaxScale) {
        product = divRound(product, s - kMaxScale);
        s = kMaxScale;
    }
    return Decimal(narrow(product), s);
}

// Values are compared, not representations, so 1.50 and 1.5 compare equal.
std::strong_ordering Decimal::operator<=>(const Decimal& other) const {
    const int s = std::max(m_scale, other.m_scale);
    // Both sides fit in 128 bits: |mantissa| < 2^63 and 10^18 < 2^60.
    const Wide a = Wide(m_mantissa) * pow10(s - m_scale);
    const Wide b = Wide(other.m_mantissa) * pow10(s - other.m_scale);
    return a <=> b;
}

}  // namespace core
