// Web requests against local servers, polled the way the game polls them: one Drain of the
// frame-thread hand-off per frame, then a look at IsDone.
#include "platform/core/MainThread.h"
#include "platform/web/WebRequest.h"
#include "tests/support/LogCapture.h"
#include "tests/web/LocalServers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace {

using namespace std::chrono_literals;
using platform::MainThread;
using platform::WebRequest;
using platform::WebSettings;
using testing::HasSubstr;

// Real sockets are involved, so frames sleep a little; the bound keeps a stuck request from hanging
// the suite.
constexpr int maxFrames = 3000;

// One frame of the game as far as requests can tell: deliver what workers have posted, then let
// time pass.
void Frame() {
    MainThread::Drain();
    std::this_thread::sleep_for(2ms);
}

// Runs frames until the request is done; returns how many frames that took, or -1.
int RunUntilDone(const WebRequest& request) {
    // Looks right after the drain, so an answer that was already posted counts as frame 1. Giving
    // up takes at least 3000 x 2 ms = 6 seconds.
    for (int frame = 1; frame <= maxFrames; ++frame) {
        MainThread::Drain();
        if (request.IsDone()) return frame;
        std::this_thread::sleep_for(2ms);
    }
    return -1;
}

// Waits for a worker to post, without draining.
bool WaitForPost() {
    for (int i = 0; i < maxFrames; ++i) {
        // Only looks at the queue, so the caller can check the state between a worker's post and
        // its delivery.
        if (MainThread::Pending() > 0) return true;
        std::this_thread::sleep_for(2ms);
    }
    return false;
}

// Tests the condition before each frame, so one that already holds returns without draining
// anything, and once more after the last frame.
bool RunUntil(const std::function<bool()>& condition) {
    for (int frame = 0; frame < maxFrames; ++frame) {
        if (condition()) return true;
        Frame();
    }
    return condition();
}

// Short limits so the failures come quickly.
WebSettings TestSettings() {
    // Together the three times make a whole deadline of 250 + 250 + 100 = 600 ms. The body cap
    // equals the size of the kilobyte routes and is a quarter of what /large sends.
    WebSettings settings;
    settings.connectTimeout = 250ms;
    settings.readTimeout = 250ms;
    settings.grace = 100ms;
    settings.bodyCap = 1024;
    settings.headerCap = 4096;
    return settings;
}

// Holds the servers for a whole suite, so that single tests do not pay for starting and stopping
// them.
class WebRequestTest : public testing::Test {
  public:
    // GoogleTest calls this once for each suite, including the one derived below. The same
    // pointers are filled again after the earlier suite has deleted its servers.
    static void SetUpTestSuite() {
        http = new webtest::HttpServer;
        silent = new webtest::SilentListener;
        trickler = new webtest::HeaderTrickler;
        flood = new webtest::HeaderTrickler(true);
    }
    static void TearDownTestSuite() {
        // Nothing may still be talking to the servers when they go.
        WebRequest::ShutDown();
        // Delivers what the workers posted before they stopped, so nothing is left in the queue
        // for the next suite.
        MainThread::Drain();
        delete flood;
        delete trickler;
        delete silent;
        delete http;
    }

    // Shared by the tests of a suite; the failure table names them.
    static webtest::HttpServer* http;
    static webtest::SilentListener* silent;
    static webtest::HeaderTrickler* trickler;
    static webtest::HeaderTrickler* flood;
};

webtest::HttpServer* WebRequestTest::http = nullptr;
webtest::SilentListener* WebRequestTest::silent = nullptr;
webtest::HeaderTrickler* WebRequestTest::trickler = nullptr;
webtest::HeaderTrickler* WebRequestTest::flood = nullptr;

TEST_F(WebRequestTest, GetReturnsTheBody) {
    auto request = WebRequest::Get(http->Url("/hello"), TestSettings());
    // Holds even if the server has already answered, because no drain has run yet.
    EXPECT_FALSE(request->IsDone());
    ASSERT_GT(RunUntilDone(*request), 0);
    EXPECT_EQ(request->Error(), "");
    EXPECT_EQ(request->Text(), "hello");
    EXPECT_EQ(request->Status(), 200);
}

// Waiting for the post first proves that the answer is there. That the request still looks
// unfinished then shows that the drain, and not the worker, publishes it.
TEST_F(WebRequestTest, ResultArrivesOnlyThroughTheHandOff) {
    auto request = WebRequest::Get(http->Url("/hello"), TestSettings());
    ASSERT_TRUE(WaitForPost());
    EXPECT_FALSE(request->IsDone());
    EXPECT_EQ(request->Text(), "");
    MainThread::Drain();
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(request->Text(), "hello");
}

