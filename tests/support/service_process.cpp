#include "tests/support/service_process.h"

#include "common/config/program_paths.h"
#include "common/files/service_log.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QThread>
#include <csignal>

QString programPath(const QString& name)
{
    QString dir = qEnvironmentVariable("OSTRAVELT_BIN_DIR");
    if (dir.isEmpty())
        dir = QCoreApplication::applicationDirPath();
    return dir + QLatin1Char('/') + name;
}

ServiceProcess::ServiceProcess() { process_.setProcessChannelMode(QProcess::SeparateChannels); }

ServiceProcess::~ServiceProcess()
{
    if (running())
        terminate();
}

bool ServiceProcess::start()
{
    process_.start(programPath(QStringLiteral("OstraveltService")), {});
    return process_.waitForStarted(10000);
}

int ServiceProcess::terminate(std::chrono::milliseconds timeout)
{
    if (!running())
        return process_.exitCode();
    ::kill(static_cast<pid_t>(process_.processId()), SIGTERM);
    if (!process_.waitForFinished(static_cast<int>(timeout.count()))) {
        process_.kill();
        process_.waitForFinished(5000);
        exitDescription_ = QStringLiteral("did not stop on SIGTERM; killed");
        return -1;
    }
    exitDescription_ = process_.exitStatus() == QProcess::NormalExit
        ? QStringLiteral("exit code %1").arg(process_.exitCode())
        : QStringLiteral("crashed (%1)").arg(process_.errorString());
    exitDescription_ += QStringLiteral("; stderr: ") + QString::fromUtf8(process_.readAllStandardError());
    return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
}

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    const auto fim = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < fim) {
        if (condition())
            return true;
        QCoreApplication::processEvents();
        QThread::msleep(50);
    }
    return condition();
}

QString todaysServiceLog()
{
    QFile f(PastaLogs() + QLatin1Char('/') + NomeArquivoLogServico(QDate::currentDate()));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}
