// The shared leaderboard server: the JSON API on the server base, its runs in SQLite or PostgreSQL.
// Prints "listening on ADDRESS:PORT" once it accepts connections and exits cleanly on SIGTERM or
// SIGINT. The verdicts come from leaderboard-verifier processes sharing its store.
#include "app/leaderboard/Api.h"
#include "app/leaderboard/Options.h"
#include "app/leaderboard/Store.h"
#include "app/serverbase/HttpServer.h"
#include "app/serverbase/StopSignals.h"

#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <thread>

int main(int argc, char** argv) {
    std::string error;
    auto parsed = leaderboard::ParseServerOptions(argc, argv, error);
    if (!parsed) {
        std::fprintf(stderr, "leaderboard: %s (--help for usage)\n", error.c_str());
        return 2;
    }
    const leaderboard::ServerOptions& options = *parsed;
    if (options.help) {
        std::fputs(leaderboard::serverUsage, stdout);
        return 0;
    }

    sigset_t stopSignals = serverbase::BlockStopSignals();

    std::unique_ptr<leaderboard::Store> store;
    try {
        store = leaderboard::OpenStore(options.store.db, options.store.dataDir);
    } catch (const leaderboard::StoreError& e) {
        std::fprintf(stderr, "leaderboard: cannot open the store: %s\n", e.what());
        return 1;
    }
    std::fprintf(stderr, "leaderboard: runs kept in %s\n",
                 options.store.db.empty() ? (options.store.dataDir + "/leaderboard.db").c_str()
                                          : leaderboard::WithoutPassword(options.store.db).c_str());

    serverbase::Limits limits;
    // A run's text arrives escaped inside JSON: every line break takes two bytes.
    limits.maxBodyBytes = 2 * options.limits.maxRunBytes + 4096;
    serverbase::HttpServer server(limits);
    leaderboard::Api api(*store, options.limits, leaderboard::ApiClocks::System());
    api.Install(server);

    const int port = server.Listen(options.bind, options.port);
    if (port <= 0) {
        std::fprintf(stderr, "leaderboard: cannot listen on %s:%d\n", options.bind.c_str(), options.port);
        return 1;
    }
    std::thread signalWaiter([&] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        server.Stop();
    });
    std::printf("listening on %s:%d\n", options.bind.c_str(), port);
    std::fflush(stdout);
    const bool clean = server.Run();
    pthread_kill(signalWaiter.native_handle(), SIGTERM);
    signalWaiter.join();
    return clean ? 0 : 1;
}
