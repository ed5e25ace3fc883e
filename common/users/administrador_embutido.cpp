/*
 * Compares a typed login and password with the knowledge-base connection's own user and password.
 */
#include "common/users/administrador_embutido.h"

#include "common/connection/connection_settings.h"

bool EhAdministradorEmbutido(const QString& login, const QString& senha, const ConnectionSettings& baseConhecimento)
{
    const QString usuario = baseConhecimento.user.trimmed();
    const QString senhaBase = baseConhecimento.password.trimmed();
    // Without both a user and a password on the connection, nobody is the built-in administrator.
    if (usuario.isEmpty() || senhaBase.isEmpty())
        return false;
    return login.trimmed().compare(usuario, Qt::CaseInsensitive) == 0 && senha.trimmed() == senhaBase;
}
