// The run loop through the real scene: Play starts a run, the score grows 10 points a second times its
// multiplier, the speed rises by 0.1 a hundred up to its single-precision ceiling, sections the runner
// has passed are laid out ahead every 0.3 s and every third one of the list drops a power-up, and
// Escape on the game-over screen does nothing.
#include <gtest/gtest.h>

#include "game/flow/Controller.h"
#include "game/runner/PlayerMoveVer3.h"
#include "game/state/StaticParams.h"
#include "game/track/Track.h"
#include "game/world/SmoothFollow.h"
#include "platform/device/Device.h"
#include "platform/sdk/bend/WorldBendController.h"
#include "platform/ui/Text.h"
#include "tests/game/GameHarness.h"

using namespace platform;
using testing_support::GameHarness;

namespace {

// Loads to the shop and presses Play; the runner is held in place so nothing ends the run.
PlayerMoveVer3* Play(GameHarness& game) {
    EXPECT_TRUE(game.LoadToShop());
    game.Click("ButtonPlay_players");
    PlayerMoveVer3* runner = StaticParams::player.Get();
    if (runner) runner->speedMoveForvard = 0;
    return runner;
}

}  // namespace

TEST(RunLoop, PlayStartsARunWithTheCameraOnTheRunnerAndTheHudShown) {
    GameHarness game;
    PlayerMoveVer3* runner = Play(game);
    ASSERT_NE(runner, nullptr);
    Controller& c = *Controller::instance;
    EXPECT_EQ(c.currentGameMenu, GameMenu::game);
    EXPECT_FALSE(StaticParams::isGameOver);
    EXPECT_TRUE(c.goPanelInGame->ActiveSelf());
    EXPECT_FALSE(c.goPanelShopPlayers->ActiveSelf());
    EXPECT_FALSE(c.goButtonChangeShop->ActiveInHierarchy());
    ASSERT_TRUE(c.cameraScript->target);
    EXPECT_EQ(c.cameraScript->target->Name(), "LookAt");
    EXPECT_TRUE(c.cameraScript->target->IsChildOf(runner->Object()));
    EXPECT_EQ(c.curvedController->pivot.Get(), &runner->Object()) << "the world bends around the runner";
    EXPECT_LT(StaticParams::score, 0.2f) << "reset at the start: one frame of running";
    EXPECT_EQ(StaticParams::speedMultiplyer, 1.0f);
}

TEST(RunLoop, TheScoreGrowsTenASecondTimesItsMultiplier) {
    GameHarness game;
    ASSERT_NE(Play(game), nullptr);
    game.Step(60);
    EXPECT_NEAR(StaticParams::score, 10.0f, 0.2f);
    StaticParams::scoreMultiplyer = 3;
    game.Step(60);
    EXPECT_NEAR(StaticParams::score, 40.0f, 0.4f);
    EXPECT_EQ(Controller::instance->textScore_InGame->text, std::to_string(int(StaticParams::score)))
        << "the label shows the integer part";
}

TEST(RunLoop, TheSpeedRisesAtEachHundredUpToItsCeiling) {
    GameHarness game;
    ASSERT_NE(Play(game), nullptr);
    EXPECT_EQ(StaticParams::speedMultiplyer, 1.0f);
    for (int hundred = 1; hundred <= 23; ++hundred) {
        StaticParams::score = hundred * 100.0f - 0.05f;  // the next frame crosses the hundred
        game.Step();
        if (hundred == 20) {
            EXPECT_EQ(StaticParams::speedMultiplyer, 2.9999993f) << "still below 3 in floats";
        }
    }
    EXPECT_EQ(StaticParams::speedMultiplyer, 3.0999992f) << "raised once more at 2100 and then no further";
    EXPECT_EQ(StaticParams::scoreInMemory, 2100);
}

TEST(RunLoop, PassedSectionsAreLaidOutAheadEveryThreeTenthsWithDropsOnEveryThird) {
    GameHarness game;
    ASSERT_NE(Play(game), nullptr);
    Controller& c = *Controller::instance;
    auto& sections = Controller::list_ActiveSections;
    for (auto& s : sections)
        EXPECT_EQ(s->Object().Position().z, -222.0f) << "the road waits behind the start";
    game.StepSeconds(0.25f);
    EXPECT_EQ(sections[0]->Object().Position().z, -222.0f);
    game.StepSeconds(0.1f);

    // Laid end to end from the start section's end, in some order.
    std::vector<std::pair<float, int>> placed;
    for (size_t i = 0; i < sections.size(); ++i)
        placed.emplace_back(sections[i]->Object().Position().z - sections[i]->terrainSizeZ, int(i));
    std::sort(placed.begin(), placed.end());
    float end = Controller::startPlatform->Object().Position().z + Controller::startPlatform->terrainSizeZ;
    for (auto& [begin, index] : placed) {
        EXPECT_FLOAT_EQ(begin, end) << "section " << index;
        end = begin + 2 * sections[size_t(index)]->terrainSizeZ;
    }
    EXPECT_FLOAT_EQ(c.lastZpos, end);

    ASSERT_EQ(c.list_BonusesOnScene.size(), (sections.size() + 2) / 3);
    for (size_t i = 0; i < sections.size(); ++i)
        EXPECT_EQ(sections[i]->list_hiddenElements.size(), i % 3 == 0 ? 1u : 0u)
            << "section " << i << ": a drop takes a coin's place";
    for (auto& bonus : c.list_BonusesOnScene) {
        float z = bonus->Position().z;
        bool onAThird = false;
        for (size_t i = 0; i < sections.size(); i += 3) {
            float mid = sections[i]->Object().Position().z, h = sections[i]->terrainSizeZ;
            onAThird |= z >= mid - h && z <= mid + h;
        }
        EXPECT_TRUE(onAThird) << bonus->Name() << " at z " << z;
    }
    game.StepSeconds(1.0f);
    EXPECT_EQ(c.list_BonusesOnScene.size(), (sections.size() + 2) / 3) << "nothing passed, nothing moves";
}

TEST(RunLoop, EscapeOnTheGameOverScreenDoesNothing) {
    GameHarness game;
    ASSERT_NE(Play(game), nullptr);
    StaticParams::isGameOver = true;
    game.TapKey(Key::Escape);
    EXPECT_FALSE(Device::QuitRequested());
    EXPECT_EQ(Controller::instance->currentGameMenu, GameMenu::game);
}
