/*
 * Checks the password helpers: hashPassword gives salted argon2id strings that verify only the
 * exact typed text, and a stored value not recognised as a hash is compared as plain text,
 * case-sensitively.
 */
#include <gtest/gtest.h>

#include "data/password.h"

namespace {

TEST(Password, HashIsSaltedAndVerifies) {
    const QString typed = QStringLiteral("Gizli-Şifre 1ı");
    const QString a = data::hashPassword(typed);
    const QString b = data::hashPassword(typed);
    EXPECT_TRUE(a.startsWith(QStringLiteral("$argon2id$")));
    EXPECT_NE(a, b);  // a fresh salt each time
    EXPECT_TRUE(data::isPasswordHash(a));
    EXPECT_TRUE(data::verifyPassword(a, typed));
    EXPECT_TRUE(data::verifyPassword(b, typed));
    // The candidate differs only in its last letter, plain i against dotless ı, so verification
    // must match the exact Unicode text.
    EXPECT_FALSE(data::verifyPassword(a, QStringLiteral("Gizli-Şifre 1i")));
    EXPECT_FALSE(data::verifyPassword(a, QString()));
}

TEST(Password, PlainLegacyValuesCompareExactly) {
    EXPECT_FALSE(data::isPasswordHash(QStringLiteral("1234")));
    EXPECT_TRUE(data::verifyPassword(QStringLiteral("1234"), QStringLiteral("1234")));
    EXPECT_FALSE(data::verifyPassword(QStringLiteral("abc"), QStringLiteral("ABC")));
    // An empty stored password never lets anyone in.
    EXPECT_FALSE(data::verifyPassword(QString(), QString()));
}

}  // namespace
