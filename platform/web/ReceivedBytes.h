// How many bytes a connected TCP socket has taken in so far, as the kernel counts them: what lets the
// watchdog cap a response's headers while the web library is still reading them.
#pragma once

#include <cstdint>
#include <optional>

namespace platform {

// Null when the socket is closed or the system can't tell.
std::optional<uint64_t> ReceivedBytes(int socket);

}  // namespace platform
