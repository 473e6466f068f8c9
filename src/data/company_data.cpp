/*
 * Keeps one attachment to a company database, two long-lived transactions and a map of named row
 * sets, each built from a definition of its statement, table, key, generator, written columns and
 * a one-row statement. connectTo() checks the schema before anything is kept, then builds the row
 * sets and hooks their after-post and before-post behaviour; the row sets hold references to the
 * transactions, so the transactions must exist before buildRowSets() and the row sets are cleared
 * before the transactions go. reconnect(), letGo() and moveTo() move the transactions and row sets
 * from one attachment to another without rebuilding them. A timer that starts with the connection
 * commits each transaction whenever it is idle.
 */
#include "data/company_data.h"

#include <algorithm>
#include <utility>

#include "core/dialogs.h"
#include "core/number_format.h"
#include "data/schema.h"
#include "data/schema_upgrade.h"

namespace data {
namespace {

// Written columns of each table, as the editable row sets write them. The card totals and
// balance states are computed by the database when read and cannot be written at all, so
// a card written back with totals read long ago can never disturb them.
const QStringList kCariKartWritten = {
    QStringLiteral("CARI_KODU"),    QStringLiteral("UNVANI"),       QStringLiteral("OZEL_KOD"),
    QStringLiteral("TEL_NO_1"),     QStringLiteral("TEL_NO_2"),     QStringLiteral("FAKS_NO"),
    QStringLiteral("GSM_NO"),       QStringLiteral("ADRES_1"),      QStringLiteral("ADRES_2"),
    QStringLiteral("IL"),           QStringLiteral("ILCE"),         QStringLiteral("VERGI_DAIRESI"),
    QStringLiteral("VERGI_NO"),     QStringLiteral("CARI_GRUP_ID"), QStringLiteral("YETKILI"),
    QStringLiteral("EMAIL"),        QStringLiteral("WEB"),          QStringLiteral("NOTLAR"),
    QStringLiteral("OZEL_ALAN_1"),  QStringLiteral("OZEL_ALAN_2"),  QStringLiteral("OZEL_ALAN_3"),
};

// Columns of CARI_HAREKET that a movement list writes; the joined card title (UNVANI) is read but
// never written back. This list is also the base of the installment list.
const QStringList kCariHareketWritten = {
    QStringLiteral("CARI_KART_ID"), QStringLiteral("TARIH"),      QStringLiteral("ACIKLAMA"),
    QStringLiteral("EVRAK_TIPI"),   QStringLiteral("EVRAK_NO"),   QStringLiteral("BORC_ALACAK"),
    QStringLiteral("TUTAR"),        QStringLiteral("BORC_TUTAR"), QStringLiteral("ALACAK_TUTAR"),
    QStringLiteral("YIL"),          QStringLiteral("AY"),         QStringLiteral("ISLEM_YERI"),
    QStringLiteral("VADE_TARIHI"),  QStringLiteral("BANKA"),      QStringLiteral("SUBE"),
    QStringLiteral("HESAP_NO"),     QStringLiteral("HESAP_SAHIBI"), QStringLiteral("NOTLAR"),
    QStringLiteral("OZEL_KOD_1"),   QStringLiteral("OZEL_KOD_2"), QStringLiteral("OZEL_KOD_3"),
    QStringLiteral("KENDI_CIRO"),   QStringLiteral("CIRO_EDEN"),  QStringLiteral("BIRIM"),
    QStringLiteral("MIKTAR"),       QStringLiteral("BIRIM_FIYAT"), QStringLiteral("EDIT_RECORD"),
};

// Installments are CARI_HAREKET rows too, so they write every movement column plus six that tie a
// row to its stock movement, card and purchase or sale. That makes 33 names in all.
const QStringList kSatisTaksitWritten =
    kCariHareketWritten + QStringList{QStringLiteral("STOK_HAREKET_ID"), QStringLiteral("STOK_KART_ID"),
                                      QStringLiteral("STOK_GIRIS_CIKIS"), QStringLiteral("ALIS_ID"),
                                      QStringLiteral("SATIS_ID"), QStringLiteral("TAKSIT_SATIS")};

// The due list writes only these eight movement columns; the card code, title and phone numbers it
// shows come from the join and stay read-only.
const QStringList kVadeListesiWritten = {
    QStringLiteral("CARI_KART_ID"), QStringLiteral("TARIH"),      QStringLiteral("ACIKLAMA"),
    QStringLiteral("EVRAK_TIPI"),   QStringLiteral("EVRAK_NO"),   QStringLiteral("BORC_TUTAR"),
    QStringLiteral("ALACAK_TUTAR"), QStringLiteral("VADE_TARIHI"),
};

const QStringList kStokKartWritten = {
    QStringLiteral("KODU"),        QStringLiteral("ADI"),         QStringLiteral("STOK_GRUP_ID"),
    QStringLiteral("URETICI_ADI"), QStringLiteral("OZELKOD1"),    QStringLiteral("OZELKOD2"),
    QStringLiteral("OZELKOD3"),    QStringLiteral("ALIS_FIYATI"), QStringLiteral("SATIS_FIYATI"),
    QStringLiteral("NOTLAR"),      QStringLiteral("BIRIM"),       QStringLiteral("BARKOD"),
};

// Besides its own fields, a stock movement writes its link to an account movement
// (CARI_HAREKET_ID, CARI_KAYIT_TIPI).
const QStringList kStokHareketWritten = {
    QStringLiteral("STOK_KART_ID"),  QStringLiteral("CARI_KART_ID"),   QStringLiteral("TARIH"),
    QStringLiteral("ACIKLAMA"),      QStringLiteral("HAREKET_TIPI"),   QStringLiteral("EVRAK_NO"),
    QStringLiteral("GIRIS_CIKIS"),   QStringLiteral("TUTAR"),          QStringLiteral("GIRIS_MIKTARI"),
    QStringLiteral("CIKIS_MIKTARI"), QStringLiteral("YIL"),            QStringLiteral("AY"),
    QStringLiteral("ISLEM_YERI"),    QStringLiteral("VADE_TARIHI"),    QStringLiteral("NOTLAR"),
    QStringLiteral("OZEL_KOD_1"),    QStringLiteral("OZEL_KOD_2"),     QStringLiteral("OZEL_KOD_3"),
    QStringLiteral("BIRIM"),         QStringLiteral("MIKTAR"),         QStringLiteral("BIRIM_FIYAT"),
    QStringLiteral("EDIT_RECORD"),   QStringLiteral("CARI_KAYIT_TIPI"), QStringLiteral("CARI_HAREKET_ID"),
};

// Purchase columns; the stock name and the account title and phone come from tradeFrom()'s joins
// and are never written.
const QStringList kAlisWritten = {
    QStringLiteral("TARIH"),       QStringLiteral("SAAT"),        QStringLiteral("CARI_KART_ID"),
    QStringLiteral("STOK_KART_ID"), QStringLiteral("DOLU"),       QStringLiteral("BOS"),
    QStringLiteral("MIKTAR"),      QStringLiteral("BIRIM"),       QStringLiteral("BIRIM_FIYAT"),
    QStringLiteral("TUTAR"),       QStringLiteral("GUN"),         QStringLiteral("AY"),
    QStringLiteral("YIL"),         QStringLiteral("EVRAK_NO"),    QStringLiteral("NOTLAR"),
    QStringLiteral("VADE_TARIHI"), QStringLiteral("OZEL_ALAN_1"), QStringLiteral("OZEL_ALAN_2"),
    QStringLiteral("OZEL_ALAN_3"), QStringLiteral("ARAC_TURU"),   QStringLiteral("ARAC_PLAKA"),
    QStringLiteral("TESLIM_EDEN"), QStringLiteral("TESLIM_ALAN"), QStringLiteral("HAREKET_TIPI"),
    QStringLiteral("STOK_ISLE"),   QStringLiteral("CARI_ISLE"),
};

// Sale columns, including the delivered and waiting quantities that shipments are counted against.
const QStringList kSatisWritten = {
    QStringLiteral("TARIH"),         QStringLiteral("SAAT"),          QStringLiteral("CARI_KART_ID"),
    QStringLiteral("STOK_KART_ID"),  QStringLiteral("MIKTAR"),        QStringLiteral("BIRIM"),
    QStringLiteral("BIRIM_FIYAT"),   QStringLiteral("TUTAR"),         QStringLiteral("GUN"),
    QStringLiteral("AY"),            QStringLiteral("YIL"),           QStringLiteral("EVRAK_NO"),
    QStringLiteral("NOTLAR"),        QStringLiteral("VADE_TARIHI"),   QStringLiteral("OZEL_ALAN_1"),
    QStringLiteral("OZEL_ALAN_2"),   QStringLiteral("OZEL_ALAN_3"),   QStringLiteral("HAREKET_TIPI"),
    QStringLiteral("STOK_ISLE"),     QStringLiteral("CARI_ISLE"),     QStringLiteral("TESLIM_TARIHI"),
    QStringLiteral("TESLIM_MIKTARI"), QStringLiteral("BEKLEYEN_MIKTAR"),
};

const QStringList kSevkiyatWritten = {
    QStringLiteral("SATIS_ID"),    QStringLiteral("TARIH"),       QStringLiteral("SAAT"),
    QStringLiteral("EVRAK_NO"),    QStringLiteral("EVRAK_TURU"),  QStringLiteral("MIKTAR"),
    QStringLiteral("BIRIM"),       QStringLiteral("ARAC_PLAKA"),  QStringLiteral("ARAC_TURU"),
    QStringLiteral("TESLIM_EDEN"), QStringLiteral("TESLIM_ALAN"), QStringLiteral("OZEL_ALAN_1"),
    QStringLiteral("OZEL_ALAN_2"), QStringLiteral("OZEL_ALAN_3"), QStringLiteral("NOTLAR"),
};

// Builds the column names of the definitions row: each of the 7 prefixes with suffixes 1 to 3
// ("CARI_KART_OZEL_ALAN_1" … "SEVK_OZEL_ALAN_3"), which gives 21 names, then the two decimal-count
// columns that applyFormats() reads, 23 in all.
QStringList tanimlarWritten() {
    QStringList out;
    for (const char* prefix : {"CARI_KART", "STOK_KART", "CARI_HAREKET", "STOK_HAREKET", "ALIS", "SATIS", "SEVK"})
        for (int i = 1; i <= 3; ++i) out << QStringLiteral("%1_OZEL_ALAN_%2").arg(QLatin1String(prefix)).arg(i);
    out << QStringLiteral("PARA_ONDALIK") << QStringLiteral("MIKTAR_ONDALIK");
    return out;
}

// Both group tables write only the parent and the name; their key is PR_ID rather than ID.
const QStringList kGrupWritten = {QStringLiteral("PR_PARENT"), QStringLiteral("PR_NAME")};

// An editable card list: table CARI_KART, key ID, new keys from GEN_CARI_KART_ID. The last field,
// which other definitions fill with a select of one row by :ID, stays empty here.
RowSetDef cariKart(const QString& name, const QString& sql) {
    return {name, sql, QStringLiteral("CARI_KART"), QStringLiteral("ID"), QStringLiteral("GEN_CARI_KART_ID"),
            kCariKartWritten, {}};
}

RowSetDef stokKart(const QString& name, const QString& sql) {
    return {name, sql, QStringLiteral("STOK_KART"), QStringLiteral("ID"), QStringLiteral("GEN_STOK_KART_ID"),
            kStokKartWritten, {}};
}

// Only a name and a statement: with no table, key or written columns, nothing is written back.
// reconnect() also skips such lists, because their key is empty.
RowSetDef readOnly(const QString& name, const QString& sql) { return {name, sql, {}, {}, {}, {}, {}}; }

// The :PR_ID parameter is filled from the group list that setMaster() makes this list's master, so
// the list shows the cards of the current group.
const QString kCariListe = QStringLiteral("select * from CARI_KART WHERE CARI_GRUP_ID=:PR_ID ORDER BY ID");
const QString kCariGrupSirali = QStringLiteral("select * from cari_grup order by pr_id");

// Starts after "select" so that each user can put "first 10 skip 0" or nothing in front of it and
// an order or a where clause after it. The outer join keeps movements whose card is missing, with
// a null title.
const QString kCariHareketFrom = QStringLiteral(
    "cari_hareket.*,cari_kart.unvani from cari_hareket left outer join cari_kart on "
    "(cari_hareket.cari_kart_id = cari_kart.id)");
const QString kStokHareketFrom = QStringLiteral(
    "stok_hareket.*,stok_kart.adi,stok_kart.kodu,cari_kart.unvani from stok_hareket left outer join "
    "stok_kart on (stok_hareket.stok_kart_id = stok_kart.id) left outer join cari_kart on "
    "(stok_hareket.cari_kart_id = cari_kart.id)");
// Every %1 takes the table name. For example, tradeFrom("satis") gives "satis.*, stok_kart.adi, …
// from satis left outer join stok_kart on (satis.stok_kart_id = stok_kart.id) left outer join
// cari_kart on (satis.cari_kart_id = cari_kart.id)".
QString tradeFrom(const QString& table) {
    return QStringLiteral(
               "%1.*, stok_kart.adi, cari_kart.unvani, cari_kart.tel_no_1 from %1 left outer join stok_kart on "
               "(%1.stok_kart_id = stok_kart.id) left outer join cari_kart on (%1.cari_kart_id = cari_kart.id)")
        .arg(table);
}
const QString kVadeListesi = QStringLiteral(
    "select cari_hareket.id, cari_hareket.cari_kart_id, cari_hareket.tarih, cari_hareket.aciklama, "
    "cari_hareket.evrak_tipi, cari_hareket.evrak_no, cari_hareket.borc_tutar, cari_hareket.alacak_tutar, "
    "cari_kart.cari_kodu, cari_kart.unvani, cari_kart.tel_no_1, cari_kart.gsm_no, cari_hareket.vade_tarihi "
    "from cari_hareket inner join cari_kart on (cari_hareket.cari_kart_id = cari_kart.id)");

}  // namespace

// Starts with no connection; every accessor that needs one throws until connectTo() succeeds.
CompanyData::CompanyData(QObject* parent) : QObject(parent) { setObjectName(QStringLiteral("Frm_DataModule")); }

// disconnect() commits, and a commit can fail on the server.
CompanyData::~CompanyData() {
    try {
        disconnect();
    } catch (...) {
        // Nobody is left to tell at destruction; disconnect() is called explicitly before.
    }
}

// The new attachment stays local until the schema check passes. A database that is too old or too
// new therefore leaves the module disconnected, since disconnect() has already run, and the local
// pointer drops the attachment.
void CompanyData::connectTo(const fb::ConnectParams& params) {
    disconnect();
    auto db = std::make_unique<fb::Database>(fb::Database::attach(params));
    // The row sets are built for this program's schema and nothing else.
    const SchemaCheck check = checkSchema(*db, Schema::Company);
    if (check.isNewer())
        throw fb::DbError(newerSchemaText(QStringLiteral("Bu firmanın veri tabanı"), check));
    if (check.isOlder())
        throw fb::DbError(QStringLiteral("Bu firmanın veri tabanı programın eski bir sürümüyle "
                                         "oluşturulmuş (şema sürümü %1, program %2); önce "
                                         "yükseltilmesi gerekir (\"zarvo-admin upgrade\" ya da "
                                         "bir yöneticinin girişi).")
                              .arg(check.found)
                              .arg(check.current));
    m_db = std::move(db);
    m_params = params;
    keepOpenOnServer(*m_db);
    // The transactions must exist before buildRowSets(), which binds every row set to one of them.
    // attachBehaviours() looks the row sets up by name and throws if they are not built yet.
    m_tr = std::make_unique<fb::Transaction>(*m_db);
    m_tr1 = std::make_unique<fb::Transaction>(*m_db);
    buildRowSets();
    attachBehaviours();
    // The timer is created only once. An interval set earlier through setIdleReleaseInterval() is
    // kept; otherwise the interval is kIdleReleaseMs (30 s).
    if (!m_idleRelease) setIdleReleaseInterval(kIdleReleaseMs);
    m_idleRelease->start();
}

// Can be called before the first connectTo(). The timer is parented to this object, so it is
// deleted with it; its timeout runs releaseIdleTransactions().
void CompanyData::setIdleReleaseInterval(int ms) {
    if (!m_idleRelease) {
        m_idleRelease = new QTimer(this);
        connect(m_idleRelease, &QTimer::timeout, this, &CompanyData::releaseIdleTransactions);
    }
    m_idleRelease->setInterval(ms);
}

// Goes through both transactions on its own. A transaction is skipped when it is missing, not
// active, holds a written change, or serves a list that is being edited or still fetching; each
// other transaction is committed.
void CompanyData::releaseIdleTransactions() {
    if (!m_db) return;
    for (fb::Transaction* tr : {m_tr.get(), m_tr1.get()}) {
        if (!tr || !tr->isActive() || tr->hasChanges()) continue;
        // A list still being read keeps its cursor in the transaction; it is let go next time.
        const bool busy = std::any_of(m_rowSets.begin(), m_rowSets.end(), [tr](const auto& entry) {
            const RowSet& rs = *entry.second;
            return &rs.transaction() == tr && (rs.isEditing() || rs.isFetching());
        });
        if (busy) continue;
        // A real commit: a retaining one keeps the transaction's place as the oldest active,
        // which is what holds the collection back. The next statement starts a new one.
        try {
            tr->commit();
        } catch (const fb::DbError&) {
            // A broken connection is told by the next thing the user does.
        }
    }
}

// The timer stops even when there is no connection. Edits are cancelled before the row sets are
// dropped, and the row sets go before the transactions they refer to.
void CompanyData::disconnect() {
    if (m_idleRelease) m_idleRelease->stop();
    if (!m_db) return;
    for (auto& [name, rs] : m_rowSets)
        if (rs->isEditing()) rs->cancel();
    m_rowSets.clear();
    // Ending the connection keeps what the windows wrote but neither saved nor discarded.
    std::unique_ptr<fb::Transaction> tr = std::move(m_tr), tr1 = std::move(m_tr1);
    std::unique_ptr<fb::Database> db = std::move(m_db);
    tr->commit();
    tr1->commit();
    // The transactions end before the attachment they belong to is closed.
    tr.reset();
    tr1.reset();
    db->close();
}

// Nothing is committed here. Each step has its own catch, so that one failure cannot stop the
// others or break noexcept.
void CompanyData::abandon() noexcept {
    if (m_idleRelease) m_idleRelease->stop();
    m_rowSets.clear();
    // A transaction rolls back when it goes; the attachment ends with the database object.
    for (auto* tr : {&m_tr, &m_tr1}) {
        try {
            tr->reset();
        } catch (...) {
        }
    }
    try {
        m_db.reset();
    } catch (...) {
    }
}

// Shared by both data modules: the new attachment first, so that nothing changes while the
// server is still away; then the old one is let go without waiting on it.
std::unique_ptr<fb::Database> reopenDatabase(std::unique_ptr<fb::Database>& db, const fb::ConnectParams& params) {
    // Has nothing to reopen when the module was never connected.
    if (!db) throw fb::DbError(QStringLiteral("Veri tabanına bağlı değil."));
    // The attach runs before the exchange. If it throws, db still holds the old attachment and
    // nothing has changed.
    auto fresh = std::make_unique<fb::Database>(fb::Database::attach(params));
    std::unique_ptr<fb::Database> old = std::exchange(db, std::move(fresh));
    try {
        old->close();
    } catch (const fb::DbError&) {
        // The broken connection cannot answer; it is closed on this side all the same.
    }
    return old;
}

// Steps in order: a new attachment, then both transactions rebound to it, then each row set
// reattached, with their lost rows summed. For example, if Tbl_Cari_Hareket lost two rows and
// Tbl_Alis lost one, the result is 3, and both lists are read again unless a row is being edited
// in them.
int CompanyData::reconnect() {
    reopenDatabase(m_db, m_params);  // the old one goes now: its statements are dropped below
    m_tr->rebind(*m_db);
    m_tr1->rebind(*m_db);
    int lost = 0;
    for (auto& [name, rs] : m_rowSets) {
        const int n = rs->reattach();
        lost += n;
        // A list that showed rows written in vain shows what is stored; one with a row in
        // editing keeps it, and is re-read when that row is saved.
        if (n > 0 && !rs->isEditing() && !rs->master() && !rs->definition().key.isEmpty()) {
            try {
                rs->refresh();
            } catch (const fb::DbError&) {
                // stays marked stale
            }
        }
    }
    return lost;
}

// m_db is closed but kept, so isConnected() turns false while the row sets and transactions stay
// for moveTo(). Unsaved edits and the work of both transactions are dropped, not committed.
void CompanyData::letGo() {
    if (!m_db) return;
    for (auto& [name, rs] : m_rowSets)
        if (rs->isEditing()) rs->cancel();
    for (fb::Transaction* tr : {m_tr.get(), m_tr1.get()}) {
        try {
            if (tr->isActive()) tr->rollback();
        } catch (const fb::DbError&) {
        }
    }
    // Their statements belong to this connection: dropped while it is still there.
    for (auto& [name, rs] : m_rowSets) rs->reattach();
    try {
        m_db->close();
    } catch (const fb::DbError&) {
    }
}

// Expects letGo() to have run and both transactions to exist, because it dereferences them. The
// schema must match exactly; an older or newer database is refused before anything is replaced.
void CompanyData::moveTo(const fb::ConnectParams& params) {
    auto db = std::make_unique<fb::Database>(fb::Database::attach(params));
    const SchemaCheck check = checkSchema(*db, Schema::Company);
    if (!check.isCurrent())
        throw fb::DbError(check.isNewer()
                              ? newerSchemaText(QStringLiteral("Geri yüklenen veri tabanı"), check)
                              : QStringLiteral("Geri yüklenen veri tabanı programın eski bir sürümünden "
                                               "(şema sürümü %1); önce yükseltilmesi gerekir.")
                                    .arg(check.found));
    keepOpenOnServer(*db);
    // Replacing the pointer destroys the attachment that letGo() closed.
    m_db = std::move(db);
    m_params = params;
    m_tr->rebind(*m_db);
    m_tr1->rebind(*m_db);
    for (auto& [name, rs] : m_rowSets) {
        rs->reattach();
        // Detail lists are skipped because they follow their master once it is read again. Lists
        // that were never opened stay closed.
        if (!rs->isOpen() || rs->master()) continue;
        try {
            rs->refresh();
        } catch (const fb::DbError&) {
            // stays marked stale; the next action reads it again
        }
    }
}

// Turns false after letGo(), even though m_db still holds the closed attachment.
bool CompanyData::isConnected() const { return m_db && m_db->isOpen(); }

QString CompanyData::databasePath() const { return m_db ? m_db->path() : QString(); }

// Throws only when there is no attachment at all; after letGo() it returns the closed one.
fb::Database& CompanyData::IBDatabase() {
    if (!m_db) throw fb::DbError(QStringLiteral("Firma veri tabanına bağlı değil."));
    return *m_db;
}

fb::Transaction& CompanyData::IBTransaction() {
    // Called only so that it throws when there is no connection.
    IBDatabase();
    return *m_tr;
}

fb::Transaction& CompanyData::IBTransaction1() {
    IBDatabase();
    return *m_tr1;
}

// Throws fb::DbError naming the unknown set, so a misspelled name in a window fails as soon as it
// is looked up.
RowSet& CompanyData::rowSet(const QString& name) const {
    const auto it = m_rowSets.find(name);
    if (it == m_rowSets.end()) throw fb::DbError(QStringLiteral("Bilinmeyen veri kümesi: %1").arg(name));
    return *it->second;
}

bool CompanyData::hasRowSet(const QString& name) const { return m_rowSets.count(name) > 0; }

// Names come out in the map's key order, not the order in which buildRowSets() added them.
QStringList CompanyData::rowSetNames() const {
    QStringList out;
    for (const auto& [name, rs] : m_rowSets) out << name;
    return out;
}

// Each call prepares a new statement that the caller owns; it throws when there is no connection.
std::unique_ptr<fb::Statement> CompanyData::Tbl_Tmp(const QString& sql) {
    return std::make_unique<fb::Statement>(IBTransaction(), sql);
}

std::unique_ptr<fb::Statement> CompanyData::Tbl_Tmp1(const QString& sql) {
    return std::make_unique<fb::Statement>(IBTransaction1(), sql);
}

// The name is copied before def is moved away. Adding a name a second time replaces the earlier
// row set. The returned reference lives as long as the map keeps the set.
RowSet& CompanyData::add(fb::Transaction& tr, RowSetDef def) {
    const QString name = def.name;
    auto rs = std::make_unique<RowSet>(tr, std::move(def), this);
    RowSet& ref = *rs;
    m_rowSets[name] = std::move(rs);
    return ref;
}

// Lists and movement entry run on t, card, group and definition maintenance on t1. A master is
// always added before its details, since setMaster() takes a reference to it.
void CompanyData::buildRowSets() {
    fb::Transaction& t = *m_tr;
    fb::Transaction& t1 = *m_tr1;

    add(t1, cariKart(QStringLiteral("Tbl_Cari_Kart"), QStringLiteral("select * from CARI_KART")));
    RowSet& cariGrupListe = add(t, readOnly(QStringLiteral("Tbl_Cari_Grup_Liste"), kCariGrupSirali));
    // Tbl_Cari_Liste's :PR_ID comes from PR_ID of the current group in Tbl_Cari_Grup_Liste.
    add(t, cariKart(QStringLiteral("Tbl_Cari_Liste"), kCariListe)).setMaster(&cariGrupListe, QStringLiteral("PR_ID"));
    add(t1, {QStringLiteral("Tbl_Cari_Grup"), QStringLiteral("select * from cari_grup"), QStringLiteral("CARI_GRUP"),
             QStringLiteral("PR_ID"), QStringLiteral("GEN_CARI_GRUP_ID"), kGrupWritten, {}});
    RowSet& kaynakGrup = add(t1, readOnly(QStringLiteral("Tbl_Kaynak_Grup"), kCariGrupSirali));
    RowSet& hedefGrup = add(t1, readOnly(QStringLiteral("Tbl_Hedef_Grup"), kCariGrupSirali));
    // The source and target lists each follow their own group list, all on t1, so the two sides
    // can show different groups at the same time.
    add(t1, cariKart(QStringLiteral("Tbl_Kaynak_Cari"), kCariListe)).setMaster(&kaynakGrup, QStringLiteral("PR_ID"));
    add(t1, cariKart(QStringLiteral("Tbl_Hedef_Cari"), kCariListe)).setMaster(&hedefGrup, QStringLiteral("PR_ID"));
    add(t, cariKart(QStringLiteral("Tbl_Cari_Arama"), QStringLiteral("select * from cari_kart")));

    // Shows only the ten newest movements (highest ID first). The last statement reads back one
    // movement by :ID.
    RowSet& cariHareket =
        add(t, {QStringLiteral("Tbl_Cari_Hareket"),
                QStringLiteral("select first 10 skip 0 ") + kCariHareketFrom + QStringLiteral(" order by cari_hareket.id desc"),
                QStringLiteral("CARI_HAREKET"), QStringLiteral("ID"), QStringLiteral("GEN_CARI_HAREKET_ID"),
                kCariHareketWritten,
                QStringLiteral("select ") + kCariHareketFrom + QStringLiteral(" where cari_hareket.id = :ID")});
    // The master's column CARI_KART_ID fills the statement's lower-case :cari_kart_id parameter,
    // so this set shows the card of the current movement.
    add(t, cariKart(QStringLiteral("Tbl_Cari_Hareket_Cari"), QStringLiteral("SELECT * FROM CARI_KART WHERE ID=:cari_kart_id")))
        .setMaster(&cariHareket, QStringLiteral("CARI_KART_ID"), QStringLiteral("cari_kart_id"));
    // Writes CARI_HAREKET rows but, unlike the movement list, names no generator.
    add(t, {QStringLiteral("Tbl_Vade_Listesi"), kVadeListesi, QStringLiteral("CARI_HAREKET"), QStringLiteral("ID"), {},
            kVadeListesiWritten, kVadeListesi + QStringLiteral(" where cari_hareket.id = :ID")});

    // Writable on t, with key PR_ID and no generator, while Tbl_Stok_Grup on t1 has one.
    RowSet& stokGrupListe =
        add(t, {QStringLiteral("Tbl_Stok_Grup_Liste"), QStringLiteral("select * from stok_grup order by pr_id"),
                QStringLiteral("STOK_GRUP"), QStringLiteral("PR_ID"), {}, kGrupWritten, {}});
    add(t1, {QStringLiteral("Tbl_Stok_Grup"), QStringLiteral("select * from stok_grup"), QStringLiteral("STOK_GRUP"),
             QStringLiteral("PR_ID"), QStringLiteral("GEN_STOK_GRUP_ID"), kGrupWritten, {}});
    add(t1, stokKart(QStringLiteral("Tbl_Stok_Kart"), QStringLiteral("select * from STOK_KART")));
    add(t, stokKart(QStringLiteral("Tbl_Stok_Liste"), QStringLiteral("select * from stok_KART WHERE stok_GRUP_ID=:PR_ID ORDER BY ID")))
        .setMaster(&stokGrupListe, QStringLiteral("PR_ID"));
    add(t, stokKart(QStringLiteral("Tbl_Stok_Arama"), QStringLiteral("select * from stok_kart")));
    // Reads every stock card; after a stock movement is posted, only its current row is read again
    // (see attachBehaviours).
    add(t, stokKart(QStringLiteral("Tbl_Stok_Hareket_Stok"), QStringLiteral("select * from stok_kart")));
    add(t, {QStringLiteral("Tbl_Stok_Hareket"),
            QStringLiteral("select first 10 skip 0 ") + kStokHareketFrom + QStringLiteral(" order by stok_hareket.id desc"),
            QStringLiteral("STOK_HAREKET"), QStringLiteral("ID"), QStringLiteral("GEN_STOK_HAREKET_ID"), kStokHareketWritten,
            QStringLiteral("select ") + kStokHareketFrom + QStringLiteral(" where stok_hareket.id = :ID")});

    // Sales are ordered by account and then date. The installment and shipment lists hang off the
    // current sale's ID.
    RowSet& satis = add(t, {QStringLiteral("Tbl_Satis"),
                            QStringLiteral("select ") + tradeFrom(QStringLiteral("satis")) +
                                QStringLiteral(" ORDER BY satis.cari_kart_id,satis.tarih"),
                            QStringLiteral("SATIS"), QStringLiteral("ID"), QStringLiteral("GEN_SATIS_ID"), kSatisWritten,
                            QStringLiteral("select ") + tradeFrom(QStringLiteral("satis")) +
                                QStringLiteral(" where satis.id = :ID")});
    add(t, {QStringLiteral("Tbl_Alis"),
            QStringLiteral("select ") + tradeFrom(QStringLiteral("alis")) + QStringLiteral(" ORDER BY alis.cari_kart_id,alis.tarih"),
            QStringLiteral("ALIS"), QStringLiteral("ID"), QStringLiteral("GEN_ALIS_ID"), kAlisWritten,
            QStringLiteral("select ") + tradeFrom(QStringLiteral("alis")) + QStringLiteral(" where alis.id = :ID")});
    // Only movements that belong to this sale and are marked as installments (taksit_satis=1) are
    // listed.
    add(t, {QStringLiteral("Tbl_Satis_Taksit"),
            QStringLiteral("select * from cari_hareket where satis_id=:id and taksit_satis=1 order by id desc"),
            QStringLiteral("CARI_HAREKET"), QStringLiteral("ID"), QStringLiteral("GEN_CARI_HAREKET_ID"), kSatisTaksitWritten,
            QStringLiteral("select * from cari_hareket where id = :ID")})
        .setMaster(&satis, QStringLiteral("ID"), QStringLiteral("id"));
    add(t, {QStringLiteral("Tbl_Sevkiyat"), QStringLiteral("select * from sevkiyat where satis_id=:id order by id desc"),
            QStringLiteral("SEVKIYAT"), QStringLiteral("ID"), QStringLiteral("GEN_SEVKIYAT_ID"), kSevkiyatWritten,
            QStringLiteral("select * from sevkiyat where id = :ID")})
        .setMaster(&satis, QStringLiteral("ID"), QStringLiteral("id"));

    add(t, readOnly(QStringLiteral("Tbl_Lkp_Cari"), QStringLiteral("select * from cari_kart")));
    add(t, readOnly(QStringLiteral("Tbl_Lkp_Stok"), QStringLiteral("select * from stok_kart")));
    add(t, readOnly(QStringLiteral("Tbl_Bilgi_Cari"), QStringLiteral("select * from cari_kart")));
    add(t, readOnly(QStringLiteral("Tbl_Bilgi_Stok"), QStringLiteral("select * from stok_kart")));
    // On t1, together with the cards; applyFormats() reads its current row.
    add(t1, {QStringLiteral("Tbl_Tanimlar"), QStringLiteral("select * from tanimlar"), QStringLiteral("TANIMLAR"),
             QStringLiteral("ID"), QStringLiteral("GEN_TANIMLAR_ID"), tanimlarWritten(), {}});

    // Filled by the report windows with statements of their own.
    RowSet& raporUst = add(t, readOnly(QStringLiteral("Tbl_Rapor_Ust"), {}));
    add(t, readOnly(QStringLiteral("Tbl_Rapor"), {}));
    add(t, readOnly(QStringLiteral("Tbl_Rapor_Alt"), {}));
    add(t, readOnly(QStringLiteral("Tbl_Temp"), {}));
    Q_UNUSED(raporUst);
}

// The lambdas capture row sets by reference. They are built again after every connectTo(), because
// disconnect() clears the map along with the hooks.
void CompanyData::attachBehaviours() {
    RowSet& cariHareket = rowSet(QStringLiteral("Tbl_Cari_Hareket"));
    cariHareket.addBeforePost([this](RowSet& rs) { warnOnDuplicateDocumentNumber(rs); });

    // The card beside a movement shows the totals the database has just recomputed.
    RowSet& cariKart = rowSet(QStringLiteral("Tbl_Cari_Hareket_Cari"));
    // The parameter is set even while the card list is closed, so that opening it later reads the
    // right card. For example, a movement posted for account 42 while the card shows 42 reads that
    // row again; if the card shows 7, the whole list is read for 42.
    cariHareket.addAfterPost([&cariKart](RowSet& rs) {
        const fb::Value account = rs.value(QStringLiteral("CARI_KART_ID"));
        cariKart.setParam(QStringLiteral("cari_kart_id"), account);
        if (!cariKart.isOpen()) return;
        // The same card: its row alone is read again. Reading it whole would make the statement
        // that follows it read every movement of the account again, at every keystroke.
        if (cariKart.currentRow() >= 0 && !fb::isNull(account) &&
            cariKart.value(QStringLiteral("ID")).toLongLong() == account.toLongLong())
            cariKart.refreshCurrent();
        else
            cariKart.refresh();
    });
    RowSet& stokKart = rowSet(QStringLiteral("Tbl_Stok_Hareket_Stok"));
    rowSet(QStringLiteral("Tbl_Stok_Hareket")).addAfterPost([&stokKart](RowSet&) {
        // Only the stock card already shown is read again; the posted movement does not move the
        // list to another card.
        if (stokKart.isOpen() && stokKart.currentRow() >= 0) stokKart.refreshCurrent();
    });

    // Entry windows stay in editing on the row they saved; a further save is an update.
    for (const char* name :
         {"Tbl_Cari_Hareket", "Tbl_Stok_Hareket", "Tbl_Alis", "Tbl_Satis", "Tbl_Satis_Taksit", "Tbl_Sevkiyat"}) {
        // After a post the row goes straight back into editing, as long as there is still a
        // current row.
        rowSet(QString::fromLatin1(name)).addAfterPost([](RowSet& rs) {
            if (rs.currentRow() >= 0) rs.edit();
        });
    }
}

// Only warns, and the post goes on. No query runs when the list is closed, the number is empty, or
// the number is unchanged from its stored value. The check runs on IBTransaction through Tbl_Tmp
// and looks at rows already written, since the row being posted is not yet stored.
void CompanyData::warnOnDuplicateDocumentNumber(RowSet& movements) {
    if (!movements.isOpen()) return;
    const QString now = movements.value(QStringLiteral("EVRAK_NO")).toString();
    const QString before = movements.oldValue(QStringLiteral("EVRAK_NO")).toString();
    if (now == before || now.isEmpty()) return;
    auto tmp = Tbl_Tmp(QStringLiteral("select evrak_no from cari_hareket where evrak_no=:P1"));
    tmp->set(QStringLiteral("P1"), now);
    tmp->execute();
    const bool seen = tmp->next();
    tmp->closeCursor();
    if (seen) core::Dialogs::current().message(QString(), kDuplicateDocumentNumber, core::Dialogs::Icon::None);
}

// If post() throws, nothing is committed. The retaining commit keeps the transaction and its
// cursors, so open lists stay as they are.
void CompanyData::save(RowSet& rs) {
    rs.post();
    rs.transaction().commitRetaining();
}

// The retaining rollback takes back everything unsaved on that transaction, including other row
// sets' writes on it, and keeps its cursors.
void CompanyData::discard(RowSet& rs) {
    rs.cancel();
    rs.transaction().rollbackRetaining();
}

// Opens the definitions if needed and reads only their current row.
void CompanyData::applyFormats() {
    RowSet& tanimlar = rowSet(QStringLiteral("Tbl_Tanimlar"));
    if (!tanimlar.isOpen()) tanimlar.open();
    auto decimals = [&](const QString& column) -> int {
        const fb::Value v = tanimlar.value(column);
        // The checks below keep values from -1 to 100 as they are; anything else becomes -1. For
        // example, 2 is applied as 2, and 150 becomes -1, which leaves that format unchanged.
        if (fb::isNull(v)) return 0;  // an empty value reads as 0
        const qint64 n = v.toLongLong();
        return (n < -1 || n > 100) ? -1 : int(n);  // out of every table: leaves the format
    };
    // With no definitions row there is no current row and neither format changes.
    if (tanimlar.currentRow() < 0) return;
    core::moneyFormat().apply(decimals(QStringLiteral("PARA_ONDALIK")), 6);
    core::quantityFormat().apply(decimals(QStringLiteral("MIKTAR_ONDALIK")), 4);
}

}  // namespace data
