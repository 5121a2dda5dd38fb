// The server-time server. It answers every GET with the local time (see TimeFormat.h), listens on
// 127.0.0.1 only, prints "listening on 127.0.0.1:PORT" once it accepts connections, and exits
// cleanly on SIGTERM or SIGINT.
#include "app/serverbase/HttpServer.h"
#include "app/serverbase/StopSignals.h"
#include "app/servertime/ServerOptions.h"
#include "app/servertime/TimeFormat.h"

#include <pthread.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace {

constexpr const char* host = "127.0.0.1";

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

    sigset_t stopSignals = serverbase::BlockStopSignals();

    serverbase::HttpServer server;
    // The web build's page asks for the time from another origin; the time is no secret.
    server.AllowOrigin("*");
    auto answer = [&options] {
        serverbase::Response answer;
        if (options.status < 200 || options.status > 299) {
            answer = serverbase::Response::Text(options.status, "server time unavailable");
        } else if (options.malformed) {
            answer = serverbase::Response::Text(200, "not a time\n");
        } else {
            answer = serverbase::Response::Text(
                200, servertime::FormatTime(options.fixedTime ? *options.fixedTime : servertime::LocalNow()));
        }
        answer.headers.push_back({"Cache-Control", "no-store"});
        return answer;
    };
    server.Route("GET", "*", [&options, answer](const serverbase::Request&) {
        if (options.delayMs == 0) return answer();
        // A slow server tells the time it answers at. No thread waits meanwhile.
        return serverbase::Response::After(std::chrono::milliseconds(options.delayMs), answer);
    });

    const int port = server.Listen(host, options.port);
    if (port <= 0) {
        std::fprintf(stderr, "servertime: cannot listen on %s:%d\n", host, options.port);
        return 1;
    }

    std::thread signalWaiter([&] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        server.Stop();
    });

    std::printf("listening on %s:%d\n", host, port);
    std::fflush(stdout);
    bool clean = server.Run();
    // If serving ended on its own, the waiter is still in sigwait; this wakes it.
    pthread_kill(signalWaiter.native_handle(), SIGTERM);
    signalWaiter.join();
    return clean ? 0 : 1;
}
