#pragma once
// A loopback TCP relay for the benchmarks: it listens on 127.0.0.1, connects each client it
// accepts to the target address, and holds every piece of data it passes, in each
// direction, for a fixed delay before sending it on, as a network between client and
// server would (the delay is added to each piece; pieces are not slowed by one another).
// Threads of its own; stops and closes every connection when destroyed.
#include <QString>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class DelayRelay {
public:
    DelayRelay(const QString& targetHost, int targetPort, std::chrono::microseconds delay);
    ~DelayRelay();
    DelayRelay(const DelayRelay&) = delete;
    DelayRelay& operator=(const DelayRelay&) = delete;

    // The port it listens on, on 127.0.0.1.
    int port() const { return port_; }

private:
    struct Link;
    void acceptLoop();

    std::string targetHost_;
    int targetPort_;
    std::chrono::microseconds delay_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread acceptor_;
    std::mutex linksMutex_;
    std::vector<std::unique_ptr<Link>> links_;
};
