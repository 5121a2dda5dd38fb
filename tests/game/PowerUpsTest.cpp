// The timed power-ups in a run of the real game scene, taken from the real pick-up templates: each
// one's duration from its stored key (and the default stored on a fresh install), a second pick-up
// extending the running effect, stacked invulnerability, the turbo's speed and score, the magnet
// pulling a coin that comes back to its place when its section is reused, and the effects on the
// runner appearing and going with them.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "game/effects/MagnetController.h"
#include "game/effects/OnPlayerCoinsX2.h"
#include "game/effects/OnPlayerScoreX2.h"
#include "game/effects/OnPlayerShield.h"
#include "game/effects/OnPlayerTurbo.h"
#include "game/flow/Controller.h"
#include "game/pickups/OnBonusCoin.h"
#include "game/runner/OnPlayerGod.h"
#include "game/runner/PlayerMoveVer3.h"
#include "game/state/StaticParams.h"
#include "game/track/Track.h"
#include "platform/core/Objects.h"
#include "platform/store/StoredValues.h"
#include "tests/game/RunByHand.h"

using namespace platform;
using testing_support::DropOnRunner;
using testing_support::GameHarness;
using testing_support::StartRunByHand;

namespace {

// A destroyed effect counts as gone even if it is still found under the runner, so the result is
// right within the frame that removes it.
SceneObject* EffectOn(PlayerMoveVer3& runner, const char* name) {
    SceneObject* o = runner.Object().FindChild(name);
    return o && !o->IsDestroyed() ? o : nullptr;
}

// One row of the table behind the TimedPowerUp tests. The two pointers to optional things may be
// null, and the tests then skip the matching checks.
struct TimedCase {
    const char* pickUp;  // template under RoadElements/
    const char* key;     // stored duration
    int defaultSeconds;
    const char* effectObject;  // what the runner carries meanwhile, or null
    // Points at the game's own static counter, so reading through it gives the value of the moment
    // and not a copy from when the table was built.
    int32_t* multiplier;       // what each pick-up raises by 1, or null
    // Asked anew at each check, since the effect may be a behaviour on the runner, a flag or both.
    std::function<bool(PlayerMoveVer3&)> running;
};

// The template and its stored key differ in case for the shield and the magnet, so both names are
// listed. The shield counts as running only while the runner is also invulnerable.
const TimedCase kTimed[] = {
    {"CoinsX2", "CoinsX2", 8, nullptr, &StaticParams::coinsMultiplyer,
     [](PlayerMoveVer3& r) { return r.Object().GetBehaviour<OnPlayerCoinsX2>() != nullptr; }},
    {"ScoreX2", "ScoreX2", 8, nullptr, &StaticParams::scoreMultiplyer,
     [](PlayerMoveVer3& r) { return r.Object().GetBehaviour<OnPlayerScoreX2>() != nullptr; }},
    {"Shield", "shield", 8, "MagicEffectShield(Clone)", nullptr,
     [](PlayerMoveVer3& r) { return r.Object().GetBehaviour<OnPlayerShield>() && r._god; }},
    {"Magnet", "magnet", 8, "MagnetOnPlayer", nullptr,
     [](PlayerMoveVer3&) { return MagnetController::playerHaveMagnet; }},
};

// Found by the test framework through the type's namespace; without it a failing case would be
// printed as raw bytes instead of by name.
void PrintTo(const TimedCase& c, std::ostream* os) {
    *os << c.pickUp;
}

class TimedPowerUp : public ::testing::TestWithParam<TimedCase> {};

// Steps until the effect has begun; false when the pick-up was never taken.
bool TakeOnRunner(GameHarness& game, PlayerMoveVer3& runner, const TimedCase& c) {
    DropOnRunner(std::string("RoadElements/") + c.pickUp);
    // Stops at the step in which the effect begins, with a limit of 10, so the durations measured
    // afterwards start from a known moment.
    if (!game.StepUntil([&] { return c.running(runner); }, 10)) return false;
    game.Step();  // its first frame
    return true;
}

TEST_P(TimedPowerUp, LastsItsStoredDurationAndStoresTheDefaultOnAFreshInstall) {
    const TimedCase& c = GetParam();
    // 0 stands for a fresh install, where picking up must store the default; 12 differs from each
    // default, so it shows that the stored value is what counts.
    for (int stored : {0, 12}) {
        SCOPED_TRACE(stored);
        GameHarness game;
        PlayerMoveVer3* runner = StartRunByHand(game);
        ASSERT_NE(runner, nullptr);
        StoredValues::SetInt(c.key, stored);
        const int seconds = stored ? stored : c.defaultSeconds;

        ASSERT_TRUE(TakeOnRunner(game, *runner, c));
        // Read after the pick-up: with 0 stored the key must now hold the default, and a value
        // already there must be unchanged.
        EXPECT_EQ(StoredValues::GetInt(c.key), seconds);
        if (c.effectObject) {
            EXPECT_NE(EffectOn(*runner, c.effectObject), nullptr) << c.effectObject;
        }
        if (c.multiplier) {
            EXPECT_EQ(*c.multiplier, 2);
        }
        // For 8 s the checks fall at 7.9 and 8.1 s, a tenth of a second on either side of the end.
        // The frame already spent in TakeOnRunner comes out of that margin.
        game.StepSeconds(seconds - 0.1f);
        EXPECT_TRUE(c.running(*runner)) << "still on just before its time is up";
        game.StepSeconds(0.2f);
        EXPECT_FALSE(c.running(*runner)) << "over once its time is up";
        if (c.effectObject) {
            EXPECT_EQ(EffectOn(*runner, c.effectObject), nullptr) << c.effectObject;
        }
        // Both multipliers and the invulnerability are checked for all the power-ups, so one that
        // disturbs a value belonging to another is noticed too.
        EXPECT_EQ(StaticParams::coinsMultiplyer, 1);
        EXPECT_EQ(StaticParams::scoreMultiplyer, 1);
        EXPECT_FALSE(runner->_god);
        EXPECT_EQ(game.Errors(), std::vector<std::string>{});
    }
}

TEST_P(TimedPowerUp, ASecondPickUpExtendsTheRunningEffect) {
    const TimedCase& c = GetParam();
    GameHarness game;
    PlayerMoveVer3* runner = StartRunByHand(game);
    ASSERT_NE(runner, nullptr);
    // Kept short so that the second pick-up at 3 s falls inside the first effect.
    StoredValues::SetInt(c.key, 5);
    ASSERT_TRUE(TakeOnRunner(game, *runner, c));
    game.StepSeconds(3);
    DropOnRunner(std::string("RoadElements/") + c.pickUp);
    game.Step(3);
    if (c.multiplier) {
        // 1 at the start and one more for each of the two pick-ups.
        EXPECT_EQ(*c.multiplier, 3);
    }
    // 5 s, 3 gone, 5 more: 7 s left; the effect is not started again and not doubled.
    game.StepSeconds(6.8f);
    EXPECT_TRUE(c.running(*runner)) << "still on 0.2 s before the extended end";
    if (c.effectObject) {
        // Looks at the runner's direct children, leaving out destroyed ones. Extending must keep
        // the one effect object instead of hanging a second beside it.
        int copies = 0;
        for (SceneObject* child : runner->Object().Children())
            copies += child->Name() == c.effectObject && !child->IsDestroyed();
        EXPECT_EQ(copies, 1) << c.effectObject;
    }
    // 6.8 + 0.4 = 7.2 s after the second pick-up, just past the 7 s that were left.
    game.StepSeconds(0.4f);
    EXPECT_FALSE(c.running(*runner));
    EXPECT_EQ(StaticParams::coinsMultiplyer, 1) << "a doubler ends straight back at 1, however high it went";
    EXPECT_EQ(StaticParams::scoreMultiplyer, 1);
}

// The template name becomes the last part of each test's name. It must therefore be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(PowerUps, TimedPowerUp, ::testing::ValuesIn(kTimed),
                         [](const auto& info) { return std::string(info.param.pickUp); });

