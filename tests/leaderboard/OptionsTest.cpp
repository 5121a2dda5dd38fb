#include "app/leaderboard/Options.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

template <typename Parse>
auto ParseLine(Parse parse, std::vector<const char*> args, std::string& error) {
    args.insert(args.begin(), "program");
    return parse(int(args.size()), args.data(), error);
}

TEST(LeaderboardOptions, TakeTheStoreFromTheLineOrTheEnvironmentAndRefuseWhatCannotWork) {
    std::string error;
    ::setenv("SPRINTWAY_LEADERBOARD_DB", "postgresql://env/board", 1);
    auto server = ParseLine(leaderboard::ParseServerOptions, {"--port", "0", "--bind", "0.0.0.0"}, error);
    ASSERT_TRUE(server) << error;
    EXPECT_EQ(server->store.db, "postgresql://env/board");
    EXPECT_EQ(server->bind, "0.0.0.0");
    auto given = ParseLine(leaderboard::ParseServerOptions, {"--db", "postgresql://line/board"}, error);
    EXPECT_EQ(given->store.db, "postgresql://line/board") << "the line wins over the environment";
    ::unsetenv("SPRINTWAY_LEADERBOARD_DB");
    auto defaults = ParseLine(leaderboard::ParseServerOptions, {}, error);
    EXPECT_EQ(defaults->port, 8090);
    EXPECT_EQ(defaults->bind, "127.0.0.1");
    EXPECT_EQ(defaults->store.db, "");

    auto verifier = ParseLine(leaderboard::ParseVerifierOptions, {"--once", "--wall-seconds", "30"}, error);
    ASSERT_TRUE(verifier) << error;
    EXPECT_TRUE(verifier->once);
    EXPECT_GT(verifier->leaseSeconds, 30);
    EXPECT_FALSE(verifier->id.empty());

    struct Bad {
        bool verifier;
        std::vector<const char*> args;
        const char* error;
    } bad[] = {
        {false, {"--port", "70000"}, "bad value for --port"},
        {false, {"--port"}, "--port needs a value"},
        {false, {"--bind", "localhost"}, "IPv4"},
        {false, {"--colour", "red"}, "unknown switch --colour"},
        {false, {"stray"}, "unexpected stray"},
        {true, {"--wall-seconds", "60", "--lease-seconds", "60"}, "longer than --wall-seconds"},
        {true, {"--memory-mb", "-1"}, "bad value for --memory-mb"},
    };
    for (const Bad& b : bad) {
        error.clear();
        const bool parsed = b.verifier ? bool(ParseLine(leaderboard::ParseVerifierOptions, b.args, error))
                                       : bool(ParseLine(leaderboard::ParseServerOptions, b.args, error));
        EXPECT_FALSE(parsed) << b.args[0];
        EXPECT_NE(error.find(b.error), std::string::npos) << b.args[0] << ": " << error;
    }
}

}  // namespace
