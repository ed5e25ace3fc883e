/*
 * Runs the service as a child QProcess and listens on a Unix datagram socket bound in a private
 * temporary folder, whose path the child receives in NOTIFY_SOCKET. The constructor binds the
 * socket, start launches the child, and receive drains queued datagrams into notifications_.
 * waitReady polls that list for READY=1, and notifications reads it on demand. terminate sends
 * SIGTERM, collects late datagrams and builds exitDescription_. When binding fails, socket_ stays
 * -1 and receive does nothing, so waitReady can then end only by its deadline or by the child's
 * exit.
 */
#include "tests/support/service_process.h"

#include "common/config/program_paths.h"
#include "common/files/service_log.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QThread>
#include <csignal>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

// Uses OSTRAVELT_BIN_DIR when it is set and non-empty, otherwise the folder of the running test
// program. For example, OstraveltService with the variable unset gives the test binary's folder
// plus /OstraveltService.
QString programPath(const QString& name)
{
    QString dir = qEnvironmentVariable("OSTRAVELT_BIN_DIR");
    if (dir.isEmpty())
        dir = QCoreApplication::applicationDirPath();
    return dir + QLatin1Char('/') + name;
}

// The socket lives under /tmp itself, reachable by a service run as another user.
ServiceProcess::ServiceProcess() : socketDir_(QStringLiteral("/tmp/ostravelt-notify-XXXXXX"))
{
    // Keeps stderr apart from stdout so that terminate and standardError read only the child's
    // error output.
    process_.setProcessChannelMode(QProcess::SeparateChannels);
    socketPath_ = socketDir_.filePath(QStringLiteral("notify"));
    // Zero-initialised, so the copied path stays NUL-terminated as long as it is shorter than
    // sun_path, which is checked before copying.
    sockaddr_un endereco{};
    endereco.sun_family = AF_UNIX;
    const QByteArray caminho = QFile::encodeName(socketPath_);
    // SOCK_CLOEXEC keeps this descriptor out of the child, which reaches the socket only by its
    // path.
    socket_ = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (socket_ < 0 || size_t(caminho.size()) >= sizeof endereco.sun_path)
        return;
    std::memcpy(endereco.sun_path, caminho.constData(), size_t(caminho.size()));
    // On a bind failure the descriptor is closed and socket_ is set to -1, the state that receive
    // treats as having no socket.
    if (::bind(socket_, reinterpret_cast<const sockaddr*>(&endereco), sizeof endereco) != 0) {
        ::close(socket_);
        socket_ = -1;
        return;
    }
    ::chmod(QFile::encodeName(socketDir_.path()).constData(), 0711);
    ::chmod(caminho.constData(), 0666);
}

ServiceProcess::~ServiceProcess()
{
    // Stops a child that is still running before the socket is closed, so that terminate can still
    // read its last notifications.
    if (running())
        terminate();
    if (socket_ >= 0)
        ::close(socket_);
}

bool ServiceProcess::start()
{
    return start(programPath(QStringLiteral("OstraveltService")), {}, QProcessEnvironment::systemEnvironment());
}

bool ServiceProcess::start(const QString& program, const QStringList& arguments, QProcessEnvironment environment)
{
    // Added to the caller's environment, which was taken by value, replacing any NOTIFY_SOCKET
    // already in it.
    environment.insert(QStringLiteral("NOTIFY_SOCKET"), socketPath_);
    process_.setProcessEnvironment(environment);
    process_.start(program, arguments);
    // Returns false when the program has not started within 10 seconds.
    return process_.waitForStarted(10000);
}

void ServiceProcess::receive(int timeoutMs)
{
    if (socket_ < 0)
        return;
    // Waits up to timeoutMs for the first datagram only; with 0 it merely checks what is already
    // queued.
    pollfd p{socket_, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0)
        return;
    // Every datagram waiting, in the order sent.
    char mensagem[4096];
    for (;;) {
        // MSG_DONTWAIT ends the loop once the queue is empty instead of blocking; a datagram
        // longer than the buffer is cut at 4096 bytes.
        const ssize_t n = ::recv(socket_, mensagem, sizeof mensagem, MSG_DONTWAIT);
        if (n <= 0)
            break;
        // One datagram may carry several newline-separated assignments, and each becomes its own
        // entry. For example, "READY=1\nSTATUS=ok" adds two entries.
        notifications_ << QString::fromUtf8(mensagem, int(n)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
}

QStringList ServiceProcess::notifications()
{
    // Drains whatever has arrived without waiting.
    receive(0);
    return notifications_;
}

bool ServiceProcess::waitReady(std::chrono::milliseconds timeout)
{
    const auto fim = std::chrono::steady_clock::now() + timeout;
    // The check comes before each wait, so a READY=1 received earlier returns at once. Otherwise
    // the loop gives up when the deadline passes or the child is no longer running.
    while (!notifications_.contains(QStringLiteral("READY=1"))) {
        if (std::chrono::steady_clock::now() >= fim || !running())
            return false;
        receive(100);
        QCoreApplication::processEvents();
    }
    return true;
}

int ServiceProcess::terminate(std::chrono::milliseconds timeout)
{
    // A child that has already ended gives its last exit code without any signal, and
    // exitDescription_ is left unchanged.
    if (!running())
        return process_.exitCode();
    ::kill(static_cast<pid_t>(process_.processId()), SIGTERM);
    // On timeout the child is killed and -1 is returned; the description then has no stderr.
    if (!process_.waitForFinished(static_cast<int>(timeout.count()))) {
        process_.kill();
        process_.waitForFinished(5000);
        exitDescription_ = QStringLiteral("did not stop on SIGTERM; killed");
        return -1;
    }
    // Reads datagrams sent during shutdown, such as STOPPING=1, so that notifications still lists
    // them.
    receive(0);
    exitDescription_ = process_.exitStatus() == QProcess::NormalExit
        ? QStringLiteral("exit code %1").arg(process_.exitCode())
        : QStringLiteral("crashed (%1)").arg(process_.errorString());
    exitDescription_ += QStringLiteral("; stderr: ") + QString::fromUtf8(process_.readAllStandardError());
    // A crash gives -1, the same value as a forced kill.
    return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
}

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    // Checks every 50 ms while processing Qt events. The final check after the deadline still
    // counts a condition that turns true at the very end, and a zero timeout checks exactly once.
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
    // Builds the path with the same helpers that name the service log files, for the current date.
    // A missing or unreadable file yields an empty string.
    QFile f(PastaLogs() + QLatin1Char('/') + NomeArquivoLogServico(QDate::currentDate()));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}
