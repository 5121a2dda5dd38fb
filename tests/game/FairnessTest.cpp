// Every road is fair at the top speed: the autoplayer, which sees only what the physics shows it ahead,
// runs five minutes of game time on each road at the speed multiplier's ceiling without dying. Power-ups
// are kept off the road so no shield or turbo can hide an unfair section. The run is long enough for the
// world to move back toward the origin under it twice. Then the same with one power-up dropped on the
// road again and again, so that its effect ends many times under the bot: the moment it ends (the
// turbo's speed falling back, the shield's cover gone) must not be a death either.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>

#include "game/bot/RunnerBot.h"
#include "game/effects/MagnetController.h"
#include "game/flow/Controller.h"
#include "game/runner/PlayerMoveVer3.h"
#include "game/state/StaticParams.h"
#include "game/track/Track.h"
#include "platform/store/StoredValues.h"
#include "tests/game/GameHarness.h"

using namespace platform;
using testing_support::GameHarness;

namespace {

constexpr float kTopSpeed = 3.0999992f;  // the ceiling the score would reach

// Which section (by its parts' names) and how far into it: the place to look at when the bot dies.
std::string SectionAt(float z) {
    for (auto& ref : Controller::list_ActiveSections) {
        Track* t = ref.Get();
        if (!t) continue;
        const float mid = t->Object().Position().z;
        if (std::abs(z - mid) <= t->terrainSizeZ) {
            std::string name = t->Object().Name();
            for (auto* child : t->Object().Children())
                if (child->Name() != "Street") name += " " + child->Name();
            return name + " at " + std::to_string(z - mid);
        }
    }
    return "no section";
}

// The bot pressed Play on the road; only the power-up of that name (none: no power-up) drops on it.
RunnerBot* StartBotRun(GameHarness& game, RunnerLevelType road, const std::string& powerUp) {
    Controller::targetRunnerLevelType = road;
    EXPECT_TRUE(game.Start("Game_Runner"));
    RunnerBot* bot = RunnerBot::Create();
    EXPECT_TRUE(
        game.StepUntil([] { return Controller::instance && Controller::instance->loadPercent == 100; }, 600));
    auto& drops = Controller::instance->staticParams->list_Bonuses;
    std::erase_if(drops, [&](const ObjectRef& t) { return !t || t->Name() != powerUp; });
    EXPECT_EQ(drops.size(), powerUp.empty() ? 0u : 1u);
    EXPECT_TRUE(game.StepUntil([] { return !StaticParams::isGameOver; }, 120)) << "the bot pressed Play";
    EXPECT_EQ(Controller::curRunnerLevelType, road);
    return bot;
}

// Runs at the top speed until the time is up or the runner dies; `frame` is called after every frame.
template <typename F>
void RunAtTopSpeed(GameHarness& game, float seconds, F frame) {
    const int frames = static_cast<int>(seconds * 60);
    for (int i = 0; i < frames && !StaticParams::isGameOver; ++i) {
        StaticParams::speedMultiplyer = kTopSpeed;
        game.Step();
        frame();
    }
}

std::string Death(RunnerLevelType road) {
    const glm::vec3 p = StaticParams::player->Object().Position();
    return std::string(RunnerLevelTypeName(road)) + ": died at z = " + std::to_string(p.z) +
           ", x = " + std::to_string(p.x) + " in " + SectionAt(p.z);
}

}  // namespace

class RoadFairness : public ::testing::TestWithParam<RunnerLevelType> {};

TEST_P(RoadFairness, TheBotRunsFiveMinutesAtTopSpeedWithoutDying) {
    GameHarness game;
    RunnerBot* bot = StartBotRun(game, GetParam(), "");
    ASSERT_FALSE(StaticParams::isGameOver);
    int shifts = 0;
    Controller::OnWorldShifted.Connect([&shifts](float) { ++shifts; });
    RunAtTopSpeed(game, 300, [] {});
    const float z = StaticParams::player->Object().Position().z;
    std::printf("%s: %.0f units run, %lld deaths\n", RunnerLevelTypeName(GetParam()), bot->distance,
                static_cast<long long>(bot->deaths));
    EXPECT_FALSE(StaticParams::isGameOver) << Death(GetParam());
    EXPECT_EQ(bot->deaths, 0);
    EXPECT_GT(bot->distance, 0.9 * 10 * kTopSpeed * 300) << "it ran at the top speed all along";
    EXPECT_GE(shifts, 2) << "the world moved back under the run, and the bot ran on";
    EXPECT_LT(z, Controller::kWorldShift + 100);
    EXPECT_EQ(game.Errors(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Roads, RoadFairness,
                         ::testing::Values(RunnerLevelType::City, RunnerLevelType::Village,
                                           RunnerLevelType::Hutor),
                         [](const auto& info) { return std::string(RunnerLevelTypeName(info.param)); });

// The power-up template and the effect it leaves on the runner while it lasts.
using PowerUpCase = std::tuple<RunnerLevelType, std::tuple<const char*, const char*>>;
class PowerUpEndings : public ::testing::TestWithParam<PowerUpCase> {};

TEST_P(PowerUpEndings, TheBotRunsOnWhenTheEffectEnds) {
    const RunnerLevelType road = std::get<0>(GetParam());
    const auto [powerUp, effect] = std::get<1>(GetParam());
    GameHarness game;
    // Short effects end often: every power-up taken is an ending to come.
    for (const char* key : {"shield", "turbo", "magnet", "ScoreX2", "CoinsX2"})
        StoredValues::SetInt(key, 1);
    RunnerBot* bot = StartBotRun(game, road, powerUp);
    ASSERT_FALSE(StaticParams::isGameOver);
    const std::string effectName = effect;
    auto lasting = [&] {
        if (effectName == "MagnetController") return MagnetController::playerHaveMagnet;
        for (Behaviour* b : StaticParams::player->Object().Behaviours())
            if (b->TypeName() == effectName) return true;
        return false;
    };
    int endings = 0;
    bool was = false;
    RunAtTopSpeed(game, 180, [&] {
        const bool now = lasting();
        endings += was && !now;
        was = now;
    });
    std::printf("%s, %s: %d endings, %.0f units run\n", RunnerLevelTypeName(road), powerUp, endings,
                bot->distance);
    EXPECT_FALSE(StaticParams::isGameOver) << Death(road) << " after " << endings << " endings";
    EXPECT_GE(endings, 3) << "the bot took the power-up and its effect ran out, again and again";
    EXPECT_EQ(game.Errors(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Roads, PowerUpEndings,
                         ::testing::Combine(::testing::Values(RunnerLevelType::City, RunnerLevelType::Village,
                                                              RunnerLevelType::Hutor),
                                            ::testing::Values(std::make_tuple("Shield", "OnPlayerShield"),
                                                              std::make_tuple("Turbo", "OnPlayerTurbo"),
                                                              std::make_tuple("Magnet", "MagnetController"),
                                                              std::make_tuple("ScoreX2", "OnPlayerScoreX2"),
                                                              std::make_tuple("CoinsX2", "OnPlayerCoinsX2"))),
                         [](const auto& info) {
                             return std::string(RunnerLevelTypeName(std::get<0>(info.param))) + "_" +
                                    std::get<0>(std::get<1>(info.param));
                         });