TEST(Turbo, BoostsForItsStoredTimeAtTripleScoreThenEasesBackStillInvulnerable) {
    for (int stored : {0, 6}) {
        SCOPED_TRACE(stored);
        GameHarness game;
        PlayerMoveVer3* runner = StartRunByHand(game);
        ASSERT_NE(runner, nullptr);
        StoredValues::SetInt("turbo", stored);
        // Read before the turbo is taken, because the speed has to come back to exactly this
        // value.
        const float startSpeed = runner->speedMoveForvard;
        const int boost = stored ? stored : 5;
        DropOnRunner("RoadElements/Turbo");
        ASSERT_TRUE(
            game.StepUntil([&] { return runner->Object().GetBehaviour<OnPlayerTurbo>() != nullptr; }, 10));
        game.Step();
        EXPECT_EQ(StoredValues::GetInt("turbo"), boost);
        EXPECT_TRUE(runner->_god);
        EXPECT_EQ(StaticParams::scoreMultiplyer, 3);
        EXPECT_NE(EffectOn(*runner, "FxSpeedFront(Clone)"), nullptr);

        game.StepSeconds(1);
        EXPECT_NEAR(runner->speedMoveForvard, startSpeed + 10, 0.5f) << "10 units per second per second";
        // With the second before it this makes boost - 0.2, a moment just before the boost ends.
        game.StepSeconds(boost - 1.2f);
        // The speed is capped at 40. A boost of 5 or 6 s would add 50 or 60, so in both rounds the
        // cap is reached and the turbo slows down from there.
        const float top = std::min(40.0f, startSpeed + 10 * boost);
        EXPECT_NEAR(runner->speedMoveForvard, std::min(40.0f, startSpeed + 10 * (boost - 0.2f)), 0.5f);
        EXPECT_LE(runner->speedMoveForvard, 40.0f);
        // Goes from 0.2 s before the end of the boost to 0.2 s after it, when the speed has begun
        // to fall.
        game.StepSeconds(0.4f);
        EXPECT_EQ(EffectOn(*runner, "FxSpeedFront(Clone)"), nullptr) << "the lines go with the boost";
        EXPECT_LT(runner->speedMoveForvard, top);
        EXPECT_TRUE(runner->_god) << "slowing down is still invulnerable";
        EXPECT_TRUE(runner->Object().GetBehaviour<OnPlayerTurbo>());

        // Slowing down takes 10 units per second off again, so this is its full length: from 40
        // down to a start speed of 10, for example, it would take 3 s. The 0.2 s already spent on
        // it serve as margin.
        game.StepSeconds((top - startSpeed) / 10);
        // Compared exactly: the speed must end on the start value itself and not a fraction of a
        // frame's change above or below it.
        EXPECT_EQ(runner->speedMoveForvard, startSpeed);
        EXPECT_EQ(runner->Object().GetBehaviour<OnPlayerTurbo>(), nullptr);
        EXPECT_FALSE(runner->_god);
        EXPECT_EQ(StaticParams::scoreMultiplyer, 1);
        EXPECT_EQ(game.Errors(), std::vector<std::string>{});
    }
}

