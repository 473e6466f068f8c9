#pragma once

#include <QString>

#include "core/decimal.h"

namespace report {

// The amount in Turkish words as receipts print it: capital letters, the words of each part
// written together, "<lira words>.TL / <kuruş words>.Kr ". The amount is first cut to 15
// significant digits (the 15th rounded half away from zero), as the figure printed beside it
// is; kuruş are the first two decimals of that, further decimals dropped, not rounded.
// "EKSİ " precedes a negative amount, unless its words are empty (-0.001 reads as zero).
//
// Amounts of 10^18 lira or more do not fit the six groups of three digits (up to
// "KATRİLYON"). Such an amount cannot be a real receipt, and words for only part of it would
// state a different sum on a signed paper, so the result is then an empty string: the
// receipt shows no words rather than wrong ones.
QString amountInWords(const core::Decimal& amount);

}  // namespace report
