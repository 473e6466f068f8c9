#include <gtest/gtest.h>

#include "core/cp1254.h"
#include "qt_printers.h"

namespace {

using core::cp1254::decode;
using core::cp1254::encode;

struct CodePoint {
    char16_t unicode;
    unsigned char byte;
};

// Taken from the code page's definition: the Turkish letters, the specials of 0x80-0x9F and
// the ends of each range.
constexpr CodePoint kCodePage[] = {
    {u'A', 0x41},   {0x007F, 0x7F}, {0x20AC, 0x80}, {0x201A, 0x82}, {0x0192, 0x83}, {0x2026, 0x85},
    {0x2030, 0x89}, {0x0160, 0x8A}, {0x0152, 0x8C}, {0x2018, 0x91}, {0x2019, 0x92}, {0x201C, 0x93},
    {0x201D, 0x94}, {0x2013, 0x96}, {0x2014, 0x97}, {0x02DC, 0x98}, {0x2122, 0x99}, {0x0161, 0x9A},
    {0x0153, 0x9C}, {0x0178, 0x9F}, {0x00A0, 0xA0}, {0x00C7, 0xC7}, {0x011E, 0xD0}, {0x00D6, 0xD6},
    {0x00DC, 0xDC}, {0x0130, 0xDD}, {0x015E, 0xDE}, {0x00DF, 0xDF}, {0x00E7, 0xE7}, {0x011F, 0xF0},
    {0x00F6, 0xF6}, {0x00FC, 0xFC}, {0x0131, 0xFD}, {0x015F, 0xFE}, {0x00FF, 0xFF},
};

TEST(Cp1254, MapsCharactersToTheCodePageBytes) {
    for (const CodePoint& point : kCodePage) {
        const QString text(QChar(point.unicode));
        const QByteArray byte(1, static_cast<char>(point.byte));
        EXPECT_EQ(encode(text), byte) << "U+" << std::hex << int(point.unicode);
        EXPECT_EQ(decode(byte), text) << "byte 0x" << std::hex << int(point.byte);
    }
}

TEST(Cp1254, TurkishLettersRoundTrip) {
    const QString letters = QStringLiteral("ÇĞİÖŞÜçğıöşü");
    const QByteArray bytes("\xC7\xD0\xDD\xD6\xDE\xDC\xE7\xF0\xFD\xF6\xFE\xFC");
    EXPECT_EQ(encode(letters), bytes);
    EXPECT_EQ(decode(bytes), letters);
}

TEST(Cp1254, EveryByteSurvivesDecodingAndEncoding) {
    QByteArray all;
    for (int b = 0; b < 256; ++b) all.append(static_cast<char>(b));
    const QString text = decode(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(encode(text), all);
    // The bytes the code page leaves unassigned come back as C1 controls, as on Windows.
    EXPECT_EQ(text[0x81], QChar(0x0081));
    EXPECT_EQ(text[0x9E], QChar(0x009E));
}

TEST(Cp1254, CharactersOutsideTheCodePageBecomeOneQuestionMarkEach) {
    // Ð Ý Þ ð ý þ are Latin-1 but not Windows-1254: their places hold Ğ İ Ş ğ ı ş.
    EXPECT_EQ(encode(u"\u00D0\u00DD\u00DE\u00F0\u00FD\u00FE"), QByteArray("??????"));
    EXPECT_EQ(encode(u"a\u0259b"), QByteArray("a?b"));                   // ə
    EXPECT_EQ(encode(QStringLiteral("x😀y")), QByteArray("x?y"));         // a surrogate pair
    EXPECT_EQ(encode(QString(QChar(0xD800)) + u'z'), QByteArray("?z"));  // a lone surrogate
    EXPECT_EQ(encode(u""), QByteArray());
}

}  // namespace
