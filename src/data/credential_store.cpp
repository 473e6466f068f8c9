/*
 * Wraps QtKeychain's asynchronous read, write and delete jobs so that each call blocks until the
 * store answers. Every public method builds its job on the stack for the service name given at
 * construction and hands it to runJob. runJob maps the job's error to a Result and stores the
 * Turkish message and the store's own text in mutable members, so the const methods can still
 * record a failure.
 */
#include "data/credential_store.h"

#include <qt6keychain/keychain.h>

#include <QEventLoop>

namespace data {
namespace {

// What the user is told; the store's own words (often a D-Bus error in English) follow as
// the detail.
QString turkishText(QKeychain::Error error) {
    switch (error) {
        case QKeychain::NoBackendAvailable:
        case QKeychain::NotImplemented:
            return QStringLiteral("Bu masaüstünde parola deposu bulunamadı.");
        case QKeychain::AccessDeniedByUser:
        case QKeychain::AccessDenied:
            return QStringLiteral("Parola deposuna erişim izni verilmedi.");
        case QKeychain::CouldNotDeleteEntry:
            return QStringLiteral("Parola deposundaki kayıt silinemedi.");
        default:
            return QStringLiteral("Parola deposu isteği yerine getiremedi.");
    }
}

// Runs the job to completion in a local event loop that the job's finished signal quits.
// Auto-delete is turned off because the job lives on the caller's stack. lastError and detail
// change only on Unavailable, so after a later success they still hold the earlier failure.
CredentialStore::Result runJob(QKeychain::Job& job, QString* lastError, QString* detail) {
    job.setAutoDelete(false);
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec();
    switch (job.error()) {
        case QKeychain::NoError:
            return CredentialStore::Result::Ok;
        case QKeychain::EntryNotFound:
            return CredentialStore::Result::NotFound;
        default:
            *lastError = turkishText(job.error());
            *detail = job.errorString();
            return CredentialStore::Result::Unavailable;
    }
}

}  // namespace

CredentialStore::CredentialStore(QString service) : m_service(std::move(service)) {}

CredentialStore::Result CredentialStore::read(const QString& key, QString* secret) const {
    QKeychain::ReadPasswordJob job(m_service);
    job.setInsecureFallback(false);
    job.setKey(key);
    const Result r = runJob(job, &m_lastError, &m_lastDetail);
    // secret may be null when only the result is wanted.
    if (r == Result::Ok && secret) *secret = job.textData();
    return r;
}

CredentialStore::Result CredentialStore::write(const QString& key, const QString& secret) const {
    QKeychain::WritePasswordJob job(m_service);
    job.setInsecureFallback(false);
    job.setKey(key);
    job.setTextData(secret);
    return runJob(job, &m_lastError, &m_lastDetail);
}

CredentialStore::Result CredentialStore::remove(const QString& key) const {
    QKeychain::DeletePasswordJob job(m_service);
    job.setInsecureFallback(false);
    job.setKey(key);
    const Result r = runJob(job, &m_lastError, &m_lastDetail);
    // Deleting an entry that is not there counts as success.
    return r == Result::NotFound ? Result::Ok : r;
}

}  // namespace data
