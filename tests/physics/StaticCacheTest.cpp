// Static colliders keep their world shape between steps while nothing moves them; anything that does
// move them, however indirectly, is seen by the next step.
#include <gtest/gtest.h>

#include "tests/physics/PhysicsTestSupport.h"

using namespace physics_test;
using namespace platform;

TEST(StaticColliders, MovingTheirSectionOrResizingThemReachesTheNextStep) {
    PhysicsTest t;
    SceneObject* section = t.Object("Section", {0, 0, 0});
    SceneObject* floor = t.Object("Floor", {0, -0.5f, 0}, section);
    BoxCollider* box = t.Box(floor, {4, 1, 4});
    SceneObject* runner = t.Object("Runner", {0, 1, 0});
    t.Box(runner, {1, 1, 1});
    t.Body(runner);
    t.Seconds(1);
    ASSERT_NEAR(runner->Position().y, 0.5f, 0.05f) << "resting on the floor";

    section->SetPosition({0, 0, 100});  // the section is recycled far ahead: the floor goes with it
    t.Seconds(0.5f);
    EXPECT_LT(runner->Position().y, 0.0f) << "nothing under the runner any more";

    section->SetPosition({0, 0, 0});
    runner->SetPosition({0, 1, 1.5f});
    runner->GetBehaviour<Rigidbody>()->SetVelocity({0, 0, 0});
    t.Seconds(1);
    ASSERT_NEAR(runner->Position().y, 0.5f, 0.05f) << "back on the floor, near its edge";

    box->size = {4, 1, 0.2f};  // shrunk in place, with no transform change at all
    t.Seconds(1);
    EXPECT_LT(runner->Position().y, 0.0f) << "the shrunk floor no longer holds it";
}

// A turning coin's sphere about its own centre stays where it is; one set off the centre swings with
// the turn, and a turn of its section carries both.
TEST(StaticColliders, TurningMovesOnlyTheShapesATurnMoves) {
    PhysicsTest t;
    SceneObject* runner = t.Object("Runner", {-1, 1, 0});
    t.Box(runner, {0.5f, 0.5f, 0.5f});
    t.Body(runner, true, false);
    t.Log(runner);
    SceneObject* section = t.Object("Section", {0, 0, 0});
    SceneObject* centred = t.Object("CentredCoin", {-1, 1, 0}, section);
    t.Sphere(centred, 0.3f, true);
    SceneObject* offset = t.Object("OffsetCoin", {0, 1, 0}, section);
    t.Sphere(offset, 0.3f, true)->center = {1, 0, 0};  // at x = 1, away from the runner
    t.Steps(2);
    EXPECT_EQ(Count("Runner<-CentredCoin"), 1);
    EXPECT_EQ(Count("Runner<-OffsetCoin"), 0);

    for (int i = 0; i < 36; ++i) {
        centred->Rotate({0, 1, 0}, 5);
        offset->Rotate({0, 1, 0}, 5);
        t.Steps(1);
    }
    EXPECT_EQ(Count("Runner<-CentredCoin"), 1) << "turning on the spot is no new entry";
    EXPECT_EQ(Count("Runner<-OffsetCoin"), 1) << "half a turn swings it onto the runner";

    section->Rotate({0, 1, 0}, 180);  // both coins swing to the other side of the section's origin
    t.Steps(2);
    section->Rotate({0, 1, 0}, 180);
    t.Steps(2);
    EXPECT_EQ(Count("Runner<-CentredCoin"), 2) << "the section's turn carried it away and back";
}

