/*
 * Wraps the Firebird object-oriented client API for the rest of the program. Attachment and
 * transaction interfaces are held in handle objects that release them when destroyed, and Database
 * and Transaction share one attachment handle through a shared_ptr. toDbError reads the error
 * codes from an engine status, replaces the texts of common failures with Turkish messages for the
 * user, and keeps the engine text as detail. A Transaction starts only when first used and gives
 * up its handle at commit or rollback. Database can also create and drop a database file and set
 * its forced-writes flag.
 */
#include "fb/database.h"

#include <QRegularExpression>

#include "fb/fb_api.h"
#include "fb/script.h"
#include "fb/statement.h"

using namespace Firebird;

namespace fb {
namespace detail {

// Fetched on the first call and kept for the life of the program; initialisation of a
// function-local static is thread-safe in C++11 and later.
IMaster* master() {
    static IMaster* m = fb_get_master_interface();
    return m;
}

IUtil* util() {
    return master()->getUtilInterface();
}

QByteArray utf8(const QString& s) {
    return s.toUtf8();
}

namespace {

QString statusText(const IStatus* status) {
    char buf[2048];
    // formatStatus writes no more than the buffer holds, so a longer text is cut short at 2048
    // bytes.
    util()->formatStatus(buf, sizeof buf, const_cast<IStatus*>(status));
    return QString::fromUtf8(buf).trimmed();
}

std::vector<long> statusCodes(const IStatus* status) {
    std::vector<long> codes;
    // Walks the status vector as (kind, value) pairs ending at isc_arg_end and keeps only the
    // values after isc_arg_gds, which are error codes: {isc_arg_gds, isc_lock_conflict,
    // isc_arg_end} gives one code. A cstring argument takes one extra slot.
    for (const ISC_STATUS* v = const_cast<IStatus*>(status)->getErrors(); *v != isc_arg_end;) {
        const ISC_STATUS kind = *v++;
        if (kind == isc_arg_gds) codes.push_back(static_cast<long>(*v));
        if (kind == isc_arg_cstring) ++v;  // length, then pointer
        ++v;
    }
    return codes;
}

}  // namespace

DbError toDbError(const FbException& e) {
    std::vector<long> codes = statusCodes(e.getStatus());
    // Checked before every other translation, so this message wins even when other codes are
    // present.
    const bool heldByOtherProcess =
        std::find(codes.begin(), codes.end(), isc_already_opened) != codes.end();
    if (heldByOtherProcess) {
        return DbError(QStringLiteral("Veri tabanı başka bir programda açık. Aynı şirkette birden "
                                      "çok kullanıcı çalışacaksa veri tabanını bir Firebird "
                                      "sunucusu üzerinden paylaşın."),
                       std::move(codes), statusText(e.getStatus()));
    }
    DbError plain(statusText(e.getStatus()), codes);
    if (plain.hasCode(isc_except)) {
        // The database's own refusal ("Tutar çok büyük: ..."): its message is the whole story;
        // the exception's number, name and the trigger's line are for whoever wrote it.
        const QStringList lines = plain.text().split(QLatin1Char('\n'));
        QStringList message;
        // The first two lines of the formatted text are skipped; from the rest, a leading '-' is
        // removed and blank or "At …" lines are dropped. When nothing remains, the error goes on
        // to the checks below.
        for (qsizetype i = 2; i < lines.size(); ++i) {
            QString line = lines[i].trimmed();
            if (line.startsWith(QLatin1Char('-'))) line.remove(0, 1);
            if (line.startsWith(QLatin1String("At ")) || line.isEmpty()) continue;
            message << line;
        }
        if (!message.isEmpty())
            return DbError(message.join(QLatin1Char('\n')), std::move(codes), plain.text());
    }
    if (plain.hasCode(isc_foreign_key)) {
        // A card deleted while another user posted to it, or the other way round: whichever
        // came second is refused.
        const bool targetMissing = plain.text().contains(QLatin1String("does not exist"));
        return DbError(
            (targetMissing ? QStringLiteral("Bağlı olduğu kart (cari hesap ya da stok) artık "
                                            "yok; başka bir kullanıcı silmiş olabilir. "
                                            "Kayıt yapılmadı.")
                           : QStringLiteral("Bu kayda bağlı hareketler ya da alış/satış "
                                            "kayıtları var; silinemez.")),
            std::move(codes), plain.text());
    }
    if (plain.isConflict()) {
        // Two users on one record: say so in words.
        return DbError(QStringLiteral("Bu kayıt şu anda başka bir kullanıcı tarafından "
                                      "değiştiriliyor. Onun kaydetmesini ya da vazgeçmesini "
                                      "bekleyip yeniden deneyin; yazdıklarınız ekranda duruyor."),
                       std::move(codes), plain.text());
    }
    if (plain.isConnectionLost()) {
        // The engine's words ("Error reading data from the connection") tell a user nothing.
        return DbError(QStringLiteral("Veri tabanı sunucusuyla bağlantı kesildi. Ağ bağlantısını "
                                      "ve sunucunun çalıştığını denetleyin; kaydedilmemiş "
                                      "değişiklikler sunucuya ulaşmadı."),
                       std::move(codes), plain.text());
    }
    return plain;
}

AttachmentHandle::~AttachmentHandle() {
    try {
        detach();
    } catch (...) {
        // A failed detach at destruction has nobody to tell; the server ends the attachment.
    }
}

void AttachmentHandle::detach() {
    if (!att) return;
    // att is cleared before the call, so a second detach, as from close() followed by the
    // destructor, does nothing even when the first one threw.
    IAttachment* a = att;
    att = nullptr;
    try {
        Status st;
        a->detach(&st);  // releases on success
    } catch (const FbException& e) {
        // detach releases the interface only on success, so a failure releases it here before the
        // error is passed on.
        a->release();
        throw toDbError(e);
    }
}

IAttachment* AttachmentHandle::get() const {
    if (!att) throw DbError(QStringLiteral("Veri tabanı bağlantısı kapalı."));
    return att;
}

TransactionHandle::~TransactionHandle() {
    // A transaction that was neither committed nor rolled back is rolled back when its handle is
    // destroyed.
    if (!tra) return;
    try {
        Status st;
        // Checks the attachment because a detached attachment has already ended its transactions,
        // and a rollback on it would fail.
        if (attachment && attachment->att) {
            tra->rollback(&st);  // releases on success
        } else {
            tra->release();  // the attachment is gone and took the transaction with it
        }
    } catch (const FbException&) {
        // rollback releases only on success; on failure the interface is released here and the
        // error is dropped.
        tra->release();
    }
}

}  // namespace detail

using detail::guarded;
using detail::Status;

void initializeClient() {
    IProvider* dispatcher = detail::master()->getDispatcher();
    dispatcher->release();
}

void shutdownClient(unsigned timeoutMs) {
    try {
        Status st;
        IProvider* dispatcher = detail::master()->getDispatcher();
        // Gives open attachments up to timeoutMs to end, naming app-stopped as the reason.
        dispatcher->shutdown(&st, timeoutMs, fb_shutrsn_app_stopped);
        dispatcher->release();
    } catch (...) {
        // On the way out there is nobody left to tell.
    }
}

DbError::DbError(const QString& text, std::vector<long> codes, QString detail)
    : std::runtime_error(text.toStdString()),
      m_text(text),
      m_codes(std::move(codes)),
      m_detail(std::move(detail)) {}

bool DbError::hasCode(long code) const {
    return std::find(m_codes.begin(), m_codes.end(), code) != m_codes.end();
}

bool DbError::isConflict() const {
    return hasCode(isc_update_conflict) || hasCode(isc_lock_conflict) || hasCode(isc_deadlock);
}

bool DbError::isFileMissing() const {
    // Both codes are required: an I/O error on opening, not any I/O error.
    return hasCode(isc_io_error) && hasCode(isc_io_open_err);
}

bool DbError::isConnectionLost() const {
    // Any one of these codes counts as a lost connection, including a database or attachment shut
    // down from the server side.
    for (const long code : {isc_network_error, isc_net_connect_err, isc_net_read_err,
                            isc_net_write_err, isc_lost_db_connection, isc_conn_lost,
                            isc_shutdown, isc_att_shutdown, isc_unavailable})
        if (hasCode(code)) return true;
    return false;
}

namespace {

using XpbPtr = std::unique_ptr<IXpbBuilder, void (*)(IXpbBuilder*)>;

XpbPtr newDpb(const ConnectParams& p) {
    Status st;
    XpbPtr dpb(detail::util()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0),
               [](IXpbBuilder* b) { b->dispose(); });
    // User and password go in only when given, so an attach without them sends neither.
    if (!p.user.isEmpty()) dpb->insertString(&st, isc_dpb_user_name, p.user.toUtf8().constData());
    if (!p.password.isEmpty())
        dpb->insertString(&st, isc_dpb_password, p.password.toUtf8().constData());
    // The connection character set is always UTF8, matching the toUtf8 conversions used for every
    // text sent to the engine.
    dpb->insertString(&st, isc_dpb_lc_ctype, "UTF8");
    return dpb;
}

}  // namespace

