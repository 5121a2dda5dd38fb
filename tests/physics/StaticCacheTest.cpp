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
