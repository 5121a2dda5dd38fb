// Load on one of our HTTP servers, on loopback only: how ordinary requests fare while a crowd of slow
// connections from the same address holds the server, and how many concurrent clients it answers.
// Bounded in count and time (a request gives up after --timeout-ms, each phase after 30 s); it stops
// by itself and prints what it saw.
//
//   serverload --port N [--slow 500] [--slow-addresses 1] [--requests 100] [--clients 64]
//              [--per-client 200] [--timeout-ms 5000] [--path /]
//
// The slow crowd comes from 127.0.0.1, the ordinary clients' own address, or spread over
// 127.0.0.2 onwards with --slow-addresses above 1.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using Ms = std::chrono::milliseconds;

struct Settings {
    int port = 0;
    int slow = 500;
    int slowAddresses = 1;
    int requests = 100;
    int clients = 64;
    int perClient = 200;
    int timeoutMs = 5000;
    std::string path = "/";
};

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

int MsLeft(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<Ms>(deadline - Clock::now()).count();
    return int(std::max<long long>(left, 0));
}

// A non-blocking socket connected to 127.0.0.1:port by the deadline, or -1; from 127.0.0.`from`
// when given.
int Connect(int port, Clock::time_point deadline, int from = 0) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return -1;
    if (from > 0) {
        sockaddr_in source{};
        source.sin_family = AF_INET;
        source.sin_addr.s_addr = htonl(0x7f000000u | uint32_t(from));
        if (::bind(fd, reinterpret_cast<sockaddr*>(&source), sizeof(source)) != 0) {
            ::close(fd);
            return -1;
        }
    }
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons(uint16_t(port));
    if (::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof(to)) == 0) return fd;
    if (errno == EINPROGRESS) {
        pollfd ready{fd, POLLOUT, 0};
        int error = 0;
        socklen_t size = sizeof(error);
        if (::poll(&ready, 1, MsLeft(deadline)) == 1 &&
            ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0)
            return fd;
    }
    ::close(fd);
    return -1;
}

bool SendAll(int fd, std::string_view text, Clock::time_point deadline) {
    while (!text.empty()) {
        ssize_t n = ::send(fd, text.data(), text.size(), MSG_NOSIGNAL);
        if (n > 0) {
            text.remove_prefix(size_t(n));
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR) return false;
        pollfd ready{fd, POLLOUT, 0};
        if (::poll(&ready, 1, MsLeft(deadline)) != 1) return false;
    }
    return true;
}

// One request on a fresh connection, answered with 200 and a body within the time-out.
bool OrdinaryRequest(const Settings& settings) {
    const auto deadline = Clock::now() + Ms(settings.timeoutMs);
    int fd = Connect(settings.port, deadline);
    if (fd < 0) return false;
    const std::string request =
        "GET " + settings.path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
    std::string answer;
    bool ok = SendAll(fd, request, deadline);
    while (ok) {
        char buffer[4096];
        ssize_t n = ::recv(fd, buffer, sizeof(buffer), 0);
        if (n > 0) {
            answer.append(buffer, size_t(n));
            continue;
        }
        if (n == 0) break;
        if (errno != EAGAIN && errno != EINTR) {
            ok = false;
            break;
        }
        pollfd ready{fd, POLLIN, 0};
        if (::poll(&ready, 1, MsLeft(deadline)) != 1) ok = false;
    }
    ::close(fd);
    const auto bodyStart = answer.find("\r\n\r\n");
    return ok && answer.rfind("HTTP/1.1 200", 0) == 0 && bodyStart != std::string::npos &&
           bodyStart + 4 < answer.size();
}

// Connections that send a request line and then a header line now and then, never the end of the
// headers, kept at their number: one the server closes is opened again.
class SlowCrowd {
  public:
    SlowCrowd(const Settings& settings) : settings_(settings) {}
    ~SlowCrowd() { Stop(); }

    void Start() {
        fds_.assign(size_t(settings_.slow), -1);
        thread_ = std::thread([this] { Run(); });
    }
    void Stop() {
        quit_ = true;
        if (thread_.joinable()) thread_.join();
        for (int& fd : fds_)
            if (fd >= 0) ::close(std::exchange(fd, -1));
    }
    int Open() const { return open_; }
    long Reopened() const { return reopened_; }
    bool WaitUntilOpen(Ms limit) const {
        auto end = Clock::now() + limit;
        while (open_ < settings_.slow && Clock::now() < end)
            std::this_thread::sleep_for(Ms(20));
        return open_ >= settings_.slow;
    }

  private:
    void Run() {
        auto nextTrickle = Clock::now();
        while (!quit_) {
            int open = 0;
            for (size_t i = 0; i < fds_.size(); ++i) {
                int& fd = fds_[i];
                if (quit_) break;
                if (fd < 0) {
                    const int from = settings_.slowAddresses > 1 ? 2 + int(i) % settings_.slowAddresses : 0;
                    fd = Connect(settings_.port, Clock::now() + Ms(200), from);
                    if (fd >= 0 &&
                        !SendAll(fd, "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n", Clock::now() + Ms(200))) {
                        ::close(std::exchange(fd, -1));
                    }
                    if (fd >= 0 && started_) ++reopened_;
                }
                open += fd >= 0;
            }
            started_ = true;
            open_ = open;
            const bool trickle = Clock::now() >= nextTrickle;
            if (trickle) nextTrickle = Clock::now() + Ms(1000);
            for (int& fd : fds_) {
                if (fd < 0) continue;
                // An answer or a close means the server let go of this one.
                pollfd ready{fd, POLLIN, 0};
                char buffer[512];
                bool gone = ::poll(&ready, 1, 0) == 1 &&
                            (::recv(fd, buffer, sizeof(buffer), 0) >= 0 || errno != EAGAIN);
                if (!gone && trickle) gone = !SendAll(fd, "X-Slow: 1\r\n", Clock::now() + Ms(50));
                if (gone) ::close(std::exchange(fd, -1));
            }
            std::this_thread::sleep_for(Ms(50));
        }
    }

