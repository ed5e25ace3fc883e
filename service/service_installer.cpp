/*
 * Carries out the --install and --uninstall switches. Installing checks that it runs as root and
 * that no path holds control characters, then gets the account, copies the program, opens the
 * program folder to the account's group and writes the unit; only when systemctl is used does it
 * reload systemd and enable the service. Uninstalling stops and disables the service and removes
 * the unit and the installed program. Each step returns an empty string or a message, and falhar
 * turns a message into a failed result, so any step can end the install with a single return.
 */
#include "service/service_installer.h"

#include "common/config/program_paths.h"
#include "service/service_layout.h"
#include "service/systemd_unit_template.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <unistd.h>

namespace {

// For example /etc/systemd/system/ServiceOstravelt.service, or the same file name under
// OSTRAVELT_SYSTEMD_DIR.
QString arquivoUnidade() { return PastaUnidadesSystemd() + QLatin1Char('/') + QLatin1String(kNomeServico) + QStringLiteral(".service"); }

// A value of the unit as systemd reads it back: "%" starts a specifier, "$" a variable of
// the command line; a value holding blanks, quotes or backslashes is quoted.
QString valorSystemd(const QString& valor, bool linhaDeComando = false)
{
    // Worked examples: 50% becomes 50%%; on the command line $HOME becomes $$HOME; /opt/My App
    // becomes "/opt/My App"; a\b is quoted and its backslash doubled.
    QString v = valor;
    v.replace(QLatin1Char('%'), QStringLiteral("%%"));
    if (linhaDeComando)
        v.replace(QLatin1Char('$'), QStringLiteral("$$"));
    if (!v.contains(QLatin1Char(' ')) && !v.contains(QLatin1Char('"')) && !v.contains(QLatin1Char('\\'))
        && !v.contains(QLatin1Char('\t')))
        return v;
    // Backslashes are doubled before quotes are escaped, so the backslash added in front of each
    // quote is not doubled again.
    v.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return QLatin1Char('"') + v + QLatin1Char('"');
}

// Any character below 0x20 other than a tab, such as a newline, would split a line of the unit
// file, so a path holding one is refused.
bool temQuebraOuControle(const QString& texto)
{
    for (const QChar c : texto)
        if (c.unicode() < 0x20 && c != QLatin1Char('\t'))
            return true;
    return false;
}

bool usarSystemctl()
{
    // Setting OSTRAVELT_SYSTEMD_DIR writes the unit somewhere else and leaves the running systemd
    // alone, even when systemctl is on the PATH.
    return qEnvironmentVariableIsEmpty("OSTRAVELT_SYSTEMD_DIR")
        && !QStandardPaths::findExecutable(QStringLiteral("systemctl")).isEmpty();
}

bool systemctl(const QStringList& argumentos, QString& saida)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("systemctl"), argumentos);
    // Success needs a finish within 60 seconds, a normal exit and exit code 0. The merged output
    // is kept either way for the message.
    const bool ok = p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    saida = QString::fromLocal8Bit(p.readAll()).trimmed();
    return ok;
}

QString falhar(bool& ok, const QString& mensagem)
{
    ok = false;
    return mensagem;
}

}  // namespace

QString PastaUnidadesSystemd()
{
    const QString pasta = qEnvironmentVariable("OSTRAVELT_SYSTEMD_DIR");
    return pasta.isEmpty() ? QStringLiteral("/etc/systemd/system") : pasta;
}

QString TextoUnidadeSystemd(const UnidadeServico& u)
{
    QString texto = QString::fromUtf8(kModeloUnidadeSystemd);
    texto.replace(QStringLiteral("@NOME_EXIBICAO@"), QLatin1String(kNomeExibicaoServico));
    texto.replace(QStringLiteral("@EXECUTAVEL@"), valorSystemd(u.executavel, true));
    texto.replace(QStringLiteral("@PASTA@"), valorSystemd(u.pasta));
    texto.replace(QStringLiteral("@USUARIO@"), valorSystemd(u.usuario));
    texto.replace(QStringLiteral("@GRUPO@"), valorSystemd(u.grupo));
    // Each Environment value is quoted as one whole assignment, so a program folder containing
    // blanks still yields a single variable.
    texto.replace(QStringLiteral("@AMBIENTE_PASTA@"), valorSystemd(QStringLiteral("OSTRAVELT_HOME=") + u.pasta));
    texto.replace(QStringLiteral("@AMBIENTE_FIREBIRD@"), valorSystemd(QStringLiteral("OSTRAVELT_FIREBIRD_ROOT=") + u.raizFirebird));
    texto.replace(QStringLiteral("@AMBIENTE_BLOQUEIOS@"),
                  valorSystemd(QStringLiteral("FIREBIRD_LOCK=") + PastaBloqueiosFirebird(u.pasta)));
    return texto;
}