Database::Database() = default;
Database::~Database() = default;
Database::Database(Database&&) noexcept = default;
Database& Database::operator=(Database&&) noexcept = default;
Database::Database(std::shared_ptr<detail::AttachmentHandle> handle)
    : m_handle(std::move(handle)) {}

Database Database::attach(const ConnectParams& params) {
    return guarded([&] {
        Status st;
        XpbPtr dpb = newDpb(params);
        // The dispatcher is released on both paths, whether or not the attach succeeds.
        IProvider* prov = detail::master()->getDispatcher();
        auto h = std::make_shared<detail::AttachmentHandle>();
        h->path = params.path;
        try {
            h->att = prov->attachDatabase(&st, params.path.toUtf8().constData(),
                                          dpb->getBufferLength(&st), dpb->getBuffer(&st));
        } catch (...) {
            prov->release();
            throw;
        }
        prov->release();
        return Database(std::move(h));
    });
}

Database Database::create(const ConnectParams& params, bool forcedWrites) {
    return guarded([&] {
        Status st;
        XpbPtr dpb = newDpb(params);
        // A new database gets SQL dialect 3, UTF8 as its default character set, 16384-byte pages,
        // and forced writes as the caller asks.
        dpb->insertInt(&st, isc_dpb_sql_dialect, 3);
        dpb->insertString(&st, isc_dpb_set_db_charset, "UTF8");
        dpb->insertInt(&st, isc_dpb_page_size, 16384);
        dpb->insertInt(&st, isc_dpb_force_write, forcedWrites ? 1 : 0);
        IProvider* prov = detail::master()->getDispatcher();
        auto h = std::make_shared<detail::AttachmentHandle>();
        h->path = params.path;
        try {
            h->att = prov->createDatabase(&st, params.path.toUtf8().constData(),
                                          dpb->getBufferLength(&st), dpb->getBuffer(&st));
        } catch (...) {
            prov->release();
            throw;
        }
        prov->release();
        return Database(std::move(h));
    });
}

