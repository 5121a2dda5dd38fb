// Every road is fair at the top speed: the autoplayer, which sees only what the physics shows it ahead,
// runs five minutes of game time on each road at the speed multiplier's ceiling without dying. Power-ups
// are kept off the road so no shield or turbo can hide an unfair section. The run is long enough for the
// world to move back toward the origin under it twice.
#include <gtest/gtest.h>

#include "game/bot/RunnerBot.h"
#include "game/flow/Controller.h"
#include "game/runner/PlayerMoveVer3.h"
#include "game/state/StaticParams.h"
#include "tests/game/GameHarness.h"

using namespace platform;
using testing_support::GameHarness;

class RoadFairness : public ::testing::TestWithParam<RunnerLevelType> {};

TEST_P(RoadFairness, TheBotRunsFiveMinutesAtTopSpeedWithoutDying) {
    GameHarness game;
    Controller::targetRunnerLevelType = GetParam();
    ASSERT_TRUE(game.Start("Game_Runner"));
    RunnerBot* bot = RunnerBot::Create();
    ASSERT_TRUE(
        game.StepUntil([] { return Controller::instance && Controller::instance->loadPercent == 100; }, 600));
    Controller::instance->staticParams->list_Bonuses.clear();
    ASSERT_TRUE(game.StepUntil([] { return !StaticParams::isGameOver; }, 120)) << "the bot pressed Play";
    ASSERT_EQ(Controller::curRunnerLevelType, GetParam());

    int shifts = 0;
    Controller::OnWorldShifted.Connect([&shifts](float) { ++shifts; });
    const float topSpeed = 3.0999992f;
    const int frames = 5 * 60 * 60;
    for (int i = 0; i < frames && !StaticParams::isGameOver; ++i) {
        StaticParams::speedMultiplyer = topSpeed;  // the ceiling the score would reach
        game.Step();
    }
    const float z = StaticParams::player->Object().Position().z;
    std::printf("%s: %.0f units run, %lld deaths\n", RunnerLevelTypeName(GetParam()), bot->distance,
                static_cast<long long>(bot->deaths));
    EXPECT_FALSE(StaticParams::isGameOver) << RunnerLevelTypeName(GetParam()) << ": died at z = " << z;
    EXPECT_EQ(bot->deaths, 0);
    EXPECT_GT(bot->distance, 0.9 * 10 * topSpeed * 300) << "it ran at the top speed all along";
    EXPECT_GE(shifts, 2) << "the world moved back under the run, and the bot ran on";
    EXPECT_LT(z, Controller::kWorldShift + 100);
    EXPECT_EQ(game.Errors(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Roads, RoadFairness,
                         ::testing::Values(RunnerLevelType::City, RunnerLevelType::Village,
                                           RunnerLevelType::Hutor),
                         [](const auto& info) { return std::string(RunnerLevelTypeName(info.param)); });
