// Collision beginnings and trigger entries: reported once per entry, to both sides, after the step;
// callbacks that destroy things; colliders that leave, come back, appear inside others or shrink.
#include <gtest/gtest.h>

#include "tests/physics/PhysicsTestSupport.h"

using namespace platform;
using namespace physics_test;

namespace {

// A runner on the ground, moving forward.
struct RunnerOnGround : PhysicsTest {
    // The base class has already built the engine, so its helpers can be used here. The box is 2 m
    // high and centred at y = 1, so the runner starts with its feet exactly on the ground's top at
    // y = 0.
    RunnerOnGround() {
        Ground(0);
        runner = Object("Runner", {0, 1, 0});
        runnerBox = Box(runner, {1, 2, 1});
        body = Body(runner);
        log = Log(runner);
    }
    // Only the forward speed is chosen: sideways speed is reset to zero, and the vertical speed is
    // kept so that falling or resting is not disturbed.
    void Speed(float z) { body->SetVelocity({0, body->Velocity().y, z}); }
    SceneObject* runner;
    BoxCollider* runnerBox;
    Rigidbody* body;
    ContactLog* log;
};

}  // namespace

TEST(Contacts, RunningIntoAnObstacleBeginsOneCollisionHeardByBothSides) {
    RunnerOnGround t;
    SceneObject* obstacle = t.Object("Obstacle", {0, 1, 5});
    obstacle->SetTag("Obstacle");
    t.Box(obstacle, {3, 2, 1});
    ContactLog* obstacleLog = t.Log(obstacle);
    t.Steps(5);
    EXPECT_EQ(Count("Runner<-Ground"), 1) << "landing is one beginning, resting adds none";
    EXPECT_EQ(Count("Ground<-Runner"), 0) << "the ground has no log";

    t.Speed(10);
    // The runner needs 0.4 s for the 4 m to the obstacle, so the remaining 0.6 s would expose
    // repeated reports of a lasting contact.
    t.Seconds(1);  // pressed against the obstacle for most of that second
    EXPECT_EQ(Count("Runner<-Obstacle"), 1);
    EXPECT_EQ(Count("Obstacle<-Runner"), 1);
    EXPECT_EQ(Count("Runner<-Ground"), 1);
    EXPECT_NEAR(t.runner->Position().z, 4, 1e-3f) << "stopped at the obstacle's face";
    // The log keeps only its latest collision. This reads the obstacle's because the ground
    // contact began earlier and did not begin again.
    EXPECT_EQ(t.log->last.normal, glm::vec3(0, 0, -1)) << "the normal points from the other side to this";
    EXPECT_EQ(obstacleLog->last.normal, glm::vec3(0, 0, 1));
    // Each side gets its own velocity minus the other's: 10 - 0 for the runner and 0 - 10 for the
    // obstacle.
    EXPECT_NEAR(t.log->last.relativeVelocity.z, 10, 1e-3f) << "the speed of the impact, not the rest";
    EXPECT_NEAR(obstacleLog->last.relativeVelocity.z, -10, 1e-3f);
    // The body in a collision is that of the other side, and it is null when the other collider
    // has no Rigidbody.
    EXPECT_EQ(obstacleLog->last.body, t.body);
    EXPECT_EQ(t.log->last.body, nullptr) << "the obstacle is static";

    // Five steps at 5 m/s open a gap of half a metre, enough to end the contact before the runner
    // comes back.
    t.Speed(-5);
    t.Steps(5);
    t.Speed(10);
    t.Seconds(1);
    EXPECT_EQ(Count("Runner<-Obstacle"), 2) << "separating and touching again is a new beginning";
    EXPECT_EQ(Count("Obstacle<-Runner"), 2);
}

// The two flags change together in the cases below, so two runs cover both kinds of body and both
// coin shapes.
struct TriggerCase {
    const char* name;
    bool kinematicRunner;
    bool sphereCoin;
};

void PrintTo(const TriggerCase& c, std::ostream* os) {
    *os << c.name;
}

class TriggerEntry : public ::testing::TestWithParam<TriggerCase> {};

