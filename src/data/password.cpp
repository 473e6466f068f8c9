/*
 * Hashes login passwords into libsodium's argon2 string format and checks typed passwords against
 * stored values. Each call that reaches libsodium first runs the one-time library initialisation,
 * and a plain value left by an earlier version is still accepted by exact comparison.
 */
#include "data/password.h"

#include <sodium.h>

#include <stdexcept>

namespace data {
namespace {

void initSodium() {
    // The static runs sodium_init once per process, and a failure is kept, so every later call
    // throws again.
    static const bool ok = sodium_init() >= 0;
    if (!ok) throw std::runtime_error("libsodium could not be initialised");
}

}  // namespace

QString hashPassword(const QString& password) {
    initSodium();
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    // The interactive limits keep a login under a second on a small office machine.
    if (crypto_pwhash_str(out, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("not enough memory to hash the password");
    // The hash string is NUL-terminated ASCII, so reading it as Latin-1 keeps it unchanged.
    return QString::fromLatin1(out);
}

bool isPasswordHash(const QString& stored) {
    return stored.startsWith(QLatin1String("$argon2id$")) ||
           stored.startsWith(QLatin1String("$argon2i$"));
}

bool verifyPassword(const QString& stored, const QString& typed) {
    if (typed.isEmpty()) return false;
    // An empty stored value matches nothing, even though its plain comparison would otherwise fall
    // through.
    if (!isPasswordHash(stored)) return !stored.isEmpty() && stored == typed;
    initSodium();
    const QByteArray hash = stored.toLatin1();
    const QByteArray utf8 = typed.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), utf8.constData(),
                                    static_cast<unsigned long long>(utf8.size())) == 0;
}

}  // namespace data