void Database::setForcedWrites(const ConnectParams& params, bool on) {
    guarded([&] {
        Status st;
        XpbPtr dpb = newDpb(params);
        dpb->insertInt(&st, isc_dpb_force_write, on ? 1 : 0);
        IProvider* prov = detail::master()->getDispatcher();
        IAttachment* att = nullptr;
        try {
            // The flag is carried in the attach parameters, and the attachment is detached as soon
            // as it opens; if detach throws, the catch releases att.
            att = prov->attachDatabase(&st, params.path.toUtf8().constData(),
                                       dpb->getBufferLength(&st), dpb->getBuffer(&st));
            att->detach(&st);
        } catch (...) {
            if (att) att->release();
            prov->release();
            throw;
        }
        prov->release();
    });
}

bool Database::isOpen() const {
    return m_handle && m_handle->att;
}

QString Database::path() const {
    return m_handle ? m_handle->path : QString();
}

void Database::close() {
    if (m_handle) m_handle->detach();
}

void Database::drop() {
    if (!m_handle || !m_handle->att) throw DbError(QStringLiteral("Veri tabanı bağlantısı kapalı."));
    guarded([&] {
        Status st;
        // dropDatabase releases the interface only on success; att is cleared after it, so a
        // failed drop leaves the attachment open.
        m_handle->att->dropDatabase(&st);  // releases on success
        m_handle->att = nullptr;
    });
}

