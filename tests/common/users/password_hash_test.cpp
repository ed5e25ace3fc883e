// Password hashes: salted, verified, told apart from the older stored forms.
#include "common/config/scrambler.h"
#include "common/users/password_hash.h"

#include <gtest/gtest.h>

TEST(PasswordHashTest, HashVerifiesItsPasswordAndNoOther)
{
    // Verification is exact: a change of case or an empty password fails.
    const QString hash = hashPassword(QStringLiteral("Senha çom acento €"));
    EXPECT_TRUE(isPasswordHash(hash));
    EXPECT_TRUE(verifyPassword(hash, QStringLiteral("Senha çom acento €")));
    EXPECT_FALSE(verifyPassword(hash, QStringLiteral("senha çom acento €")));
    EXPECT_FALSE(verifyPassword(hash, QString()));
}

TEST(PasswordHashTest, SamePasswordGetsADifferentSaltEachTime)
{
    const QString a = hashPassword(QStringLiteral("abc"));
    const QString b = hashPassword(QStringLiteral("abc"));
    // Two hashes of the same password differ, yet each verifies it.
    EXPECT_NE(a, b);
    EXPECT_TRUE(verifyPassword(b, QStringLiteral("abc")));
}

TEST(PasswordHashTest, HashFitsTheUserPasswordColumnAndHidesThePassword)
{
    const QString senha = QString(60, QLatin1Char('x'));
    const QString hash = hashPassword(senha);
    // A 60-character password gives a hash of at most 100 characters, and the password does not
    // appear inside it.
    EXPECT_LE(hash.size(), 100);
    EXPECT_FALSE(hash.contains(senha));
}

TEST(PasswordHashTest, OlderFormsAreNotHashesAndNeverVerify)
{
    // Scrambled, empty, plain and malformed hash-like values never verify, not even against the
    // password they came from.
    for (const QString& armazenada : {CodificarTexto(QStringLiteral("abc")), QString(), QStringLiteral("abc"),
                                      QStringLiteral("$argon2id$lixo")}) {
        SCOPED_TRACE(armazenada.toStdString());
        EXPECT_FALSE(verifyPassword(armazenada, QStringLiteral("abc")));
    }
    EXPECT_FALSE(isPasswordHash(CodificarTexto(QStringLiteral("abc"))));
}
