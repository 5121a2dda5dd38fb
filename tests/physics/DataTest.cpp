// The physics behaviours in data files: settings read by name, bad values reported, copies of
// templates taking part like any other collider.
#include <gtest/gtest.h>

#include "platform/core/Resources.h"
#include "tests/physics/PhysicsTestSupport.h"

using namespace platform;
using namespace physics_test;

TEST(Data, SceneSettingsAreReadAndTheSceneRuns) {
    PhysicsTest t;
    // Everything below looks up objects of this scene, so the test stops here if it does not load.
    ASSERT_TRUE(t.engine.Start("Drop"));
    SceneObject* crate = Objects::Find("Crate");
    auto* body = crate->GetBehaviour<Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(body->mass, 2.5f);
    EXPECT_TRUE(body->freezeRotation);
    EXPECT_FALSE(body->isKinematic);
    EXPECT_EQ(crate->GetBehaviour<BoxCollider>()->center, glm::vec3(0, 0.5f, 0));
    auto* runner = Objects::Find("Runner")->GetBehaviour<Rigidbody>();
    EXPECT_TRUE(runner->isKinematic);
    EXPECT_FALSE(runner->useGravity);
    EXPECT_EQ(Objects::Find("Ground")->GetBehaviour<BoxCollider>()->size, glm::vec3(20, 1, 20));

    t.Seconds(2);
    // The collider is raised above the object's origin, so the crate rests with its position at 0
    // rather than half a metre higher.
    EXPECT_NEAR(crate->Position().y, 0, 1e-3f) << "the collider's centre sits half a metre up";
    EXPECT_EQ(Count("Crate<-Ground"), 1);
}

TEST(Data, BadSettingFailsTheSceneWithItsPath) {
    PhysicsTest t;
    std::string logged;
    // The listener writes to a local string by reference, so it has to be removed before the test
    // returns.
    int id =
        platform::Log::AddListener([&](const std::string& m, const std::string&, LogType) { logged += m; });
    EXPECT_FALSE(t.engine.Start("BadRadius"));
    platform::Log::RemoveListener(id);
    EXPECT_NE(logged.find("radius"), std::string::npos) << logged;
}

TEST(Data, TemplateCopiesAreCollidersOfTheirOwn) {
    PhysicsTest t;
    SceneObject* coin = Resources::Get().LoadTemplate("Pickups/Coin");
    ASSERT_NE(coin, nullptr);
    SceneObject* runner = t.Object("Runner", {0, 0.5f, 0});
    t.Box(runner, {1, 1, 1}, true);
    t.Body(runner, true);
    t.Steps(2);
    // The one collider counted is the runner's, although the template is already loaded.
    EXPECT_EQ(t.world.ColliderCount(), 1u) << "a template is never in the world";

    // The second place is 0.1 m beyond the runner's face at z = -0.5, so that copy is reached by
    // its own extent and not by its centre.
    const glm::vec3 a(0, 0, 0.5f), b(0, 0, -0.6f);
    // The quaternion takes its real part first, so this is no rotation.
    Objects::Instantiate(*coin, a, glm::quat(1, 0, 0, 0));
    Objects::Instantiate(*coin, b, glm::quat(1, 0, 0, 0));
    t.Steps(1);
    // The test adds no log to the copies, so these lines show that the listener came with the
    // template.
    EXPECT_EQ(Count("Coin(Clone)<-Runner"), 2);
    EXPECT_EQ(t.world.ColliderCount(), 3u);
}
