/*
 * Sets up the embedded engine's environment once per process. PrepararAmbienteFirebird picks the
 * root and lets PrepararRaizFirebird lay out firebird.conf and copies of the system's
 * character-set files there. It then exports FIREBIRD and FIREBIRD_LOCK. Every file is written
 * through gravarPorTroca, and an existing firebird.conf goes through conteudoAtualizado, which
 * changes at most the external-file line.
 */
#include "common/kb/firebird_environment.h"

#include "common/config/program_paths.h"

#include <ibase.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cstdio>
#include <functional>
#include <mutex>

namespace {

// The candidate folders are tried in order and the first holding libfbintl.so wins; when none has
// it the result is empty, and the caller then copies no character-set files.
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

// Writes through a temporary name and a rename, so that a process starting at the same
// moment never loads a half-written file.
bool gravarPorTroca(const QString& destino, const std::function<bool(const QString&)>& escrever)
{
    // The process id keeps two processes from sharing one temporary name: with pid 4242,
    // firebird.conf is first written as firebird.conf.4242.tmp.
    const QString temporario = destino + QStringLiteral(".%1.tmp").arg(QCoreApplication::applicationPid());
    // QFile::copy refuses to overwrite an existing file, so a leftover temporary of the same name
    // is removed first.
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
    // Without regravar an existing regular file is kept, but a symbolic link in its place is
    // replaced by a copy.
    if (!regravar && QFileInfo::exists(destino) && !QFileInfo(destino).isSymLink())
        return true;
    return gravarPorTroca(destino, [&](const QString& temporario) { return QFile::copy(origem, temporario); });
}

bool gravarConteudo(const QString& destino, const QByteArray& conteudo)
{
    return gravarPorTroca(destino, [&](const QString& temporario) {
        QFile arquivo(temporario);
        return arquivo.open(QIODevice::WriteOnly) && arquivo.write(conteudo) == conteudo.size() && arquivo.flush();
    });
}

QByteArray linhaAcessoExterno()
{
    return "ExternalFileAccess = Restrict " + QFile::encodeName(PastaPrograma() + QLatin1Char('/')
                                                                 + QLatin1String(kSubpastaBulkFirebird))
        + "\n";
}

// A root written before external files were allowed gets the line; our own line written
// for another program folder (the folder moved with its root) is written for this one; any
// other line (the administrator's) is kept. Empty when nothing changes.
QByteArray conteudoAtualizado(const QString& destino)
{
    QFile atual(destino);
    if (!atual.open(QIODevice::ReadOnly))
        return ConfiguracaoRaizFirebird();
    QByteArray texto = atual.readAll();
    static const QRegularExpression nossa(
        QStringLiteral("^ExternalFileAccess = Restrict [^;\\n]*/%1\\n").arg(QLatin1String(kSubpastaBulkFirebird)),
        QRegularExpression::MultilineOption);
    const QString conteudo = QString::fromUtf8(texto);
    if (const QRegularExpressionMatch m = nossa.match(conteudo); m.hasMatch()) {
        // Our line already names this program folder, so there is nothing to write.
        if (m.captured(0).toUtf8() == linhaAcessoExterno())
            return {};
        // Only the matched line is swapped; the text before and after it is kept.
        return (conteudo.left(m.capturedStart()) + QString::fromUtf8(linhaAcessoExterno()) + conteudo.mid(m.capturedEnd())).toUtf8();
    }
    // Any other ExternalFileAccess setting, in any letter case and after leading blanks, counts as
    // the administrator's.
    static const QRegularExpression linha(QStringLiteral("^\\s*ExternalFileAccess\\s*="),
                                          QRegularExpression::MultilineOption | QRegularExpression::CaseInsensitiveOption);
    if (linha.match(conteudo).hasMatch())
        return {};
    // A last line without a newline gets one, so the appended line starts a line of its own.
    if (!texto.isEmpty() && !texto.endsWith('\n'))
        texto += '\n';
    return texto + linhaAcessoExterno();
}

}  // namespace

QByteArray ConfiguracaoRaizFirebird() { return "ServerMode = SuperClassic\n" + linhaAcessoExterno(); }

bool AtualizarConfiguracaoRaizFirebird(const QString& destino)
{
    const QByteArray conteudo = QFileInfo::exists(destino) ? conteudoAtualizado(destino) : ConfiguracaoRaizFirebird();
    // Empty content means the file is already right, which counts as success.
    return conteudo.isEmpty() || gravarConteudo(destino, conteudo);
}

QString PastaRaizFirebird()
{
    const QString configurada = qEnvironmentVariable("OSTRAVELT_FIREBIRD_ROOT").trimmed();
    return configurada.isEmpty() ? PastaPrograma() + QStringLiteral("/firebird") : configurada;
}

bool PrepararRaizFirebird(const QString& raiz, bool regravar)
{
    bool ok = QDir().mkpath(raiz + QStringLiteral("/intl"));
    const QString configuracao = raiz + QStringLiteral("/firebird.conf");
    // Each step is called before its '&& ok', so one failure does not skip the later steps; ok
    // only remembers that some step failed.
    ok = (regravar ? gravarConteudo(configuracao, ConfiguracaoRaizFirebird()) : AtualizarConfiguracaoRaizFirebird(configuracao))
        && ok;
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
        // A FIREBIRD value already set is kept, and its root is neither prepared nor changed.
        if (qEnvironmentVariableIsEmpty("FIREBIRD")) {
            // A root the process cannot write (the installed service's) is used as it is.
            const QString raiz = PastaRaizFirebird();
            PrepararRaizFirebird(raiz, false);
            qputenv("FIREBIRD", QFile::encodeName(raiz));
        }
        if (qEnvironmentVariableIsEmpty("FIREBIRD_LOCK")) {
            // The lock folder goes under whatever FIREBIRD holds, whether it was set just above or
            // by the caller.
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