// One row of the failure table: where to send the request and what it must report afterwards.
struct FailureCase {
    const char* name;
    // A function, because the table can be built before the suite has started its servers; the
    // address is asked for only when the test runs.
    std::function<std::string()> url;
    const char* error;  // a part of the error text
    // Stays 0 when the request fails before a full set of headers has arrived.
    long status;
    const char* text;
    // Whether the request waits on the network for a while, so frames must keep running meanwhile.
    bool slow;
};

// Lets GoogleTest show the case by name instead of dumping its bytes.
void PrintTo(const FailureCase& c, std::ostream* out) {
    *out << c.name;
}

class WebFailureTest : public WebRequestTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(WebFailureTest, EndsWithAnError) {
    const FailureCase& c = GetParam();
    // Created before the request, so that the failure message cannot slip past it.
    testing_support::LogCapture log;
    // Asked for once and kept: a second call could return another closed port, and the log check
    // needs the address that was really used.
    const std::string url = c.url();
    auto request = WebRequest::Get(url, TestSettings());
    EXPECT_FALSE(request->IsDone());
    int frames = RunUntilDone(*request);
    ASSERT_GT(frames, 0) << "never finished";
    // Finishing in frame 1 would mean that the call to Get itself had waited for the network.
    if (c.slow) {
        EXPECT_GT(frames, 1) << "frames must keep running while it waits";
    }
    EXPECT_THAT(request->Error(), HasSubstr(c.error));
    EXPECT_EQ(request->Status(), c.status);
    EXPECT_EQ(request->Text(), c.text);
    EXPECT_THAT(log.All(), HasSubstr("GET " + url + " failed: " + request->Error())) << "the cause is logged";
}

