// The games services with a shared leaderboard: each finished run goes to the server with its score
// and recording, the board's screen shows the road's top, the player's own entry and a run still
// being checked, and a server that is away or silent leaves the local table and never holds a frame.
#include <gtest/gtest.h>

#include "app/sprintway/RunSubmitter.h"
#include "game/flow/Controller.h"
#include "game/state/StaticParams.h"
#include "platform/core/Time.h"
#include "platform/sdk/BuildSettingKeys.h"
#include "platform/sdk/games/LeaderboardOverlay.h"
#include "platform/sdk/games/SharedLeaderboard.h"
#include "platform/web/WebSettings.h"
#include "tests/game/FakeLeaderboard.h"
#include "tests/game/GameHarness.h"
#include "tests/web/LocalServers.h"

namespace {

using platform::LeaderboardOverlay;
using platform::SharedLeaderboard;
using testing_support::FakeLeaderboard;
using testing_support::GameHarness;

// What the app's recorder hands over: the session so far.
const std::string kSession = "sprintway-recording 1\nversion test\nscene Game_Runner\nframes\n0.016666668\n";

testing_support::GameOptions BoardAt(const std::string& url) {
    testing_support::GameOptions options;
    options.settings[platform::settings::kLeaderboardUrl] = url;
    options.settings[platform::settings::kLeaderboardId] = "best";
    options.settings[platform::settings::kPlayerName] = "Ann";
    options.settings["ads.network.offline"] = "true";  // no video offer to wait out
    return options;
}

void StartSharing(GameHarness& game) {
    game.engine.System<sprintway::RunSubmitter>().Watch([] { return kSession; });
    ASSERT_TRUE(game.LoadToShop());
}

// Unsteered, the runner meets the first obstacle; then "No, thanks" leads back to the shop.
int PlayToGameOverAndBack(GameHarness& game) {
    game.Click("ButtonPlay_players");
    EXPECT_TRUE(game.StepUntil([] { return StaticParams::isGameOver; }, 60 * 60)) << "the runner died";
    const int score = int(StaticParams::score);
    game.StepSeconds(1.5f);
    game.Click("ButtonSkipVideo");
    game.StepSeconds(1.0f);
    EXPECT_EQ(Controller::instance->currentGameMenu, GameMenu::shopPlayer);
    return score;
}

void OpenBoard(GameHarness& game) {
    game.Click("RatingInMenu");
    game.Step(3);
    ASSERT_TRUE(LeaderboardOverlay::State().visible);
}

std::vector<std::pair<std::string, long long>> Rows() {
    std::vector<std::pair<std::string, long long>> rows;
    for (const auto& row : SharedLeaderboard::View().rows)
        rows.emplace_back(row.playerName, row.score);
    return rows;
}

TEST(SharedLeaderboard, AFinishedRunGoesToTheServerAndTheBoardShowsItCheckedThenRanked) {
    FakeLeaderboard server;
    server.AddEntry("City", "Boris", 900);
    server.AddEntry("City", "Vera", 450, "week");
    server.AddEntry("City", "Gleb", 12, "day");
    server.AddEntry("Village", "Dana", 5000);  // another road's
    GameHarness game(BoardAt(server.Url()));
    StartSharing(game);

    OpenBoard(game);
    const platform::SharedBoardView& view = SharedLeaderboard::View();
    ASSERT_TRUE(game.StepUntil([&] { return view.loaded && view.ownKnown; }, 60 * 60));
    EXPECT_EQ(view.road, "City");
    using Rows = std::vector<std::pair<std::string, long long>>;
    EXPECT_EQ(::Rows(), (Rows{{"Boris", 900}, {"Vera", 450}, {"Gleb", 12}}));
    EXPECT_FALSE(view.hasBest) << "Ann has no accepted run yet";
    EXPECT_EQ(view.pending, 0);
    EXPECT_TRUE(server.Runs().empty()) << "a best score without a run behind it is not sent";
    game.Tap({640, 360});
    game.Step();
    ASSERT_FALSE(LeaderboardOverlay::State().visible) << "a tap closes the board";

    const int score = PlayToGameOverAndBack(game);
    ASSERT_GT(score, 12);
    ASSERT_TRUE(game.StepUntil([&] { return !server.Runs().empty(); }, 60 * 60));
    FakeLeaderboard::Run sent = server.Runs()[0];
    EXPECT_EQ(sent.road, "City");
    EXPECT_EQ(sent.name, "Ann");
    EXPECT_EQ(sent.score, score) << "the score the game over showed";
    EXPECT_EQ(sent.run, kSession);

    OpenBoard(game);
    ASSERT_TRUE(game.StepUntil([&] { return view.loaded && view.ownKnown; }, 60 * 60));
    EXPECT_EQ(view.pending, 1) << "the screen says the run is being checked";
    EXPECT_FALSE(view.hasBest);
    EXPECT_EQ(server.Runs().size(), 1u) << "reporting the same best again sends the run once";

    server.Settle(sent.id, "accepted");
    // The answers arrive one by one: until all of them are in.
    ASSERT_TRUE(game.StepUntil([&] { return view.hasBest && view.pending == 0 && view.rows.size() == 4; },
                               int(60 * (SharedLeaderboard::kPollSeconds * 5))))
        << "the open screen asks again";
    EXPECT_EQ(view.pending, 0);
    EXPECT_EQ(view.ownBest, score);
    EXPECT_EQ(view.ownRank, 3);
    EXPECT_EQ(::Rows(), (Rows{{"Boris", 900}, {"Vera", 450}, {"Ann", score}, {"Gleb", 12}}));

    // The tabs switch the period and leave the screen up.
    const struct {
        int tab;
        const char* period;
        Rows rows;
    } periods[] = {{1, "day", {{"Ann", score}, {"Gleb", 12}}},
                   {2, "week", {{"Vera", 450}, {"Ann", score}, {"Gleb", 12}}},
                   {0, "all", {{"Boris", 900}, {"Vera", 450}, {"Ann", score}, {"Gleb", 12}}}};
    for (const auto& p : periods) {
        SCOPED_TRACE(p.period);
        game.Tap(LeaderboardOverlay::Layout().tabs[p.tab].Center());
        ASSERT_TRUE(LeaderboardOverlay::State().visible);
        EXPECT_EQ(view.period, p.period);
        ASSERT_TRUE(game.StepUntil([&] { return view.loaded; }, 60 * 60));
        EXPECT_EQ(::Rows(), p.rows);
    }
}

TEST(SharedLeaderboard, ARunTheServerRefusesIsSaidSoAndNotSentAgain) {
    FakeLeaderboard server;
    server.RefuseNext(400, "That name is not allowed.");
    GameHarness game(BoardAt(server.Url()));
    StartSharing(game);
    PlayToGameOverAndBack(game);
    ASSERT_TRUE(game.StepUntil([] { return SharedLeaderboard::Submissions()[0].gaveUp; }, 60 * 60));
    OpenBoard(game);
    const platform::SharedBoardView& view = SharedLeaderboard::View();
    ASSERT_TRUE(game.StepUntil([&] { return view.loaded; }, 60 * 60));
    EXPECT_TRUE(view.lastRefused);
    EXPECT_EQ(view.refusedReason, "That name is not allowed.");
    EXPECT_EQ(view.pending, 0);
    game.StepSeconds(float(SharedLeaderboard::kRetrySeconds * 2));
    EXPECT_TRUE(server.Runs().empty());
}

// Answers of the right syntax and the wrong shape: nothing of them reaches the screen, and the game
// goes on.
TEST(SharedLeaderboard, AnswersOfTheWrongShapeAreLeftOut) {
    FakeLeaderboard server;
    server.AnswerNonsense();
    GameHarness game(BoardAt(server.Url()));
    StartSharing(game);
    PlayToGameOverAndBack(game);
    ASSERT_TRUE(game.StepUntil([] { return SharedLeaderboard::Submissions()[0].gaveUp; }, 60 * 60));
    EXPECT_LT(SharedLeaderboard::Submissions()[0].id, 0);
    OpenBoard(game);
    game.StepSeconds(float(SharedLeaderboard::kPollSeconds * 3));
    const platform::SharedBoardView& view = SharedLeaderboard::View();
    EXPECT_TRUE(view.rows.empty()) << "entries without a name and a score are no rows";
    EXPECT_FALSE(view.ownKnown && view.hasBest);
    for (const std::string& e : game.Errors())
        EXPECT_EQ(e.find("eaderboard"), std::string::npos) << e;
}

TEST(SharedLeaderboard, WithTheServerAwayTheBoardIsTheLocalTableWithANotice) {
    GameHarness game(BoardAt("http://127.0.0.1:" + std::to_string(webtest::ClosedPort()) + "/"));
    StartSharing(game);
    const int score = PlayToGameOverAndBack(game);
    OpenBoard(game);
    const platform::SharedBoardView& view = SharedLeaderboard::View();
    ASSERT_TRUE(game.StepUntil([&] { return view.unreachable; }, 60 * 60));
    const auto& local = LeaderboardOverlay::State().rows;
    ASSERT_EQ(local.size(), 1u) << "the run's score went to this device's table";
    EXPECT_EQ(local[0].playerName, "Ann");
    EXPECT_EQ(local[0].score, score);
    const auto& sub = SharedLeaderboard::Submissions().at(0);
    EXPECT_LT(sub.id, 0);
    EXPECT_FALSE(sub.gaveUp) << "it is tried again later";
    EXPECT_GT(sub.retryAt, platform::Time::RealTime());
}

// The server takes the connection and never answers. The requests stay out for minutes; a frame that
// waited for one would hang the test.
TEST(SharedLeaderboard, ASilentServerHoldsNoFrame) {
    webtest::SilentListener silent;
    platform::WebSettings& web = platform::WebSettings::Defaults();
    const platform::WebSettings before = web;
    web.connectTimeout = web.readTimeout = std::chrono::minutes(10);
    {
        GameHarness game(BoardAt(silent.Url()));
        StartSharing(game);
        PlayToGameOverAndBack(game);
        OpenBoard(game);
        const uint64_t frame = game.engine.TimeData().frameCount;
        game.StepSeconds(20);
        EXPECT_EQ(game.engine.TimeData().frameCount, frame + 20 * 60);
        const platform::SharedBoardView& view = SharedLeaderboard::View();
        EXPECT_FALSE(view.loaded) << "still loading";
        EXPECT_FALSE(view.unreachable);
        EXPECT_LT(SharedLeaderboard::Submissions().at(0).id, 0);
        game.Tap({640, 360});
        game.Step();
        EXPECT_FALSE(LeaderboardOverlay::State().visible) << "the screen still closes at a tap";
    }
    web = before;
}

}  // namespace
