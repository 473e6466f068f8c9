#pragma once

#include <QObject>
#include <QTimer>
#include <memory>

#include "data/row_set.h"
#include "fb/database.h"

namespace data {

// The registry data module (Frm_DataModule_Firma): the connection to FIRMA.FDB, its one
// transaction and its four row sets. After a login, Tbl_Firmalar stands on the logged-in
// company and Tbl_Kullanicilar on the logged-in user, for as long as the program runs.
class RegistryData : public QObject {
    Q_OBJECT
public:
    explicit RegistryData(QObject* parent = nullptr);
    ~RegistryData() override;

    // Closes the connection if it is open and opens the registry at params.path.
    void connectTo(const fb::ConnectParams& params);
    // Ends the connection, committing the registry transaction.
    void disconnect();
    // Rolls back what is open and closes the connection, never throwing: the way out when the
    // program is made to end (a signal, a lost display) rather than closed.
    void abandon() noexcept;
    bool isConnected() const;
    // As CompanyData::reconnect. The row sets keep their rows and current rows as they are
    // (the logged-in company and user stay where they stand).
    int reconnect();

    fb::Transaction& transaction();
    RowSet& Tbl_Firma_Tanim();
    RowSet& Tbl_Kullanici();
    RowSet& Tbl_Firmalar();
    RowSet& Tbl_Kullanicilar();

    // The logged-in company's and user's registry values (null before a login).
    fb::Value company(const QString& column) const;
    fb::Value user(const QString& column) const;
    bool isLoggedIn() const { return m_loggedIn; }
    void setLoggedIn(bool on) { m_loggedIn = on; }

    // The administrator check: the logged-in user's YONETICI read afresh, "True" exactly; a
    // logged-in user whose row is gone keeps the right it was last read with.
    bool isAdministrator() const;
    // Shows "Giriş Yetkiniz Yok !" (caption "Uyarı", warning icon) when the user is no
    // administrator; the guarded action runs only when this returns true.
    bool checkAdministrator() const;

    // As CompanyData::releaseIdleTransactions: commits the registry transaction while nothing
    // is written, edited or being read, from a timer while connected.
    void releaseIdleTransaction();

private:
    RowSet& get(const std::unique_ptr<RowSet>& rs) const;

    std::unique_ptr<fb::Database> m_db;
    fb::ConnectParams m_params;
    std::unique_ptr<fb::Transaction> m_tr;
    std::unique_ptr<RowSet> m_firmaTanim, m_kullanici, m_firmalar, m_kullanicilar;
    bool m_loggedIn = false;
    QTimer* m_idleRelease = nullptr;
};

inline const QString kNoRight = QStringLiteral("Giriş Yetkiniz Yok !");

}  // namespace data
