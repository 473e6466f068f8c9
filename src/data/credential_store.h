#pragma once

#include <QString>
#include <optional>

namespace data {

// The desktop's protected credential store (Secret Service, Windows Credential Manager,
// macOS Keychain) through QtKeychain, used synchronously: each call waits for its answer.
// Nothing here ever falls back to a file.
class CredentialStore {
  public:
    enum class Result { Ok, NotFound, Unavailable };

    explicit CredentialStore(QString service = QStringLiteral("Zarvo Stok"));

    Result read(const QString& key, QString* secret) const;
    Result write(const QString& key, const QString& secret) const;
    Result remove(const QString& key) const;
    // The last failure in Turkish, for a message to the user, and the store's own words for
    // it (a D-Bus error text, in English as a rule), to follow as the detail.
    QString lastError() const { return m_lastError; }
    QString lastDetail() const { return m_lastDetail; }

  private:
    QString m_service;
    mutable QString m_lastError;
    mutable QString m_lastDetail;
};

}  // namespace data
