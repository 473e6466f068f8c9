#pragma once

#include <QString>

namespace data {

// Login passwords are kept as argon2id hash strings ("$argon2id$v=19$m=...,t=...,p=...$salt$hash"):
// salted, slow to guess, and self-describing, so the cost can be raised later without
// breaking stored hashes.
QString hashPassword(const QString& password);

// True when the stored value is a hash written by hashPassword(); anything else is a plain
// password left by an earlier version.
bool isPasswordHash(const QString& stored);

// Checks a typed password against a stored value: a hash is verified; a plain legacy value is
// compared exactly. An empty typed password never matches.
bool verifyPassword(const QString& stored, const QString& typed);

}  // namespace data
