#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <optional>

namespace core {

// The program's display settings, the same whatever the machine's locale: thousands ".",
// decimals ",", dates day.month.year ("dd.MM.yyyy"), times "HH:mm:ss". Every date and time
// display goes through these functions; numbers through NumberFormat.
inline const QString kDatePattern = QStringLiteral("dd.MM.yyyy");
inline const QString kTimePattern = QStringLiteral("HH:mm:ss");

// Makes Qt's own widgets (spin boxes, date editors, validators) follow the same settings by
// setting the process-wide default locale to Turkish.
void applyProcessDisplaySettings();

QString formatDate(const QDate& d);
QString formatTime(const QTime& t);
QString formatDateTime(const QDateTime& dt);
// Reads "dd.MM.yyyy" (also with "/" or "-" between the parts, and two-digit years as 20yy).
std::optional<QDate> parseDate(const QString& text);

}  // namespace core
