#include "core/cp1254.h"

#include <algorithm>
#include <array>

namespace core::cp1254 {
namespace {

// Bytes 0x80 to 0xFF. Beyond 0x9F the code page equals Latin-1 except for the six Turkish
// letters Ğ İ Ş ğ ı ş, which replace Ð Ý Þ ð ý þ.
// clang-format off
constexpr std::array<char16_t, 128> kHighHalf = {
    // 0x80
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x008E, 0x008F,
    // 0x90
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x009E, 0x0178,
    // 0xA0
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,
    // 0xB0
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF,
    // 0xC0
    0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7,
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF,
    // 0xD0
    0x011E, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7,
    0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x0130, 0x015E, 0x00DF,
    // 0xE0
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7,
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF,
    // 0xF0
    0x011F, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7,
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x0131, 0x015F, 0x00FF,
};
// clang-format on

struct Mapping {
    char16_t unicode;
    unsigned char byte;
};

// The high half sorted by character, for encoding by binary search.
constexpr std::array<Mapping, 128> kByCharacter = [] {
    std::array<Mapping, 128> table{};
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i] = {kHighHalf[i], static_cast<unsigned char>(0x80 + i)};
    std::sort(table.begin(), table.end(),
              [](const Mapping& a, const Mapping& b) { return a.unicode < b.unicode; });
    return table;
}();

constexpr char kUnmappable = '?';

char encodeUnit(char16_t unit) {
    if (unit < 0x80) return static_cast<char>(unit);
    const auto it =
        std::lower_bound(kByCharacter.begin(), kByCharacter.end(), unit,
                         [](const Mapping& m, char16_t value) { return m.unicode < value; });
    if (it == kByCharacter.end() || it->unicode != unit) return kUnmappable;
    return static_cast<char>(it->byte);
}

}  // namespace

QString decode(QByteArrayView bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        *out++ = QChar(byte < 0x80 ? char16_t(byte) : kHighHalf[byte - 0x80]);
    }
    return text;
}

QByteArray encode(QStringView text) {
    QByteArray bytes(text.size(), Qt::Uninitialized);
    qsizetype written = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;  // one character outside the BMP, one replacement
            bytes[written++] = kUnmappable;
            continue;
        }
        bytes[written++] = c.isSurrogate() ? kUnmappable : encodeUnit(c.unicode());
    }
    bytes.truncate(written);
    return bytes;
}

}  // namespace core::cp1254
