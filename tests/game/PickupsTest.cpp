// The pick-ups in a run of the real game scene with the real templates: candies paying the coin
// multiplier with their sparkles, the doublers raising and restoring the multipliers, contacts that
// are not the runner's, the crystal, and the bomb clearing the obstacles of its section until the
// section is reused.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/effects/OnPlayerCoinsX2.h"
#include "game/flow/Controller.h"
#include "game/pickups/OnBonusBomb.h"
#include "game/pickups/OnBonusCoin.h"
#include "game/runner/PlayerMoveVer3.h"
#include "game/state/StaticParams.h"
#include "game/track/Track.h"
#include "platform/core/Objects.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/StoredValues.h"
#include "tests/game/RunByHand.h"

using namespace platform;
using testing_support::Drop;
using testing_support::DropOnRunner;
using testing_support::GameHarness;
using testing_support::StartRunByHand;

namespace {

// Destroyed objects that the search still returns are left out, so a count is not raised by ones
// on their way out. Names of objects made from a template end in "(Clone)".
std::vector<SceneObject*> Live(std::string_view name) {
    std::vector<SceneObject*> out;
    for (SceneObject* o : Objects::FindAll(name, true))
        if (!o->IsDestroyed()) out.push_back(o);
    return out;
}

TEST(Pickups, ACandyPaysTheCoinMultiplierShowsItsSparklesAndHides) {
    // Each round starts a new game with the multiplier at 1. With 0, 1 and 2 doublers the candy
    // pays 1, 2 and 3 coins, so 100 becomes 101, 102 and 103.
    for (int doublers : {0, 1, 2}) {
        SCOPED_TRACE(doublers);
        GameHarness game;
        PlayerMoveVer3* runner = StartRunByHand(game);
        ASSERT_NE(runner, nullptr);
        for (int i = 0; i < doublers; ++i) {
            DropOnRunner("RoadElements/CoinsX2");
            game.Step(3);
        }
        ASSERT_EQ(StaticParams::coinsMultiplyer, 1 + doublers);
        // Sparkles last 2 s, and the doublers leave some under the same name as the candy's.
        // Waiting them out lets the count below expect exactly one, while the doublers themselves
        // still run.
        game.StepSeconds(2.1f);  // the doublers' sparkles are gone
        StoredValues::SetInt("money", 100);

        // A plain pointer is enough because a candy is only hidden when taken. Power-ups are
        // destroyed, which is why the tests that look at them afterwards hold an ObjectRef.
        SceneObject* candy = DropOnRunner("RoadElements/Candies/Sweet");
        ASSERT_NE(candy, nullptr);
        ASSERT_TRUE(game.StepUntil([&] { return !candy->ActiveSelf(); }, 5)) << "hidden, not destroyed";
        EXPECT_EQ(StoredValues::GetInt("money"), 100 + 1 + doublers);
        std::vector<SceneObject*> sparkles = Live("3D_PickItem(Clone)");
        ASSERT_EQ(sparkles.size(), 1u);
        // The runner may have moved on since the contact, so the place is compared with a
        // tolerance of 0.6 rather than exactly.
        EXPECT_LT(glm::distance(sparkles[0]->Position(), runner->Object().Position() + glm::vec3(0, 1, 0)),
                  0.6f)
            << "a unit above where the runner touched it";
        // The checks at 1.5 s and 2.1 s after the pick-up bracket the removal at 2 s.
        game.StepSeconds(1.5f);
        EXPECT_EQ(Live("3D_PickItem(Clone)").size(), 1u);
        game.StepSeconds(0.6f);
        EXPECT_TRUE(Live("3D_PickItem(Clone)").empty()) << "removed 2 s later";
        EXPECT_EQ(StoredValues::GetInt("money"), 100 + 1 + doublers) << "taken once";
    }
}

TEST(Pickups, DoublersRaiseTheirMultiplierPerPickUpAndExtendOneEffect) {
    GameHarness game;
    PlayerMoveVer3* runner = StartRunByHand(game);
    ASSERT_NE(runner, nullptr);
    StoredValues::SetInt("CoinsX2", 4);
    // An ObjectRef turns false once its object is destroyed, so it can be tested afterwards where
    // a plain pointer would dangle.
    ObjectRef first = DropOnRunner("RoadElements/CoinsX2");
    game.Step(3);
    EXPECT_FALSE(first) << "a collected power-up leaves the road";
    EXPECT_EQ(StaticParams::coinsMultiplyer, 2);
    game.StepSeconds(1);
    DropOnRunner("RoadElements/CoinsX2");
    game.Step(3);
    EXPECT_EQ(StaticParams::coinsMultiplyer, 3);
    EXPECT_EQ(runner->Object().GetBehaviours<OnPlayerCoinsX2>().size(), 1u);
    // The first pick-up gives 4 s, 1 s passes and the second adds 4, which makes 7. The steps
    // taken around the pick-ups use up about 0.1 s more, so some 6.9 s are left.
    EXPECT_NEAR(OnPlayerCoinsX2::time, 4 - 1 + 4 - 0.1f, 0.1f);
    game.StepSeconds(7);
    EXPECT_EQ(runner->Object().GetBehaviour<OnPlayerCoinsX2>(), nullptr);
    // The multiplier had reached 3 and goes straight to 1, not down by one for each pick-up.
    EXPECT_EQ(StaticParams::coinsMultiplyer, 1);
    EXPECT_EQ(StaticParams::scoreMultiplyer, 1);
}

TEST(Pickups, OnlyTheRunnerTakesThem) {
    GameHarness game;
    PlayerMoveVer3* runner = StartRunByHand(game);
    ASSERT_NE(runner, nullptr);
    // Eight units ahead, so that the 6 steps below end before the runner gets there and takes the
    // pick-ups itself.
    const glm::vec3 away = runner->Object().Position() + glm::vec3(0, 0, 8);
    // A moving box that is not the runner, over a candy and a shield.
    SceneObject* other = Objects::Create("Crate");
    other->SetPosition(away);
    // Without this the box would fall away from the pick-ups instead of staying over them.
    other->AddBehaviour<Rigidbody>()->useGravity = false;
    auto* box = other->AddBehaviour<BoxCollider>();
    box->size = glm::vec3(1.5f, 3, 1.5f);
    StoredValues::SetInt("money", 5);
    SceneObject* candy = Drop("RoadElements/Candies/Drop", away);
    ObjectRef shield = Drop("RoadElements/Shield", away);
    game.Step(6);
    EXPECT_TRUE(candy->ActiveSelf());
    EXPECT_TRUE(shield);
    EXPECT_EQ(StoredValues::GetInt("money"), 5);
    EXPECT_FALSE(runner->_god);
}

TEST(Pickups, ACrystalIsCountedAndLeavesTheRoadWithoutACrystalTask) {
    GameHarness game;
    PlayerMoveVer3* runner = StartRunByHand(game);
    ASSERT_NE(runner, nullptr);
    StoredValues::SetInt("CountCrystals", 2);
    SceneObject* crystal = DropOnRunner("RoadElements/Crystal");
    ASSERT_NE(crystal, nullptr);
    game.Step(3);
    EXPECT_EQ(StoredValues::GetInt("CountCrystals"), 3);
    EXPECT_TRUE(Live("Crystal(Clone)").empty());
    EXPECT_EQ(Live("3D_PickItem(Clone)").size(), 1u);
    // No crystal task is set up here, and the pick-up has to cope with that without logging an
    // error.
    EXPECT_EQ(game.Errors(), std::vector<std::string>{});
}

class Bomb : public ::testing::Test {
  protected:
    GameHarness game;
    PlayerMoveVer3* runner = nullptr;
    Track* section = nullptr;
    std::vector<SceneObject*> obstacles;
    glm::vec3 spot{0};
    // Distance along z that keeps the section and its obstacles far away from those of the other
    // sections, so a blast there touches this section alone.
    static constexpr float kAlone = 2000;