TEST(Turbo, ATurboTakenWhileSlowingDownAddsTimeThatIsNotUsed) {
    GameHarness game;
    PlayerMoveVer3* runner = StartRunByHand(game);
    ASSERT_NE(runner, nullptr);
    StoredValues::SetInt("turbo", 2);
    const float startSpeed = runner->speedMoveForvard;
    DropOnRunner("RoadElements/Turbo");
    game.StepSeconds(2.5f);  // boosted 2 s to start + 20, now slowing down
    OnPlayerTurbo* turbo = runner->Object().GetBehaviour<OnPlayerTurbo>();
    ASSERT_NE(turbo, nullptr);
    DropOnRunner("RoadElements/Turbo");
    game.Step(3);
    // The second pick-up adds its 2 s to the turbo's time, and only a few steps have run since.
    EXPECT_GT(turbo->time, 1.5f);
    // About 1.5 s of slowing down are left at the second pick-up, so 2 s are enough to finish. Had
    // the added time started a new boost, the turbo would still be on the runner.
    game.StepSeconds(2);
    EXPECT_EQ(runner->Object().GetBehaviour<OnPlayerTurbo>(), nullptr);
    EXPECT_EQ(runner->speedMoveForvard, startSpeed);
    EXPECT_EQ(EffectOn(*runner, "FxSpeedFront(Clone)"), nullptr);
}

TEST(Turbo, EndingDuringAScoreDoublerDropsTheScoreMultiplierToOne) {
    GameHarness game;
    PlayerMoveVer3* runner = StartRunByHand(game);
    ASSERT_NE(runner, nullptr);
    StoredValues::SetInt("turbo", 1);
    StoredValues::SetInt("ScoreX2", 6);
    DropOnRunner("RoadElements/ScoreX2");
    game.Step(3);
    EXPECT_EQ(StaticParams::scoreMultiplyer, 2);
    DropOnRunner("RoadElements/Turbo");
    game.Step(3);
    // A turbo taken at a multiplier of 1 gives 3 as well, so it sets the value and neither adds to
    // the doubler's 2 nor multiplies it.
    EXPECT_EQ(StaticParams::scoreMultiplyer, 3);
    game.StepSeconds(2.5f);  // 1 s of boost and 1 s of slowing down
    ASSERT_EQ(runner->Object().GetBehaviour<OnPlayerTurbo>(), nullptr);
    // The doubler still has more than 3 s to go, but the turbo's end sets 1 and does not bring
    // back the 2 it found.
    EXPECT_EQ(StaticParams::scoreMultiplyer, 1);
    ASSERT_NE(runner->Object().GetBehaviour<OnPlayerScoreX2>(), nullptr);
    // About 3.4 s of the doubler's 6 are left: the turbo used 2.5 and the steps around the
    // pick-ups about 0.1.
    game.StepSeconds(3.5f);
    EXPECT_EQ(runner->Object().GetBehaviour<OnPlayerScoreX2>(), nullptr);
    EXPECT_EQ(StaticParams::scoreMultiplyer, 1);
}

