#pragma once
// The built-in administrator of the desktop program: the knowledge base's own account. Its
// login and password are those of the knowledge-base connection (SYSDBA and the
// administrator's password, setting SenhaPadraoAdministrador, on a base the program
// created). Whoever holds them holds the data anyway, so the windows never lock them out:
// they sign in whatever VESK_USUARIO holds and every right is theirs.
#include <QString>

struct ConnectionSettings;

// True when the typed login (trimmed; account names are not case-sensitive) and password
// (trimmed) are the knowledge-base connection's user and password. A connection without
// a password has no built-in administrator.
bool EhAdministradorEmbutido(const QString& login, const QString& senha, const ConnectionSettings& baseConhecimento);
