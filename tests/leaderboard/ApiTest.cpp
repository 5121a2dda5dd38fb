// The API as a client sees it, against either store, with the clocks simulated: what a submission
// needs, what the board and a player's standing answer, and the limits a hostile client meets.
#include "app/leaderboard/Api.h"

#include "tests/leaderboard/LeaderboardTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace leaderboard;
using leaderboard_test::FreshStore;
using leaderboard_test::TempDir;
using nlohmann::json;
using serverbase::Request;
using serverbase::Response;

// 2027-01-03 12:00 UTC, a Sunday.
constexpr int64_t kSunday = 1'798'977'600'000;
constexpr int64_t kDay = 86'400'000;

const char* const kRun =
    "sprintway-recording 1\nversion x\nseed 3\nscene Game_Runner\nroad City\nframes\n0.016\n";

class ApiTest : public testing::TestWithParam<std::string> {
  protected:
    void SetUp() override {
        where = FreshStore(GetParam(), dir);
        LEADERBOARD_NEED(where);
        store = where.Open();
        MakeApi({});
    }
    void MakeApi(ApiLimits limits) {
        api = std::make_unique<Api>(*store, limits,
                                    ApiClocks{[this] { return wall; }, [this] { return steady; }});
    }

    Response Call(const std::string& method, const std::string& path,
                  std::map<std::string, std::string> query = {}, std::string body = "",
                  const std::string& from = "10.0.0.1") {
        Request request;
        request.method = method;
        request.path = path;
        request.query = std::move(query);
        request.body = std::move(body);
        request.clientAddress = from;
        return api->Handle(request);
    }
    static json Body(const Response& r) { return json::parse(r.body, nullptr, false); }
    static json Submission(const std::string& name = "Ann", int64_t score = 1234) {
        return {{"road", "City"}, {"name", name}, {"score", score}, {"run", kRun}};
    }
    Response Submit(const json& body, const std::string& from = "10.0.0.1") {
        return Call("POST", "/v1/runs", {}, body.dump(), from);
    }
    void Judge(int64_t id, bool accepted, const std::string& reason = "") {
        auto run = store->Claim("v", wall, 60'000);
        ASSERT_TRUE(run);
        ASSERT_EQ(run->id, id);
        ASSERT_TRUE(store->Judge(id, "v", wall, accepted, reason));
    }

    TempDir dir;
    leaderboard_test::Where where;
    std::unique_ptr<Store> store;
    std::unique_ptr<Api> api;
    int64_t wall = kSunday, steady = 0;
};

TEST_P(ApiTest, ASubmittedRunWaitsThenShowsOnTheBoardsOfItsPeriods) {
    wall = kSunday - 7 * kDay;  // last week
    auto old = Submit(Submission("Old", 5000));
    ASSERT_EQ(old.status, 202) << old.body;
    Judge(Body(old)["id"], true);
    wall = kSunday - kDay;  // yesterday, a Saturday of this week
    auto yesterday = Submit(Submission("Sat", 3000));
    Judge(Body(yesterday)["id"], true);
    wall = kSunday;

    auto sent = Submit(Submission(" Ann ", 1234));
    ASSERT_EQ(sent.status, 202) << sent.body;
    EXPECT_EQ(sent.contentType, "application/json");
    const json receipt = Body(sent);
    EXPECT_EQ(receipt["status"], "pending");
    const int64_t id = receipt["id"];
    auto pending = Body(Call("GET", "/v1/runs/" + std::to_string(id)));
    EXPECT_EQ(pending, json({{"id", id}, {"status", "pending"}, {"score", 1234}}));
    EXPECT_EQ(
        Body(Call("GET", "/v1/player", {{"road", "City"}, {"name", "Ann"}})),
        json({{"name", "Ann"}, {"road", "City"}, {"best", nullptr}, {"rank", nullptr}, {"pending", 1}}));

    Judge(id, true);
    auto board = [&](const std::string& period) {
        json top = Body(Call("GET", "/v1/top", {{"road", "City"}, {"period", period}}));
        EXPECT_EQ(top["day"], "2027-01-03");
        EXPECT_EQ(top["week"], "2026-W53");
        EXPECT_EQ(top["period"], period);
        std::vector<std::string> names;
        for (const json& e : top["entries"])
            names.push_back(e["name"].get<std::string>() + ":" + std::to_string(e["score"].get<int>()) + "#" +
                            std::to_string(e["rank"].get<int>()));
        return names;
    };
    EXPECT_EQ(board("all"), (std::vector<std::string>{"Old:5000#1", "Sat:3000#2", "Ann:1234#3"}));
    EXPECT_EQ(board("week"), (std::vector<std::string>{"Sat:3000#1", "Ann:1234#2"}));
    EXPECT_EQ(board("day"), (std::vector<std::string>{"Ann:1234#1"}));
    EXPECT_EQ(Body(Call("GET", "/v1/top", {{"road", "City"}, {"limit", "1"}}))["entries"].size(), 1u);
    EXPECT_EQ(Body(Call("GET", "/v1/top", {{"road", "Hutor"}}))["entries"], json::array());
    EXPECT_EQ(Body(Call("GET", "/v1/player", {{"road", "City"}, {"name", "Ann"}})),
              json({{"name", "Ann"}, {"road", "City"}, {"best", 1234}, {"rank", 3}, {"pending", 0}}));

    auto refused = Body(Submit(Submission("Cheat", 99999)));
    Judge(refused["id"], false, "The replay ended with a score of 12, not 99999.");
    EXPECT_EQ(Body(Call("GET", "/v1/runs/" + std::to_string(refused["id"].get<int64_t>()))),
              json({{"id", refused["id"]},
                    {"status", "refused"},
                    {"score", 99999},
                    {"reason", "The replay ended with a score of 12, not 99999."}}));
    EXPECT_EQ(board("all").size(), 3u);
}

TEST_P(ApiTest, RefusesWhatIsNotARunSubmissionWithASentence) {
    struct Case {
        const char* what;
        std::function<std::string()> body;
        int status;
        const char* error;
    };
    auto with = [](const char* key, json value) {
        return [key, value] {
            json body = Submission();
            if (value.is_discarded())
                body.erase(key);
            else
                body[key] = value;
            return body.dump();
        };
    };
    const json gone(json::value_t::discarded);
    const Case cases[] = {
        {"not JSON", [] { return std::string("{\"road\":"); }, 400, "not a JSON object"},
        {"an array", [] { return std::string("[1,2]"); }, 400, "not a JSON object"},
        {"no road", with("road", gone), 400, "City, Village or Hutor"},
        {"another road", with("road", "Moon"), 400, "City, Village or Hutor"},
        {"no name", with("name", gone), 400, "enter a name"},
        {"a hidden name", with("name", "A\xe2\x80\x8b"), 400, "invisible"},
        {"a long name", with("name", "ABCDEFGHIJKLMNOPQ"), 400, "at most 16"},
        {"a rude name", with("name", "shitty"), 400, "another name"},
        {"a negative score", with("score", -1), 400, "whole number"},
        {"a fractional score", with("score", 12.5), 400, "whole number"},
        {"a score as text", with("score", "12"), 400, "whole number"},
        {"no run", with("run", gone), 400, "missing"},
        {"garbage for a run", with("run", "GIF89a garbage"), 400, "not a recorded run"},
        {"a run holding NUL", with("run", std::string(kRun) + std::string(1, '\0')), 400,
         "not a recorded run"},
        {"a run of another road", with("run", "sprintway-recording 1\nroad Hutor\nframes\n"), 400,
         "another road"},
        {"a run too large", with("run", std::string(kRun) + std::string(3000, '1')), 413, "too long"},
    };
    ApiLimits limits;
    limits.maxRunBytes = 2048;
    MakeApi(limits);
    for (const Case& c : cases) {
        auto answer = Call("POST", "/v1/runs", {}, c.body());
        EXPECT_EQ(answer.status, c.status) << c.what << ": " << answer.body;
        EXPECT_NE(Body(answer).value("error", "").find(c.error), std::string::npos)
            << c.what << ": " << answer.body;
    }
    EXPECT_EQ(store->Pending(), 0) << "a refused submission was queued";
}

TEST_P(ApiTest, RefusesBadQueries) {
    struct Case {
        const char* path;
        std::map<std::string, std::string> query;
        int status;
    } cases[] = {
        {"/v1/top", {}, 400},
        {"/v1/top", {{"road", "city"}}, 400},
        {"/v1/top", {{"road", "City"}, {"period", "year"}}, 400},
        {"/v1/top", {{"road", "City"}, {"limit", "0"}}, 400},
        {"/v1/top", {{"road", "City"}, {"limit", "101"}}, 400},
        {"/v1/top", {{"road", "City"}, {"limit", "10x"}}, 400},
        {"/v1/top", {{"road", "City"}, {"limit", "100"}}, 200},
        {"/v1/player", {{"road", "City"}}, 400},
        {"/v1/player", {{"road", "City"}, {"name", "Ann\n"}}, 400},
        {"/v1/runs/abc", {}, 404},
        {"/v1/runs/-1", {}, 404},
        {"/v1/runs/99999999999999999999", {}, 404},
        {"/v1/runs/4", {}, 404},
        {"/v1/runs", {}, 404},
        {"/../etc/passwd", {}, 404},
    };
    for (const Case& c : cases) {
        auto answer = Call("GET", c.path, c.query);
        EXPECT_EQ(answer.status, c.status) << c.path << ": " << answer.body;
        if (c.status != 200) {
            EXPECT_TRUE(Body(answer).contains("error")) << answer.body;
        }
    }
}

TEST_P(ApiTest, AnAddressThatAsksTooOftenIsToldWhenToComeBack) {
    ApiLimits limits;
    limits.requestsPerSecond = 2;
    limits.requestBurst = 4;
    limits.submitsPerMinute = 1;
    limits.submitBurst = 2;
    limits.maxPendingPerAddress = 3;
    MakeApi(limits);
    const std::map<std::string, std::string> top = {{"road", "City"}};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Call("GET", "/v1/top", top).status, 200);
    auto refused = Call("GET", "/v1/top", top);
    EXPECT_EQ(refused.status, 429);
    EXPECT_TRUE(Body(refused).contains("error"));
    ASSERT_EQ(refused.headers.size() >= 1, true);
    EXPECT_NE(std::find(refused.headers.begin(), refused.headers.end(),
                        std::pair<std::string, std::string>{"Retry-After", "1"}),
              refused.headers.end());
    EXPECT_EQ(Call("GET", "/v1/top", top, "", "10.0.0.2").status, 200) << "another address is not held back";
    steady += 500;
    EXPECT_EQ(Call("GET", "/v1/top", top).status, 200);