void Database::executeScript(const QString& script) {
    runScript(*this, script);
}

// --- Transaction ---

Transaction::Transaction(Database& db, TransactionOptions options)
    : m_attachment(db.m_handle), m_options(options) {
    if (!m_attachment) throw DbError(QStringLiteral("Veri tabanı bağlantısı kapalı."));
}

Transaction::~Transaction() = default;

void Transaction::start() {
    if (isActive()) return;
    guarded([&] {
        Status st;
        // With readOnly, no snapshot and wait, the TPB is {version3, read, read_committed,
        // rec_version, wait}; with snapshot, concurrency replaces the last two read-committed
        // items.
        std::vector<unsigned char> tpb{isc_tpb_version3};
        tpb.push_back(m_options.readOnly ? isc_tpb_read : isc_tpb_write);
        if (m_options.snapshot) {
            tpb.push_back(isc_tpb_concurrency);
        } else {
            tpb.push_back(isc_tpb_read_committed);
            tpb.push_back(isc_tpb_rec_version);
        }
        tpb.push_back(m_options.wait ? isc_tpb_wait : isc_tpb_nowait);
        auto h = std::make_unique<detail::TransactionHandle>();
        h->attachment = m_attachment;
        h->tra = m_attachment->get()->startTransaction(&st, static_cast<unsigned>(tpb.size()),
                                                       tpb.data());
        m_handle = std::move(h);
    });
}

bool Transaction::isActive() const {
    // Also requires the shared attachment to be open, so after Database::close every Transaction
    // on it counts as inactive.
    return m_handle && m_handle->tra && m_attachment->att;
}

detail::TransactionHandle& Transaction::handle() {
    start();
    return *m_handle;
}

void Transaction::commit() {
    if (!isActive()) return;
    guarded([&] {
        Status st;
        // Clearing tra keeps the destructor from rolling back a transaction that commit has
        // already released.
        m_handle->tra->commit(&st);  // releases on success
        m_handle->tra = nullptr;
    });
    m_handle.reset();
    m_changed = false;
    // m_epoch advances on every commit or rollback, the retaining kinds included.
    ++m_epoch;
}

void Transaction::rollback() {
    if (!isActive()) return;
    guarded([&] {
        Status st;
        m_handle->tra->rollback(&st);
        m_handle->tra = nullptr;
    });
    m_handle.reset();
    m_changed = false;
    ++m_epoch;
}

void Transaction::commitRetaining() {
    start();
    guarded([&] {
        Status st;
        // The retaining forms keep the same transaction handle open, so m_handle stays.
        m_handle->tra->commitRetaining(&st);
    });
    m_changed = false;
    ++m_epoch;
}

void Transaction::rollbackRetaining() {
    start();
    guarded([&] {
        Status st;
        m_handle->tra->rollbackRetaining(&st);
    });
    m_changed = false;
    ++m_epoch;
}

void Transaction::rebind(Database& db) {
    if (!db.m_handle) throw DbError(QStringLiteral("Veri tabanı bağlantısı kapalı."));
    // Dropping the old handle rolls back any transaction still open on the previous attachment
    // before the switch.
    m_handle.reset();
    m_attachment = db.m_handle;
    m_changed = false;
}

qint64 nextValue(Transaction& tr, const QString& generator) {
    // A generator's name cannot be a parameter: accept plain identifiers only, so the name
    // can never change what the statement does.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]*$"));
    // Only letters, digits, '_' and '$' are allowed, starting with a letter, and the name is
    // upper-cased because it goes into the SQL unquoted: "gen_x" becomes NEXT VALUE FOR GEN_X, and
    // a name with a space or a quote is refused.
    if (!identifier.match(generator).hasMatch())
        throw DbError(QStringLiteral("Geçersiz sayaç adı: %1").arg(generator));
    const Value v = Statement::scalar(
        tr, QStringLiteral("SELECT NEXT VALUE FOR %1 FROM RDB$DATABASE").arg(generator.toUpper()));
    return v.toLongLong();
}

}  // namespace fb
