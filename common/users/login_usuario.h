#pragma once
// Signing in and changing a password against VESK_USUARIO. Passwords are kept as salted
// hashes (password_hash.h); a row still holding the old scrambled form is accepted once,
// at the login that matches it, and replaced by its hash there. No routine here returns,
// shows or logs a stored password. Runs on the knowledge-base connection's thread.
#include <QString>

class DbConnection;

struct ResultadoLogin {
    bool valido = false;
    bool alterarSenha = false;   // VESK_USUARIO_ALT_SENHA = "S": change before going on
};

// ValidarLogin: the user whose VESK_USUARIO_LOGIN equals the trimmed login (the
// database's own, case-sensitive comparison) and whose password is the trimmed typed one.
// Raises ErroBaseConhecimento when the knowledge base cannot be read or the old form
// cannot be replaced (the login is then not valid).
ResultadoLogin ValidarLogin(const QString& login, const QString& senha, DbConnection& conexao);

// What VESK_USUARIO_SENHA stores for a typed password (trimmed before hashing).
QString SenhaArmazenada(const QString& senha);

// Stores the new password of the login and clears its change mark, in one transaction.
// True only when that user's row was changed and committed; false when no row has the
// login or the write failed (erro, when given, receives the engine's text).
bool AlterarSenhaUsuario(const QString& login, const QString& novaSenha, DbConnection& conexao,
                         QString* erro = nullptr);
