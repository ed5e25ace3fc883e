/*
 * Runs a private Firebird 3.0 server for the tests. The constructor builds a root folder holding
 * the installed engine's message file and character-set libraries, plus a firebird.conf that binds
 * a local port. It then makes the security database with SYSDBA's password through isql-fb. start
 * launches /usr/sbin/firebird with that root and polls the port until it accepts connections; stop
 * ends the process, and the destructor calls it. FIREBIRD and FIREBIRD_LOCK point both isql-fb and
 * the server at the root, so both read its configuration and keep their locks there.
 */
#include "tests/support/firebird_server_process.h"

#include <QDir>
#include <QFile>
#include <QTcpSocket>
#include <QThread>
#include <csignal>
#include <stdexcept>
#include <sys/prctl.h>

namespace {

// The folder of the installed engine's messages and character sets (/usr/lib/<arch>/firebird/3.0).
QString pastaFirebirdInstalado()
{
    // Each subfolder of /usr/lib is tried as an architecture folder; the first holding
    // firebird.msg wins. The empty result is turned into an exception by the constructor.
    const QDir lib(QStringLiteral("/usr/lib"));
    for (const QString& arquitetura : lib.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString pasta = lib.filePath(arquitetura + QStringLiteral("/firebird/3.0"));
        if (QFile::exists(pasta + QStringLiteral("/firebird.msg")))
            return pasta;
    }
    return {};
}

void copiar(const QString& de, const QString& para)
{
    // QFile::copy does not overwrite an existing file. The copies go into the freshly made root,
    // so none exists yet.
    if (!QFile::copy(de, para))
        throw std::runtime_error(("cannot copy " + de + " to " + para).toStdString());
}

QProcessEnvironment ambienteDaRaiz(const QString& raiz)
{
    // The rest of the environment is inherited unchanged.
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("FIREBIRD"), raiz);
    ambiente.insert(QStringLiteral("FIREBIRD_LOCK"), raiz + QStringLiteral("/lock"));
    return ambiente;
}

}  // namespace

PrivateFirebirdServer::PrivateFirebirdServer(const ServerCoordinates& shared)
{
    if (!root_.isValid())
        throw std::runtime_error("no temporary folder for the Firebird server's root");
    const QString raiz = root_.path();
    const QString instalado = pastaFirebirdInstalado();
    if (instalado.isEmpty())
        throw std::runtime_error("no installed Firebird 3.0 under /usr/lib");
    QDir(raiz).mkpath(QStringLiteral("intl"));
    QDir(raiz).mkpath(QStringLiteral("lock"));
    copiar(instalado + QStringLiteral("/firebird.msg"), raiz + QStringLiteral("/firebird.msg"));
    for (const char* arquivo : {"libfbintl.so", "fbintl.conf"})
        copiar(instalado + QStringLiteral("/intl/") + QLatin1String(arquivo), raiz + QStringLiteral("/intl/") + QLatin1String(arquivo));

    // Coordinates are those shared, except host and port, which point at this server.
    coordinates_ = shared;
    coordinates_.host = QStringLiteral("127.0.0.1");
    // The security database path written here is the same file isql-fb creates below.
    coordinates_.port = closedLocalPort();
    writeFile(raiz + QStringLiteral("/firebird.conf"),
              QStringLiteral("ServerMode = Super\n"
                             "RemoteServicePort = %1\n"
                             "RemoteBindAddress = 127.0.0.1\n"
                             "SecurityDatabase = %2/security3.fdb\n"
                             "UdfAccess = None\n")
                  .arg(coordinates_.port)
                  .arg(raiz)
                  .toUtf8());

    // The security database with SYSDBA's password, made by the engine embedded in isql.
    QProcess isql;
    isql.setProcessEnvironment(ambienteDaRaiz(raiz));
    isql.setWorkingDirectory(raiz);
    isql.setProcessChannelMode(QProcess::MergedChannels);
    isql.start(QStringLiteral("isql-fb"), {QStringLiteral("-q")});
    if (!isql.waitForStarted(10000))
        throw std::runtime_error("cannot run isql-fb");
    // Single quotes are doubled to fit the password in an SQL literal: a'b is written 'a''b'.
    const QString senha = QString(coordinates_.password).replace(QLatin1Char('\''), QStringLiteral("''"));
    isql.write(QStringLiteral("CREATE DATABASE '%1/security3.fdb' USER 'SYSDBA';\nCREATE USER SYSDBA PASSWORD '%2';\n")
                   .arg(raiz, senha)
                   .toUtf8());
    isql.closeWriteChannel();
    // Success is judged by the file existing, not by the exit code. The merged output gives the
    // error text.
    if (!isql.waitForFinished(60000) || !QFile::exists(raiz + QStringLiteral("/security3.fdb")))
        throw std::runtime_error(("cannot make the security database: " + QString::fromLocal8Bit(isql.readAll())).toStdString());
}

PrivateFirebirdServer::~PrivateFirebirdServer() { stop(); }

bool PrivateFirebirdServer::start(QString* reason)
{
    // Stores the reason when asked, stops whatever was started, and returns false.
    const auto falhar = [&](const QString& texto) {
        if (reason)
            *reason = texto;
        stop();
        return false;
    };
    // A second start while the server runs does nothing.
    if (running())
        return true;
    process_.setProcessEnvironment(ambienteDaRaiz(root_.path()));
    process_.setWorkingDirectory(root_.path());
    // Into a file, never a pipe nobody reads: a full pipe would stall the server.
    const QString saida = root_.filePath(QStringLiteral("server.out"));
    process_.setProcessChannelMode(QProcess::MergedChannels);
    // Append keeps the output of earlier starts in the same file.
    process_.setStandardOutputFile(saida, QIODevice::Append);
    // The server ends with this process, whatever becomes of the test.
    process_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    process_.start(QStringLiteral("/usr/sbin/firebird"), {});
    if (!process_.waitForStarted(10000))
        return falhar(QStringLiteral("cannot start /usr/sbin/firebird: %1").arg(process_.errorString()));
    // Up to 300 tries, each waiting up to 200 ms to connect and then sleeping 100 ms, which gives
    // at most about 90 seconds.
    for (int tentativa = 0; tentativa < 300; ++tentativa) {
        QTcpSocket socket;
        socket.connectToHost(coordinates_.host, quint16(coordinates_.port));
        if (socket.waitForConnected(200))
            return true;
        // A server that exits early is reported at once with what it wrote to server.out.
        if (!running())
            return falhar(QStringLiteral("the Firebird server ended: %1").arg(QString::fromLocal8Bit(readFile(saida))));
        QThread::msleep(100);
    }
    return falhar(QStringLiteral("the Firebird server does not listen on port %1").arg(coordinates_.port));
}

bool PrivateFirebirdServer::stop()
{
    // Returning true when nothing runs lets the destructor and falhar call stop in any state.
    if (!running())
        return true;
    ::kill(static_cast<pid_t>(process_.processId()), SIGTERM);
    if (process_.waitForFinished(15000))
        return true;
    // A server that takes its time over its attachments on a loaded machine is killed: for
    // its clients that is the same loss of the server, only sooner.
    process_.kill();
    // The result tells whether the killed process was reaped within 10 seconds.
    return process_.waitForFinished(10000);
}
