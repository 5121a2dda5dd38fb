/*
 * Runs servers inside the test process for the web request tests, on loopback ports the system
 * picks. The sockets are bound in the constructors, so a URL is usable as soon as an object
 * exists. HttpServer answers its routes from a thread of its own, and HeaderTrickler serves one
 * client at a time from another. SilentListener needs no thread, because the kernel completes
 * connections by itself. Destructors end and join the thread before its object goes away.
 */
#include "tests/web/LocalServers.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>

namespace webtest {
namespace {

using namespace std::chrono_literals;

// Returns the socket bound to 127.0.0.1 on a port the system picks, and that port.
int BindLoopback(int& port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error("socket failed");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose; getsockname below then reads the chosen port back.
    address.sin_port = 0;
    socklen_t size = sizeof(address);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        ::close(fd);
        throw std::runtime_error("bind failed");
    }
    port = ntohs(address.sin_port);
    return fd;
}

std::string LoopbackUrl(int port, const std::string& path) {
    return "http://127.0.0.1:" + std::to_string(port) + path;
}

// MSG_NOSIGNAL turns a client that hung up into a failed send instead of a SIGPIPE that would kill
// the tests. A partial send also counts as failure, which suits the short lines sent here.
bool SendAll(int fd, const std::string& text) {
    return ::send(fd, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
}

}  // namespace

HttpServer::HttpServer() {
    server.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("hello", "text/plain");
    });
    server.Get("/broken", [](const httplib::Request&, httplib::Response& res) {
        res.status = 500;
        res.set_content("broken", "text/plain");
    });
    server.Get("/large", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(4096, 'x'), "text/plain");
    });
    server.Get("/kilobyte", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(1024, 'k'), "text/plain");
    });
    server.Get("/kilobyte-chunked", [](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
            static const std::string chunk(256, 'k');
            // The offset counts the bytes already sent, so four chunks of 256 go out and the fifth
            // call, at 1024, ends the body.
            if (offset >= 1024) {
                sink.done();
                return true;
            }
            return sink.write(chunk.data(), chunk.size());
        });
    });
    server.Get("/endless", [](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
            static const std::string chunk(4096, 'x');
            // A failed write is what ends this body, once the client has gone.
            return sink.write(chunk.data(), chunk.size());
        });
    });
    server.Get("/trickle", [](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
            std::this_thread::sleep_for(20ms);
            return sink.write("x", 1);
        });
    });
    // Bound here and not on the thread, so that the port is known before anyone asks for a URL.
    port = server.bind_to_any_port("127.0.0.1");
    if (port <= 0) throw std::runtime_error("test server could not bind");
    thread = std::thread([this] { server.listen_after_bind(); });
}

HttpServer::~HttpServer() {
    // stop() only works once the listen loop runs.
    for (int i = 0; i < 1000 && !server.is_running(); ++i)
        std::this_thread::sleep_for(1ms);
    // Makes the listen loop return; without it the join would wait forever.
    server.stop();
    thread.join();
}

std::string HttpServer::Url(const std::string& path) const {
    return LoopbackUrl(port, path);
}

SilentListener::SilentListener() {
    fd = BindLoopback(port);
    ::listen(fd, 64);
}

SilentListener::~SilentListener() {
    ::close(fd);
}

std::string SilentListener::Url() const {
    return LoopbackUrl(port, "/");
}

HeaderTrickler::HeaderTrickler(bool flood) : flood(flood) {
    fd = BindLoopback(port);
    ::listen(fd, 64);
    // Started last, because Serve uses the socket at once.
    thread = std::thread([this] { Serve(); });
}

HeaderTrickler::~HeaderTrickler() {
    // The thread must have ended before the socket is closed, since Serve still polls it.
    quit = true;
    thread.join();
    ::close(fd);
}

std::string HeaderTrickler::Url() const {
    return LoopbackUrl(port, "/");
}

void HeaderTrickler::Serve() {
    while (!quit) {
        pollfd waiting{fd, POLLIN, 0};
        // The 20 ms limit lets the loop notice quit while no client comes.
        if (::poll(&waiting, 1, 20) <= 0) continue;
        int client = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        bool open = SendAll(client, "HTTP/1.1 200 OK\r\n");
        std::string lines;
        // About 64 KB of complete header lines, sent round and round.
        for (int i = 0; i < 1000; ++i)
            lines += "X-Flood-" + std::to_string(i) + ": " + std::string(50, 'x') + "\r\n";
        size_t offset = 0;
        while (open && !quit) {
            if (flood) {
                // Sent as the client takes it, so that quitting never waits on a full socket.
                pollfd writable{client, POLLOUT, 0};
                if (::poll(&writable, 1, 20) <= 0) continue;
                ssize_t sent =
                    ::send(client, lines.data() + offset, lines.size() - offset, MSG_NOSIGNAL | MSG_DONTWAIT);
                // EAGAIN only means that the socket is full again; other errors end this client.
                open = sent > 0 || errno == EAGAIN;
                // A send may stop in the middle of a line. The next one goes on from there, and
                // wrapping at the end keeps the lines whole.
                if (sent > 0) offset = (offset + size_t(sent)) % lines.size();
            } else {
                std::this_thread::sleep_for(20ms);
                open = SendAll(client, "X-Wait: 1\r\n");
            }
        }
        ::close(client);
    }
}

// The socket is bound but does not listen, and is closed before the port is returned.
int ClosedPort() {
    int port = 0;
    ::close(BindLoopback(port));
    return port;
}

}  // namespace webtest
