/*
 * Opens the registry database, refuses a newer schema and upgrades an older one, then builds one
 * transaction and four row sets over it. Tbl_Firma_Tanim and Tbl_Kullanici are editable;
 * Tbl_Firmalar and Tbl_Kullanicilar have no table or key, so they are read-only, and company() and
 * user() read their current rows once logged in. A timer commits the transaction while it is idle.
 * disconnect() and abandon() drop the row sets before the transaction and the database they depend
 * on.
 */
#include "data/registry_data.h"

#include "core/dialogs.h"
#include "data/schema.h"
#include "data/schema_upgrade.h"
#include "data/company_data.h"
#include "fb/statement.h"

namespace data {
namespace {

// Columns the company row set writes; the key ID is skipped by the write even if listed.
const QStringList kFirmaWritten = {
    QStringLiteral("FIRMA_KODU"),   QStringLiteral("UNVANI"),      QStringLiteral("ADRES_1"),
    QStringLiteral("ADRES_2"),      QStringLiteral("ILCE"),        QStringLiteral("IL"),
    QStringLiteral("POSTA_KODU"),   QStringLiteral("TELEFON_1"),   QStringLiteral("TELEFON_2"),
    QStringLiteral("FAKS"),         QStringLiteral("GSM"),         QStringLiteral("VERGI_DAIRESI"),
    QStringLiteral("VERGI_NO"),     QStringLiteral("WEB_ADRESI"),  QStringLiteral("EMAIL_ADRESI"),
    QStringLiteral("OZEL_ALAN_1"),  QStringLiteral("OZEL_ALAN_2"), QStringLiteral("OZEL_ALAN_3"),
    QStringLiteral("OZEL_ALAN_4"),  QStringLiteral("NOTLAR"),      QStringLiteral("DATA_YOL"),
};

const QStringList kKullaniciWritten = {
    QStringLiteral("KULLANICI_ADI"), QStringLiteral("SIFRE"), QStringLiteral("YONETICI"),
    QStringLiteral("EKLE"),          QStringLiteral("DEGISTIR"), QStringLiteral("SIL"),
    QStringLiteral("INCELE"),
};

}  // namespace

RegistryData::RegistryData(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("Frm_DataModule_Firma"));
}

// disconnect() may throw from the commit or the close, and no exception may leave the destructor.
RegistryData::~RegistryData() {
    try {
        disconnect();
    } catch (...) {
        // Nobody is left to tell at destruction.
    }
}

void RegistryData::connectTo(const fb::ConnectParams& params) {
    // If the attach or the schema step throws below, the object stays disconnected: m_db is set
    // only after every check passes.
    disconnect();
    auto db = std::make_unique<fb::Database>(fb::Database::attach(params));
    // No user is known before the registry is read, so its steps are run by the first program
    // that opens it alone: they add (a table, a column, an index) or move a column to another
    // collation, and change no value.
    const SchemaCheck check = checkSchema(*db, Schema::Registry);
    if (check.isNewer())
        throw fb::DbError(newerSchemaText(QStringLiteral("Firma kayıtlarının veri tabanı (FIRMA.FDB)"), check));
    if (check.isOlder()) {
        try {
            upgradeSchema(*db, Schema::Registry);
        } catch (const fb::DbError& e) {
            throw fb::DbError(QStringLiteral("Firma kayıtlarının veri tabanı (FIRMA.FDB) bu programın "
                                             "sürümüne yükseltilemedi: %1")
                                  .arg(e.text()),
                              e.codes(), e.detail());
        }
    }
    // check was taken before any upgrade, so a database upgraded just now skips this step until
    // its next connection.
    if (check.isCurrent()) dropRetiredCollations(*db);
    m_db = std::move(db);
    // Kept so that reconnect() can open the same database again.
    m_params = params;
    keepOpenOnServer(*m_db);
    m_tr = std::make_unique<fb::Transaction>(*m_db);
    // Both editable row sets draw their new IDs from this one generator.
    const QString gen = QStringLiteral("GEN_FIRMA_TANIM_ID");
    m_firmaTanim = std::make_unique<RowSet>(
        *m_tr, RowSetDef{QStringLiteral("Tbl_Firma_Tanim"), QStringLiteral("select * from FIRMA_TANIM"),
                         QStringLiteral("FIRMA_TANIM"), QStringLiteral("ID"), gen, kFirmaWritten, {}},
        this);
    m_kullanici = std::make_unique<RowSet>(
        *m_tr, RowSetDef{QStringLiteral("Tbl_Kullanici"), QStringLiteral("select * from KULLANICI"),
                         QStringLiteral("KULLANICI"), QStringLiteral("ID"), gen, kKullaniciWritten, {}},
        this);
    m_firmalar = std::make_unique<RowSet>(
        *m_tr, RowSetDef{QStringLiteral("Tbl_Firmalar"), QStringLiteral("SELECT * FROM FIRMA_TANIM"), {}, {}, {}, {}, {}},
        this);
    m_kullanicilar = std::make_unique<RowSet>(
        *m_tr, RowSetDef{QStringLiteral("Tbl_Kullanicilar"), QStringLiteral("select * from kullanici"), {}, {}, {}, {}, {}},
        this);
    if (!m_idleRelease) {
        m_idleRelease = new QTimer(this);
        m_idleRelease->setInterval(CompanyData::kIdleReleaseMs);
        connect(m_idleRelease, &QTimer::timeout, this, &RegistryData::releaseIdleTransaction);
    }
    // The timer is made once and reused by every later connection.
    m_idleRelease->start();
}