    const Settings& settings_;
    std::vector<int> fds_;
    std::thread thread_;
    std::atomic<bool> quit_{false};
    std::atomic<int> open_{0};
    std::atomic<long> reopened_{0};
    bool started_ = false;
};

double Percentile(std::vector<double> values, double share) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    size_t rank = size_t(std::ceil(share * double(values.size())));
    return values[std::clamp<size_t>(rank, 1, values.size()) - 1];
}

bool ParseArgs(int argc, char** argv, Settings& settings) {
    for (int i = 1; i < argc; ++i) {
        std::string_view name = argv[i];
        if (i + 1 >= argc) return false;
        std::string_view value = argv[++i];
        if (name == "--path") {
            settings.path = std::string(value);
            continue;
        }
        int number = 0;
        auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
        if (error != std::errc() || end != value.data() + value.size() || number < 0) return false;
        if (name == "--port")
            settings.port = number;
        else if (name == "--slow")
            settings.slow = std::min(number, 5000);
        else if (name == "--slow-addresses")
            settings.slowAddresses = std::clamp(number, 1, 250);
        else if (name == "--requests")
            settings.requests = std::min(number, 100000);
        else if (name == "--clients")
            settings.clients = std::clamp(number, 1, 512);
        else if (name == "--per-client")
            settings.perClient = std::min(number, 100000);
        else if (name == "--timeout-ms")
            settings.timeoutMs = std::clamp(number, 1, 60000);
        else
            return false;
    }
    return settings.port > 0 && settings.port < 65536;
}

}  // namespace

int main(int argc, char** argv) {
    Settings settings;
    if (!ParseArgs(argc, argv, settings)) {
        std::fprintf(stderr,
                     "usage: serverload --port N [--slow 500] [--slow-addresses 1] [--requests 100] "
                     "[--clients 64] [--per-client 200] "
                     "[--timeout-ms 5000] [--path /]\n");
        return 2;
    }
    // A few thousand sockets at once.
    rlimit files{};
    if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &files);
    }

    // Each phase stops issuing requests at its budget; those never asked count as failures.
    const auto budget = std::chrono::seconds(30);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    int failures = 0;
    {
        SlowCrowd crowd(settings);
        crowd.Start();
        const bool allOpen = crowd.WaitUntilOpen(Ms(10000));
        std::vector<double> latencies;
        int failed = 0;
        int fewestOpen = crowd.Open();
        const auto start = Clock::now();
        for (int i = 0; i < settings.requests; ++i) {
            const auto begin = Clock::now();
            if (begin - start < budget && OrdinaryRequest(settings))
                latencies.push_back(MsSince(begin));
            else
                ++failed;
            fewestOpen = std::min(fewestOpen, crowd.Open());
        }
        const double seconds = MsSince(start) / 1000;
        const std::string from = settings.slowAddresses > 1
                                     ? std::to_string(settings.slowAddresses) + " addresses from 127.0.0.2 on"
                                     : std::string("127.0.0.1");
        std::printf("with %d slow connections from %s (%s; fewest open during the run %d, reopened %ld):\n",
                    settings.slow, from.c_str(), allOpen ? "all open" : "not all could be opened", fewestOpen,
                    crowd.Reopened());
        std::printf(
            "  %d of %d ordinary requests answered, %d failures, %.0f requests/s, p50 %.1f ms, p99 %.1f "
            "ms, max %.1f ms\n",
            int(latencies.size()), settings.requests, failed, double(latencies.size()) / seconds,
            Percentile(latencies, 0.5), Percentile(latencies, 0.99), Percentile(latencies, 1.0));
        failures += failed;
    }

    {
        std::vector<std::vector<double>> latencies(size_t(settings.clients));
        std::atomic<int> failed{0};
        std::vector<std::thread> clients;
        const auto start = Clock::now();
        for (int c = 0; c < settings.clients; ++c) {
            clients.emplace_back([&, c] {
                for (int i = 0; i < settings.perClient; ++i) {
                    const auto begin = Clock::now();
                    if (begin - start < budget && OrdinaryRequest(settings))
                        latencies[size_t(c)].push_back(MsSince(begin));
                    else
                        ++failed;
                }
            });
        }
        for (auto& client : clients)
            client.join();
        const double seconds = MsSince(start) / 1000;
        std::vector<double> all;
        for (auto& list : latencies)
            all.insert(all.end(), list.begin(), list.end());
        std::printf("with %d concurrent clients, %d requests each:\n", settings.clients, settings.perClient);
        std::printf("  %d answered, %d failures, %.0f requests/s, p50 %.1f ms, p99 %.1f ms, max %.1f ms\n",
                    int(all.size()), failed.load(), double(all.size()) / seconds, Percentile(all, 0.5),
                    Percentile(all, 0.99), Percentile(all, 1.0));
        failures += failed;
    }
    return failures == 0 ? 0 : 1;
}
