/*
 * Turns passwords into libsodium's Argon2id strings and checks typed passwords against them. Each
 * routine that calls libsodium first runs ensureSodium, which throws when the library cannot
 * start. The UTF-8 copy of the password is wiped with sodium_memzero once libsodium has used it,
 * whether or not the call succeeded.
 */
#include "common/users/password_hash.h"

#include <sodium.h>

#include <QByteArray>
#include <stdexcept>

namespace {

constexpr const char* kPrefixoArgon2id = "$argon2id$";

void ensureSodium()
{
    // sodium_init is idempotent and thread-safe; 1 means it was already done.
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium could not be initialised");
}

}  // namespace

QString hashPassword(const QString& password)
{
    ensureSodium();
    QByteArray texto = password.toUtf8();
    // crypto_pwhash_STRBYTES is the room libsodium needs for the NUL-terminated string form.
    char hash[crypto_pwhash_STRBYTES];
    const int rc = crypto_pwhash_str(hash, texto.constData(), static_cast<unsigned long long>(texto.size()),
                                     crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE);
    sodium_memzero(texto.data(), static_cast<size_t>(texto.size()));
    if (rc != 0)
        throw std::runtime_error("password hash could not be computed (out of memory)");
    // The string form is plain ASCII, so Latin-1 keeps it unchanged.
    return QString::fromLatin1(hash);
}

bool isPasswordHash(const QString& stored)
{
    // Trimmed so a value padded by a CHAR column still counts as a hash.
    return stored.trimmed().startsWith(QLatin1String(kPrefixoArgon2id));
}

bool verifyPassword(const QString& stored, const QString& password)
{
    // Rejected before libsodium is touched, so an old scrambled text never reaches
    // crypto_pwhash_str_verify.
    if (!isPasswordHash(stored))
        return false;
    ensureSodium();
    const QByteArray hash = stored.trimmed().toLatin1();
    QByteArray texto = password.toUtf8();
    const bool ok = crypto_pwhash_str_verify(hash.constData(), texto.constData(),
                                             static_cast<unsigned long long>(texto.size()))
                    == 0;
    sodium_memzero(texto.data(), static_cast<size_t>(texto.size()));
    return ok;
}
