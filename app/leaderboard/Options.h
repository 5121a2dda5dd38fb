// The command lines of the leaderboard server and its verifier.
#pragma once

#include "app/leaderboard/Api.h"
#include "app/leaderboard/Replay.h"

#include <optional>
#include <string>

namespace leaderboard {

struct StoreOptions {
    std::string db;       // a postgresql:// connection string, or empty for SQLite in dataDir
    std::string dataDir;  // default: the user's data folder, sprintway-leaderboard
};

struct ServerOptions {
    StoreOptions store;
    int port = 8090;
    std::string bind = "127.0.0.1";
    ApiLimits limits;
    bool help = false;
};

struct VerifierOptions {
    StoreOptions store;
    std::string game;  // default: sprintway beside the verifier
    std::string id;    // default: host name and process id
    bool once = false;
    int leaseSeconds = 0;  // default: the wall-clock limit and a minute
    int pollMs = 1000;
    ReplayLimits limits;
    bool help = false;
};

// Null with `error` set when the line can't be used.
std::optional<ServerOptions> ParseServerOptions(int argc, const char* const* argv, std::string& error);
std::optional<VerifierOptions> ParseVerifierOptions(int argc, const char* const* argv, std::string& error);

extern const char* const serverUsage;
extern const char* const verifierUsage;

}  // namespace leaderboard
