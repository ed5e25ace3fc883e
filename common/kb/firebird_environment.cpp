#include "common/kb/firebird_environment.h"

#include "common/config/program_paths.h"

#include <ibase.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cstdio>
#include <mutex>

namespace {

QString pastaIntlDoSistema()
{
    const QStringList candidatas = {QStringLiteral("/usr/lib/x86_64-linux-gnu/firebird/3.0/intl"),
                                    QStringLiteral("/usr/lib/aarch64-linux-gnu/firebird/3.0/intl"),
                                    QStringLiteral("/usr/lib/firebird/3.0/intl"),
                                    QStringLiteral("/opt/firebird/intl")};
    for (const QString& pasta : candidatas)
        if (QFileInfo::exists(pasta + QStringLiteral("/libfbintl.so")))
            return pasta;
    return {};
}

// The character-set files must be real copies: through symbolic links the engine
// reports "CHARACTER SET ISO8859_1 is not installed".
// Copies through a temporary name and a rename, so that a process starting at the same
// moment never loads a half-written file.
void copiarSeFaltar(const QString& origem, const QString& destino)
{
    if (QFileInfo::exists(destino) && !QFileInfo(destino).isSymLink())
        return;
    const QString temporario = destino + QStringLiteral(".%1.tmp").arg(QCoreApplication::applicationPid());
    QFile::remove(temporario);
    if (QFile::copy(origem, temporario))
        ::rename(QFile::encodeName(temporario).constData(), QFile::encodeName(destino).constData());
    QFile::remove(temporario);
}

QByteArray linhaAcessoExterno()
{
    return "ExternalFileAccess = Restrict " + QFile::encodeName(PastaPrograma() + QLatin1Char('/')
                                                                 + QLatin1String(kSubpastaBulkFirebird))
        + "\n";
}

// A root written before external files were allowed gets the line; a line that is
// already there (perhaps the administrator's) is kept.
QByteArray conteudoAtualizado(const QString& destino, const QByteArray& novo)
{
    QFile atual(destino);
    if (!atual.open(QIODevice::ReadOnly))
        return novo;
    QByteArray texto = atual.readAll();
    static const QRegularExpression linha(QStringLiteral("^\\s*ExternalFileAccess\\s*="),
                                          QRegularExpression::MultilineOption | QRegularExpression::CaseInsensitiveOption);
    if (linha.match(QString::fromUtf8(texto)).hasMatch())
        return {};
    if (!texto.isEmpty() && !texto.endsWith('\n'))
        texto += '\n';
    return texto + linhaAcessoExterno();
}

}  // namespace

void AtualizarConfiguracaoRaizFirebird(const QString& destino)
{
    const QByteArray novo = ConfiguracaoRaizFirebird();
    const QByteArray conteudo = QFileInfo::exists(destino) ? conteudoAtualizado(destino, novo) : novo;
    if (conteudo.isEmpty())
        return;
    const QString temporario = destino + QStringLiteral(".%1.tmp").arg(QCoreApplication::applicationPid());
    QFile arquivo(temporario);
    if (arquivo.open(QIODevice::WriteOnly)) {
        arquivo.write(conteudo);
        arquivo.close();
        ::rename(QFile::encodeName(temporario).constData(), QFile::encodeName(destino).constData());
    }
    QFile::remove(temporario);
}

QByteArray ConfiguracaoRaizFirebird() { return "ServerMode = SuperClassic\n" + linhaAcessoExterno(); }

QString PastaRaizFirebird()
{
    const QString configurada = qEnvironmentVariable("OSTRAVELT_FIREBIRD_ROOT").trimmed();
    return configurada.isEmpty() ? PastaPrograma() + QStringLiteral("/firebird") : configurada;
}

void PrepararAmbienteFirebird()
{
    static std::once_flag feito;
    std::call_once(feito, [] {
        if (qEnvironmentVariableIsEmpty("FIREBIRD")) {
            const QString raiz = PastaRaizFirebird();
            QDir().mkpath(raiz + QStringLiteral("/intl"));
            AtualizarConfiguracaoRaizFirebird(raiz + QStringLiteral("/firebird.conf"));
            const QString intl = pastaIntlDoSistema();
            if (!intl.isEmpty()) {
                copiarSeFaltar(intl + QStringLiteral("/libfbintl.so"), raiz + QStringLiteral("/intl/libfbintl.so"));
                copiarSeFaltar(intl + QStringLiteral("/fbintl.conf"), raiz + QStringLiteral("/intl/fbintl.conf"));
            }
            qputenv("FIREBIRD", QFile::encodeName(raiz));
        }
        if (qEnvironmentVariableIsEmpty("FIREBIRD_LOCK")) {
            const QString lock = qEnvironmentVariable("FIREBIRD") + QStringLiteral("/lock");
            QDir().mkpath(lock);
            qputenv("FIREBIRD_LOCK", QFile::encodeName(lock));
        }
    });
}

void EncerrarFirebird()
{
    fb_shutdown(0, fb_shutrsn_app_stopped);
}
