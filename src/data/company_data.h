#pragma once

#include <QObject>
#include <QTimer>
#include <QString>
#include <map>
#include <memory>

#include "data/row_set.h"
#include "fb/database.h"
#include "fb/statement.h"

namespace data {

// The company data module (Frm_DataModule): the one connection to the open company database,
// its two long-lived transactions and every shared row set the windows bind to by name.
// Created at program start without a connection; connect() opens the database and builds the
// row sets, disconnect() commits both transactions and closes it.
class CompanyData : public QObject {
    Q_OBJECT
public:
    explicit CompanyData(QObject* parent = nullptr);
    ~CompanyData() override;

    // Closes the connection if it is open and opens the database at params.path.
    void connectTo(const fb::ConnectParams& params);
    // Commits both transactions (rows written but neither saved nor discarded stay) and
    // closes the connection.
    void disconnect();
    // Rolls back what is open and closes the connection, never throwing: the way out when the
    // program is made to end (a signal, a lost display) rather than closed.
    void abandon() noexcept;
    bool isConnected() const;
    QString databasePath() const;
    // After the connection broke: opens the same database again and moves both transactions
    // and every row set onto the new connection, keeping what the windows show and the row
    // being edited with its typed values (see RowSet::reattach). What was written but not
    // saved in the broken connection was taken back by the server; the count of such rows,
    // besides the ones put back in editing, is returned. Throws, changing nothing, while the
    // database cannot be reached.
    int reconnect();

    // Replacing the open company's database (a restore from a backup): letGo() drops what is
    // unsaved and closes the connection, keeping every row set; moveTo() opens the database at
    // params (of this program's schema version) and reads every open list again from it. A
    // replacement that failed calls moveTo() with the old database.
    void letGo();
    void moveTo(const fb::ConnectParams& params);
    const fb::ConnectParams& params() const { return m_params; }

    fb::Database& IBDatabase();
    // Movements, trade records, lists, lookups, reports and Tbl_Tmp.
    fb::Transaction& IBTransaction();
    // Maintenance of cards, groups and definitions, and Tbl_Tmp1.
    fb::Transaction& IBTransaction1();

    // A shared row set by its name ("Tbl_Cari_Hareket"); throws for an unknown name.
    RowSet& rowSet(const QString& name) const;
    bool hasRowSet(const QString& name) const;
    QStringList rowSetNames() const;

    // Scratch statements for one-off queries: Tbl_Tmp on IBTransaction, Tbl_Tmp1 on
    // IBTransaction1.
    std::unique_ptr<fb::Statement> Tbl_Tmp(const QString& sql);
    std::unique_ptr<fb::Statement> Tbl_Tmp1(const QString& sql);

    // Save: post the row being edited, then commit the row set's transaction retaining.
    void save(RowSet& rowSet);
    // Discard: cancel the row set's pending changes, then roll its transaction back retaining.
    void discard(RowSet& rowSet);

    // Both transactions are long-lived, and a transaction that stays open keeps the database
    // from collecting the old versions of every record changed since it began. So, whenever
    // neither holds a written change (hasChanges) nor a row being edited, its current part is
    // committed (retaining its cursors and what every list shows): a program left open all day
    // on a list never holds the others back. Runs from a timer while connected.
    void releaseIdleTransactions();
    static constexpr int kIdleReleaseMs = 30'000;
    void setIdleReleaseInterval(int ms);

    // Reads PARA_ONDALIK and MIKTAR_ONDALIK of Tbl_Tanimlar's current row into the shared
    // money and quantity formats; a value outside their table leaves a format as it was.
    void applyFormats();

private:
    void buildRowSets();
    RowSet& add(fb::Transaction& tr, RowSetDef def);
    void attachBehaviours();
    void warnOnDuplicateDocumentNumber(RowSet& movements);

    std::unique_ptr<fb::Database> m_db;
    fb::ConnectParams m_params;
    std::unique_ptr<fb::Transaction> m_tr;
    std::unique_ptr<fb::Transaction> m_tr1;
    std::map<QString, std::unique_ptr<RowSet>> m_rowSets;
    QTimer* m_idleRelease = nullptr;
};

// Opens params again in place of db, the reconnection of both data modules; returns the old
// attachment, closed on this side.
std::unique_ptr<fb::Database> reopenDatabase(std::unique_ptr<fb::Database>& db, const fb::ConnectParams& params);

// Text of the document-number warning.
inline const QString kDuplicateDocumentNumber = QStringLiteral("Evrak No Daha Önce Giriş Yapılmış !");

}  // namespace data
