/*
 * Appends timestamped lines to a daily file under PastaLogs(), opening, writing, flushing and
 * closing on each call under one process-wide mutex. The file name comes from the given moment's
 * date, so each line goes to the file of the day it carries. Failures raise ErroLogServico.
 */
#include "common/files/service_log.h"

#include "common/config/program_paths.h"

#include <QDir>
#include <QFile>
#include <mutex>

namespace {
std::mutex& mutexLog()
{
    // Function-local static, built on first use with initialization the language makes
    // thread-safe.
    static std::mutex m;   // conversion threads and the service thread may log at once
    return m;
}
}  // namespace

QString NomeArquivoLogServico(const QDate& dia)
{
    return QStringLiteral("ServiceOstravelt") + dia.toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral(".log");
}

void GravarLogServico(const QString& mensagem) { GravarLogServico(mensagem, QDateTime::currentDateTime()); }

void GravarLogServico(const QString& mensagem, const QDateTime& agora)
{
    // Held through folder creation, opening and writing, so lines from different threads never
    // interleave.
    const std::lock_guard lock(mutexLog());
    const QString pasta = PastaLogs();
    if (!QDir().mkpath(pasta))
        throw ErroLogServico(QStringLiteral("Não foi possível criar a pasta de log %1").arg(pasta).toStdString());
    QFile arquivo(pasta + QLatin1Char('/') + NomeArquivoLogServico(agora.date()));
    // Error lines carry record values: the log is readable by its owner alone, also when an
    // earlier version left it open to others.
    const QFileDevice::Permissions soDono = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // The permissions given to open apply only when the file is created; an existing file keeps
    // its own, which the next step narrows.
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Append, soDono))
        throw ErroLogServico(QStringLiteral("Não foi possível gravar o log %1: %2")
                                  .arg(arquivo.fileName(), arquivo.errorString()).toStdString());
    const QFileDevice::Permissions outros = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    if (arquivo.permissions() & outros)
        arquivo.setPermissions(soDono);
    const QString linha = agora.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) + QStringLiteral(" - ") + mensagem
        + QStringLiteral("\r\n");
    const QByteArray bytes = linha.toUtf8();
    // A short write or a failed flush raises rather than leaving a partial line unreported.
    if (arquivo.write(bytes) != bytes.size() || !arquivo.flush())
        throw ErroLogServico(QStringLiteral("Não foi possível gravar o log %1: %2")
                                  .arg(arquivo.fileName(), arquivo.errorString()).toStdString());
}
