// The game's own scenes and roads stay far below the cap on the objects one load may make, so the cap
// only ever stops a file that multiplies copies of copies.
#include <gtest/gtest.h>

#include "game/flow/Controller.h"
#include "platform/core/LoadContext.h"
#include "tests/game/GameHarness.h"

using platform::LoadContext;
using testing_support::GameHarness;

TEST(LoadSize, TheBiggestLoadOfEveryRoadAndMenuIsATwentiethOfTheCapAtMost) {
    for (RunnerLevelType road : {RunnerLevelType::City, RunnerLevelType::Village, RunnerLevelType::Hutor}) {
        SCOPED_TRACE(int(road));
        GameHarness game;
        Controller::targetRunnerLevelType = road;
        ASSERT_TRUE(game.LoadToShop());
        EXPECT_GT(LoadContext::LargestLoad(), 500u) << "the road was loaded";
        EXPECT_LE(LoadContext::LargestLoad(), LoadContext::kMaxObjects / 20);
    }
    for (const char* scene : {"Preload", "mainmenu", "map"}) {
        SCOPED_TRACE(scene);
        GameHarness game;
        ASSERT_TRUE(game.Start(scene));
        game.Step(120);
        EXPECT_LE(LoadContext::LargestLoad(), LoadContext::kMaxObjects / 20);
    }
}