void RegistryData::releaseIdleTransaction() {
    if (!m_tr || !m_tr->isActive() || m_tr->hasChanges()) return;
    // A commit would end the transaction that a background read's cursor lives in, and the edits
    // of a row still open.
    for (const auto* rs : {&m_firmaTanim, &m_kullanici, &m_firmalar, &m_kullanicilar})
        if (*rs && ((*rs)->isEditing() || (*rs)->isFetching())) return;
    try {
        m_tr->commit();
    } catch (const fb::DbError&) {
        // A broken connection is told by the next thing the user does.
    }
}

void RegistryData::disconnect() {
    if (m_idleRelease) m_idleRelease->stop();
    if (!m_db) return;
    m_firmaTanim.reset();
    m_kullanici.reset();
    m_firmalar.reset();
    m_kullanicilar.reset();
    // Moved out first, so that a commit or close that throws still leaves the object disconnected
    // and logged out. The row sets went first because they work on this transaction.
    std::unique_ptr<fb::Transaction> tr = std::move(m_tr);
    std::unique_ptr<fb::Database> db = std::move(m_db);
    m_loggedIn = false;
    tr->commit();
    tr.reset();
    db->close();
}

void RegistryData::abandon() noexcept {
    if (m_idleRelease) m_idleRelease->stop();
    m_firmaTanim.reset();
    m_kullanici.reset();
    m_firmalar.reset();
    m_kullanicilar.reset();
    m_loggedIn = false;
    // Each reset is guarded on its own, so a failure while dropping the transaction still lets the
    // database go.
    try {
        m_tr.reset();
    } catch (...) {
    }
    try {
        m_db.reset();
    } catch (...) {
    }
}

int RegistryData::reconnect() {
    // Needs a prior connectTo(): the transaction and all four row sets must exist.
    reopenDatabase(m_db, m_params);
    m_tr->rebind(*m_db);
    int lost = 0;
    // The sum of each row set's writes lost with the old connection.
    for (RowSet* rs : {m_firmaTanim.get(), m_kullanici.get(), m_firmalar.get(), m_kullanicilar.get()})
        lost += rs->reattach();
    return lost;
}

bool RegistryData::isConnected() const { return m_db && m_db->isOpen(); }

fb::Transaction& RegistryData::transaction() {
    if (!m_tr) throw fb::DbError(QStringLiteral("Firma kayıtlarına bağlı değil."));
    return *m_tr;
}

RowSet& RegistryData::get(const std::unique_ptr<RowSet>& rs) const {
    if (!rs) throw fb::DbError(QStringLiteral("Firma kayıtlarına bağlı değil."));
    return *rs;
}

RowSet& RegistryData::Tbl_Firma_Tanim() { return get(m_firmaTanim); }
RowSet& RegistryData::Tbl_Kullanici() { return get(m_kullanici); }
RowSet& RegistryData::Tbl_Firmalar() { return get(m_firmalar); }
RowSet& RegistryData::Tbl_Kullanicilar() { return get(m_kullanicilar); }

fb::Value RegistryData::company(const QString& column) const {
    // Null before a login, whatever row the set stands on.
    if (!m_loggedIn || !m_firmalar) return {};
    return m_firmalar->value(column);
}

fb::Value RegistryData::user(const QString& column) const {
    if (!m_loggedIn || !m_kullanicilar) return {};
    return m_kullanicilar->value(column);
}

bool RegistryData::isAdministrator() const {
    if (!m_loggedIn || !m_kullanicilar || m_kullanicilar->currentRow() < 0) return false;
    // Read afresh, so a change saved by the users window takes effect at the next check. A
    // logged-in user whose row is gone (deleted in the users window, not yet committed, or by
    // another desk) keeps the login and the right it was last read with: otherwise deleting
    // one's own row would lock the deleting administrator out of the window that can still
    // take the deletion back.
    fb::Value flag = fb::Statement::scalar(
        *m_tr, QStringLiteral("SELECT COALESCE(YONETICI, '') FROM KULLANICI WHERE ID = :ID"),
        {{QStringLiteral("ID"), m_kullanicilar->value(QStringLiteral("ID"))}});
    // COALESCE turns a null flag of an existing row into an empty string, so a null here means the
    // row is gone.
    if (fb::isNull(flag)) flag = m_kullanicilar->value(QStringLiteral("YONETICI"));
    // Exactly "True": "true" or "1" gives false.
    return flag.toString() == QLatin1String("True");
}

bool RegistryData::checkAdministrator() const {
    if (isAdministrator()) return true;
    core::Dialogs::current().message(QStringLiteral("Uyarı"), kNoRight, core::Dialogs::Icon::Warning);
    return false;
}

}  // namespace data
