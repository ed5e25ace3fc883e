#include "bench/delay_relay.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <deque>
#include <stdexcept>

namespace {

using Clock = std::chrono::steady_clock;

// Turns off Nagle's algorithm so that small pieces are sent at once instead of being held back for
// more data, which would add delay on top of the chosen one.
void noDelay(int socket)
{
    int on = 1;
    ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

// One direction of a link: what one side sends reaches the other side after the delay.
class Pump {
public:
    Pump(int from, int to, std::chrono::microseconds delay) : from_(from), to_(to), delay_(delay) {}
    void start()
    {
        reader_ = std::thread(&Pump::read, this);
        writer_ = std::thread(&Pump::write, this);
    }
    void join()
    {
        if (reader_.joinable())
            reader_.join();
        if (writer_.joinable())
            writer_.join();
    }

private:
    struct Piece {
        Clock::time_point due;
        std::vector<char> data;   // empty: the sender closed its side
    };

    void read()
    {
        std::vector<char> buffer(64 * 1024);
        for (;;) {
            const ssize_t n = ::recv(from_, buffer.data(), buffer.size(), 0);
            // The due time is the arrival time plus the delay. The clock is steady and pieces are
            // queued in order, so due times never decrease and the writer can simply sleep until
            // each one in turn. A result of zero (peer closed) and a negative result (error) both
            // become the empty end piece.
            Piece piece{Clock::now() + delay_, {}};
            if (n > 0)
                piece.data.assign(buffer.data(), buffer.data() + n);
            {
                std::lock_guard lock(mutex_);
                queue_.push_back(std::move(piece));
            }
            ready_.notify_one();
            if (n <= 0)
                return;
        }
    }

    void write()
    {
        for (;;) {
            Piece piece;
            {
                std::unique_lock lock(mutex_);
                ready_.wait(lock, [this] { return !queue_.empty(); });
                piece = std::move(queue_.front());
                queue_.pop_front();
            }
            // The sleep happens outside the lock, so the reader keeps queuing while the writer
            // waits.
            std::this_thread::sleep_until(piece.due);
            if (piece.data.empty()) {
                ::shutdown(to_, SHUT_WR);
                return;
            }
            std::size_t sent = 0;
            while (sent < piece.data.size()) {
                // MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE; the failure shows up as n
                // <= 0 instead.
                const ssize_t n = ::send(to_, piece.data.data() + sent, piece.data.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) {
                    // The other side is gone: stop reading this side too.
                    ::shutdown(from_, SHUT_RDWR);
                    drain();
                    return;
                }
                sent += static_cast<std::size_t>(n);
            }
        }
    }

    // Waits for the reader's end, dropping what it still reads.
    void drain()
    {
        for (;;) {
            std::unique_lock lock(mutex_);
            ready_.wait(lock, [this] { return !queue_.empty(); });
            // Shutting down from_ makes the reader's recv return, so the reader queues an empty
            // piece last and nothing follows it; checking only the back of the queue is therefore
            // enough.
            const bool end = queue_.back().data.empty();
            queue_.clear();
            if (end)
                return;
        }
    }

    int from_;
    int to_;
    std::chrono::microseconds delay_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<Piece> queue_;
    std::thread reader_;
    std::thread writer_;
};

}  // namespace

struct DelayRelay::Link {
    Link(int clientSocket, int serverSocket, std::chrono::microseconds delay)
        : client(clientSocket), server(serverSocket), up(client, server, delay), down(server, client, delay)
    {
        up.start();
        down.start();
    }
    // The shutdowns wake every blocked recv, so all four threads end and the joins return. The
    // sockets are closed only after the joins, so no thread uses a closed descriptor.
    ~Link()
    {
        ::shutdown(client, SHUT_RDWR);
        ::shutdown(server, SHUT_RDWR);
        up.join();
        down.join();
        ::close(client);
        ::close(server);
    }
    int client;
    int server;
    Pump up;
    Pump down;
};

DelayRelay::DelayRelay(const QString& targetHost, int targetPort, std::chrono::microseconds delay)
    : targetHost_(targetHost.toStdString()), targetPort_(targetPort), delay_(delay)
{
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port, which getsockname reads back into port_.
    address.sin_port = 0;
    socklen_t size = sizeof address;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::listen(listener_, 16) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        throw std::runtime_error("relay: cannot listen on 127.0.0.1");
    port_ = ntohs(address.sin_port);
    acceptor_ = std::thread(&DelayRelay::acceptLoop, this);
}

DelayRelay::~DelayRelay()
{
    stopping_ = true;
    acceptor_.join();
    ::close(listener_);
    std::lock_guard lock(linksMutex_);
    links_.clear();
}

void DelayRelay::acceptLoop()
{
    // The 100 ms poll timeout bounds how long the destructor's join waits after stopping_ is set.
    while (!stopping_) {
        pollfd p{listener_, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0)
            continue;
        const int client = ::accept(listener_, nullptr, nullptr);
        if (client < 0)
            continue;
        addrinfo hints{};
        hints.ai_family = AF_INET;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* found = nullptr;
        int server = -1;
        // The target is resolved afresh for each client, IPv4 only. If resolving or connecting
        // fails, the client is closed, so it sees its connection end.
        if (::getaddrinfo(targetHost_.c_str(), std::to_string(targetPort_).c_str(), &hints, &found) == 0 && found) {
            server = ::socket(found->ai_family, found->ai_socktype, found->ai_protocol);
            if (server >= 0 && ::connect(server, found->ai_addr, found->ai_addrlen) != 0) {
                ::close(server);
                server = -1;
            }
            ::freeaddrinfo(found);
        }
        if (server < 0) {
            ::close(client);
            continue;
        }
        noDelay(client);
        noDelay(server);
        std::lock_guard lock(linksMutex_);
        // Links stay in the list until the relay is destroyed.
        links_.push_back(std::make_unique<Link>(client, server, delay_));
    }
}
