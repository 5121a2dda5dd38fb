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
