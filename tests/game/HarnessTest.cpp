// The harness itself: class-wide state set by one engine is back at its start value for the next.
#include <gtest/gtest.h>

#include "game/flow/StaticParams.h"
#include "platform/store/StoredValues.h"
#include "tests/game/GameHarness.h"

using testing_support::GameHarness;
using testing_support::GameOptions;

TEST(GameHarness, EachEngineStartsWithTheProgramStartStateAndAFreshStore) {
    for (int round = 0; round < 2; ++round) {
        GameOptions options;
        options.assets = testing_support::RealResourcesWithScenes();
        GameHarness game(options);
        ASSERT_TRUE(game.Start("Empty"));
        EXPECT_TRUE(StaticParams::isGameOver);
        EXPECT_EQ(StaticParams::score, 0.0f);
        EXPECT_EQ(platform::StoredValues::GetInt("money"), 0);
        StaticParams::isGameOver = false;
        StaticParams::score = 12.5f;
        platform::StoredValues::SetInt("money", 7);
        game.Step(3);
    }
}
