/*
 * Builds the workstation label; only the address is trimmed, and a blank address leaves the
 * computer name alone, without the separator.
 */
#include "common/repository/project_repository_workstation.h"

#include "common/text/general_routines.h"

QString RotuloEstacaoTrabalho(const QString& nomeComputador, const QString& enderecoIp)
{
    const QString ip = enderecoIp.trimmed();
    return ip.isEmpty() ? nomeComputador : nomeComputador + QStringLiteral(" - ") + ip;
}

QString RotuloEstacaoTrabalho() { return RotuloEstacaoTrabalho(GetNomeComputador(), GetIPLocal()); }
