// Every way out of a game over, played from start-up through the menus with the ad network on: the
// shop, "Play again", watching and continuing then dying again, "No, thanks", the offer running out,
// and the pause menu's way back to the shop. After each: at most one interstitial, no game-over panel
// over the shop, the runners standing where they should, and a next run that starts clean on the road.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/ads/ManagerAds.h"
#include "game/effects/OnPlayerShield.h"
#include "game/effects/OnPlayerTurbo.h"
#include "game/flow/Controller.h"
#include "game/flow/Helpers.h"
#include "game/runner/PlayerMoveVer3.h"
#include "game/shops/ShopControllerPlayers.h"
#include "game/state/StaticParams.h"
#include "game/track/Track.h"
#include "game/ui/PanelUI_GameOverClock.h"
#include "game/ui/PauseController.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "platform/sdk/ads/AdOverlay.h"
#include "platform/ui/ScreenTarget.h"
#include "tests/game/GameHarness.h"

using namespace platform;
using testing_support::GameHarness;

namespace {

enum class Way { Shop, PlayAgain, WatchContinueDieAgain, NoThanks, OfferRunsOut, PauseThenShop };

const char* Name(Way w) {
    switch (w) {
        case Way::Shop:
            return "Shop";
        case Way::PlayAgain:
            return "PlayAgain";
        case Way::WatchContinueDieAgain:
            return "WatchContinueDieAgain";
        case Way::NoThanks:
            return "NoThanks";
        case Way::OfferRunsOut:
            return "OfferRunsOut";
        case Way::PauseThenShop:
            return "PauseThenShop";
    }
    return "?";
}

bool OnScreen(std::string_view name) {
    glm::vec2 centre;
    return FindScreenTarget(name, centre);
}

glm::vec2 CentreOf(std::string_view name) {
    glm::vec2 centre{-1};
    FindScreenTarget(name, centre);
    return centre;
}

Controller& C() {
    return *Controller::instance;
}

std::vector<PlayerMoveVer3*> Runners() {
    std::vector<PlayerMoveVer3*> out;
    for (auto& o : ShopControllerPlayers::instance->list_Players)
        if (o)
            if (auto* r = o->GetBehaviour<PlayerMoveVer3>()) out.push_back(r);
    return out;
}

bool Dead() {
    return StaticParams::isGameOver && C().currentGameMenu == GameMenu::game;
}

// Nobody steers: the first obstacle in the middle lane ends the run.
void RunUntilDead(GameHarness& game) {
    ASSERT_TRUE(game.StepUntil(Dead, 60 * 60)) << "the runner died";
    game.Step();
}

// The section (or the start) that the runner stands on, if any.
bool RoadUnder(const PlayerMoveVer3& runner) {
    const float z = runner.Object().Position().z;
    auto under = [z](const Track* t) {
        return t && std::abs(t->Object().Position().z - z) <= t->terrainSizeZ;
    };
    if (under(Controller::startPlatform.Get())) return true;
    return std::any_of(Controller::list_ActiveSections.begin(), Controller::list_ActiveSections.end(),
                       [&](const Ref<Track>& t) { return under(t.Get()); });
}

void ExpectShopStanding(GameHarness& game) {
    game.StepSeconds(1.0f);
    EXPECT_EQ(C().currentGameMenu, GameMenu::shopPlayer);
    EXPECT_TRUE(C().goPanelShopPlayers->ActiveSelf());
    EXPECT_FALSE(C().goPanelGameover->ActiveSelf()) << "no game-over panel over the shop";
    EXPECT_FALSE(PanelUI_GameOverClock::instance->PanelObj->ActiveSelf()) << "no offer over the shop";
    for (const char* leftover : {"ButtonWatchVideo", "ButtonSkipVideo", "ButtonRestart", "ButtonMenu"})
        EXPECT_FALSE(OnScreen(leftover)) << leftover;
    for (PlayerMoveVer3* r : Runners()) {
        SCOPED_TRACE(r->Object().Name());
        EXPECT_EQ(r->Object().GetBehaviour<Rigidbody>(), nullptr) << "no body in the shop";
        EXPECT_NEAR(r->Object().Position().y, 0.0f, 0.01f) << "standing, not falling";
    }
}

// Play (unless a run is already under way): the run has nothing of the last one, it is on the road,
// and the road ahead has what ends a run.
void ExpectCleanRun(GameHarness& game) {
    if (StaticParams::isGameOver) game.Click("ButtonPlay_players");
    ASSERT_FALSE(StaticParams::isGameOver);
    PlayerMoveVer3* runner = StaticParams::player.Get();
    ASSERT_NE(runner, nullptr);
    EXPECT_LT(StaticParams::score, 100.0f);
    EXPECT_EQ(StaticParams::scoreMultiplyer, 1);
    EXPECT_EQ(StaticParams::speedMultiplyer, 1.0f);
    for (PlayerMoveVer3* r : Runners()) {
        EXPECT_EQ(r->Object().GetBehaviour<OnPlayerShield>(), nullptr) << "no shield of the last run";
        EXPECT_EQ(r->Object().GetBehaviour<OnPlayerTurbo>(), nullptr) << "no turbo of the last run";
    }
    const float speed = runner->speedMoveForvard, score = StaticParams::score;
    game.StepSeconds(1.0f);
    ASSERT_FALSE(StaticParams::isGameOver) << "a second into the run";
    EXPECT_NEAR(StaticParams::score - score, 10.0f, 0.5f) << "10 points a second, no multiplier left over";
    EXPECT_EQ(runner->speedMoveForvard, speed);
    EXPECT_NE(runner->Object().GetBehaviour<Rigidbody>(), nullptr);
    EXPECT_NEAR(runner->Object().Position().x, 0.0f, 0.05f) << "in the middle lane";
    EXPECT_NEAR(runner->Object().Position().y, 0.0f, 0.3f) << "on the road, not falling";
    EXPECT_TRUE(RoadUnder(*runner));
    ASSERT_NO_FATAL_FAILURE(RunUntilDead(game));
    EXPECT_TRUE(RoadUnder(*runner)) << "it died on the road, on an obstacle";
}

// Watch a video, sit through it until it pays, close it: the run goes on 2.5 s later.
void WatchAndContinue(GameHarness& game) {
    game.StepSeconds(1.0f);  // the rewarded ad asked for at the game over has come
    game.Click("ButtonWatchVideo");
    ASSERT_TRUE(game.StepUntil([] { return AdOverlay::FullScreen().visible; }, 60));
    ASSERT_TRUE(game.StepUntil([] { return AdOverlay::FullScreen().rewardEarned; }, 60 * 20));
    game.StepSeconds(2.0f);
    EXPECT_TRUE(StaticParams::isGameOver) << "nothing runs behind the video";
    ASSERT_TRUE(game.CloseFullScreenAd());
    ASSERT_TRUE(game.StepUntil([] { return !StaticParams::isGameOver; }, 60 * 3));
    EXPECT_FALSE(C().goPanelGameover->ActiveSelf());
    EXPECT_FALSE(PanelUI_GameOverClock::instance->PanelObj->ActiveSelf());
}

void CloseAdIfUp(GameHarness& game) {
    game.StepSeconds(1.5f);  // the fade to black before an interstitial
    if (AdOverlay::FullScreen().visible) {
        ASSERT_TRUE(game.CloseFullScreenAd());
    }
    game.Step();
}

class GameOverWays : public ::testing::TestWithParam<Way> {};

TEST_P(GameOverWays, LeaveOnceAndTheNextRunStartsClean) {
    GameHarness game;
    ASSERT_TRUE(game.StartFromPreload());
    game.NoCrystalToday();
    int gameOvers = 0;
    Controller::OnGameOver.Connect([&gameOvers] { ++gameOvers; });
    game.Click("ButtonPlay_players");
    if (GetParam() == Way::PauseThenShop) {
        game.StepSeconds(1.0f);
        // A shield and a turbo under way, as their pick-ups start them.
        PlayerMoveVer3* runner = StaticParams::player.Get();
        runner->Object().AddBehaviour<OnPlayerShield>();
        runner->Object().AddBehaviour<OnPlayerTurbo>();
        game.StepSeconds(1.0f);
        ASSERT_EQ(StaticParams::scoreMultiplyer, 3);
        game.TapKey(Key::P);
        game.Step();  // laid out
        game.Click("ButtonPauseShop");
    } else {
        ASSERT_NO_FATAL_FAILURE(RunUntilDead(game));
    }
    const int before = game.InterstitialsShown();
    const float scoreAtEnd = StaticParams::score;

    switch (GetParam()) {
        case Way::Shop:
            game.Click("ButtonMenu");
            break;
        case Way::PlayAgain:
            game.Click("ButtonRestart");
            ASSERT_TRUE(game.StepUntil(
                [] { return AdOverlay::FullScreen().visible || !StaticParams::isGameOver; }, 600));
            if (AdOverlay::FullScreen().visible) {
                EXPECT_TRUE(StaticParams::isGameOver) << "no run behind the ad";
                ASSERT_TRUE(game.CloseFullScreenAd());
            }
            ASSERT_TRUE(game.StepUntil([] { return !StaticParams::isGameOver; }, 5))
                << "\"Play again\" plays";
            EXPECT_EQ(C().currentGameMenu, GameMenu::game);
            EXPECT_LT(StaticParams::score, 0.1f) << "a new run";
            EXPECT_FALSE(C().goPanelGameover->ActiveSelf());
            game.StepSeconds(0.3f);
            EXPECT_FALSE(OnScreen("ButtonWatchVideo")) << "the offer went with its game over";
            break;
        case Way::WatchContinueDieAgain:
            ASSERT_NO_FATAL_FAILURE(WatchAndContinue(game));
            EXPECT_GE(StaticParams::score, scoreAtEnd) << "the same run goes on";
            ASSERT_NO_FATAL_FAILURE(RunUntilDead(game));
            EXPECT_TRUE(PanelUI_GameOverClock::instance->PanelObj->ActiveSelf()) << "a new offer";
            game.Click("ButtonSkipVideo");
            CloseAdIfUp(game);
            break;
        case Way::NoThanks:
            game.Click("ButtonSkipVideo");
            CloseAdIfUp(game);
            break;
        case Way::OfferRunsOut:
            game.StepSeconds(4.5f);
            EXPECT_TRUE(OnScreen("ButtonWatchVideo")) << "still on offer";
            EXPECT_LT(CentreOf("ButtonRestart").x, 600) << "beside the offer";
            game.StepSeconds(1.0f);
            EXPECT_FALSE(OnScreen("ButtonWatchVideo")) << "the offer has ended at 0";
            EXPECT_FALSE(OnScreen("ButtonSkipVideo"));
            EXPECT_TRUE(OnScreen("ButtonMenu")) << "the game-over screen stays with its buttons";
            EXPECT_NEAR(CentreOf("ButtonRestart").x, 640, 1) << "alone in the middle";
            game.Click("ButtonMenu");
            break;
        case Way::PauseThenShop:
            EXPECT_EQ(gameOvers, 1) << "a run left from the pause counts as a game";
            break;
    }
    EXPECT_LE(game.InterstitialsShown() - before, 1) << "one interstitial at most for a game over";
    if (GetParam() != Way::PlayAgain) {
        ASSERT_NO_FATAL_FAILURE(ExpectShopStanding(game));
    }
    // Whatever of the game over is still on its way comes to nothing now.
    ManagerAds::OnUserEarnedReward.Raise();
    PanelUI_GameOverClock::OnIeButtonSkipVideo.Raise();
    game.StepSeconds(1.5f);
    EXPECT_LE(game.InterstitialsShown() - before, 1);
    if (GetParam() != Way::PlayAgain) {
        EXPECT_EQ(C().currentGameMenu, GameMenu::shopPlayer);
    }
    ASSERT_NO_FATAL_FAILURE(ExpectCleanRun(game));
}

INSTANTIATE_TEST_SUITE_P(EveryWayOut, GameOverWays,
                         ::testing::Values(Way::Shop, Way::PlayAgain, Way::WatchContinueDieAgain,
                                           Way::NoThanks, Way::OfferRunsOut, Way::PauseThenShop),
                         [](const auto& info) { return std::string(Name(info.param)); });

// The buttons of one game over pressed on top of each other: only the first to act leaves.
TEST(GameOverWays, TwoWaysOutPressedTogetherLeaveOnce) {
    GameHarness game;
    ASSERT_TRUE(game.StartFromPreload());
    game.NoCrystalToday();
    game.Click("ButtonPlay_players");
    ASSERT_NO_FATAL_FAILURE(RunUntilDead(game));
    const int before = game.InterstitialsShown();
    game.Click("ButtonSkipVideo");  // its event comes 0.2 s later, after the restart has left
    game.Click("ButtonRestart");
    CloseAdIfUp(game);
    game.StepSeconds(1.5f);
    EXPECT_LE(game.InterstitialsShown() - before, 1);
    EXPECT_EQ(C().currentGameMenu, GameMenu::game) << "the restart's run, not the skip's shop";
    ASSERT_NO_FATAL_FAILURE(ExpectCleanRun(game));
}

// The HUD's tasks button opens the panel over a run that waits under the pause menu.
TEST(GameOverWays, TheTasksButtonOfARunPausesIt) {
    GameHarness game;
    ASSERT_TRUE(game.StartFromPreload());
    game.NoCrystalToday();
    game.Click("ButtonPlay_players");
    game.StepSeconds(0.5f);
    game.Click("ButtonShowTasks_InGame");
    game.Step();
    EXPECT_TRUE(Helpers::Find("PanelTasks") && Helpers::Find("PanelTasks")->ActiveSelf());
    EXPECT_TRUE(PauseController::isPaused);
    const float z = StaticParams::player->Object().Position().z;
    game.StepSeconds(5.0f);
    EXPECT_FALSE(StaticParams::isGameOver);
    EXPECT_EQ(StaticParams::player->Object().Position().z, z) << "nothing moves behind the panel";
    game.Click("PanelTasksBack");
    game.Click("ButtonResume");
    game.StepSeconds(3.2f);
    EXPECT_FALSE(PauseController::isPaused);
    EXPECT_GT(StaticParams::player->Object().Position().z, z);
}

}  // namespace
