// The autoplayer through whole sessions of the real game: from the start-up scene to the main menu
// and a road, run after run, each crash answered on the game-over screen — a video continue every
// other time, the skip back to the shop otherwise — with the ads shown and closed, nothing logged as an
// error, and nothing of the earlier runs left running.
#include <gtest/gtest.h>

#include "game/bot/RunnerBot.h"
#include "game/flow/Controller.h"
#include "game/runner/PlayerMoveVer3.h"
#include "game/state/StaticParams.h"
#include "platform/core/Objects.h"
#include "platform/core/Resources.h"
#include "tests/game/GameHarness.h"

using namespace platform;
using testing_support::GameHarness;

class BotSession : public ::testing::TestWithParam<RunnerLevelType> {};

TEST_P(BotSession, PlaysRunAfterRunThroughTheGameOverScreen) {
    GameHarness game;
    Controller::targetRunnerLevelType = GetParam();
    ASSERT_TRUE(game.Start("Preload"));
    RunnerBot* bot = RunnerBot::Create();
    SceneObject* wall = Resources::Get().LoadTemplate("RoadParts/City/Bus");
    ASSERT_NE(wall, nullptr);
    // Two minutes of game time; every 15 s of running a bus appears right in front of the runner.
    float runningFor = 0;
    ObjectRef placed;
    size_t routinesInSecondRun = 0;  // what a running game keeps going, once everything has started
    for (int frame = 0; frame < 2 * 60 * 60; ++frame) {
        game.Step();
        if (bot->runs == 2 && !StaticParams::isGameOver && routinesInSecondRun == 0)
            routinesInSecondRun = game.engine.Routines().Running();
        PlayerMoveVer3* runner = StaticParams::player.Get();
        if (StaticParams::isGameOver && placed) Objects::Destroy(placed.Get());  // it did its work
        if (StaticParams::isGameOver || !runner) continue;
        runningFor += GameHarness::kFrame;
        if (runningFor < 15) continue;
        runningFor = 0;
        glm::vec3 ahead = runner->Object().Position() + glm::vec3(0, 0, 1.2f);
        placed = Objects::Instantiate(*wall, ahead, glm::quat(1, 0, 0, 0));
    }
    std::printf("%s: %lld runs, %lld deaths, %.0f units\n", RunnerLevelTypeName(GetParam()),
                static_cast<long long>(bot->runs), static_cast<long long>(bot->deaths), bot->distance);
    EXPECT_EQ(Controller::curRunnerLevelType, GetParam()) << "the bot found the road from the menu";
    EXPECT_GE(bot->deaths, 4);
    EXPECT_GT(bot->runs, bot->deaths / 2) << "continues and new runs followed the crashes";
    EXPECT_GT(bot->distance, 500);
    ASSERT_GT(routinesInSecondRun, 0u);
    EXPECT_LE(game.engine.Routines().Running(), routinesInSecondRun + 2)
        << "runs and continues do not pile up the routines of the runs before";
    EXPECT_EQ(game.Errors(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Roads, BotSession,
                         ::testing::Values(RunnerLevelType::City, RunnerLevelType::Village,
                                           RunnerLevelType::Hutor),
                         [](const auto& info) { return std::string(RunnerLevelTypeName(info.param)); });