    // Submissions have a bucket of their own, and a cap on runs waiting for a verdict.
    steady += 60'000;
    EXPECT_EQ(Submit(Submission()).status, 202);
    EXPECT_EQ(Submit(Submission()).status, 202);
    auto third = Submit(Submission());
    EXPECT_EQ(third.status, 429);
    EXPECT_NE(std::find(third.headers.begin(), third.headers.end(),
                        std::pair<std::string, std::string>{"Retry-After", "60"}),
              third.headers.end());
    steady += 60'000;
    EXPECT_EQ(Submit(Submission()).status, 202);
    steady += 120'000;
    auto waiting = Submit(Submission());
    EXPECT_EQ(waiting.status, 429) << "three runs of this address are still waiting";
    EXPECT_EQ(store->Pending(), 3);
}

INSTANTIATE_TEST_SUITE_P(Stores, ApiTest, testing::Values("sqlite", "postgresql"),
                         leaderboard_test::KindName);

// A store whose database has gone away.
class DownStore : public Store {
    [[noreturn]] static void Fail() { throw StoreError("connection refused"); }

  public:
    int64_t Submit(const NewRun&) override { Fail(); }
    std::optional<RunRecord> Get(int64_t) override { Fail(); }
    std::vector<BoardEntry> Top(const std::string&, int64_t, int) override { Fail(); }
    PlayerStanding Player(const std::string&, const std::string&) override { Fail(); }
    int PendingFrom(const std::string&, int) override { Fail(); }
    std::optional<Claimed> Claim(const std::string&, int64_t, int64_t) override { Fail(); }
    int Pending() override { Fail(); }
    bool Judge(int64_t, const std::string&, int64_t, bool, const std::string&) override { Fail(); }
};

TEST(ApiStoreDown, AnswersServiceUnavailable) {
    DownStore store;
    Api api(store, {}, {[] { return kSunday; }, [] { return int64_t(0); }});
    Request request;
    request.method = "GET";
    request.path = "/v1/top";
    request.query = {{"road", "City"}};
    auto answer = api.Handle(request);
    EXPECT_EQ(answer.status, 503);
    EXPECT_NE(json::parse(answer.body).value("error", "").find("try again later"), std::string::npos);
}

}  // namespace
