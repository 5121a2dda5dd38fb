// The HTTP server of the server-time server, with the limits a public port needs: each connection
// carries one request, which must arrive whole within a deadline however slowly it trickles in, and a
// client may hold only a few connections at a time, so slow or many connections from one place can't
// take every worker from everyone else.
#pragma once

#include <httplib.h>

#include <chrono>
#include <cstddef>
#include <map>
#include <mutex>
#include <string>

namespace servertime {

class BoundedServer : public httplib::Server {
  public:
    static constexpr size_t kWorkers = 32;
    static constexpr int kMaxConnectionsPerClient = 8;
    // From the accept to the end of the request's headers.
    static constexpr std::chrono::milliseconds kRequestDeadline{3000};
    // The longest silence while the request arrives, and while the answer goes out.
    static constexpr std::chrono::milliseconds kReadTimeout{2000};
    static constexpr std::chrono::milliseconds kWriteTimeout{5000};

    // Connections the system holds for the server before it accepts them; the library's own few
    // would make a burst of connections wait out the system's connect retries.
    static constexpr int kBacklog = 256;

    BoundedServer();
    // After binding: gives the listening socket the longer queue.
    void WidenBacklog();

  private:
    // Overrides the library's per-connection step, which runs on a worker.
    bool process_and_close_socket(socket_t sock) override;
    bool Admit(const std::string& client);
    void Leave(const std::string& client);

    std::mutex mutex_;
    std::map<std::string, int> connections_;  // by client address
};

}  // namespace servertime