TEST_P(TriggerEntry, ReportsOncePerEntryAndAgainAfterLeaving) {
    PhysicsTest t;
    SceneObject* runner = t.Object("Runner", {0, 1, 0});
    t.Box(runner, {1, 2, 1});
    // There is no ground in this test, so gravity is off to keep a dynamic runner level with the
    // coin.
    Rigidbody* body = t.Body(runner, GetParam().kinematicRunner, false);
    t.Log(runner);
    SceneObject* coin = t.Object("Coin", {0, 1, 3});
    if (GetParam().sphereCoin)
        t.Sphere(coin, 0.5f, true);
    else
        t.Box(coin, {1, 1, 1}, true);
    t.Log(coin);

    // The loop ends within 1 mm of the target. The longest trip here is 3 m, about 30 steps, so
    // the limit of 100 only stops a runner that never arrives.
    auto moveTo = [&](float z) {
        // Kinematic bodies go where they are told; dynamic ones get there by velocity.
        for (int i = 0; i < 100 && std::abs(runner->Position().z - z) > 1e-3f; ++i) {
            // Limiting the step to 0.1 m makes the runner enter gradually, and the last step
            // shrinks to the remaining distance so it does not overshoot.
            float step = std::clamp(z - runner->Position().z, -0.1f, 0.1f);
            if (GetParam().kinematicRunner)
                body->MovePosition(runner->Position() + glm::vec3(0, 0, step));
            else
                body->SetVelocity({0, 0, step / 0.02f});
            t.Steps(1);
        }
        // A dynamic body would otherwise coast on with the speed of its last step and drift out of
        // the coin during the waiting steps.
        body->SetVelocity({0, 0, 0});
    };
    // Runner and coin are each 1 m deep, so they overlap while the runner's z is between 2 and 4.
    // Stopping at 3 is well inside, and 6 is well outside.
    moveTo(3);
    EXPECT_EQ(Count("Runner<-Coin"), 1);
    EXPECT_EQ(Count("Coin<-Runner"), 1);
    t.Steps(20);
    EXPECT_EQ(Count("Runner<-Coin"), 1) << "staying inside is not a new entry";
    moveTo(6);
    moveTo(3);
    EXPECT_EQ(Count("Runner<-Coin"), 2) << "leaving and coming back is";
    EXPECT_EQ(Count("Coin<-Runner"), 2);
    // Two entries heard by two sides make four lines. A collision callback would write to the same
    // journal and raise the total.
    EXPECT_EQ(Journal().size(), 4u) << "a trigger never reports as a collision";
}