    // A section on its own far beyond the laid-out road, complete again, and a free place in a lane near
    // obstacles.
    void SetUp() override {
        runner = StartRunByHand(game);
        ASSERT_NE(runner, nullptr);
        ASSERT_FALSE(Controller::list_ActiveSections.empty());
        section = Controller::list_ActiveSections[0].Get();
        section->Object().SetPosition(glm::vec3(0, 0, kAlone));
        // Brings back what may have been hidden in this section earlier, so that the tests start
        // with its obstacles standing.
        section->ShowHiddenAgain();
        game.Step(2);
        // The tag is shared by the obstacles of all sections; only those below this one are kept.
        for (SceneObject* o : Objects::FindAllWithTag("Obstacle"))
            if (o->IsChildOf(section->Object())) obstacles.push_back(o);
        ASSERT_FALSE(obstacles.empty());
        bool found = false;
        // Tries the three lanes every half unit of z, keeping 2 units away from both ends of the
        // range. The break leaves only the lane loop; the !found condition is what stops this
        // outer one.
        for (float z = kAlone - section->terrainSizeZ + 2; z < kAlone + section->terrainSizeZ - 2 && !found;
             z += 0.5f)
            for (float x : {-1.4f, 0.0f, 1.4f}) {
                glm::vec3 p(x, 0, z);
                // Each collider's box is grown by 1 unit and tested against a point 0.8 above the
                // road, so that a runner placed there does not start inside an obstacle. Obstacles
                // without a BoxCollider do not count against the place.
                bool clear = std::none_of(obstacles.begin(), obstacles.end(), [&](SceneObject* o) {
                    auto* c = o->GetBehaviour<BoxCollider>();
                    return c && c->Bounds().Expanded(1.0f).Contains(p + glm::vec3(0, 0.8f, 0));
                });
                // 5 units lies inside the 6 within which the bomb test expects everything to be
                // cleared, so at least one obstacle is sure to be in reach.
                bool near = std::any_of(obstacles.begin(), obstacles.end(),
                                        [&](SceneObject* o) { return glm::distance(o->Position(), p) < 5; });
                if (clear && near) {
                    spot = p;
                    found = true;
                    break;
                }
            }
        ASSERT_TRUE(found) << "a free place near an obstacle";
    }
};

TEST_F(Bomb, TakenByTheRunnerItClearsTheObstaclesAroundItUntilTheSectionIsReused) {
    ObjectRef bomb = Drop("RoadElements/Bomb", spot);
    game.Step(3);
    EXPECT_EQ(bomb->GetBehaviour<OnBonusBomb>()->currentTrack.Get(), section)
        << "it learns the section it lies on";
    for (SceneObject* o : obstacles)
        EXPECT_TRUE(o->ActiveSelf()) << "lying there clears nothing";

    runner->Object().SetPosition(spot);
    game.Step(3);
    EXPECT_TRUE(bomb) << "it goes off for a tenth of a second";
    // Together with the 3 steps before it this passes the tenth of a second for which the bomb
    // goes off.
    game.StepSeconds(0.15f);
    EXPECT_FALSE(bomb);

    size_t cleared = 0;
    for (SceneObject* o : obstacles) {
        const float d = glm::distance(o->Position(), spot);
        // Below 6 units an obstacle must be cleared and beyond 15 it must stand. In between either
        // result is accepted, because the distance is taken between positions and says nothing of
        // how far an obstacle extends.
        if (d < 6) {
            EXPECT_FALSE(o->ActiveSelf()) << o->Path() << " at " << d;
        } else if (d > 15) {
            EXPECT_TRUE(o->ActiveSelf()) << o->Path() << " at " << d;
        }
        cleared += !o->ActiveSelf();
    }
    EXPECT_GE(cleared, 1u);
    EXPECT_EQ(Live("Explosion(Clone)").size(), cleared) << "one explosion per cleared obstacle";
    // Each cleared obstacle has to be on the section's list, or ShowHiddenAgain would have no way
    // to bring it back.
    EXPECT_EQ(section->list_hiddenElements.size(), cleared);
    game.StepSeconds(2.1f);
    EXPECT_TRUE(Live("Explosion(Clone)").empty());

    // Called directly in place of driving on until the section is reused.
    section->ShowHiddenAgain();
    for (SceneObject* o : obstacles)
        EXPECT_TRUE(o->ActiveSelf()) << o->Path();
    EXPECT_EQ(game.Errors(), std::vector<std::string>{});
}

TEST_F(Bomb, OneShownInAMenuIgnoresEverything) {
    ObjectRef bomb = Drop("RoadElements/Bomb", spot);
    auto* behaviour = bomb->GetBehaviour<OnBonusBomb>();
    // Set before the first step, so the bomb has had no frame in which to learn its section or
    // meet the runner.
    behaviour->inMenu = true;
    runner->Object().SetPosition(spot);
    // Several times the tenth of a second that a bomb needs to go off and disappear.
    game.StepSeconds(0.5f);
    ASSERT_TRUE(bomb);
    EXPECT_EQ(behaviour->currentTrack.Get(), nullptr);
    for (SceneObject* o : obstacles)
        EXPECT_TRUE(o->ActiveSelf());
    EXPECT_TRUE(Live("Explosion(Clone)").empty());
}

}  // namespace
