#include <gtest/gtest.h>

#include <QCollator>
#include <random>

#include "core/qt_printers.h"
#include "ui/grid_text.h"

namespace {

using namespace ui::gridtext;

TEST(GridTextTest, FoldFollowsTheTurkishCasePairs) {
    const std::pair<const char*, const char*> cases[] = {
        {"İSTANBUL", "istanbul"},   {"ISPARTA", "ısparta"}, {"Iğdır", "ığdır"},
        {"ŞEKER ÇAY", "şeker çay"}, {"ÖZGÜR", "özgür"},     {"abc", "abc"},
    };
    for (const auto& [text, folded] : cases)
        EXPECT_EQ(fold(QString::fromUtf8(text)), QString::fromUtf8(folded)) << text;
}

TEST(GridTextTest, RanksFollowTheTurkishAlphabetAndIgnoreCase) {
    const std::vector<QString> texts = {"ilk", "ılık",  "İnce", "cam",  "Çay", "dağ", "ALİ",
                                        "ali", "Irmak", "gül",  "ğ",    "öz",  "ot",  "şu",
                                        "su",  "ün",    "uç",   "E-10", "E-2", ""};
    const std::vector<int> r = rank(texts);
    auto less = [&](size_t a, size_t b) { return r[a] < r[b]; };
    EXPECT_TRUE(less(3, 4));    // cam < Çay
    EXPECT_TRUE(less(1, 0));    // ılık < ilk
    EXPECT_TRUE(less(1, 8));    // ılık < Irmak (I is the capital of ı)
    EXPECT_TRUE(less(8, 2));    // Irmak < İnce
    EXPECT_TRUE(less(9, 10));   // gül < ğ
    EXPECT_TRUE(less(12, 11));  // ot < öz
    EXPECT_TRUE(less(14, 13));  // su < şu
    EXPECT_TRUE(less(16, 15));  // uç < ün
    EXPECT_TRUE(less(17, 18));  // E-10 < E-2: texts, not numbers
    EXPECT_TRUE(less(19, 3));   // the empty text first
    EXPECT_EQ(r[6], r[7]);      // ALİ and ali are the same text to the order
}

// The fast ranking must give the collator's own order for any text, including characters it
// does not cover itself.
TEST(GridTextTest, RanksEqualTheCollatorsOnRandomTexts) {
    EXPECT_TRUE(fastRankingAvailable());
    std::mt19937 random(42);
    for (const QString& alphabet :
         {QStringLiteral("aAbcCçÇdgğĞhıIiİoOöÖsSşŞuUüÜzZ -.,'0123456789/()&"),
          QStringLiteral("aeéEÉıIiİ -ßâ")}) {
        std::vector<QString> texts;
        for (int i = 0; i < 20000; ++i) {
            QString t;
            for (int n = std::uniform_int_distribution<int>(0, 7)(random); n > 0; --n)
                t += alphabet[std::uniform_int_distribution<int>(0,
                                                                 int(alphabet.size()) - 1)(random)];
            texts.push_back(t);
        }
        EXPECT_EQ(rank(texts), rankByCollator(texts)) << alphabet.toStdString();
    }
}

}  // namespace
