// A raw loopback connection that says only what it is told to, for the servers' tests of slow and
// hostile clients. Optionally from another loopback address (127.0.0.x), so that per-address limits
// can be seen.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <string>

namespace testing_support {

class RawConnection {
  public:
    explicit RawConnection(int port, uint32_t fromAddress = 0) {
        fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fromAddress) {
            sockaddr_in from{};
            from.sin_family = AF_INET;
            from.sin_addr.s_addr = htonl(fromAddress);
            if (::bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof(from)) != 0) return;
        }
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        to.sin_port = htons(uint16_t(port));
        connected = ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof(to)) == 0;
    }
    ~RawConnection() { ::close(fd); }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool Send(const std::string& text) {
        return ::send(fd, text.data(), text.size(), MSG_NOSIGNAL | MSG_DONTWAIT) == ssize_t(text.size());
    }
    // Whether the server has closed it (after an answer or none), waiting up to `limit` for each read.
    bool ClosedWithin(std::chrono::milliseconds limit) {
        for (;;) {
            pollfd ready{fd, POLLIN, 0};
            char buffer[512];
            if (::poll(&ready, 1, int(limit.count())) <= 0) return false;
            if (::recv(fd, buffer, sizeof(buffer), MSG_DONTWAIT) <= 0) return true;
        }
    }

    int fd = -1;
    bool connected = false;
};

}  // namespace testing_support
