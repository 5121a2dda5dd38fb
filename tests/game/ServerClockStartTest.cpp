// The server clock of an ordinary start: one clock for the whole program, fetching at launch from the
// start-up scene and again on each focus gain, however often the player goes back to the game scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "game/tasks/EZ_Time.h"
#include "platform/core/MainThread.h"
#include "platform/core/Objects.h"
#include "tests/game/GameHarness.h"
#include "tests/game/TimeServerProcess.h"

using namespace platform;
using testing_support::GameHarness;
using testing_support::GameOptions;

namespace {

long Fetches(const GameHarness& game) {
    return std::count(game.log.lines.begin(), game.log.lines.end(), "Getting server time..");
}

// The request runs on a real socket: while it is out, each frame waits for its answer to reach the
// hand-off, so the fetch ends after the same frames on every run.
bool StepUntilServerTime(GameHarness& game) {
    for (int i = 0; i < 600 && !EZ_Time::isReady; ++i) {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (Fetches(game) > 0 && MainThread::Pending() == 0 && std::chrono::steady_clock::now() < until)
            std::this_thread::yield();
        game.Step();
    }
    return EZ_Time::isReady;
}

int LiveClocks() {
    int n = 0;
    for (EZ_TimeInitialize* clock : Objects::FindAllOfType<EZ_TimeInitialize>(true))
        n += !clock->Object().IsDestroyed() && !clock->Object().IsTemplate();
    return n;
}

}  // namespace

TEST(ServerClock, OneClockFetchesAtLaunchAndOnEachFocusGainWhateverTheScenes) {
    testing_support::TimeServerProcess server(testing_support::NoonOfDay(2024, 100));
    ASSERT_TRUE(server.Listening());
    GameOptions options;
    options.settings["serverTime.url"] = server.Url();
    options.settings["ads.network.offline"] = "true";
    GameHarness game(options);
    ASSERT_TRUE(game.Start("Preload"));
    ASSERT_TRUE(StepUntilServerTime(game)) << "fetched at launch, in the start-up scene";
    EXPECT_EQ(EZ_Time::myDateTime, DateTime(2024, 4, 9, 12)) << "the server's day";
    EXPECT_FALSE(EZ_Time::noInternet);

    for (int visit = 0; visit < 3; ++visit) {
        SCOPED_TRACE(visit);
        ASSERT_TRUE(game.FreeRunFromStartUp());
        EXPECT_EQ(LiveClocks(), 1);
        game.Click("ButtonBackToMenu");
        ASSERT_TRUE(game.StepUntil([&game] { return game.engine.SceneName() == "mainmenu"; }, 300));
    }
    EXPECT_EQ(Fetches(game), 1) << "the visits fetch nothing";

    game.engine.SetFocus(false);
    game.engine.SetFocus(true);
    EXPECT_EQ(Fetches(game), 2) << "one fetch for the focus gained, not one per visit";
    ASSERT_TRUE(StepUntilServerTime(game));
    EXPECT_EQ(EZ_Time::myDateTime, DateTime(2024, 4, 9, 12));
    EXPECT_EQ(LiveClocks(), 1);
}
