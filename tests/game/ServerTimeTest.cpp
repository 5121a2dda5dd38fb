// The server clock fetched on focus: the exact body pattern, failures falling back to the local clock,
// and the give-up delay counted in real time.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "game/tasks/EZ_Time.h"
#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/core/Time.h"
#include "tests/game/GameHarness.h"

using namespace platform;
using testing_support::GameHarness;
using testing_support::GameOptions;

namespace {

// Answers every GET with a fixed body.
class TimeServer {
  public:
    explicit TimeServer(std::string body) : body_(std::move(body)) {
        server_.Get(".*", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(body_, "text/plain");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running())
            std::this_thread::yield();
    }
    ~TimeServer() {
        server_.stop();
        thread_.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

  private:
    std::string body_;
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

// A loopback port that was free a moment ago, so connecting to it is refused.
std::string ClosedPortUrl() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/";
}

// The scene's clock fetching from `url`, the address of the build setting.
GameOptions ClockAt(const std::string& url) {
    GameOptions options;
    options.assets = testing_support::RealResourcesWithScenes();
    options.settings["serverTime.url"] = url;
    return options;
}

bool Logged(const GameHarness& game, const std::string& line) {
    return std::find(game.log.lines.begin(), game.log.lines.end(), line) != game.log.lines.end();
}

// Starts the clock's scene, with `failedAt` following the real time at which the fetch under way first
// failed (-1 until it has); times count from that failure.
void StartClock(GameHarness& game, double& failedAt) {
    game.WatchLog([&failedAt](const std::string& m, LogType) {
        if (m == "Getting server time..") failedAt = -1;
        if (m == "!link.isDone.." && failedAt < 0) failedAt = Time::RealTime();
    });
    ASSERT_TRUE(game.Start("Clock"));
}

bool RequestOut(const GameHarness& game, double failedAt) {
    return Logged(game, "Getting server time..") && failedAt < 0 && !EZ_Time::isReady;
}

// One frame. The request runs on a real socket: while it is out, the frame waits for its answer to
// reach the hand-off, so frames stay in simulated time.
void StepFetching(GameHarness& game, double failedAt) {
    if (RequestOut(game, failedAt)) {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (MainThread::Pending() == 0 && std::chrono::steady_clock::now() < until)
            std::this_thread::yield();
    }
    game.Step();
}

// Frames until the fetch is over.
bool RunUntilReady(GameHarness& game, const double& failedAt, int maxFrames = 2000) {
    for (int i = 0; i < maxFrames; ++i) {
        StepFetching(game, failedAt);
        if (EZ_Time::isReady) return true;
    }
    return false;
}

}  // namespace

TEST(ServerTime, FetchesOnFocusAndParsesTheServerClock) {
    TimeServer server("12/31/2023 11:59:59 PM");
    double failedAt = -1;
    GameHarness game(ClockAt(server.Url()));
    EXPECT_EQ(EZ_Time::myDateTime.Year(), 1) << "no time known before the first fetch";
    EXPECT_FALSE(EZ_Time::isReady);
    ASSERT_NO_FATAL_FAILURE(StartClock(game, failedAt));
    ASSERT_TRUE(RunUntilReady(game, failedAt));
    EXPECT_EQ(EZ_Time::myDateTime, DateTime(2023, 12, 31, 23, 59, 59));
    EXPECT_EQ(EZ_Time::myDateTime.DayOfYear(), 365);
    EXPECT_FALSE(EZ_Time::noInternet);
    EXPECT_NE(EZ_Time::LocalTimeMinusServerTime, 0);
    game.Step();
    // The fetch begins with the focus gained, and its completion is the last word.
    const auto& lines = game.log.lines;
    auto focus = std::find(lines.begin(), lines.end(), "EZ_TimeInitialize Gain focus");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Getting server time.."), 1);
    EXPECT_EQ(std::vector<std::string>(focus, lines.end()),
              (std::vector<std::string>{"EZ_TimeInitialize Gain focus", "Getting server time..",
                                        "EZ_Time.GetServerTime completed.\n 12/31/2023 12:00:00 AM 23:59"}));
}

TEST(ServerTime, ABodyWithATrailingLineBreakIsAParseFailure) {
    TimeServer server("12/31/2023 11:59:59 PM\n");
    double failedAt = -1;
    GameHarness game(ClockAt(server.Url()));
    DateTime before = DateTime::Now();
    ASSERT_NO_FATAL_FAILURE(StartClock(game, failedAt));
    ASSERT_TRUE(RunUntilReady(game, failedAt));
    auto errors = game.Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("Failed to parse server time: ", 0), 0u) << errors[0];
    EXPECT_GE(EZ_Time::myDateTime, before) << "the local clock is used";
    EXPECT_FALSE(EZ_Time::noInternet);
    EXPECT_EQ(EZ_Time::LocalTimeMinusServerTime, 0);
}

class ServerDown : public ::testing::TestWithParam<float> {};

TEST_P(ServerDown, GivesUpAfterMoreThanFiveSecondsOfRealTime) {
    double failedAt = -1;
    GameHarness game(ClockAt(ClosedPortUrl()));
    Time::SetScale(GetParam());
    ASSERT_NO_FATAL_FAILURE(StartClock(game, failedAt));
    ASSERT_TRUE(RunUntilReady(game, failedAt, 5000));
    ASSERT_GE(failedAt, 0);
    double waited = Time::RealTime() - failedAt;
    EXPECT_GT(waited, 5.0);
    EXPECT_LT(waited, 5.0 + 3.0 / 60);
    EXPECT_TRUE(EZ_Time::noInternet);
    EXPECT_TRUE(Logged(game, "it's taking too long. i am giving up.."));
}

INSTANTIATE_TEST_SUITE_P(TimeScales, ServerDown, ::testing::Values(1.0f, 0.0f));

TEST(ServerTime, RegainingFocusAbandonsTheFetchUnderWay) {
    double failedAt = -1;
    GameHarness game(ClockAt(ClosedPortUrl()));
    ASSERT_NO_FATAL_FAILURE(StartClock(game, failedAt));
    for (int i = 0; i < 30; ++i)
        StepFetching(game, failedAt);
    EXPECT_FALSE(EZ_Time::isReady) << "half a second into the five of giving up";
    game.engine.SetFocus(false);  // the player leaves and comes back
    game.engine.SetFocus(true);
    EXPECT_FALSE(EZ_Time::isReady) << "a new fetch is under way";
    ASSERT_TRUE(RunUntilReady(game, failedAt, 5000));
    long gaveUp =
        std::count(game.log.lines.begin(), game.log.lines.end(), "it's taking too long. i am giving up..");
    EXPECT_EQ(gaveUp, 1) << "the first fetch was dropped, not finished";
}
