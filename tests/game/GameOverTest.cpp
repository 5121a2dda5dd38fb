// Game over in the real scene: the best score kept as an integer, the game-over text, the continue
// after a rewarded video keeping the score and speed (twice in one run), watching with no video ready,
// and the skip and menu paths back to the character shop.
#include <gtest/gtest.h>

#include "game/ads/ManagerAds.h"
#include "game/flow/Controller.h"
#include "game/runner/PlayerMoveVer3.h"
#include "game/state/StaticParams.h"
#include "game/ui/PanelUI_GameOverClock.h"
#include "game/world/SmoothFollow.h"
#include "platform/store/StoredValues.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "tests/game/GameHarness.h"

using namespace platform;
using testing_support::GameHarness;

namespace {

// No ad network: no video is ever ready, so a continue comes only from a reward the test pays.
testing_support::GameOptions NoAds() {
    testing_support::GameOptions options;
    options.settings["ads.network.offline"] = "true";
    return options;
}

PlayerMoveVer3* PlayAndDie(GameHarness& game) {
    EXPECT_TRUE(game.LoadToShop());
    game.Click("ButtonPlay_players");
    // Nobody steers: the first obstacle in the middle lane ends the run.
    EXPECT_TRUE(game.StepUntil([] { return StaticParams::isGameOver; }, 60 * 60)) << "the runner died";
    game.Step();
    return StaticParams::player.Get();
}

std::string GameOverText() {
    return Controller::instance->textScoreGameOver->text;
}

}  // namespace

TEST(GameOver, StoresTheBestScoreAsAnIntegerAndShowsBoth) {
    GameHarness game;
    ASSERT_NE(PlayAndDie(game), nullptr);
    Controller& c = *Controller::instance;
    const int score = int(StaticParams::score);
    ASSERT_GT(score, 0);
    EXPECT_TRUE(c.goPanelGameover->ActiveSelf());
    EXPECT_FALSE(c.goPanelInGame->ActiveSelf());
    EXPECT_EQ(StoredValues::GetInt("BestScore"), score);
    EXPECT_EQ(GameOverText(), "Score: " + std::to_string(score) + "\nBest: " + std::to_string(score));
    EXPECT_TRUE(PanelUI_GameOverClock::instance->PanelObj->ActiveSelf()) << "the offer to continue is up";

    // 25.7 over a best of 25 counts as better and stores 25 again.
    StoredValues::SetInt("BestScore", 25);
    StaticParams::score = 25.7f;
    c.IeGameOver();
    EXPECT_EQ(StoredValues::GetInt("BestScore"), 25);
    EXPECT_EQ(GameOverText(), "Score: 25\nBest: 25");
    StaticParams::score = 12.0f;
    c.IeGameOver();
    EXPECT_EQ(StoredValues::GetInt("BestScore"), 25) << "a worse run leaves it";
}

TEST(GameOver, TwoContinuesEachResumeTheRunWhereItEnded) {
    GameHarness game(NoAds());
    PlayerMoveVer3* runner = PlayAndDie(game);
    ASSERT_NE(runner, nullptr);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(StaticParams::isGameOver);
        const float score = StaticParams::score, speed = StaticParams::speedMultiplyer;
        const glm::vec3 at = runner->Object().Position();
        game.StepSeconds(1.0f);
        game.Click("ButtonWatchVideo");
        game.StepSeconds(0.3f);
        EXPECT_EQ(GameOverText(), "Waiting for video...");
        ManagerAds::OnUserEarnedReward.Raise();  // as the manager does when a rewarded show pays
        game.StepSeconds(2.4f);
        EXPECT_TRUE(StaticParams::isGameOver) << "1 s, then 1.5 s of standing up";
        game.StepSeconds(0.2f);
        EXPECT_FALSE(StaticParams::isGameOver) << "running again 2.5 s after the reward";
        EXPECT_FLOAT_EQ(StaticParams::speedMultiplyer, speed);
        EXPECT_GE(StaticParams::score, score);
        EXPECT_LT(StaticParams::score, score + 3.0f) << "the score goes on from the death";
        EXPECT_NEAR(runner->Object().Position().x, at.x, 0.05f) << "in the lane it died in";
        EXPECT_TRUE(Controller::instance->goPanelInGame->ActiveSelf());
        if (round == 0) {
            ASSERT_TRUE(game.StepUntil([] { return StaticParams::isGameOver; }, 60 * 60));
        }
    }
}

TEST(GameOver, WatchingWithNoVideoKeepsTheButtonsAndSkipReturnsToTheShop) {
    GameHarness game(NoAds());
    ASSERT_NE(PlayAndDie(game), nullptr);
    Controller& c = *Controller::instance;
    game.Click("ButtonWatchVideo");
    game.StepSeconds(1.0f);
    EXPECT_EQ(GameOverText(), "Waiting for video...");
    EXPECT_TRUE(StaticParams::isGameOver) << "no reward, no continue";
    EXPECT_TRUE(c.goPanelGameover->ActiveSelf());

    c.btnButtonShowTasks_InGame->interactable = false;
    PanelUI_GameOverClock::instance->ShowHide(true);
    game.Step(2);
    game.Click("ButtonSkipVideo");
    game.StepSeconds(0.5f);
    EXPECT_EQ(c.currentGameMenu, GameMenu::shopPlayer);
    EXPECT_FALSE(c.goPanelGameover->ActiveSelf());
    EXPECT_TRUE(c.goPanelShopPlayers->ActiveSelf());
    EXPECT_TRUE(c.btnButtonShowTasks_InGame->interactable) << "the task button works again";
    EXPECT_EQ(StaticParams::player->Object().Position(), glm::vec3(0)) << "the runner is back in the shop";
    EXPECT_EQ(c.cameraScript.Get() ? c.cameraScript->target.Get() : nullptr, c.shopPlayersLookAt.Get());

    game.Click("ButtonPlay_players");
    EXPECT_FALSE(StaticParams::isGameOver) << "and a new run can start";
}
