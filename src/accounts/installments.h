#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

#include "core/decimal.h"

namespace accounts {

// What the installment generator splits and how it dates the parts.
struct PlanInputs {
    core::Decimal total;        // "Taksit Tutarı"
    core::Decimal downPayment;  // "Peşinat"
    QDate firstDue;             // "İlk Taksit Tarihi"
    // "Her Ayın": the day of the month every installment after the first falls on (cut to the
    // month's last day). Empty, and any value below 1, means no day of the month: the
    // installments are then "Vade Aralığı" days apart. A day below 1 cannot be meant as a day
    // of the month, and stepping by days is what an empty field gives, so that is what the
    // user gets rather than an impossible date.
    std::optional<int> dayOfMonth;
    int interval = 30;  // "Vade Aralığı", days
    int count = 0;      // "Taksit Adedi"
};

struct Installment {
    QDate due;
    core::Decimal amount;
    bool operator==(const Installment&) const = default;
};
using InstallmentPlan = QList<Installment>;

// Refused: the user is told `message` and the plan stays as it was. Unchanged: nothing to
// split (no total); the plan stays as it was without a word. Generated: `plan` replaces it.
enum class PlanOutcome { Refused, Unchanged, Generated };

struct PlanResult {
    PlanOutcome outcome = PlanOutcome::Unchanged;
    QString message;
    InstallmentPlan plan;
};

inline const QString kCountMissing = QStringLiteral("Taksit adedi giriniz.");
inline const QString kFirstDueMissing = QStringLiteral("İlk taksit tarihini giriniz.");

// Splits the total less the down payment into `count` installments: each the remainder ÷ count
// rounded to cents with ties to the even cent (whatever the company's money decimals), the
// rounding rest added to the last one. The first falls on the first due date, each later one a
// month (on the chosen day) or `interval` days after the one before. A remainder of zero or
// below is split all the same.
PlanResult generateInstallments(const PlanInputs& inputs);

// The remainder ÷ count rounded to two decimals, ties to even.
core::Decimal installmentAmount(const core::Decimal& remainder, int count);

}  // namespace accounts
