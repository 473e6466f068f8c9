#pragma once

#include <QString>
#include <optional>

namespace admin {

// Reads a password from the controlling terminal without echoing it. Empty when there is no
// terminal to ask.
std::optional<QString> askHidden(const QString& prompt);

}  // namespace admin