TEST(Invulnerability, AShieldEndingDuringATurboLeavesTheRunnerInvulnerableUntilTheTurboEnds) {
    GameHarness game;
    PlayerMoveVer3* runner = StartRunByHand(game);
    ASSERT_NE(runner, nullptr);
    // The shield is the shorter one, so it ends while the turbo is still boosting.
    StoredValues::SetInt("shield", 2);
    StoredValues::SetInt("turbo", 3);
    DropOnRunner("RoadElements/Shield");
    game.Step(3);
    DropOnRunner("RoadElements/Turbo");
    game.Step(3);
    // Each effect is listed as a source of its own; the runner stays invulnerable for as long as
    // the list holds one.
    ASSERT_EQ(runner->OnPlayerGod()->_godBlockers.size(), 2u);
    game.StepSeconds(2.2f);
    EXPECT_EQ(runner->Object().GetBehaviour<OnPlayerShield>(), nullptr);
    EXPECT_TRUE(runner->_god) << "the turbo still holds it";
    game.StepSeconds(6);  // 3 s of boost and up to 3 s of slowing down
    EXPECT_EQ(runner->Object().GetBehaviour<OnPlayerTurbo>(), nullptr);
    EXPECT_FALSE(runner->_god);
    // The list, the _godNow flag and the runner's _god must agree again at the end, or a later
    // effect would start from a wrong state.
    EXPECT_TRUE(runner->OnPlayerGod()->_godBlockers.empty());
    EXPECT_FALSE(runner->OnPlayerGod()->_godNow);
}

TEST(Invulnerability, TheRunStartsResetEndsItAtOnceAndTheShieldsLaterEndLeavesItOff) {
    GameHarness game;
    PlayerMoveVer3* runner = StartRunByHand(game);
    ASSERT_NE(runner, nullptr);
    StoredValues::SetInt("shield", 2);
    DropOnRunner("RoadElements/Shield");
    game.Step(3);
    ASSERT_TRUE(runner->_god);
    // Called while the shield is still on the runner, so the reset clears the state without ending
    // the effect that asked for it.
    runner->OnPlayerGod()->ForseResetGod();
    EXPECT_FALSE(runner->_god);
    EXPECT_FALSE(runner->OnPlayerGod()->_godNow);
    // Lets the shield run out. Its end comes after its claim has already been dropped, and that
    // must neither fail nor switch the invulnerability on again.
    game.StepSeconds(2.2f);
    EXPECT_EQ(runner->Object().GetBehaviour<OnPlayerShield>(), nullptr);
    EXPECT_FALSE(runner->_god);
}

TEST(Invulnerability, ASourceCountsOnceAndTheLastOneToGoEndsItDebugKeyIncluded) {
    // Adds nothing to the interface: a source is told apart by its address alone, so two plain
    // objects are enough. They are removed again before they go out of scope.
    struct Source : IGodBlocker {};
    GameHarness game;
    PlayerMoveVer3* runner = StartRunByHand(game);
    ASSERT_NE(runner, nullptr);
    OnPlayerGod& god = *runner->OnPlayerGod();
    Source a, b;
    god.SetGod(&a);
    god.SetGod(&a);
    EXPECT_EQ(god._godBlockers.size(), 1u);
    god.RemoveGod(&a);
    EXPECT_FALSE(runner->_god) << "one removal undoes a source set twice";

    god.SetGod(&a);
    god.SetGod(&b);
    god.RemoveGod(&a);
    EXPECT_TRUE(runner->_god);
    // a is no longer listed and b still is, so the list is not empty and the state has to stay on.
    god.RemoveGod(&a);
    EXPECT_TRUE(runner->_god) << "removing a source that is not listed changes nothing";
    god.RemoveGod(&b);
    EXPECT_FALSE(runner->_god);

    runner->SetGod(true);  // the debug key: no source holds it
    // Removing a source looks at the list even when there was nothing to take out. The list is
    // empty, so the invulnerability ends, including one switched on without a source.
    god.RemoveGod(&a);
    EXPECT_FALSE(runner->_god);
}

