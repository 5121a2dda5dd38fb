// The harness itself: class-wide state set by one engine is back at its start value for the next, and
// each run is a new install.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/state/StaticParams.h"
#include "platform/device/Device.h"
#include "platform/store/StoredValues.h"
#include "tests/game/GameHarness.h"

using testing_support::GameHarness;
using testing_support::GameOptions;

// Two rounds are needed: the end of the first writes a file, a language, two statics and an amount
// of money, and the expectations at the top of the second fail if any of them carries over.
TEST(GameHarness, EachEngineStartsWithTheProgramStartStateAndAFreshStore) {
    std::filesystem::path previousData;
    for (int round = 0; round < 2; ++round) {
        GameOptions options;
        options.assets = testing_support::RealResourcesWithScenes();
        GameHarness game(options);
        ASSERT_TRUE(game.Start("Empty"));
        EXPECT_TRUE(StaticParams::isGameOver);
        EXPECT_EQ(StaticParams::score, 0.0f);
        EXPECT_EQ(platform::StoredValues::GetInt("money"), 0);
        EXPECT_EQ(platform::Device::SystemLanguage(), "English");
        EXPECT_EQ(platform::Device::DataFolder(), game.DataFolder());
        EXPECT_FALSE(std::filesystem::exists(game.DataFolder() / "left-behind"))
            << "nothing of an earlier run";
        if (round > 0) {
            EXPECT_FALSE(std::filesystem::exists(previousData)) << "an earlier run's folder is gone";
        }
        // Copied out because the harness, and with it the folder's name, ends with the loop body;
        // round 1 then checks that the folder of round 0 no longer exists.
        previousData = game.DataFolder();
        std::ofstream(game.DataFolder() / "left-behind") << "x";
        platform::Device::SetSystemLanguage("Russian");
        StaticParams::isGameOver = false;
        StaticParams::score = 12.5f;
        platform::StoredValues::SetInt("money", 7);
        // Three frames run with the changed values in place before the engine goes.
        game.Step(3);
    }
}
