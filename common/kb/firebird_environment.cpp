#include "common/kb/firebird_environment.h"

#include "common/config/program_paths.h"

#include <ibase.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <functional>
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

constexpr char kConfiguracao[] = "ServerMode = SuperClassic\n";

// Writes through a temporary name and a rename, so that a process starting at the same
// moment never loads a half-written file.
bool gravarPorTroca(const QString& destino, const std::function<bool(const QString&)>& escrever)
{
    const QString temporario = destino + QStringLiteral(".%1.tmp").arg(QCoreApplication::applicationPid());
    QFile::remove(temporario);
    const bool ok = escrever(temporario)
        && ::rename(QFile::encodeName(temporario).constData(), QFile::encodeName(destino).constData()) == 0;
    QFile::remove(temporario);
    return ok;
}

// The character-set files must be real copies: through symbolic links the engine
// reports "CHARACTER SET ISO8859_1 is not installed".
bool copiar(const QString& origem, const QString& destino, bool regravar)
{
    if (!regravar && QFileInfo::exists(destino) && !QFileInfo(destino).isSymLink())
        return true;
    return gravarPorTroca(destino, [&](const QString& temporario) { return QFile::copy(origem, temporario); });
}

bool gravar(const QString& destino, const QByteArray& conteudo, bool regravar)
{
    if (!regravar && QFileInfo::exists(destino))
        return true;
    return gravarPorTroca(destino, [&](const QString& temporario) {
        QFile arquivo(temporario);
        return arquivo.open(QIODevice::WriteOnly) && arquivo.write(conteudo) == conteudo.size() && arquivo.flush();
    });
}

}  // namespace

QString PastaRaizFirebird()
{
    const QString configurada = qEnvironmentVariable("OSTRAVELT_FIREBIRD_ROOT").trimmed();
    return configurada.isEmpty() ? PastaPrograma() + QStringLiteral("/firebird") : configurada;
}

bool PrepararRaizFirebird(const QString& raiz, bool regravar)
{
    bool ok = QDir().mkpath(raiz + QStringLiteral("/intl"));
    ok = gravar(raiz + QStringLiteral("/firebird.conf"), kConfiguracao, regravar) && ok;
    const QString intl = pastaIntlDoSistema();
    if (!intl.isEmpty()) {
        ok = copiar(intl + QStringLiteral("/libfbintl.so"), raiz + QStringLiteral("/intl/libfbintl.so"), regravar) && ok;
        ok = copiar(intl + QStringLiteral("/fbintl.conf"), raiz + QStringLiteral("/intl/fbintl.conf"), regravar) && ok;
    }
    return ok;
}

void PrepararAmbienteFirebird()
{
    static std::once_flag feito;
    std::call_once(feito, [] {
        if (qEnvironmentVariableIsEmpty("FIREBIRD")) {
            // A root the process cannot write (the installed service's) is used as it is.
            const QString raiz = PastaRaizFirebird();
            PrepararRaizFirebird(raiz, false);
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
