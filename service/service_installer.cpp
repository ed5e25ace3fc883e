#include "service/service_installer.h"

#include "service/systemd_unit_template.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

QString arquivoUnidade() { return PastaUnidadesSystemd() + QLatin1Char('/') + QLatin1String(kNomeServico) + QStringLiteral(".service"); }

// systemd takes a unit's words as they are; quote a word that holds blanks.
QString caminhoSystemd(const QString& caminho)
{
    if (!caminho.contains(QLatin1Char(' ')) && !caminho.contains(QLatin1Char('"')))
        return caminho;
    QString c = caminho;
    c.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return QLatin1Char('"') + c + QLatin1Char('"');
}

bool usarSystemctl()
{
    return qEnvironmentVariableIsEmpty("OSTRAVELT_SYSTEMD_DIR")
        && !QStandardPaths::findExecutable(QStringLiteral("systemctl")).isEmpty();
}

bool systemctl(const QStringList& argumentos, QString& saida)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("systemctl"), argumentos);
    const bool ok = p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    saida = QString::fromLocal8Bit(p.readAll()).trimmed();
    return ok;
}

}  // namespace

QString PastaUnidadesSystemd()
{
    const QString pasta = qEnvironmentVariable("OSTRAVELT_SYSTEMD_DIR");
    return pasta.isEmpty() ? QStringLiteral("/etc/systemd/system") : pasta;
}

QString TextoUnidadeSystemd(const QString& executavel, const QString& pasta)
{
    QString texto = QString::fromUtf8(kModeloUnidadeSystemd);
    texto.replace(QStringLiteral("@NOME_EXIBICAO@"), QLatin1String(kNomeExibicaoServico));
    texto.replace(QStringLiteral("@EXECUTAVEL@"), caminhoSystemd(executavel));
    texto.replace(QStringLiteral("@PASTA@"), caminhoSystemd(pasta));
    texto.replace(QStringLiteral("@AMBIENTE@"), caminhoSystemd(QStringLiteral("OSTRAVELT_HOME=") + pasta));
    return texto;
}

QString InstalarServico(const QString& executavel, bool& ok)
{
    const QFileInfo info(executavel);
    QFile unidade(arquivoUnidade());
    if (!unidade.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        ok = false;
        return QStringLiteral("Não foi possível gravar %1: %2").arg(unidade.fileName(), unidade.errorString());
    }
    unidade.write(TextoUnidadeSystemd(info.absoluteFilePath(), info.absolutePath()).toUtf8());
    unidade.close();
    ok = true;
    if (!usarSystemctl())
        return QStringLiteral("Serviço %1 instalado em %2.").arg(QLatin1String(kNomeServico), unidade.fileName());
    QString saida;
    if (!systemctl({QStringLiteral("daemon-reload")}, saida) || !systemctl({QStringLiteral("enable"), QLatin1String(kNomeServico)}, saida)) {
        ok = false;
        return QStringLiteral("Unidade gravada em %1, mas o systemctl falhou: %2").arg(unidade.fileName(), saida);
    }
    return QStringLiteral("Serviço %1 instalado e habilitado. Inicie com: systemctl start %1").arg(QLatin1String(kNomeServico));
}

QString DesinstalarServico(bool& ok)
{
    QString saida;
    if (usarSystemctl())
        systemctl({QStringLiteral("disable"), QStringLiteral("--now"), QLatin1String(kNomeServico)}, saida);
    const QString caminho = arquivoUnidade();
    if (QFileInfo::exists(caminho) && !QFile::remove(caminho)) {
        ok = false;
        return QStringLiteral("Não foi possível remover %1.").arg(caminho);
    }
    if (usarSystemctl())
        systemctl({QStringLiteral("daemon-reload")}, saida);
    ok = true;
    return QStringLiteral("Serviço %1 removido.").arg(QLatin1String(kNomeServico));
}
