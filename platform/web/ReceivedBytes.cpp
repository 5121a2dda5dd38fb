#include "platform/web/ReceivedBytes.h"

#include <linux/tcp.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstddef>

namespace platform {

std::optional<uint64_t> ReceivedBytes(int socket) {
    if (socket < 0) return std::nullopt;
    tcp_info info{};
    socklen_t size = sizeof(info);
    if (getsockopt(socket, IPPROTO_TCP, TCP_INFO, &info, &size) != 0) return std::nullopt;
    // Kernels before 4.1 fill in a shorter structure without the count.
    if (size < offsetof(tcp_info, tcpi_bytes_received) + sizeof(info.tcpi_bytes_received))
        return std::nullopt;
    return info.tcpi_bytes_received;
}

}  // namespace platform
