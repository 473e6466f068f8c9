/*
 * Splits a total less its down payment into a dated installment plan. generateInstallments checks
 * the inputs, then gets each installment's amount from installmentAmount, which works in 128-bit
 * integers of cents with half-even rounding through divideHalfEven. The rounding rest goes to the
 * last installment. Due dates come from nextDue, which steps either by whole months onto a fixed
 * day or by a fixed number of days.
 */
#include "accounts/installments.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

namespace accounts {

namespace {

// Integer division rounding to the nearest quotient, a tie to the even one.
__int128 divideHalfEven(__int128 numerator, __int128 denominator) {
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    __int128 q = numerator / denominator;
    __int128 r = numerator % denominator;  // same sign as the numerator
    const __int128 twice = (r < 0 ? -r : r) * 2;
    // Example: 7/2 gives q 3 and twice 2; that equals the denominator and 3 is odd, so the result
    // is 4. 5/2 stays 2, and -7/2 gives -4.
    if (twice > denominator || (twice == denominator && (q % 2 != 0)))
        q += (numerator < 0) ? -1 : 1;
    return q;
}

__int128 power10(int n) {
    __int128 p = 1;
    while (n-- > 0) p *= 10;
    return p;
}

// In month mode, year and month are shared across calls and start from the first due's month, so
// `previous` is not read. A day past the month's end is cut, e.g. day 31 in a 30-day month gives
// the 30th.
QDate nextDue(const QDate& previous, const PlanInputs& in, int& year, int& month) {
    if (in.dayOfMonth) {
        if (++month > 12) {
            month = 1;
            ++year;
        }
        const int length = QDate(year, month, 1).daysInMonth();
        return QDate(year, month, std::min(*in.dayOfMonth, length));
    }
    return previous.addDays(in.interval);
}

}  // namespace

core::Decimal installmentAmount(const core::Decimal& remainder, int count) {
    if (count <= 0) throw std::invalid_argument("installment count must be positive");
    // In cents: remainder × 100 ÷ count, kept in integers so that a tie is exactly a tie.
    const int scale = remainder.scale();
    __int128 numerator = remainder.mantissa();
    __int128 denominator = count;
    // Example: 100.00 at scale 2 over 3 gives 10000/3, rounded to 3333 cents. At scale 4 the count
    // is scaled instead: 1000000/300.
    if (scale <= 2)
        numerator *= power10(2 - scale);
    else
        denominator *= power10(scale - 2);
    const __int128 cents = divideHalfEven(numerator, denominator);
    if (cents > INT64_MAX || cents < INT64_MIN) throw std::overflow_error("installment amount");
    return core::Decimal(std::int64_t(cents), 2);
}

PlanResult generateInstallments(const PlanInputs& in) {
    PlanResult result;
    // The count is checked before the total, so a count of 0 is refused even when there is no
    // total to split.
    if (in.count <= 0) {
        result.outcome = PlanOutcome::Refused;
        result.message = kCountMissing;
        return result;
    }
    if (in.total.sign() <= 0) return result;
    if (!in.firstDue.isValid()) {
        result.outcome = PlanOutcome::Refused;
        result.message = kFirstDueMissing;
        return result;
    }
    PlanInputs inputs = in;
    // A day below 1 falls back to stepping by days.
    if (inputs.dayOfMonth && *inputs.dayOfMonth < 1) inputs.dayOfMonth.reset();

    const core::Decimal remainder = inputs.total - inputs.downPayment;
    const core::Decimal amount = installmentAmount(remainder, inputs.count);
    // Example: 100.00 over 3 gives amount 33.33 and rest 0.01, so the last installment is 33.34.
    const core::Decimal rest = remainder - core::Decimal::fromInteger(inputs.count) * amount;

    QDate due = inputs.firstDue;
    int year = due.year();
    int month = due.month();
    result.plan.reserve(inputs.count);
    for (int k = 1; k <= inputs.count; ++k) {
        result.plan.append({due, k == inputs.count ? amount + rest : amount});
        due = nextDue(due, inputs, year, month);
    }
    result.outcome = PlanOutcome::Generated;
    return result;
}

}  // namespace accounts
