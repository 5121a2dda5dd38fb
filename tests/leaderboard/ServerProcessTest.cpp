// The leaderboard executable on a loopback port, asked over HTTP the way the game and its web page
// ask it: CORS on every answer, preflights, the size cap, the rate limit, a clean stop.
#include "tests/leaderboard/LeaderboardTestSupport.h"
#include "tests/leaderboard/Processes.h"

#include <httplib.h>
#include <signal.h>
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <regex>
#include <thread>

namespace {

using namespace std::chrono_literals;
using leaderboard_test::Child;
using leaderboard_test::TempDir;
using nlohmann::json;

class Server {
  public:
    Server(const TempDir& dir, std::vector<std::string> extra)
        : log_(dir.path + "/server.log"), child_(Args(dir, std::move(extra)), log_) {
        const std::regex listening("listening on 127\\.0\\.0\\.1:(\\d+)");
        for (auto end = std::chrono::steady_clock::now() + 20s; std::chrono::steady_clock::now() < end;) {
            std::smatch m;
            const std::string output = child_.Output();
            if (std::regex_search(output, m, listening)) {
                port = std::stoi(m[1]);
                break;
            }
            std::this_thread::sleep_for(20ms);
        }
    }
    httplib::Client Client() const {
        httplib::Client client("127.0.0.1", port);
        client.set_connection_timeout(2s);
        client.set_read_timeout(10s);
        return client;
    }
    Child& Process() { return child_; }
    int port = 0;

  private:
    static std::vector<std::string> Args(const TempDir& dir, std::vector<std::string> extra) {
        std::vector<std::string> args = {LEADERBOARD_EXECUTABLE, "--port", "0", "--data-dir",
                                         dir.path + "/data"};
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    }
    std::string log_;
    Child child_;
};

TEST(LeaderboardServer, AnswersAWebPageWithCorsAndPreflightsAndStopsCleanly) {
    TempDir dir;
    Server server(dir, {});
    ASSERT_GT(server.port, 0) << server.Process().Output();
    auto client = server.Client();

    auto top = client.Get("/v1/top?road=City&period=week&limit=5");
    ASSERT_TRUE(top) << httplib::to_string(top.error());
    EXPECT_EQ(top->status, 200);
    EXPECT_EQ(top->get_header_value("Access-Control-Allow-Origin"), "*");
    EXPECT_EQ(top->get_header_value("Content-Type"), "application/json");
    json board = json::parse(top->body, nullptr, false);
    EXPECT_EQ(board["entries"], json::array());
    EXPECT_TRUE(std::regex_match(board.value("week", ""), std::regex("\\d{4}-W\\d\\d")));

    auto preflight = client.Options("/v1/runs");
    ASSERT_TRUE(preflight);
    EXPECT_EQ(preflight->status, 204);
    EXPECT_EQ(preflight->get_header_value("Access-Control-Allow-Origin"), "*");
    EXPECT_NE(preflight->get_header_value("Access-Control-Allow-Methods").find("POST"), std::string::npos);
    EXPECT_NE(preflight->get_header_value("Access-Control-Allow-Headers").find("Content-Type"),
              std::string::npos);

    json submission = {{"road", "Village"},
                       {"name", "Ann"},
                       {"score", 10},
                       {"run", "sprintway-recording 1\nroad Village\nframes\n"}};
    auto sent = client.Post("/v1/runs", submission.dump(), "application/json");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->status, 202) << sent->body;
    EXPECT_EQ(sent->get_header_value("Access-Control-Allow-Origin"), "*");
    const int64_t id = json::parse(sent->body)["id"];
    auto status = client.Get("/v1/runs/" + std::to_string(id));
    ASSERT_TRUE(status);
    EXPECT_EQ(json::parse(status->body)["status"], "pending");
    auto missing = client.Get("/v1/nothing");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404);
    EXPECT_TRUE(json::parse(missing->body, nullptr, false).contains("error"));
    EXPECT_EQ(missing->get_header_value("Access-Control-Allow-Origin"), "*");

    server.Process().Kill(SIGTERM);
    EXPECT_EQ(server.Process().Wait(10s), 0);
}

TEST(LeaderboardServer, RefusesARequestTooLargeAndAClientTooFast) {
    TempDir dir;
    Server server(dir, {"--max-run-kb", "1", "--rate", "1", "--burst", "3"});
    ASSERT_GT(server.port, 0) << server.Process().Output();
    auto client = server.Client();
    json big = {{"road", "City"}, {"name", "Ann"}, {"score", 1}, {"run", std::string(20000, 'x')}};
    auto refused = client.Post("/v1/runs", big.dump(), "application/json");
    ASSERT_TRUE(refused) << httplib::to_string(refused.error());
    EXPECT_EQ(refused->status, 413);
    EXPECT_EQ(refused->get_header_value("Access-Control-Allow-Origin"), "*");

    int limited = 0;
    std::string retryAfter;
    for (int i = 0; i < 6; ++i) {
        auto answer = client.Get("/v1/top?road=City");
        ASSERT_TRUE(answer);
        if (answer->status == 429) {
            ++limited;
            retryAfter = answer->get_header_value("Retry-After");
            EXPECT_TRUE(json::parse(answer->body, nullptr, false).contains("error"));
        }
    }
    EXPECT_GE(limited, 2);
    EXPECT_EQ(retryAfter, "1");
}

TEST(LeaderboardServer, NeverPrintsThePasswordOfItsDatabase) {
    TempDir dir;
    Child server(
        {LEADERBOARD_EXECUTABLE, "--port", "0", "--db", "postgresql://board:pa55-secret@127.0.0.1:1/board"},
        dir.path + "/server.log", {"PGCONNECT_TIMEOUT=2"});
    EXPECT_EQ(server.Wait(20s), 1);
    const std::string output = server.Output();
    EXPECT_NE(output.find("cannot open the store"), std::string::npos) << output;
    EXPECT_EQ(output.find("pa55-secret"), std::string::npos) << output;
}

}  // namespace
