/*
 * Checks that report::amountInWords spells a core::Decimal as uppercase Turkish words for lira and
 * kuruş, first with a table of amounts and their exact texts, then with the two extremes of the
 * int64 mantissa. The table shows that a zero part is written as nothing before ".TL" or ".Kr" and
 * that a sign becomes "EKSİ ". It also shows that any amount whose size reaches 10^18 gives an
 * empty string, for example 999999999999999999, which rounds up to 10^18.
 */
#include <gtest/gtest.h>

#include <limits>

#include "../core/qt_printers.h"
#include "report/amount_in_words.h"

namespace {

// Parses a table literal, and any text the parser refuses throws, so a bad amount in the table
// makes the test fail loudly.
core::Decimal dec(const char* text) {
    const auto value = core::Decimal::parse(QString::fromLatin1(text));
    if (!value) throw std::invalid_argument(text);
    return *value;
}

TEST(AmountInWords, WritesTurkishWords) {
    struct Case {
        const char* amount;
        const char* words;
    };
    const Case cases[] = {
        {"1250.75", "BİNİKİYÜZELLİ.TL / YETMİŞBEŞ.Kr "},
        {"100", "YÜZ.TL / .Kr "},
        {"1000000", "BİRMİLYON.TL / .Kr "},
        {"101000", "YÜZBİRBİN.TL / .Kr "},
        {"-5.05", "EKSİ BEŞ.TL / BEŞ.Kr "},
        {"0", ".TL / .Kr "},
        {"0.00", ".TL / .Kr "},
        {"1001", "BİNBİR.TL / .Kr "},
        {"1100.5", "BİNYÜZ.TL / ELLİ.Kr "},
        {"2000", "İKİBİN.TL / .Kr "},
        {"0.5", ".TL / ELLİ.Kr "},
        {"11.10", "ONBİR.TL / ON.Kr "},
        // Kuruş are cut, not rounded: the third decimal is dropped.
        {"12.349", "ONİKİ.TL / OTUZDÖRT.Kr "},
        {"12.999", "ONİKİ.TL / DOKSANDOKUZ.Kr "},
        {"1000001001", "BİRMİLYARBİNBİR.TL / .Kr "},
        {"999999999999999999", ""},  // 15 digits rounded up to 10^18
        {"123456789012345",
         "YÜZYİRMİÜÇTRİLYONDÖRTYÜZELLİALTIMİLYARYEDİYÜZSEKSENDOKUZMİLYONONİKİBİNÜÇYÜZKIRKBEŞ.TL / "
         ".Kr "},
        // 15 significant digits, the 15th rounded: the sixteenth digit lifts the kuruş.
        {"1234567890123.456",
         "BİRTRİLYONİKİYÜZOTUZDÖRTMİLYARBEŞYÜZALTMIŞYEDİMİLYONSEKİZYÜZDOKSANBİNYÜZYİRMİÜÇ.TL / "
         "KIRKALTI.Kr "},
        {"0.999999999999999999", "BİR.TL / .Kr "},
        {"1234567890123456789", ""},
        {"-1000000000000000000", ""},
        {"999999999999999",
         "DOKUZYÜZDOKSANDOKUZTRİLYONDOKUZYÜZDOKSANDOKUZMİLYARDOKUZYÜZDOKSANDOKUZMİLYONDOKUZYÜZDOKSA"
         "NDOKUZBİNDOKUZYÜZDOKSANDOKUZ.TL / .Kr "},
        {"100000000000000000", "YÜZKATRİLYON.TL / .Kr "},
        // A negative amount whose words are empty is not printed as "EKSİ".
        {"-0.001", ".TL / .Kr "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(report::amountInWords(dec(c.amount)), QString::fromUtf8(c.words)) << c.amount;
}

// The int64 minimum as the mantissa has a magnitude of 9223372036854775808, which is past 10^18,
// so with 0 as the second argument the result must be empty. With 2 it is about 9.2 × 10^16, which
// is in range, so it must still begin with "EKSİ ".
TEST(AmountInWords, SmallestMantissaIsRefusedNotOverflowed) {
    const core::Decimal smallest(std::numeric_limits<std::int64_t>::min(), 0);
    EXPECT_EQ(report::amountInWords(smallest), QString());
    const core::Decimal scaled(std::numeric_limits<std::int64_t>::min(), 2);
    EXPECT_EQ(report::amountInWords(scaled).left(5), QStringLiteral("EKSİ "));
}

}  // namespace
