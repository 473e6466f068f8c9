#pragma once

#include <QString>
#include <vector>

namespace ui::gridtext {

// The Turkish case fold that the database's search expressions use: İ→i and I→ı first, then
// lower case, so "İSTANBUL", "istanbul" and "Istanbul" fold apart the Turkish way ("ıstanbul").
QString fold(const QString& text);

// Sort ranks of texts in the Turkish case-insensitive order (ç after c, ğ after g, ı before
// i, ö after o, ş after s, ü after u): ranks[i] belongs to texts[i]; texts that the order
// holds equal ("ALİ", "ali") get the same rank, and a lower rank sorts first. The order is
// QCollator's for the Turkish locale; see grid_text.cpp for how a million texts are ranked
// within the time a click on a header allows.
std::vector<int> rank(const std::vector<QString>& texts);

// The same order through QCollator sort keys only; the reference the fast path is held to.
std::vector<int> rankByCollator(const std::vector<QString>& texts);

// Whether the fast path is in use on this platform (its collator passed the self-check).
bool fastRankingAvailable();

}  // namespace ui::gridtext
