/*
 * Turns a decimal amount into the Turkish words printed on receipts. plainDigits writes the
 * magnitude as lira and fraction digit strings, rounded to 15 significant digits. amountInWords
 * pads the lira part to 18 digits, reads it as six groups of three, and reads the kuruş from the
 * first two fraction digits. Index 0 of ones() and tens() is empty, so a zero digit adds no word
 * and an all-zero group gets no group name.
 */
#include "report/amount_in_words.h"

#include <array>

namespace report {
namespace {

constexpr int kSignificantDigits = 15;
constexpr int kLiraDigits = 18;

const std::array<QString, 10>& ones() {
    static const std::array<QString, 10> words = {QString(),
                                                  QStringLiteral("BİR"),
                                                  QStringLiteral("İKİ"),
                                                  QStringLiteral("ÜÇ"),
                                                  QStringLiteral("DÖRT"),
                                                  QStringLiteral("BEŞ"),
                                                  QStringLiteral("ALTI"),
                                                  QStringLiteral("YEDİ"),
                                                  QStringLiteral("SEKİZ"),
                                                  QStringLiteral("DOKUZ")};
    return words;
}

const std::array<QString, 10>& tens() {
    static const std::array<QString, 10> words = {QString(),
                                                  QStringLiteral("ON"),
                                                  QStringLiteral("YİRMİ"),
                                                  QStringLiteral("OTUZ"),
                                                  QStringLiteral("KIRK"),
                                                  QStringLiteral("ELLİ"),
                                                  QStringLiteral("ALTMIŞ"),
                                                  QStringLiteral("YETMİŞ"),
                                                  QStringLiteral("SEKSEN"),
                                                  QStringLiteral("DOKSAN")};
    return words;
}

int digitAt(const QString& s, qsizetype i) {
    return s.at(i).unicode() - u'0';
}

// Writes |amount| in plain notation with at most 15 significant digits. The digits and the
// power of ten they are multiplied by come straight from the mantissa, so no floating point
// step can change a digit.
void plainDigits(const core::Decimal& amount, QString& lira, QString& fraction) {
    // Negating in unsigned arithmetic gives even the most negative mantissa its magnitude without
    // signed overflow.
    const std::uint64_t magnitude = amount.mantissa() < 0
                                        ? std::uint64_t(0) - std::uint64_t(amount.mantissa())
                                        : std::uint64_t(amount.mantissa());
    QString digits = QString::number(magnitude);
    int exponent = -amount.scale();
    // Only the first dropped digit decides rounding. For example, mantissa 1234567890123456789 at
    // scale 2 drops four digits, and the 16th digit is 6. The kept digits become 123456789012346
    // with exponent 2, so lira is 12345678901234600.
    if (digits.size() > kSignificantDigits) {
        const int dropped = int(digits.size()) - kSignificantDigits;
        const bool roundUp = digitAt(digits, kSignificantDigits) >= 5;
        digits.truncate(kSignificantDigits);
        exponent += dropped;
        if (roundUp) {
            // The carry turns trailing 9s into 0s. If every digit was 9, a leading 1 is added, as
            // in 999999999999999 becoming 1000000000000000: sixteen digits, same value.
            qsizetype i = digits.size() - 1;
            while (i >= 0 && digits[i] == u'9') digits[i--] = u'0';
            if (i < 0)
                digits.prepend(u'1');
            else
                digits[i] = QChar(digits[i].unicode() + 1);
        }
    }
    if (exponent >= 0) {
        lira = digits + QString(exponent, u'0');
        fraction.clear();
        return;
    }
    // point is where the decimal point falls in digits. Mantissa 12345 at scale 2 gives point 3,
    // so lira is 123 and fraction is 45. Mantissa 5 at scale 3 gives point -2, so lira is 0 and
    // fraction is 005.
    const qsizetype point = digits.size() + exponent;
    if (point <= 0) {
        lira = QStringLiteral("0");
        fraction = QString(-point, u'0') + digits;
    } else {
        lira = digits.left(point);
        fraction = digits.mid(point);
    }
}

}  // namespace

QString amountInWords(const core::Decimal& amount) {
    QString lira, fraction;
    plainDigits(amount, lira, fraction);
    while (lira.size() > 1 && lira.startsWith(u'0')) lira.remove(0, 1);
    if (lira.size() > kLiraDigits) return QString();
    lira = lira.rightJustified(kLiraDigits, u'0');
    // Padding with 00 and then taking two characters truncates rather than rounds: fraction 5
    // gives 50, fraction 999 gives 99, and no fraction gives 00.
    const QString kurus = (fraction + QStringLiteral("00")).left(2);

    static const std::array<QString, 6> groupNames = {
        QStringLiteral("KATRİLYON"), QStringLiteral("TRİLYON"), QStringLiteral("MİLYAR"),
        QStringLiteral("MİLYON"),    QStringLiteral("BİN"),     QString()};
    QString liraWords;
    // g runs from KATRİLYON (digits 0-2) down to the units (digits 15-17). Because zero groups add
    // nothing, 2000005 reads İKİMİLYONBEŞ.
    for (int g = 0; g < 6; ++g) {
        const int h = digitAt(lira, g * 3), t = digitAt(lira, g * 3 + 1),
                  o = digitAt(lira, g * 3 + 2);
        QString words;
        if (h == 1)
            words += QStringLiteral("YÜZ");
        else if (h > 1)
            words += ones()[h] + QStringLiteral("YÜZ");
        words += tens()[t] + ones()[o];
        if (!words.isEmpty()) words += groupNames[g];
        // One thousand is "BİN", never "BİRBİN"; "YÜZBİRBİN" keeps its "BİR".
        if (g == 4 && words == QStringLiteral("BİRBİN")) words = QStringLiteral("BİN");
        liraWords += words;
    }
    const QString kurusWords = tens()[digitAt(kurus, 0)] + ones()[digitAt(kurus, 1)];
    // The sign comes from the amount itself, since the digit strings hold only the magnitude. A
    // zero amount gives ".TL / .Kr ".
    const bool negative = amount.sign() < 0 && !(liraWords.isEmpty() && kurusWords.isEmpty());
    return (negative ? QStringLiteral("EKSİ ") : QString()) + liraWords + QStringLiteral(".TL / ") +
           kurusWords + QStringLiteral(".Kr ");
}

}  // namespace report