// /endless has no declared length, so its cap must be found by counting, while /large declares
// 4096 bytes up front. The trickling cases send something every 20 ms, well within the 250 ms read
// time-out, so it is the whole deadline that ends them. Trickled headers leave the status at 0
// although a 200 line was sent, as the headers never end. An HTTP error keeps its body, unlike the
// other failures.
INSTANTIATE_TEST_SUITE_P(
    Faults, WebFailureTest,
    testing::Values(
        FailureCase{"ClosedPort",
                    [] { return "http://127.0.0.1:" + std::to_string(webtest::ClosedPort()) + "/"; },
                    "could not connect", 0, "", false},
        FailureCase{"NeverAnswers", [] { return WebRequestTest::silent->Url(); }, "timed out", 0, "", true},
        FailureCase{"EndlessBody", [] { return WebRequestTest::http->Url("/endless"); },
                    "body larger than 1024 bytes", 200, "", false},
        FailureCase{"DeclaredBodyOverCap", [] { return WebRequestTest::http->Url("/large"); },
                    "body larger than 1024 bytes", 200, "", false},
        FailureCase{"TricklingBody", [] { return WebRequestTest::http->Url("/trickle"); }, "timed out", 200,
                    "", true},
        FailureCase{"TricklingHeaders", [] { return WebRequestTest::trickler->Url(); }, "timed out", 0, "",
                    true},
        FailureCase{"EndlessHeaders", [] { return WebRequestTest::flood->Url(); },
                    "headers larger than 4096 bytes", 0, "", false},
        FailureCase{"ErrorStatusKeepsBody", [] { return WebRequestTest::http->Url("/broken"); }, "HTTP 500",
                    500, "broken", false},
        FailureCase{"OtherScheme", [] { return std::string("ftp://127.0.0.1/file"); }, "unsupported URL", 0,
                    "", false},
        FailureCase{"NotAUrl", [] { return std::string("127.0.0.1:80/"); }, "unsupported URL", 0, "", false}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// The cap is inclusive. The two routes send the same 1024 bytes, one with a declared length and
// one without, so both ways of checking the size are tried at the limit.
TEST_F(WebRequestTest, ABodyOfExactlyTheCapIsKept) {
    for (const char* path : {"/kilobyte", "/kilobyte-chunked"}) {
        SCOPED_TRACE(path);
        auto request = WebRequest::Get(http->Url(path), TestSettings());  // a cap of 1024 bytes
        ASSERT_GT(RunUntilDone(*request), 0);
        EXPECT_EQ(request->Error(), "");
        EXPECT_EQ(request->Text(), std::string(1024, 'k'));
    }
}

// Each time-out set apart from the others, so that one standing in for another shows.
TEST_F(WebRequestTest, EachTimeOutEndsTheRequestItIsFor) {
    using Clock = std::chrono::steady_clock;
    // The times give 100 ms to connect, 400 ms to read and 700 ms for everything, far enough apart
    // to tell which one fired.
    WebSettings settings = TestSettings();
    settings.connectTimeout = 100ms;
    settings.readTimeout = 400ms;
    settings.grace = 200ms;

    auto start = Clock::now();
    auto silent = WebRequest::Get(WebRequestTest::silent->Url(), settings);
    ASSERT_GT(RunUntilDone(*silent), 0);
    EXPECT_THAT(silent->Error(), HasSubstr("timed out waiting for 127.0.0.1"))
        << "the read time-out, not the connect one";
    // Ending before 400 ms would mean that the shorter connect limit had cut the wait.
    EXPECT_GE(Clock::now() - start, settings.readTimeout);

    start = Clock::now();
    auto trickle = WebRequest::Get(http->Url("/trickle"), settings);
    ASSERT_GT(RunUntilDone(*trickle), 0);
    // 700 is 100 + 400 + 200. A byte every 20 ms keeps the 400 ms read time-out from firing, so
    // only this limit is left.
    EXPECT_THAT(trickle->Error(), HasSubstr("no complete answer within 700 ms"));
    EXPECT_GE(Clock::now() - start, settings.connectTimeout + settings.readTimeout + settings.grace)
        << "bytes that keep coming hold the request up to the whole deadline";
}

TEST_F(WebRequestTest, DefaultsApplyWhenNoSettingsAreGiven) {
    WebSettings saved = WebSettings::Defaults();
    WebSettings::Defaults() = TestSettings();
    auto request = WebRequest::Get(http->Url("/large"));
    // Put back before any frame runs, so the request must have taken its settings when Get was
    // called. It also keeps the short limits from reaching other tests.
    WebSettings::Defaults() = saved;
    ASSERT_GT(RunUntilDone(*request), 0);
    EXPECT_THAT(request->Error(), HasSubstr("body larger than 1024 bytes"));
}

// The silent server keeps the worker busy, so the request is surely still out when the test lets
// go of it.
TEST_F(WebRequestTest, DroppedRequestIsFreedOnceItsWorkerIsDone) {
    auto request = WebRequest::Get(silent->Url(), TestSettings());
    std::weak_ptr<WebRequest> watch = request;
    request.reset();
    EXPECT_FALSE(watch.expired()) << "the worker keeps its own reference";
    // Frames must run here, as a result waiting in the hand-off may hold a reference too.
    EXPECT_TRUE(RunUntil([&] { return watch.expired(); }));
}

// Abort settles the request on the frame thread without waiting for the worker, whose own result
// comes later and must not replace the error.
TEST_F(WebRequestTest, AbortFinishesAtOnceAndTheLateResultIsDropped) {
    auto request = WebRequest::Get(silent->Url(), TestSettings());
    request->Abort();
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(request->Error(), "aborted");
    // Once the worker has let go, only this test holds the request.
    EXPECT_TRUE(RunUntil([&] { return request.use_count() == 1; }));
    // Delivers anything still queued before the error is checked again.
    MainThread::Drain();
    EXPECT_EQ(request->Error(), "aborted");

    // A new request must still get through after an abort.
    auto next = WebRequest::Get(http->Url("/hello"), TestSettings());
    ASSERT_GT(RunUntilDone(*next), 0);
    EXPECT_EQ(next->Text(), "hello");
}

TEST_F(WebRequestTest, ShutDownWithRequestsOutThenStartsAgain) {
    // Generous timeouts: only the shut-down can end these in time.
    WebSettings patient = TestSettings();
    // An hour, so a shut-down that waited for the time-out would hang the test visibly.
    patient.readTimeout = 3600s;
    std::vector<std::shared_ptr<WebRequest>> requests;
    for (int i = 0; i < 4; ++i)
        requests.push_back(WebRequest::Get(silent->Url(), patient));
    // Let the workers get onto the network with two of them.
    for (int i = 0; i < 50; ++i)
        Frame();

    // Must finish all four requests, whether a worker has them or they still wait in the queue.
    WebRequest::ShutDown();
    MainThread::Drain();
    // A request a worker had begun ends as aborted, and one still in the queue as shut down. Only
    // the sum is exact, since how many were begun depends on timing; with two workers it is at
    // most two.
    int aborted = 0, dropped = 0;
    for (auto& request : requests) {
        ASSERT_TRUE(request->IsDone());
        if (request->Error() == "aborted") ++aborted;
        if (request->Error() == "shut down") ++dropped;
    }
    EXPECT_EQ(aborted + dropped, 4);
    EXPECT_GE(dropped, 2) << "two workers, so at least two waited in the queue";

    // Shows that Get works again after a shut-down, with no separate call to start the workers.
    auto again = WebRequest::Get(http->Url("/hello"), TestSettings());
    ASSERT_GT(RunUntilDone(*again), 0);
    EXPECT_EQ(again->Text(), "hello");
}

}  // namespace
