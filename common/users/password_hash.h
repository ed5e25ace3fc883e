#pragma once
// Users' login passwords as salted, slow hashes (libsodium's Argon2id string form, which
// carries its own salt and limits and fits VESK_USUARIO_SENHA). A password is never
// stored, shown or logged in the clear; only these routines look at it.
// Thread-safe; no Qt objects beyond the strings.
#include <QString>

// The hash of a password (a new random salt each time). Raises std::runtime_error when
// the hash cannot be computed (libsodium unusable, memory exhausted).
QString hashPassword(const QString& password);

// True when the stored text is a hash made by hashPassword (rather than an older form).
bool isPasswordHash(const QString& stored);

// True when the password matches the stored hash; false for anything that is not a hash.
bool verifyPassword(const QString& stored, const QString& password);