// A setting changed by code on a static collider, with no transform change, reaches the next step.
TEST(StaticColliders, EverySettingChangedByCodeReachesTheNextStep) {
    struct Case {
        const char* what;
        Collider* (*make)(PhysicsTest& t, SceneObject* volume);
        void (*change)(Collider& c);
    };
    const Case cases[] = {
        {"a box's size",
         [](PhysicsTest& t, SceneObject* v) -> Collider* {
             return t.Box(v, {1, 1, 1}, true);
         },
         [](Collider& c) {
             static_cast<BoxCollider&>(c).size = {1, 1, 5};
         }},
        {"a box's centre",
         [](PhysicsTest& t, SceneObject* v) -> Collider* {
             return t.Box(v, {1, 1, 1}, true);
         },
         [](Collider& c) {
             c.center = {0, 0, -2};
         }},
        {"a sphere's radius",
         [](PhysicsTest& t, SceneObject* v) -> Collider* { return t.Sphere(v, 0.5f, true); },
         [](Collider& c) { static_cast<SphereCollider&>(c).radius = 2.5f; }},
        {"a sphere's centre",
         [](PhysicsTest& t, SceneObject* v) -> Collider* { return t.Sphere(v, 0.5f, true); },
         [](Collider& c) {
             c.center = {0, 0, -2};
         }},
        {"a solid made a trigger",  // a kinematic body ignores static solids, but not triggers
         [](PhysicsTest& t, SceneObject* v) -> Collider* {
             v->SetPosition({0, 1, 0});
             return t.Box(v, {1, 1, 1});
         },
         [](Collider& c) { c.isTrigger = true; }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        PhysicsTest t;
        SceneObject* runner = t.Object("Runner", {0, 1, 0});
        t.Box(runner, {0.5f, 0.5f, 0.5f});
        t.Body(runner, true, false);
        t.Log(runner);
        SceneObject* section = t.Object("Section", {0, 0, 0});
        Collider* c = test.make(t, t.Object("Volume", {0, 1, 2.5f}, section));
        t.Steps(3);
        ASSERT_EQ(Count("Runner<-Volume"), 0);
        test.change(*c);
        t.Steps(1);
        EXPECT_EQ(Count("Runner<-Volume"), 1);
        t.Steps(3);
        EXPECT_EQ(Count("Runner<-Volume"), 1) << "still touching: no new entry";
    }
}

// Hundreds of static colliders moved, switched off and on again every few steps (so their slots are
// reused and the static grid is built again and again) leave a resting runner and its one contact as
// they were, and a coin moved onto the runner among them is entered once.
TEST(StaticColliders, ManyMovingArrivingAndLeavingLeaveTheRestAlone) {
    PhysicsTest t;
    t.Ground();
    SceneObject* runner = t.Object("Runner", {0, 0.5f, 0});
    t.Box(runner, {1, 1, 1});
    t.Body(runner);
    t.Log(runner);
    std::vector<SceneObject*> coins;
    for (int i = 0; i < 300; ++i) {
        coins.push_back(t.Object("Coin" + std::to_string(i), {5, 1, float(i)}));
        t.Sphere(coins.back(), 0.3f, true);
    }
    for (int step = 0; step < 200; ++step) {
        for (size_t i = step % 3; i < coins.size(); i += 3)
            coins[i]->SetPosition({5 + float(step % 2), 1, float(i)});
        if (step % 10 == 0)
            for (size_t i = 0; i < coins.size(); i += 4)
                coins[i]->SetActive(step % 20 != 0);
        t.Steps(1);
    }
    EXPECT_NEAR(runner->Position().y, 0.5f, 0.01f) << "still resting on the ground";
    EXPECT_EQ(Count("Runner<-Ground"), 1) << "one contact, however often the grid was built";
    EXPECT_EQ(CountStartingWith("Runner<-Coin"), 0);

    coins[7]->SetPosition({0, 1, 0});
    t.Steps(3);
    EXPECT_EQ(Count("Runner<-Coin7"), 1);
    EXPECT_EQ(CountStartingWith("Runner<-Coin"), 1);
    EXPECT_EQ(t.world.ColliderCount(), coins.size() + 2);
}

// A coin that turns every step is still carried by its section: the section recycled onto the runner
// brings the coin with it.
TEST(StaticColliders, ATurningCoinGoesWhereItsSectionGoes) {
    PhysicsTest t;
    SceneObject* runner = t.Object("Runner", {0, 1, 0});
    t.Box(runner, {0.5f, 0.5f, 0.5f});
    t.Body(runner, true, false);
    t.Log(runner);
    SceneObject* section = t.Object("Section", {0, 0, -30});
    SceneObject* coin = t.Object("Coin", {0, 1, -30}, section);
    t.Sphere(coin, 0.3f, true);
    for (int i = 0; i < 5; ++i) {
        coin->Rotate({0, 1, 0}, 5);
        t.Steps(1);
    }
    coin->Rotate({0, 1, 0}, 5);
    section->SetPosition({0, 0, 0});
    t.Steps(1);
    EXPECT_EQ(Count("Runner<-Coin"), 1);
}
