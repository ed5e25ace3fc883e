#pragma once
// A Firebird server of a test's own, which the test stops and starts again (the server of
// a knowledge base going away under a running program) without touching the server that
// scripts/test-servers.sh started for every test. It is made as that script makes its
// server: Super mode from a root of its own (configuration, messages, character sets, lock
// folder, a security database with the shared server's SYSDBA password) on a free loopback
// port, run as this process's user. It opens the databases of the shared server's data
// folder (BaseConhecimentoDeTeste(coordinates()) puts a knowledge base there); a database
// is opened by one server at a time, so a test gives each of them its own files.
#include "tests/support/test_environment.h"

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

class PrivateFirebirdServer {
public:
    // Prepares the root (raises std::runtime_error when it cannot); the server is not started.
    explicit PrivateFirebirdServer(const ServerCoordinates& shared);
    ~PrivateFirebirdServer();
    PrivateFirebirdServer(const PrivateFirebirdServer&) = delete;
    PrivateFirebirdServer& operator=(const PrivateFirebirdServer&) = delete;

    // Starts the server and waits until it accepts connections; false with the reason.
    bool start(QString* reason = nullptr);
    // Stops it as an administrator does (SIGTERM), killing it when it takes too long, and
    // waits until the process has ended.
    bool stop();
    bool running() const { return process_.state() == QProcess::Running; }

    // host, port, user and password of this server (the port stays the same across restarts).
    ServerCoordinates coordinates() const { return coordinates_; }

private:
    QTemporaryDir root_;
    QProcess process_;
    ServerCoordinates coordinates_;
};
