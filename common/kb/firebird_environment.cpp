#include "common/kb/firebird_environment.h"

#include "common/config/program_paths.h"

#include <ibase.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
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

void gravarSeFaltar(const QString& destino, const QByteArray& conteudo)
{
    if (QFileInfo::exists(destino))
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

}  // namespace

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
            gravarSeFaltar(raiz + QStringLiteral("/firebird.conf"), "ServerMode = SuperClassic\n");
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