INSTANTIATE_TEST_SUITE_P(Contacts, TriggerEntry,
                         ::testing::Values(TriggerCase{"DynamicRunnerBoxCoin", false, false},
                                           TriggerCase{"KinematicRunnerSphereCoin", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Contacts, ATouchWithinTheMarginIsFoundOnEitherSideOfACellBoundary) {
    // Broad-phase cells are 4 m wide; the gap of 0.8 mm is inside the 1 mm touch margin.
    for (float boundary : {4.0f, 6.0f}) {
        // Both passes run the same checks, so the trace adds the boundary to any failure message.
        SCOPED_TRACE(boundary);
        PhysicsTest t;
        // The gate's face ends 0.4 mm before the boundary and the runner's begins 0.4 mm after it,
        // which makes the gap of 0.8 mm.
        SceneObject* gate = t.Object("Gate", {boundary - 0.5004f, 1, 0});
        t.Box(gate, {1, 1, 1}, true);
        SceneObject* runner = t.Object("Runner", {boundary + 0.5004f, 1, 0});
        t.Box(runner, {1, 1, 1});
        t.Body(runner, true, false);
        t.Log(runner);
        t.Steps(2);
        EXPECT_EQ(Count("Runner<-Gate"), 1);
        Journal().clear();
    }
}

TEST(Contacts, VolumeAddedOrActivatedAroundOverlappingObjectsReportsAtTheNextStep) {
    RunnerOnGround t;
    SceneObject* near = t.Object("CoinNear", {1, 1, 2});
    t.Box(near, {0.5f, 0.5f, 0.5f}, true);
    SceneObject* far = t.Object("CoinFar", {0, 1, 12});
    t.Box(far, {0.5f, 0.5f, 0.5f}, true);
    SceneObject* hidden = t.Object("CoinHidden", {-2, 1, 1});
    t.Box(hidden, {0.5f, 0.5f, 0.5f}, true);
    // Hiding the coin before the first step means no step has ever seen it active.
    hidden->SetActive(false);
    t.Steps(5);
    // Landing has already written a line for the runner, and it must go before the check for an
    // empty journal.
    Journal().clear();

    // The magnet: a sphere trigger added to the runner.
    SceneObject* magnet = t.Object("Magnet", {0, 1, 0}, t.runner);
    // The local offset of zero centres the magnet on the runner, at whatever height it settled.
    magnet->SetLocalPosition({0, 0, 0});
    // The near and the hidden coin are both about 2.2 m away, inside the radius of 4 but clear of
    // the runner's own box. The sphere also reaches below y = 0, so it meets the ground.
    t.Sphere(magnet, 4, true);
    t.Log(magnet);
    EXPECT_TRUE(Journal().empty()) << "nothing is reported outside a step";
    t.Steps(1);
    EXPECT_EQ(Count("Magnet<-CoinNear"), 1);
    EXPECT_EQ(Count("Runner<-CoinNear"), 1) << "the body's object hears its child collider's entries";
    EXPECT_EQ(CountStartingWith("Magnet<-CoinFar"), 0);
    EXPECT_EQ(Count("Magnet<-Ground"), 1) << "a trigger meets solid colliders too";
    EXPECT_EQ(Count("Magnet<-Runner"), 0) << "never the colliders of its own body";

    hidden->SetActive(true);
    t.Steps(1);
    EXPECT_EQ(Count("Magnet<-CoinHidden"), 1) << "an object activated inside reports at the next step";
    t.Steps(10);
    EXPECT_EQ(Count("Magnet<-CoinNear"), 1);
    EXPECT_EQ(Count("Magnet<-CoinHidden"), 1);

    // Pulled in by code, from far along the road.
    far->SetPosition({0, 1, 0.3f});
    t.Steps(1);
    EXPECT_EQ(Count("Magnet<-CoinFar"), 1);
    EXPECT_EQ(Count("Runner<-CoinFar"), 2) << "its own collider and the magnet below it";
}

TEST(Contacts, OnlyPairsWithABodyCountAndKinematicSolidsIgnoreStatics) {
    PhysicsTest t;
    SceneObject* zone = t.Object("Zone", {0, 0, 0});
    // The zone spans -2 to 2 on each axis and so overlaps both the wall and the mover. Only the
    // mover has a body, so only that pair is reported.
    t.Box(zone, {4, 4, 4}, true);
    t.Log(zone);
    SceneObject* wall = t.Object("Wall", {0, 0, 1});
    t.Box(wall, {2, 2, 2});
    t.Log(wall);
    SceneObject* mover = t.Object("Mover", {0, 0, -1});
    t.Box(mover, {1, 1, 1});
    t.Body(mover, true);
    t.Log(mover);
    t.Steps(3);
    EXPECT_EQ(Count("Zone<-Wall"), 0) << "two static colliders never pair";
    EXPECT_EQ(Count("Mover<-Wall"), 0) << "kinematic and static solids pass through each other";
    EXPECT_EQ(Count("Mover<-Zone"), 1) << "a kinematic body touches triggers";
    EXPECT_EQ(Count("Zone<-Mover"), 1);
    // The total also rules out any line that the counts above do not name.
    EXPECT_EQ(Journal().size(), 2u);
}

// Both coins share one reaction. The expected lines may repeat, because the runner has two
// listeners and each writes its own line.
struct DestroyCase {
    const char* name;
    ContactLog::Reaction runner, coins;
    std::vector<std::string> heard;  // in any order
};

void PrintTo(const DestroyCase& c, std::ostream* os) {
    *os << c.name;
}

class DestroyInCallback : public ::testing::TestWithParam<DestroyCase> {};

TEST_P(DestroyInCallback, IsSafeAndNothingMoreReachesWhatIsGone) {
    const DestroyCase& c = GetParam();
    PhysicsTest t;
    SceneObject* runner = t.Object("Runner", {0, 0, 0});
    // A trigger on a kinematic body is not pushed by anything, so each line in the journal comes
    // from a trigger entry.
    t.Box(runner, {1, 1, 1}, true);
    t.Body(runner, true);
    t.Log(runner, c.runner);
    // If the first listener destroys one side, this one must stay silent. That is why a coin
    // destroyed by the runner gives one runner line, while a coin that destroys itself gives two.
    t.Log(runner);  // a second listener on the same object, after the one that reacts
    Ref<ContactLog> coinA = t.Log(t.Object("CoinA", {0, 0, 0.5f}), c.coins);
    // The spheres overlap the runner from both ends and touch each other at the origin. Neither
    // coin has a body, so the two never pair.
    t.Sphere(&coinA->Object(), 0.5f, true);
    Ref<ContactLog> coinB = t.Log(t.Object("CoinB", {0, 0, -0.5f}), c.coins);
    t.Sphere(&coinB->Object(), 0.5f, true);

    t.Steps(1);
    // Which coin comes first is up to the world; "Coin?" stands for either.
    auto anyCoin = [](std::string s) {
        for (const char* name : {"CoinA", "CoinB"})
            if (auto at = s.find(name); at != std::string::npos) s.replace(at, 5, "Coin?");
        return s;
    };
    std::vector<std::string> heard;
    for (auto& line : Journal())
        heard.push_back(anyCoin(line));
    // Sorting both lists makes the comparison ignore order while still counting repeated lines.
    std::sort(heard.begin(), heard.end());
    std::vector<std::string> expected;
    for (auto& line : c.heard)
        expected.push_back(anyCoin(line));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(heard, expected);

    // Whatever is left keeps working, and nothing is told again.
    t.Steps(5);
    // The journal was not cleared, so its size stays the same only if the later steps report
    // nothing.
    EXPECT_EQ(Journal().size(), c.heard.size());
}

// In the last case the runner's two listeners hear the first coin, then that coin destroys the
// runner. The second coin has nothing left to meet, which leaves three lines.
INSTANTIATE_TEST_SUITE_P(
    Contacts, DestroyInCallback,
    ::testing::Values(
        // The body's side hears first, so a coin it destroys never hears at all.
        DestroyCase{"RunnerDestroysEachCoin",
                    ContactLog::DestroyOther,
                    ContactLog::None,
                    {"Runner<-CoinA", "Runner<-CoinB"}},
        DestroyCase{"RunnerDestroysItself", ContactLog::DestroySelf, ContactLog::None, {"Runner<-Coin?"}},
        DestroyCase{
            "RunnerClearsAllCoinsAtOnce", ContactLog::DestroyAllCoins, ContactLog::None, {"Runner<-Coin?"}},
        DestroyCase{"CoinsDestroyThemselves",
                    ContactLog::None,
                    ContactLog::DestroySelf,
                    {"Runner<-CoinA", "Runner<-CoinA", "CoinA<-Runner", "Runner<-CoinB", "Runner<-CoinB",
                     "CoinB<-Runner"}},
        DestroyCase{"FirstCoinDestroysTheRunner",
                    ContactLog::None,
                    ContactLog::DestroyOther,
                    {"Runner<-Coin?", "Runner<-Coin?", "Coin?<-Runner"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Contacts, InactiveDisabledAndDestroyedCollidersTakeNoPart) {
    RunnerOnGround t;
    SceneObject* zone = t.Object("Zone", {0, 1, 0});
    // The zone surrounds the runner throughout, so each new entry below comes from switching the
    // zone and not from movement.
    BoxCollider* zoneBox = t.Box(zone, {3, 3, 3}, true);
    zone->SetActive(false);
    t.Steps(5);
    EXPECT_EQ(Count("Runner<-Zone"), 0) << "inactive from the start";

    zone->SetActive(true);
    t.Steps(1);
    EXPECT_EQ(Count("Runner<-Zone"), 1);
    zone->SetActive(false);
    t.Steps(3);
    zone->SetActive(true);
    t.Steps(3);
    EXPECT_EQ(Count("Runner<-Zone"), 2) << "re-activated inside: a new entry";
    zoneBox->SetEnabled(false);
    t.Steps(2);
    zoneBox->SetEnabled(true);
    t.Steps(2);
    EXPECT_EQ(Count("Runner<-Zone"), 3) << "disabling forgets the pair as well";
    // No step runs between these two calls, so the pair must be forgotten when the zone is
    // switched off, not when a step finds it missing.
    zone->SetActive(false);
    zone->SetActive(true);
    t.Steps(1);
    EXPECT_EQ(Count("Runner<-Zone"), 4) << "even when it comes back before the next step";

    t.engine.Destroy(zone);
    t.Steps(1);
    EXPECT_EQ(t.world.TouchingPairCount(), 1u) << "only runner and ground remain";

    SceneObject* ground = Objects::Find("Ground");
    ground->GetBehaviour<BoxCollider>()->SetEnabled(false);
    // Half a second of free fall is about 1.2 m, enough to take the centre from y = 1 to below
    // zero.
    t.Seconds(0.5f);
    EXPECT_LT(t.runner->Position().y, 0) << "a disabled ground holds nothing up";
}

struct ShrinkCase {
    const char* name;
    bool byScale;  // an animation scales the object; otherwise code changes the collider's size
};

void PrintTo(const ShrinkCase& c, std::ostream* os) {
    *os << c.name;
}

class Shrink : public ::testing::TestWithParam<ShrinkCase> {};

TEST_P(Shrink, ColliderMadeSmallerLetsTheRunnerPassUnderABar) {
    RunnerOnGround t;
    SceneObject* bar = t.Object("Bar", {0, 1.5f, 6});  // from 1 m up to 2 m
    bar->SetTag("Obstacle");
    t.Box(bar, {4, 1, 0.5f});
    t.Steps(5);

    // Roll: the box shrinks to 0.8 m, its bottom staying on the ground.
    if (GetParam().byScale) {
        // A scale of 0.4 turns the 2 m box into 0.8 m. The centre must drop to 0.4 as well, or the
        // box would hang in the air.
        t.runner->SetLocalScale({1, 0.4f, 1});
        t.runner->SetPosition({0, 0.4f, 0});
    } else {
        // The object stays at y = 1 while its box moves down: the centre is at 1 - 0.6 = 0.4, so
        // the box spans 0 to 0.8, below the bar at 1 m.
        t.runnerBox->size = {1, 0.8f, 1};
        t.runnerBox->center = {0, -0.6f, 0};
    }
    t.Speed(10);
    // At 10 m/s this covers 12 m, so a free run ends well past the bar at z = 6.
    t.Seconds(1.2f);
    EXPECT_GT(t.runner->Position().z, 10) << "passed under the bar";
    EXPECT_EQ(Count("Runner<-Bar"), 0);

    // Standing up again in front of a second bar stops it.
    SceneObject* next = t.Object("Bar2", {0, 1.5f, t.runner->Position().z + 4});
    t.Box(next, {4, 1, 0.5f});
    // Scale and box are both restored, so the same lines serve either case.
    t.runner->SetLocalScale({1, 1, 1});
    t.runnerBox->size = {1, 2, 1};
    t.runnerBox->center = {0, 0, 0};
    // The full-height box needs its centre back at y = 1. From 0.4 it would start 0.6 m deep in
    // the ground.
    t.runner->SetPosition({0, 1, t.runner->Position().z});
    t.Speed(10);
    t.Seconds(1);
    EXPECT_EQ(Count("Runner<-Bar2"), 1);
    EXPECT_LT(t.runner->Position().z, next->Position().z);
}

INSTANTIATE_TEST_SUITE_P(Contacts, Shrink,
                         ::testing::Values(ShrinkCase{"BySize", false}, ShrinkCase{"ByScale", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A body pushed a long way out of a solid in one step touches what it was pushed into at that same step.
TEST(Contacts, WhatADeepPushCarriesABodyIntoIsTouchedAtThatStep) {
    PhysicsTest t;
    t.Box(t.Object("Block", {0, 0, 0}), {2, 2, 2});
    // The gate spans x from 1.45 to 1.85. The runner's side starts at 1.05, so the two are apart
    // until the push.
    t.Box(t.Object("Gate", {1.65f, 0, 0}), {0.4f, 1, 1}, true);
    SceneObject* runner = t.Object("Runner", {0.8f, 0, 0});  // 0.45 deep in the block's side
    t.Box(runner, {0.5f, 0.5f, 0.5f});
    t.Body(runner, false, false);
    t.Log(runner);
    t.Steps(1);
    // Leaving through the side takes 0.45 m, against 1.25 m up or down. At x = 1.25 the runner's
    // far side is at 1.5, which is 0.05 inside the gate.
    EXPECT_NEAR(runner->Position().x, 1.25f, 1e-3f) << "out through the nearest face";
    EXPECT_EQ(Count("Runner<-Gate"), 1);
    EXPECT_EQ(Count("Runner<-Block"), 1);
}