QString InstalarServico(const QString& executavel, const QString& usuario, bool& ok)
{
    // The effective user id is what counts, so running under sudo passes.
    if (::geteuid() != 0)
        return falhar(ok, QStringLiteral("A instalação do serviço precisa ser executada pelo root (sudo)."));
    const QString pasta = PastaPrograma();
    for (const QString& caminho : {pasta, PastaInstalacaoServico(), PastaUnidadesSystemd()})
        if (temQuebraOuControle(caminho))
            return falhar(ok, QStringLiteral("O caminho %1 contém caracteres de controle; o serviço não pode ser instalado nele.")
                                  .arg(caminho.simplified()));

    QString erro;
    const std::optional<ContaServico> conta =
        ObterContaServico(usuario.trimmed().isEmpty() ? QLatin1String(kUsuarioServicoPadrao) : usuario.trimmed(), erro);
    if (!conta)
        return falhar(ok, erro);
    erro = InstalarProgramaServico(executavel);
    if (!erro.isEmpty())
        return falhar(ok, erro);
    erro = PrepararPastaPrograma(pasta, *conta);
    if (!erro.isEmpty())
        return falhar(ok, erro);

    QFile unidade(arquivoUnidade());
    if (!unidade.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return falhar(ok, QStringLiteral("Não foi possível gravar %1: %2").arg(unidade.fileName(), unidade.errorString()));
    // The unit names the installed copy, not the executable passed in, which may live anywhere.
    unidade.write(TextoUnidadeSystemd({ExecutavelServicoInstalado(), pasta, conta->usuario, conta->grupo, RaizFirebirdServico()})
                      .toUtf8());
    unidade.close();
    // Mode 0644: every user can read the unit, but only its owner can write it.
    QFile::setPermissions(unidade.fileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                                  | QFileDevice::ReadOther);
    // ok is already true here. A systemctl failure below sets it back to false through falhar, yet
    // the unit stays written.
    ok = true;
    if (!usarSystemctl())
        return QStringLiteral("Serviço %1 instalado em %2 para o usuário %3.")
            .arg(QLatin1String(kNomeServico), unidade.fileName(), conta->usuario);
    QString saida;
    if (!systemctl({QStringLiteral("daemon-reload")}, saida) || !systemctl({QStringLiteral("enable"), QLatin1String(kNomeServico)}, saida))
        return falhar(ok, QStringLiteral("Unidade gravada em %1, mas o systemctl falhou: %2").arg(unidade.fileName(), saida));
    return QStringLiteral("Serviço %1 instalado e habilitado para o usuário %2. Inicie com: systemctl start %1")
        .arg(QLatin1String(kNomeServico), conta->usuario);
}

QString DesinstalarServico(bool& ok)
{
    QString saida;
    // The result of disable --now is ignored, so a service that was never enabled still has its
    // unit removed.
    if (usarSystemctl())
        systemctl({QStringLiteral("disable"), QStringLiteral("--now"), QLatin1String(kNomeServico)}, saida);
    const QString caminho = arquivoUnidade();
    // A unit file that is already gone counts as removed.
    if (QFileInfo::exists(caminho) && !QFile::remove(caminho))
        return falhar(ok, QStringLiteral("Não foi possível remover %1.").arg(caminho));
    RemoverProgramaServico();
    if (usarSystemctl())
        systemctl({QStringLiteral("daemon-reload")}, saida);
    ok = true;
    return QStringLiteral("Serviço %1 removido.").arg(QLatin1String(kNomeServico));
}
