/*
 * Finds the service account by name through the reentrant passwd and group lookups and, when it is
 * missing, creates it with useradd and reads it back. LerContaServico only reads;
 * ObterContaServico is what installing calls. An account whose user id is 0 is refused, whether it
 * was found or just created.
 */
#include "service/service_account.h"

#include <QProcess>
#include <grp.h>
#include <pwd.h>
#include <vector>

std::optional<ContaServico> LerContaServico(const QString& usuario)
{
    const QByteArray nome = usuario.toLocal8Bit();
    passwd entrada{};
    passwd* achada = nullptr;
    std::vector<char> memoria(16384);
    if (getpwnam_r(nome.constData(), &entrada, memoria.data(), memoria.size(), &achada) != 0 || !achada)
        return std::nullopt;
    // The group name starts as the numeric gid, e.g. "998", and stays that way when the gid has no
    // group entry.
    ContaServico conta{usuario, QString::number(achada->pw_gid), achada->pw_uid, achada->pw_gid};
    group g{};
    group* grupo = nullptr;
    std::vector<char> memoriaGrupo(16384);
    if (getgrgid_r(achada->pw_gid, &g, memoriaGrupo.data(), memoriaGrupo.size(), &grupo) == 0 && grupo)
        conta.grupo = QString::fromLocal8Bit(grupo->gr_name);
    return conta;
}

std::optional<ContaServico> ObterContaServico(const QString& usuario, QString& erro)
{
    std::optional<ContaServico> conta = LerContaServico(usuario);
    if (!conta) {
        QProcess useradd;
        useradd.setProcessChannelMode(QProcess::MergedChannels);
        // The "--" keeps a name that starts with a dash from being taken as a useradd option.
        // Output and errors are merged for the message below.
        useradd.start(QStringLiteral("useradd"),
                      {QStringLiteral("--system"), QStringLiteral("--user-group"), QStringLiteral("--no-create-home"),
                       QStringLiteral("--home-dir"), QStringLiteral("/nonexistent"), QStringLiteral("--shell"),
                       QStringLiteral("/usr/sbin/nologin"), QStringLiteral("--comment"),
                       QStringLiteral("Ostravelt Service"), QStringLiteral("--"), usuario});
        const bool ok = useradd.waitForFinished(60000) && useradd.exitStatus() == QProcess::NormalExit
            && useradd.exitCode() == 0;
        // The account is read back even after useradd fails, but both must succeed. A failure
        // message carries useradd's own output.
        conta = LerContaServico(usuario);
        if (!ok || !conta) {
            erro = QStringLiteral("Não foi possível criar o usuário %1 do serviço: %2")
                       .arg(usuario, QString::fromLocal8Bit(useradd.readAll()).trimmed());
            return std::nullopt;
        }
    }
    if (conta->uid == 0) {
        erro = QStringLiteral("O serviço não pode ser executado pelo usuário %1, que tem os direitos do root.").arg(usuario);
        return std::nullopt;
    }
    return conta;
}
