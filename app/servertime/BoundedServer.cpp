/*
 * Serves one request per connection on a fixed pool of workers. On a worker,
 * process_and_close_socket takes the deadline, looks up the peer's address and asks Admit for a
 * place; an admitted connection is wrapped in a DeadlineStream and handed to the library, then
 * Leave gives the place back. Workers share only the count of connections by address, which Admit
 * and Leave touch under the mutex. Admitted or refused, the socket is closed at the end.
 */
#include "app/servertime/BoundedServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace servertime {
namespace {

using Clock = std::chrono::steady_clock;

std::string PeerAddress(int socket, int& port) {
    sockaddr_storage address{};
    socklen_t size = sizeof(address);
    port = 0;
    // The empty address is still a key for Admit, so connections whose peer can't be named share
    // one count.
    if (::getpeername(socket, reinterpret_cast<sockaddr*>(&address), &size) != 0) return {};
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        auto* v4 = reinterpret_cast<sockaddr_in*>(&address);
        ::inet_ntop(AF_INET, &v4->sin_addr, text, sizeof(text));
        port = ntohs(v4->sin_port);
    } else if (address.ss_family == AF_INET6) {
        auto* v6 = reinterpret_cast<sockaddr_in6*>(&address);
        ::inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof(text));
        port = ntohs(v6->sin6_port);
    }
    return text;
}

// A connection's socket as the library reads and writes it; reading stops at the request's deadline
// even when every byte arrives within the read time-out.
class DeadlineStream : public httplib::Stream {
  public:
    DeadlineStream(int socket, Clock::time_point deadline) : socket_(socket), deadline_(deadline) {
        remote_ = PeerAddress(socket, remotePort_);
    }

    bool is_readable() const override { return Wait(POLLIN, ReadWait()); }
    bool is_writable() const override { return Wait(POLLOUT, BoundedServer::kWriteTimeout); }

    ssize_t read(char* ptr, size_t size) override {
        if (!is_readable()) return -1;
        return ::recv(socket_, ptr, size, 0);
    }
    ssize_t write(const char* ptr, size_t size) override {
        if (!is_writable()) return -1;
        // Without MSG_NOSIGNAL, writing to a client that has gone would raise SIGPIPE, which ends
        // the process by default.
        return ::send(socket_, ptr, size, MSG_NOSIGNAL);
    }
    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        ip = remote_;
        port = remotePort_;
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        ip = "127.0.0.1";
        port = 0;
    }
    socket_t socket() const override { return socket_; }

  private:
    // With 3000 ms left this gives 2000, the read time-out; with 500 left it gives 500; past the
    // deadline it gives 0, which Wait turns down.
    std::chrono::milliseconds ReadWait() const {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now());
        return std::clamp(left, std::chrono::milliseconds(0), BoundedServer::kReadTimeout);
    }
    bool Wait(short events, std::chrono::milliseconds limit) const {
        // Fails even if bytes are already waiting, so a client that keeps sending can't read on
        // past its deadline.
        if (limit.count() <= 0) return false;
        pollfd ready{socket_, events, 0};
        int n;
        do {
            n = ::poll(&ready, 1, int(limit.count()));
        } while (n < 0 && errno == EINTR);
        // An error or hang-up also counts as ready; the recv or send that follows then reports it.
        return n > 0;
    }

    int socket_;
    Clock::time_point deadline_;
    std::string remote_;
    int remotePort_ = 0;
};

}  // namespace

BoundedServer::BoundedServer() {
    new_task_queue = [] { return new httplib::ThreadPool(kWorkers); };
    set_keep_alive_max_count(1);
    set_read_timeout(kReadTimeout);
    set_write_timeout(kWriteTimeout);
}

void BoundedServer::WidenBacklog() {
    // Listening again only changes the queue's length.
    ::listen(svr_sock_, kBacklog);
}

bool BoundedServer::process_and_close_socket(socket_t sock) {
    const auto deadline = Clock::now() + kRequestDeadline;
    int port = 0;
    const std::string client = PeerAddress(sock, port);
    bool ok = false;
    if (Admit(client)) {
        DeadlineStream stream(sock, deadline);
        bool closed = false;
        ok = process_request(stream, true, closed, nullptr);
        // Only an admitted connection is counted, so only that one is taken off again.
        Leave(client);
    }
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
    return ok;
}

bool BoundedServer::Admit(const std::string& client) {
    std::lock_guard lock(mutex_);
    // A new address starts at 0, which is under the limit, so a refusal never leaves an empty
    // entry behind.
    int& count = connections_[client];
    if (count >= kMaxConnectionsPerClient) return false;
    ++count;
    return true;
}

void BoundedServer::Leave(const std::string& client) {
    std::lock_guard lock(mutex_);
    // Dropping the entry at 0 keeps the map to addresses with a connection open now.
    if (--connections_[client] == 0) connections_.erase(client);
}

}  // namespace servertime