TEST(Magnet, PullsACoinToTheRunnerAndTheCoinIsBackInPlaceWhenItsSectionIsReused) {
    GameHarness game;
    PlayerMoveVer3* runner = StartRunByHand(game);
    ASSERT_NE(runner, nullptr);
    Track* start = Controller::startPlatform.Get();
    ASSERT_NE(start, nullptr);
    // The nearest candy ahead of the runner on the start section.
    OnBonusCoin* coin = nullptr;
    // The cast passes over empty references and other kinds of bonus. Of the coins ahead of the
    // runner, the one with the smallest z is kept.
    for (auto& ref : start->BonusesOnTerrain())
        if (auto* c = dynamic_cast<OnBonusCoin*>(ref.Get()))
            if (c->Object().Position().z > runner->Object().Position().z &&
                (!coin || c->Object().Position().z < coin->Object().Position().z))
                coin = c;
    ASSERT_NE(coin, nullptr);
    const glm::vec3 restingWorld = coin->Object().Position();
    // Both positions are kept because the coin is put back by its local one, which can be compared
    // exactly; the world position is worked out from it and gets a small tolerance.
    const glm::vec3 restingLocal = coin->Object().LocalPosition();
    // At this distance a coin that moves towards the runner within the next few steps can only
    // have been pulled by the magnet.
    ASSERT_GT(glm::distance(restingWorld, runner->Object().Position()), 3.0f) << "out of the runner's reach";
    EXPECT_EQ(coin->defaultPosition, restingLocal);
    const int money = StoredValues::GetInt("money");

    DropOnRunner("RoadElements/Magnet");
    // Long enough to take the magnet and set the coin moving, yet short enough that the coin is
    // still on its way and active.
    game.Step(6);
    ASSERT_NE(EffectOn(*runner, "MagnetOnPlayer"), nullptr);
    EXPECT_TRUE(coin->Object().ActiveSelf());
    EXPECT_LT(glm::distance(coin->Object().Position(), runner->Object().Position()),
              glm::distance(restingWorld, runner->Object().Position()))
        << "flying to the runner";
    ASSERT_TRUE(game.StepUntil([&] { return !coin->Object().ActiveSelf(); }, 120))
        << "pulled in and collected";
    EXPECT_EQ(StoredValues::GetInt("money"), money + 1);

    // Must undo two things: that the coin was hidden when collected and that the magnet carried it
    // away from its place.
    start->ShowHiddenAgain();
    EXPECT_TRUE(coin->Object().ActiveSelf());
    EXPECT_EQ(coin->Object().LocalPosition(), restingLocal);
    EXPECT_LT(glm::distance(coin->Object().Position(), restingWorld), 1e-4f);
    EXPECT_EQ(game.Errors(), std::vector<std::string>{});
}

TEST(Magnet, WithNothingCaughtItGoesInTheFrameItsTimeRunsOut) {
    GameHarness game;
    PlayerMoveVer3* runner = StartRunByHand(game);
    ASSERT_NE(runner, nullptr);
    DropOnRunner("RoadElements/Magnet");
    ASSERT_TRUE(game.StepUntil([] { return MagnetController::playerHaveMagnet; }, 10));
    SceneObject* magnet = EffectOn(*runner, "MagnetOnPlayer");
    ASSERT_NE(magnet, nullptr);
    auto* controller = magnet->GetBehaviour<MagnetController>();
    // Emptied together with the flag below, so that no coin is being pulled when the time runs out
    // and none can be added in the last step.
    controller->list_Bonuses.clear();
    MagnetController::isMagnetActive = false;  // nothing more is caught
    // Less than one frame, so the single step that follows uses it up.
    MagnetController::magmetTimer = 0.001f;
    game.Step();
    EXPECT_FALSE(MagnetController::playerHaveMagnet);
    EXPECT_EQ(EffectOn(*runner, "MagnetOnPlayer"), nullptr);
}

TEST(Magnet, StandsStillDuringAGameOver) {
    GameHarness game;
    PlayerMoveVer3* runner = StartRunByHand(game);
    ASSERT_NE(runner, nullptr);
    DropOnRunner("RoadElements/Magnet");
    ASSERT_TRUE(game.StepUntil([] { return MagnetController::playerHaveMagnet; }, 10));
    // Only the flag is set, without a collision or the menus of a real game over, so the magnet's
    // own check of it is what is tested.
    StaticParams::isGameOver = true;
    const float left = MagnetController::magmetTimer;
    // Longer than the magnet's 8 s default, so it would have run out if its timer were still
    // counting.
    game.StepSeconds(10);
    EXPECT_EQ(MagnetController::magmetTimer, left);
    EXPECT_NE(EffectOn(*runner, "MagnetOnPlayer"), nullptr);
}

}  // namespace
