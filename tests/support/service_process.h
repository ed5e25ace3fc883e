#pragma once
// Starts the real OstraveltService program as a child process for tests, with the
// current environment (OSTRAVELT_HOME, Firebird root and lock folder), and stops it
// with SIGTERM.
#include <QProcess>
#include <QString>
#include <chrono>
#include <functional>

QString programPath(const QString& name);   // a program of the build's bin folder

class ServiceProcess {
public:
    ServiceProcess();
    ~ServiceProcess();
    bool start();
    // SIGTERM, then waits; returns the exit code (-1 when it had to be killed).
    int terminate(std::chrono::milliseconds timeout = std::chrono::seconds(20));
    bool running() const { return process_.state() == QProcess::Running; }
    QString standardError() { return QString::fromUtf8(process_.readAllStandardError()); }
    // How the process ended, for failure messages.
    QString exitDescription() const { return exitDescription_; }

private:
    QProcess process_;
    QString exitDescription_;
};

// Polls until the condition holds or the time is up.
bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout);
// Today's service log in OSTRAVELT_HOME/Logs, empty when missing.
QString todaysServiceLog();
