#pragma once

#include <QString>
#include <stdexcept>

namespace report {

// Every failure of the report library: an unreadable or newer template file, a template that
// names a dataset or field that is not bound, an expression that cannot be read. The text is
// the Turkish message shown to the user as it stands.
class ReportError : public std::runtime_error {
  public:
    explicit ReportError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

  private:
    QString m_message;
};

}  // namespace report
