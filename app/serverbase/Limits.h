// What one of our HTTP servers allows a client: how long a request may take to arrive, how big it may
// be, and how many connections may be open at once, in all and from one address. The defaults are for
// a public port: short deadlines, and room per address for a whole machine's clients (behind one NAT,
// or all on loopback), since a crowd of slow connections costs a socket each, not a thread.
#pragma once

#include <chrono>
#include <cstddef>

namespace serverbase {

struct Limits {
    // From the connection's accept, or the previous answer on it, to the end of the request's headers,
    // however slowly they trickle in.
    std::chrono::milliseconds headerDeadline{5000};
    // From the end of the headers to the end of the body.
    std::chrono::milliseconds bodyDeadline{10000};
    // The longest silence in either direction, the answer's sending included.
    std::chrono::seconds stallTimeout{5};

    // Headers beyond about this much get 431: the library's buffer holds twice it, with its own use.
    size_t maxHeaderBytes = 16 * 1024;
    size_t maxBodyBytes = 64 * 1024;

    // At either limit a new connection takes the place of the one that has waited longest for its
    // request (from that address, or from anywhere), so the patient slow ones are the ones that go.
    int maxConnections = 4096;
    int maxConnectionsPerAddress = 1024;

    // Connections the system holds before they are accepted, so a burst is not refused at the door.
    int backlog = 1024;
};

}  // namespace serverbase
