/*
 * Keeps a process-wide list of date-range providers keyed by case-folded window name. Registering
 * removes any entry of that name and appends, so the newest window is last and answers
 * openFilterDates; FilterWindowRegistration ties both calls to an object's lifetime.
 */
#include "reports/filter_dates.h"

#include <vector>

namespace reports {

namespace {

struct Registered {
    QString key;
    DateRangeProvider provider;
};

std::vector<Registered>& registered() {
    static std::vector<Registered> list;
    return list;
}

QString keyOf(const QString& name) {
    return name.toCaseFolded();
}

}  // namespace

void registerFilterWindow(const QString& name, DateRangeProvider provider) {
    // Removing first keeps one entry per name and moves a re-registered window to the end.
    unregisterFilterWindow(name);
    registered().push_back({keyOf(name), std::move(provider)});
}

void unregisterFilterWindow(const QString& name) {
    auto& list = registered();
    const QString key = keyOf(name);
    std::erase_if(list, [&key](const Registered& r) { return r.key == key; });
}

bool openFilterDates(QDate* start, QDate* end) {
    const auto& list = registered();
    // An empty provider counts as no open window.
    if (list.empty() || !list.back().provider) return false;
    const auto [s, e] = list.back().provider();
    if (start) *start = s;
    if (end) *end = e;
    return true;
}

FilterWindowRegistration::FilterWindowRegistration(QString name, DateRangeProvider provider)
    : m_name(std::move(name)) {
    registerFilterWindow(m_name, std::move(provider));
}

FilterWindowRegistration::~FilterWindowRegistration() {
    unregisterFilterWindow(m_name);
}

}  // namespace reports
