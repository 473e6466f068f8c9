#pragma once

#include <QString>
#include <stdexcept>
#include <vector>

namespace fb {

// An error from the database or from this layer. text() is what the user is shown: words of
// this program where it knows what happened (a conflict, a missing reference, a lost
// connection, a database held elsewhere, the database's own refusal), otherwise the server's
// own message text.
class DbError : public std::runtime_error {
  public:
    explicit DbError(const QString& text, std::vector<long> codes = {}, QString detail = {});

    const QString& text() const { return m_text; }
    // The engine's own full text where text() says it in other words (for a database exception
    // with its name and where it was raised); otherwise empty. Never shown to the user: it is
    // English and names the engine's internals.
    const QString& detail() const { return m_detail; }
    // Firebird's error codes (isc_*) in the order the server reported them; empty for
    // errors raised by this layer itself.
    const std::vector<long>& codes() const { return m_codes; }
    bool hasCode(long code) const;

    // Another transaction holds the row or the table (update conflict, lock conflict,
    // deadlock): the caller may retry or tell the user.
    bool isConflict() const;
    // The database file does not exist where it was asked for.
    bool isFileMissing() const;
    // The server cannot be reached or the connection to it broke (network, server stopped,
    // database shut down): nothing on this connection will work until it is opened again.
    bool isConnectionLost() const;

  private:
    QString m_text;
    std::vector<long> m_codes;
    QString m_detail;
};

}  // namespace fb
