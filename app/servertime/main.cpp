// The server-time server. It answers every GET with the local time (see TimeFormat.h), listens on
// 127.0.0.1 only, prints "listening on 127.0.0.1:PORT" once it accepts connections, and exits
// cleanly on SIGTERM or SIGINT.
#include "app/servertime/BoundedServer.h"
#include "app/servertime/ServerOptions.h"
#include "app/servertime/TimeFormat.h"

#include <httplib.h>
#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

namespace {

constexpr const char* host = "127.0.0.1";

// Lets a delayed answer end early when the server stops.
struct StopSignal {
    std::mutex mutex;
    std::condition_variable changed;
    bool stopping = false;

    void Wait(std::chrono::milliseconds delay) {
        std::unique_lock lock(mutex);
        changed.wait_for(lock, delay, [this] { return stopping; });
    }
    void Raise() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        changed.notify_all();
    }
};

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto parsed = servertime::ParseOptions(argc, argv, error);
    if (!parsed) {
        std::fprintf(stderr, "servertime: %s (--help for usage)\n", error.c_str());
        return 2;
    }
    const servertime::ServerOptions options = *parsed;
    if (options.help) {
        std::fputs(servertime::usageText, stdout);
        return 0;
    }

    // Signals are taken by one thread with sigwait, so stopping the server never runs inside a
    // signal handler. Blocked before any thread starts, so every thread inherits the mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    servertime::BoundedServer server;
    StopSignal stop;
    server.Get(".*", [&](const httplib::Request&, httplib::Response& res) {
        if (options.delayMs > 0) stop.Wait(std::chrono::milliseconds(options.delayMs));
        res.set_header("Cache-Control", "no-store");
        if (options.status < 200 || options.status > 299) {
            res.status = options.status;
            res.set_content("server time unavailable", "text/plain");
            return;
        }
        if (options.malformed) {
            res.set_content("not a time\n", "text/plain");
            return;
        }
        res.set_content(
            servertime::FormatTime(options.fixedTime ? *options.fixedTime : servertime::LocalNow()),
            "text/plain");
    });

    int port = options.port == 0 ? server.bind_to_any_port(host)
                                 : (server.bind_to_port(host, options.port) ? options.port : -1);
    if (port <= 0) {
        std::fprintf(stderr, "servertime: cannot listen on %s:%d\n", host, options.port);
        return 1;
    }
    server.WidenBacklog();

    std::atomic<bool> listenEnded{false};
    std::thread signalWaiter([&] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        stop.Raise();
        // stop() does nothing until the listen loop has started, so keep at it until it has ended.
        while (!listenEnded) {
            server.stop();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });

    std::printf("listening on %s:%d\n", host, port);
    std::fflush(stdout);
    bool clean = server.listen_after_bind();
    listenEnded = true;
    // If listening ended on its own, the waiter is still in sigwait; this wakes it.
    pthread_kill(signalWaiter.native_handle(), SIGTERM);
    signalWaiter.join();
    return clean ? 0 : 1;
}

// Debian's httplib is built without thread-sanitizer instrumentation, so the sanitizer can't see the
// library's own synchronisation between its connection threads (its function-local statics) and
// reports races inside it. Unused in other builds.
extern "C" const char* __tsan_default_suppressions() {
    return "race:libcpp-httplib.so\n";
}
