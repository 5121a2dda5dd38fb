// The server clock fetched on focus: the exact body pattern, failures falling back to the local clock,
// and the give-up delay counted in real time.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include "game/Register.h"
#include "game/tasks/EZ_Time.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/core/Objects.h"
#include "platform/web/WebRequest.h"

using namespace platform;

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

struct Fixture {
    Fixture() {
        Log::SetEcho(false);
        RegisterGame();
        listener = Log::AddListener([this](const std::string& m, const std::string&, LogType type) {
            lines.push_back(m);
            if (m == "Getting server time..") firstFailure = -1;  // times count from this fetch's failure
            if (m == "!link.isDone.." && firstFailure < 0) firstFailure = Time::RealTime();
            if (type == LogType::Error) errors.push_back(m);
        });
    }
    ~Fixture() {
        Log::RemoveListener(listener);
        Log::SetEcho(true);
    }
    // Frames until the fetch is over. The request runs on a real socket: while it is out, the next
    // frame waits for its answer to reach the hand-off, so frames stay in simulated time.
    bool RunUntilReady(int maxFrames = 2000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (RequestOut()) WaitForHandOff();
            engine.Step(1.0f / 60);
            if (EZ_Time::isReady) return true;
        }
        return false;
    }
    bool RequestOut() const {
        bool fetching = std::find(lines.begin(), lines.end(), "Getting server time..") != lines.end();
        return fetching && firstFailure < 0 && !EZ_Time::isReady;
    }
    static void WaitForHandOff() {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (MainThread::Pending() == 0 && std::chrono::steady_clock::now() < until)
            std::this_thread::yield();
    }
    Engine engine{EngineConfig{}};
    std::vector<std::string> lines, errors;
    double firstFailure = -1;
    int listener;
};

}  // namespace

TEST(ServerTime, FetchesOnFocusAndParsesTheServerClock) {
    TimeServer server("12/31/2023 11:59:59 PM");
    Fixture f;
    Objects::Create("Clock")->AddBehaviour<EZ_TimeInitialize>()->url = server.Url();
    EXPECT_EQ(EZ_Time::myDateTime.Year(), 1) << "no time known before the first fetch";
    EXPECT_FALSE(EZ_Time::isReady);
    ASSERT_TRUE(f.RunUntilReady());
    EXPECT_EQ(EZ_Time::myDateTime, DateTime(2023, 12, 31, 23, 59, 59));
    EXPECT_EQ(EZ_Time::myDateTime.DayOfYear(), 365);
    EXPECT_FALSE(EZ_Time::noInternet);
    EXPECT_NE(EZ_Time::LocalTimeMinusServerTime, 0);
    f.engine.Step(1.0f / 60);
    EXPECT_EQ(f.lines.front(), "EZ_TimeInitialize Gain focus");
    EXPECT_EQ(f.lines.back(), "EZ_Time.GetServerTime completed.\n 12/31/2023 12:00:00 AM 23:59");
}

TEST(ServerTime, ABodyWithATrailingLineBreakIsAParseFailure) {
    TimeServer server("12/31/2023 11:59:59 PM\n");
    Fixture f;
    Objects::Create("Clock")->AddBehaviour<EZ_TimeInitialize>()->url = server.Url();
    DateTime before = DateTime::Now();
    ASSERT_TRUE(f.RunUntilReady());
    ASSERT_EQ(f.errors.size(), 1u);
    EXPECT_EQ(f.errors[0].rfind("Failed to parse server time: ", 0), 0u) << f.errors[0];
    EXPECT_GE(EZ_Time::myDateTime, before) << "the local clock is used";
    EXPECT_FALSE(EZ_Time::noInternet);
    EXPECT_EQ(EZ_Time::LocalTimeMinusServerTime, 0);
}

class ServerDown : public ::testing::TestWithParam<float> {};

TEST_P(ServerDown, GivesUpAfterMoreThanFiveSecondsOfRealTime) {
    Fixture f;
    Time::SetScale(GetParam());
    Objects::Create("Clock")->AddBehaviour<EZ_TimeInitialize>()->url = ClosedPortUrl();
    ASSERT_TRUE(f.RunUntilReady(5000));
    ASSERT_GE(f.firstFailure, 0);
    double waited = Time::RealTime() - f.firstFailure;
    EXPECT_GT(waited, 5.0);
    EXPECT_LT(waited, 5.0 + 3.0 / 60);
    EXPECT_TRUE(EZ_Time::noInternet);
    EXPECT_NE(std::find(f.lines.begin(), f.lines.end(), "it's taking too long. i am giving up.."),
              f.lines.end());
}

INSTANTIATE_TEST_SUITE_P(TimeScales, ServerDown, ::testing::Values(1.0f, 0.0f));

TEST(ServerTime, RegainingFocusAbandonsTheFetchUnderWay) {
    Fixture f;
    Objects::Create("Clock")->AddBehaviour<EZ_TimeInitialize>()->url = ClosedPortUrl();
    for (int i = 0; i < 30; ++i) {
        if (f.RequestOut()) f.WaitForHandOff();
        f.engine.Step(1.0f / 60);
    }
    EXPECT_FALSE(EZ_Time::isReady) << "half a second into the five of giving up";
    f.engine.SetFocus(false);  // the player leaves and comes back
    f.engine.SetFocus(true);
    EXPECT_FALSE(EZ_Time::isReady) << "a new fetch is under way";
    ASSERT_TRUE(f.RunUntilReady(5000));
    long gaveUp = std::count(f.lines.begin(), f.lines.end(), "it's taking too long. i am giving up..");
    EXPECT_EQ(gaveUp, 1) << "the first fetch was dropped, not finished";
}
