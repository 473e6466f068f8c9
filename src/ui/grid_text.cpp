#include "ui/grid_text.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>
#include <array>
#include <cstring>
#include <numeric>
#include <random>

// Ranking a million texts through QCollator sort keys takes about two seconds here: making the
// keys is quick, but sorting them means twenty million comparisons of keys scattered over the
// heap. Nearly every text of the program's lists is made of printable ASCII and the Turkish
// letters, and for those characters the collator's order is a plain lexicographic order of
// per-character weights (the Turkish tailoring has no contractions or expansions among them,
// and case differences vanish at the strength used). So the weights of those characters are
// learnt once from the collator itself, a sample of strings checks that the collator really
// orders them that way, and texts are then ranked by comparing their weight bytes: a fifth of
// the time. Any text with another character (é, ß, a combining accent) sends the whole set
// back to the collator's own sort keys.

namespace ui::gridtext {
namespace {

const QCollator& turkishCollator() {
    static const QCollator collator = [] {
        QCollator c{QLocale(QLocale::Turkish, QLocale::Turkey)};
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator;
}

constexpr char16_t kTurkishLetters[] = {u'ç', u'Ç', u'ğ', u'Ğ', u'ı', u'İ',
                                        u'ö', u'Ö', u'ş', u'Ş', u'ü', u'Ü'};
constexpr int kTableSize = 0x160;  // up to ş (U+015F)

struct FastOrder {
    bool usable = false;
    std::array<quint8, kTableSize> weight{};  // 0: not covered
};

int sign(int v) {
    return (v > 0) - (v < 0);
}

int compareWeights(const FastOrder& order, const QString& a, const QString& b) {
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const int d = int(order.weight[a[i].unicode()]) - int(order.weight[b[i].unicode()]);
        if (d != 0) return sign(d);
    }
    return sign(int(a.size() - b.size()));
}

// Strings over small random alphabets share prefixes often, which is where an order that
// skips punctuation or weighs whole words would disagree with a per-character one.
bool agreesWithCollator(const FastOrder& order, const std::vector<QChar>& chars) {
    const QCollator& collator = turkishCollator();
    const std::pair<const char16_t*, const char16_t*> probes[] = {
        {u"a-b", u"ab"}, {u"a b", u"ab"}, {u"ab", u"a"}, {u"I", u"i"},      {u"ı", u"I"},
        {u"İ", u"i"},    {u"ç", u"d"},    {u"c", u"ç"},  {u"E-10", u"E-2"}, {u"a'c", u"ab"},
    };
    for (const auto& [a, b] : probes) {
        const QString x = QString::fromUtf16(a), y = QString::fromUtf16(b);
        if (sign(collator.compare(x, y)) != compareWeights(order, x, y)) return false;
    }
    std::mt19937 random(1254);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    for (int trial = 0; trial < 4000; ++trial) {
        const QChar alphabet[3] = {chars[pick(int(chars.size()))], chars[pick(int(chars.size()))],
                                   chars[pick(int(chars.size()))]};
        auto make = [&] {
            QString s;
            for (int i = pick(5); i > 0; --i) s += alphabet[pick(3)];
            return s;
        };
        const QString x = make(), y = make();
        if (sign(collator.compare(x, y)) != compareWeights(order, x, y)) return false;
    }
    return true;
}

FastOrder buildFastOrder() {
    std::vector<QChar> chars;
    for (char16_t c = 0x20; c < 0x7f; ++c) chars.emplace_back(c);
    for (char16_t c : kTurkishLetters) chars.emplace_back(c);
    const QCollator& collator = turkishCollator();
    auto less = [&](QChar a, QChar b) { return collator.compare(QString(a), QString(b)) < 0; };
    std::vector<QChar> sorted = chars;
    std::stable_sort(sorted.begin(), sorted.end(), less);

    FastOrder order;
    int weight = 1;
    for (size_t i = 0; i < sorted.size(); ++i) {
        if (i > 0 && collator.compare(QString(sorted[i - 1]), QString(sorted[i])) != 0) ++weight;
        if (weight > 255) return {};
        order.weight[sorted[i].unicode()] = quint8(weight);
    }
    order.usable = agreesWithCollator(order, chars);
    return order;
}

const FastOrder& fastOrder() {
    static const FastOrder order = buildFastOrder();
    return order;
}

// The weight bytes of every text in one buffer; false when a text holds a character that the
// table does not cover.
struct WeightKeys {
    std::vector<quint8> bytes;
    std::vector<quint32> offset;  // texts.size() + 1 entries
};

bool buildWeightKeys(const FastOrder& order, const std::vector<QString>& texts, WeightKeys* keys) {
    size_t total = 0;
    for (const QString& t : texts) total += size_t(t.size());
    keys->bytes.resize(total);
    keys->offset.resize(texts.size() + 1);
    size_t at = 0;
    for (size_t i = 0; i < texts.size(); ++i) {
        keys->offset[i] = quint32(at);
        for (QChar c : texts[i]) {
            const char16_t u = c.unicode();
            const quint8 w = u < kTableSize ? order.weight[u] : 0;
            if (w == 0) return false;
            keys->bytes[at++] = w;
        }
    }
    keys->offset[texts.size()] = quint32(at);
    return true;
}

struct KeyRef {
    quint64 prefix;  // the first eight weights, big-endian, zero-padded
    quint32 offset;
    quint32 length;
    int index;
};

int compareRest(const WeightKeys& keys, const KeyRef& a, const KeyRef& b) {
    if (a.length <= 8 || b.length <= 8) return sign(int(a.length) - int(b.length));
    const quint32 n = std::min(a.length, b.length) - 8;
    const int d = std::memcmp(&keys.bytes[a.offset + 8], &keys.bytes[b.offset + 8], n);
    if (d != 0) return sign(d);
    return sign(int(a.length) - int(b.length));
}

std::vector<int> rankByWeights(const WeightKeys& keys, size_t count) {
    std::vector<KeyRef> refs(count);
    for (size_t i = 0; i < count; ++i) {
        const quint32 off = keys.offset[i], len = keys.offset[i + 1] - off;
        quint64 prefix = 0;
        for (quint32 k = 0; k < 8; ++k)
            prefix = (prefix << 8) | (k < len ? keys.bytes[off + k] : 0);
        refs[i] = {prefix, off, len, int(i)};
    }
    auto compare = [&](const KeyRef& a, const KeyRef& b) {
        if (a.prefix != b.prefix) return a.prefix < b.prefix ? -1 : 1;
        return compareRest(keys, a, b);
    };
    std::sort(refs.begin(), refs.end(), [&](const KeyRef& a, const KeyRef& b) {
        const int c = compare(a, b);
        return c != 0 ? c < 0 : a.index < b.index;
    });
    std::vector<int> ranks(count);
    int rank = 0;
    for (size_t i = 0; i < count; ++i) {
        if (i > 0 && compare(refs[i - 1], refs[i]) != 0) ++rank;
        ranks[size_t(refs[i].index)] = rank;
    }
    return ranks;
}

}  // namespace

QString fold(const QString& text) {
    // Most texts hold no I or İ: lowering them is all there is to do (and a text that is
    // lower case already comes back shared, without a copy).
    if (!text.contains(u'I') && !text.contains(u'İ')) return text.toLower();
    QString s = text;
    for (QChar& c : s) {
        if (c == u'İ')
            c = u'i';
        else if (c == u'I')
            c = u'ı';
    }
    return s.toLower();
}

std::vector<int> rankByCollator(const std::vector<QString>& texts) {
    const QCollator& collator = turkishCollator();
    std::vector<QCollatorSortKey> keys;
    keys.reserve(texts.size());
    for (const QString& t : texts) keys.push_back(collator.sortKey(t));
    std::vector<int> byOrder(texts.size());
    std::iota(byOrder.begin(), byOrder.end(), 0);
    std::stable_sort(byOrder.begin(), byOrder.end(),
                     [&](int a, int b) { return keys[size_t(a)].compare(keys[size_t(b)]) < 0; });
    std::vector<int> ranks(texts.size());
    int rank = 0;
    for (size_t i = 0; i < byOrder.size(); ++i) {
        if (i > 0 && keys[size_t(byOrder[i - 1])].compare(keys[size_t(byOrder[i])]) != 0) ++rank;
        ranks[size_t(byOrder[i])] = rank;
    }
    return ranks;
}

bool fastRankingAvailable() {
    return fastOrder().usable;
}

std::vector<int> rank(const std::vector<QString>& texts) {
    const FastOrder& order = fastOrder();
    if (order.usable) {
        WeightKeys keys;
        if (buildWeightKeys(order, texts, &keys)) return rankByWeights(keys, texts.size());
    }
    return rankByCollator(texts);
}

}  // namespace ui::gridtext
