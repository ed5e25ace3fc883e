#pragma once
// Starts the real OstraveltService program as a child process for tests, with the
// current environment (OSTRAVELT_HOME, Firebird root and lock folder) or one given, and
// stops it with SIGTERM. The child finds a notification socket of this object in
// NOTIFY_SOCKET, as systemd would give it, so a test waits for the "READY=1" the service
// sends once it has started instead of waiting for time to pass.
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <chrono>
#include <functional>

QString programPath(const QString& name);   // a program of the build's bin folder

class ServiceProcess {
public:
    ServiceProcess();
    ~ServiceProcess();
    bool start();
    // Another program (a copy of the service, or a command that runs it as another user)
    // with an environment of its own; NOTIFY_SOCKET is added.
    bool start(const QString& program, const QStringList& arguments, QProcessEnvironment environment);
    // Waits for the service's "READY=1": it has read its configuration, logged what it found
    // and entered its event loop.
    bool waitReady(std::chrono::milliseconds timeout = std::chrono::seconds(60));
    // SIGTERM, then waits; returns the exit code (-1 when it had to be killed).
    int terminate(std::chrono::milliseconds timeout = std::chrono::seconds(20));
    bool running() const { return process_.state() == QProcess::Running; }
    QString standardError() { return QString::fromUtf8(process_.readAllStandardError()); }
    // How the process ended, for failure messages.
    QString exitDescription() const { return exitDescription_; }
    // Every state the service has notified so far ("READY=1", "STATUS=...", "STOPPING=1").
    QStringList notifications();

private:
    void receive(int timeoutMs);

    QProcess process_;
    QString exitDescription_;
    QTemporaryDir socketDir_;
    int socket_ = -1;
    QString socketPath_;
    QStringList notifications_;
};

// Polls until the condition holds or the time is up.
bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout);
// Today's service log in OSTRAVELT_HOME/Logs, empty when missing.
QString todaysServiceLog();
