// Rules of a run that a plausible slip breaks without any other test noticing: one game over per
// death, the run start's reset leaving no invulnerability behind, a magnet taken while the last one
// winds down, a bomb going off once, a rewarded ad that reports its reward twice or late, the lane
// bound met exactly, and a long run staying on the road while the world moves back under it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <mutex>
#include <ostream>
#include <thread>

#include "game/ads/ManagerAds.h"
#include "game/effects/MagnetController.h"
#include "game/flow/Controller.h"
#include "game/pickups/OnBonusBomb.h"
#include "game/runner/IGodBlocker.h"
#include "game/runner/OnPlayerGod.h"
#include "game/runner/PlayerMoveVer3.h"
#include "game/state/StaticParams.h"
#include "platform/core/Objects.h"
#include "platform/core/Threads.h"
#include "platform/sdk/ads/AdOverlay.h"
#include "platform/sdk/ads/FullScreenAd.h"
#include "platform/store/StoredValues.h"
#include "tests/game/OnTheRoad.h"
#include "tests/game/RunByHand.h"
#include "tests/game/RunnerFixture.h"

using namespace platform;
using testing_support::DropOnRunner;
using testing_support::GameHarness;
using testing_support::RunnerFixture;
using testing_support::StartRunByHand;

namespace {

size_t Heard(const GameHarness& game, const std::string& clip) {
    return size_t(std::count(game.ClipsStarted().begin(), game.ClipsStarted().end(), clip));
}

SceneObject* MagnetOnRunner(PlayerMoveVer3& runner) {
    SceneObject* o = runner.Object().FindChild("MagnetOnPlayer");
    return o && !o->IsDestroyed() ? o : nullptr;
}

using DeathTest = RunnerFixture;

TEST_F(DeathTest, ASecondObstacleMetWhileDeadRaisesNoSecondGameOver) {
    int gameOvers = 0;
    Controller::OnGameOver.Connect([&gameOvers] { ++gameOvers; });
    Settle();
    SceneObject* first = PutObstacle(3);
    ASSERT_TRUE(game.StepUntil([] { return StaticParams::isGameOver; }, 120));
    game.Step();
    ASSERT_EQ(gameOvers, 1);
    ASSERT_EQ(Heard(game, "hit_obstacle"), 1u);

    first->SetActive(false);
    PutObstacle(0.3f);
    game.Step(10);
    EXPECT_EQ(gameOvers, 1) << "one game over per death: the games-played task counts them";
    EXPECT_EQ(Heard(game, "hit_obstacle"), 1u);
    EXPECT_TRUE(StaticParams::isGameOver);
}

TEST(RunStartReset, LeavesNoSourceThatWouldKeepTheRunnerInvulnerable) {
    struct Source : IGodBlocker {};
    GameHarness game;
    PlayerMoveVer3* runner = StartRunByHand(game);
    ASSERT_NE(runner, nullptr);
    StoredValues::SetInt("shield", 5);
    DropOnRunner("RoadElements/Shield");
    game.Step(3);
    OnPlayerGod& god = *runner->OnPlayerGod();
    ASSERT_TRUE(runner->_god);
    ASSERT_EQ(god._godBlockers.size(), 1u);

    god.ForseResetGod();
    EXPECT_TRUE(god._godBlockers.empty());
    // A source of the new run that comes and goes must leave the runner as vulnerable as it found it.
    Source next;
    god.SetGod(&next);
    god.RemoveGod(&next);
    EXPECT_FALSE(runner->_god) << "a source of the last run still held it";
    EXPECT_FALSE(god._godNow);
}

TEST(Magnet, OneTakenWhileTheLastWindsDownBanksItsTimeAndCatchesAgain) {
    GameHarness game;
    PlayerMoveVer3* runner = StartRunByHand(game);
    ASSERT_NE(runner, nullptr);
    StoredValues::SetInt("magnet", 3);
    DropOnRunner("RoadElements/Magnet");
    ASSERT_TRUE(game.StepUntil([] { return MagnetController::playerHaveMagnet; }, 10));
    SceneObject* magnet = MagnetOnRunner(*runner);
    ASSERT_NE(magnet, nullptr);
    // Something caught far away keeps the stop sequence waiting for it.
    ObjectRef caught(Objects::Create("Caught"));
    caught->SetPosition(runner->Object().Position() + glm::vec3(0, 1000, 0));
    magnet->GetBehaviour<MagnetController>()->list_Bonuses.push_back(caught);
    MagnetController::magmetTimer = 0.001f;
    game.Step();
    ASSERT_FALSE(MagnetController::isMagnetActive) << "winding down";
    game.StepSeconds(2);
    ASSERT_NE(MagnetOnRunner(*runner), nullptr);
    const float leftOver = MagnetController::magmetTimer;
    ASSERT_LT(leftOver, -1.5f);

    DropOnRunner("RoadElements/Magnet");
    game.Step(3);
    EXPECT_TRUE(MagnetController::isMagnetActive) << "pulling is on again";
    EXPECT_NEAR(MagnetController::magmetTimer, leftOver + 3, 0.1f)
        << "added to the time, not put in its place";

    caught->SetActive(false);
    ASSERT_TRUE(game.StepUntil([] { return !MagnetController::playerHaveMagnet; }, 300))
        << "the stop sequence still removes the magnet once its list is empty";
    game.Step();
    EXPECT_EQ(MagnetOnRunner(*runner), nullptr);
    const float banked = MagnetController::magmetTimer;
    EXPECT_GT(banked, 0.5f);

    DropOnRunner("RoadElements/Magnet");
    ASSERT_TRUE(game.StepUntil([] { return MagnetController::playerHaveMagnet; }, 10));
    EXPECT_NEAR(MagnetController::magmetTimer, banked + 3, 0.1f)
        << "the next magnet starts with what was left";
}

TEST(BombBlast, GoesOffOnceWhateverItsBlastTouches) {
    GameHarness game;
    PlayerMoveVer3* runner = StartRunByHand(game);
    ASSERT_NE(runner, nullptr);
    int goneOff = 0;
    OnBonusBomb::OnGoOff.Connect([&goneOff] { ++goneOff; });
    ObjectRef bomb(DropOnRunner("RoadElements/Bomb"));
    game.StepSeconds(0.5f);
    EXPECT_FALSE(bomb);
    EXPECT_EQ(goneOff, 1);
    EXPECT_EQ(Heard(game, "bomb_blast"), 1u);
}

// A network that reports each reward as the test says, on a thread of its own where there are threads.
struct RewardOrder {
    const char* name;
    int beforeClose;
    int afterClose;
};

void PrintTo(const RewardOrder& o, std::ostream* os) {
    *os << o.name;
}

class UnrulyReward : public ::testing::TestWithParam<RewardOrder> {};

TEST_P(UnrulyReward, PaysOneRewardAndOneContinue) {
    const RewardOrder& order = GetParam();
    std::mutex mutex;
    std::function<void(AdReward)> reward;
    GameHarness game;
    FullScreenAd::ReportRewardsThrough([&](std::function<void(AdReward)> pay) {
        std::lock_guard lock(mutex);
        reward = std::move(pay);
    });
    auto report = [&](int times) {
        std::function<void(AdReward)> pay;
        {
            std::lock_guard lock(mutex);
            pay = reward;
        }
        ASSERT_TRUE(pay) << "the ad was shown";
        auto deliver = [&] {
            for (int i = 0; i < times; ++i)
                pay(AdReward{"reward", 1});
        };
        // A one-thread build hears its network from the event loop, on the frame's own thread.
        if constexpr (platform::kHasThreads) {
            std::thread network(deliver);
            network.join();
        } else {
            deliver();
        }
    };
    int rewards = 0, restarts = 0;
    ManagerAds::OnUserEarnedReward.Connect([&rewards] { ++rewards; });
    Controller::OnRestart.Connect([&restarts] { ++restarts; });

    ASSERT_TRUE(game.LoadToShop());
    game.Click("ButtonPlay_players");
    ASSERT_TRUE(game.StepUntil([] { return StaticParams::isGameOver; }, 60 * 60)) << "the runner died";
    game.StepSeconds(1);  // the rewarded ad asked for at the game over has come
    game.Click("ButtonWatchVideo");
    ASSERT_TRUE(game.StepUntil([] { return AdOverlay::FullScreen().visible; }, 60)) << "the ad is up";
    report(order.beforeClose);
    game.Step(2);
    game.Tap(AdOverlay::FullScreen().closeButton.Center());
    game.Step(2);
    ASSERT_FALSE(AdOverlay::FullScreen().visible);
    report(order.afterClose);
    game.StepSeconds(3);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(restarts, 1);
    EXPECT_FALSE(StaticParams::isGameOver) << "running again";
}

INSTANTIATE_TEST_SUITE_P(ManagerAds, UnrulyReward,
                         ::testing::Values(RewardOrder{"TwiceBeforeClosing", 2, 0},
                                           RewardOrder{"OnlyAfterClosing", 0, 1},
                                           RewardOrder{"BeforeAndAgainAfterClosing", 1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

struct LaneCase {
    const char* name;
    float stepDistance;
    std::vector<float> lanes;  // the targets the runner can have, left to right
};

void PrintTo(const LaneCase& c, std::ostream* os) {
    *os << c.name;
}

class LaneBound : public RunnerFixture, public ::testing::WithParamInterface<LaneCase> {};

// With bounds of -1 and 1, a lane width that lands on a bound stops there: the step is allowed only
// while the target before it lies strictly inside.
TEST_P(LaneBound, AStepThatLandsOnTheBoundIsTheLastOne) {
    const LaneCase& c = GetParam();
    Settle();
    ASSERT_EQ(runner->maxLeftRoad, -1);
    ASSERT_EQ(runner->maxRightRoad, 1);
    runner->stepDistance = c.stepDistance;
    std::vector<float> reached{runner->wantedPosition.x};
    for (int i = 0; i < 6; ++i) {
        runner->Right();
        if (runner->wantedPosition.x != reached.back()) reached.push_back(runner->wantedPosition.x);
    }
    auto slides = [&] {
        return Heard(game, "slide_whoosh_1") + Heard(game, "slide_whoosh_2") + Heard(game, "slide_whoosh_3");
    };
    game.Step();
    const size_t heard = slides();
    runner->Right();
    game.Step();
    EXPECT_EQ(slides(), heard) << "a refused step is silent";
    std::vector<float> left{runner->wantedPosition.x};
    for (int i = 0; i < 12; ++i) {
        runner->Left();
        if (runner->wantedPosition.x != left.back()) left.push_back(runner->wantedPosition.x);
    }
    std::reverse(left.begin(), left.end());
    EXPECT_EQ(left, c.lanes);
    ASSERT_FALSE(reached.empty());
    EXPECT_EQ(reached.back(), c.lanes.back());
}

INSTANTIATE_TEST_SUITE_P(Runner, LaneBound,
                         ::testing::Values(LaneCase{"TheGamesWidth", 1.4f, {-1.4f, 0, 1.4f}},
                                           LaneCase{"OneExactly", 1.0f, {-1, 0, 1}},
                                           LaneCase{"HalfExactly", 0.5f, {-1, -0.5f, 0, 0.5f, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WorldShift, TheRunnerStaysOnTheRoadAsTheWorldMovesBackUnderIt) {
    GameHarness game;
    PlayerMoveVer3* runner = StartRunByHand(game);
    ASSERT_NE(runner, nullptr);
    Controller::instance->staticParams->list_Bonuses.clear();
    int shifts = 0;
    Controller::OnWorldShifted.Connect([&shifts](float) { ++shifts; });
    runner->speedMoveForvard = 40;
    runner->SetGod(true);  // nothing on the road ends this run
    // Fast enough to pass the shift's mark in well under a minute, and on for a while after it.
    int framesAfter = 0;
    for (int i = 0; i < 60 * 120 && framesAfter < 60 * 20; ++i) {
        StaticParams::speedMultiplyer = 3;
        game.Step();
        const std::string off = testing_support::OffTheRoad();
        ASSERT_EQ(off, "") << "frame " << i << ", " << shifts << " shifts";
        framesAfter += shifts > 0;
    }
    EXPECT_GE(shifts, 1);
    EXPECT_FALSE(StaticParams::isGameOver);
}

}  // namespace
