#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <utility>

namespace reports {

// The date range of the report filter window that is open, for the report variables
// "Baslangic_Tarihi" and "Bitis_Tarihi". A filter window registers a provider of its two dates
// when it is shown and unregisters it when it closes; the variables read the provider when a
// report asks for them, so they give what the window shows at that moment.
using DateRangeProvider = std::function<std::pair<QDate, QDate>()>;

// Registers (or replaces) the provider of the window named name (names compared without
// regard to letter case). While several windows are open, the one registered last answers.
void registerFilterWindow(const QString& name, DateRangeProvider provider);
void unregisterFilterWindow(const QString& name);
// The dates of the open filter window; false when none is open.
bool openFilterDates(QDate* start, QDate* end);

// Registers a provider for as long as the object lives.
class FilterWindowRegistration {
  public:
    FilterWindowRegistration(QString name, DateRangeProvider provider);
    ~FilterWindowRegistration();
    FilterWindowRegistration(const FilterWindowRegistration&) = delete;
    FilterWindowRegistration& operator=(const FilterWindowRegistration&) = delete;

  private:
    QString m_name;
};

}  // namespace reports
