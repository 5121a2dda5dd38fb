// Bodies under gravity and velocity, landing and resting, kinematic bodies, and the broad phase
// finding contacts wherever the bodies are.
#include <gtest/gtest.h>

#include "tests/physics/PhysicsTestSupport.h"

using namespace platform;
using namespace physics_test;

// Both shapes reach half a metre below their centre, so every case expects 0.5 + 0.5 = 1.
struct LandingCase {
    const char* name;
    bool sphereBody;
    bool kinematicGround;
    float expectedY;  // where the body's centre rests on a ground whose top is at y = 0.5
};

// GoogleTest finds this overload by argument type and shows the case's name in failures instead of
// its raw bytes.
void PrintTo(const LandingCase& c, std::ostream* os) {
    *os << c.name;
}

class Landing : public ::testing::TestWithParam<LandingCase> {};

TEST_P(Landing, DroppedBodyLandsAndStaysWithoutJitterOrSinking) {
    const LandingCase& c = GetParam();
    PhysicsTest t;
    // A ground 1 m high with its top at 0.5 has its centre at y = 0, which is the value checked at
    // the end.
    SceneObject* ground = t.Ground(0.5f, {4, 1, 4});
    // Without a Rigidbody the ground is static. Here it must be kinematic, because a dynamic
    // ground would fall along with the crate.
    if (c.kinematicGround) t.Body(ground, true);
    SceneObject* crate = t.Object("Crate", {0.3f, 5, -0.2f});
    if (c.sphereBody)
        t.Sphere(crate, 0.5f);
    else
        t.Box(crate, {1, 1, 1});
    Rigidbody* body = t.Body(crate);

    // The 4 m drop from y = 5 to y = 1 takes about 0.9 s, so the body has rested for over a second
    // before measuring starts.
    t.Seconds(2);
    // The start values lie outside any reachable height, so the first measured step replaces both.
    float lowest = 1e9f, highest = -1e9f;
    for (int i = 0; i < 50; ++i) {
        t.Steps(1);
        lowest = std::min(lowest, crate->Position().y);
        highest = std::max(highest, crate->Position().y);
    }
    EXPECT_NEAR(crate->Position().y, c.expectedY, 1e-3f) << "rests on top, not sunk into it";
    EXPECT_LT(highest - lowest, 1e-4f) << "no jitter while resting";
    // Gravity adds about 0.2 m/s downwards in each step, so a value near zero shows that the
    // contact removes it again within the step.
    EXPECT_NEAR(body->Velocity().y, 0, 1e-3f) << "the velocity into the box is lost each step";
    EXPECT_NEAR(crate->Position().x, 0.3f, 1e-5f) << "a straight drop stays straight";
    EXPECT_NEAR(ground->Position().y, 0, 1e-6f) << "the ground is never pushed";
}

// The last argument turns each case name into a test suffix, so names must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Bodies, Landing,
                         ::testing::Values(LandingCase{"BoxOnStaticBox", false, false, 1.0f},
                                           LandingCase{"SphereOnStaticBox", true, false, 1.0f},
                                           LandingCase{"BoxOnKinematicBox", false, true, 1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

class Seam : public ::testing::TestWithParam<float> {};

TEST_P(Seam, RunnerReachingTheNextGroundBoxByAHairKeepsItsSpeed) {
    // The next box's edge overlaps the runner's front by less than the runner sinks in one step:
    // it must still stand on the ground rather than be stopped by the edge.
    const float overlap = GetParam();
    PhysicsTest t;
    // The two boxes are 10 m long and centred at z = 5 and 15, so they meet at z = 10 with level
    // tops.
    t.Ground(0, {6, 1, 10}, {0, 0, 5});
    t.Ground(0, {6, 1, 10}, {0, 0, 15});
    const float speed = 12, step = speed * 0.02f;
    // Half the runner's depth is 0.5, so its front starts at 10 - step + overlap and one step
    // carries it to 10 + overlap. With an overlap of 0.002 the centre starts at 9.262 and the
    // front goes from 9.762 to 10.002.
    SceneObject* runner = t.Object("Runner", {0, 1, 10 - 0.5f - step + overlap});
    t.Box(runner, {1, 2, 1});
    Rigidbody* body = t.Body(runner);
    // The runner settles on the first box before it gets its speed, so the single step below tests
    // the seam and not a landing.
    t.Steps(10);
    body->SetVelocity({0, 0, speed});
    t.Steps(1);
    EXPECT_NEAR(body->Velocity().z, speed, 1e-4f);
    EXPECT_NEAR(runner->Position().y, 1, 1e-4f);
}

// Gravity gives about 0.196 m/s per step, which is roughly 0.0039 m of sinking. The first three
// overlaps are smaller than that and 0.05 is far larger, so both sides of that limit are covered.
INSTANTIATE_TEST_SUITE_P(Bodies, Seam, ::testing::Values(0.0005f, 0.002f, 0.0035f, 0.05f));

TEST(Bodies, KinematicBodyMovesOnlyByCodeAndPushesDynamicOnes) {
    PhysicsTest t;
    t.Ground(0);
    SceneObject* pusher = t.Object("Pusher", {-3, 1, 0});
    t.Box(pusher, {1, 2, 1});
    Rigidbody* kinematic = t.Body(pusher, true);
    SceneObject* crate = t.Object("Crate", {0, 0.5f, 0});
    t.Box(crate, {1, 1, 1});
    t.Body(crate);
    t.Steps(5);
    EXPECT_NEAR(pusher->Position().y, 1, 1e-6f) << "gravity leaves kinematic bodies alone";

    // The move only sets a target. The next step covers the whole half metre at once and still
    // leaves 1.5 m between the pusher and the crate.
    kinematic->MovePosition({-2.5f, 1, 0});
    EXPECT_NEAR(pusher->Position().x, -3, 1e-6f) << "the move happens at the next step";
    t.Steps(1);
    EXPECT_NEAR(pusher->Position().x, -2.5f, 1e-6f);

    for (int i = 1; i <= 50; ++i) {
        // The last target is -2.5 + 50 * 0.05 = 0. The faces meet when the pusher is at x = -1,
        // after 30 moves, and the other 20 push the crate by 1 m.
        kinematic->MovePosition({-2.5f + 0.05f * float(i), 1, 0});
        t.Steps(1);
    }
    EXPECT_NEAR(pusher->Position().x, 0, 1e-4f) << "contacts never move a kinematic body";
    // With the pusher at 0 its front face is at 0.5, and half the crate's width puts the crate's
    // centre at 1 or beyond.
    EXPECT_GE(crate->Position().x, 1 - 1e-3f) << "the crate was pushed ahead of it";
    EXPECT_NEAR(crate->Position().y, 0.5f, 1e-3f);
}

TEST(Bodies, ImpulseUsesMassVelocityChangeDoesNotAndGravityIsTheWorlds) {
    PhysicsTest t;
    SceneObject* a = t.Object("A", {0, 0, 0});
    Rigidbody* heavy = t.Body(a, false, false);
    heavy->mass = 4;
    // An impulse is divided by the mass, so 8 / 4 gives 2 m/s. The velocity change below is added
    // as it is; divided by the mass it would give only 0.75.
    heavy->AddImpulse({8, 0, 0});
    EXPECT_NEAR(heavy->Velocity().x, 2, 1e-6f);
    heavy->AddVelocityChange({0, 0, 3});
    EXPECT_NEAR(heavy->Velocity().z, 3, 1e-6f);
    t.Seconds(1);
    EXPECT_NEAR(a->Position().x, 2, 1e-3f) << "no gravity when useGravity is off";
    EXPECT_NEAR(a->Position().y, 0, 1e-6f);

    EXPECT_EQ(t.world.Gravity(), glm::vec3(0, -9.81f, 0));
    // The new vector replaces the default gravity rather than adding to it, so the second body
    // gains speed along z and keeps its height.
    t.world.SetGravity({0, 0, -1});
    SceneObject* b = t.Object("B", {0, 0, 0});
    Rigidbody* falling = t.Body(b);
    t.Seconds(1);
    EXPECT_NEAR(falling->Velocity().z, -1, 1e-3f);
    EXPECT_NEAR(b->Position().y, 0, 1e-6f);
}

TEST(Bodies, BodyLosesOnlyTheVelocityIntoAWall) {
    PhysicsTest t;
    SceneObject* wall = t.Object("Wall", {0, 0, 5});
    t.Box(wall, {10, 10, 1});
    SceneObject* ball = t.Object("Ball", {0, 0, 0});
    t.Sphere(ball, 0.5f);
    Rigidbody* body = t.Body(ball, false, false);
    // At 20 m/s the ball moves 0.4 m per step, less than the wall's thickness of 1 m. It needs 10
    // of the 25 steps to arrive.
    body->SetVelocity({1, 0, 20});
    t.Seconds(0.5f);
    // The wall's near face is at 5 - 0.5 = 4.5, and the ball's radius keeps its centre another 0.5
    // m in front of it.
    EXPECT_NEAR(ball->Position().z, 4, 1e-3f) << "stopped at the wall's face";
    EXPECT_NEAR(body->Velocity().z, 0, 1e-5f);
    EXPECT_NEAR(body->Velocity().x, 1, 1e-5f) << "sliding along the wall keeps its speed";
}

TEST(Bodies, ContactsAreFoundAnywhereOnAVeryLongGroundAndAcrossCells) {
    PhysicsTest t;
    t.world.SetCellSize(2);
    // At 2 m per cell this ground spans about 20 by 1000 cells.
    t.Ground(0, {40, 1, 2000}, {0, 0, 0});  // far more cells than one collider may fill
    std::vector<SceneObject*> crates;
    // The places keep the crates clear of each other seen from above, so each one comes to rest on
    // the ground itself.
    const glm::vec3 places[] = {
        {-7.99f, 3, -600}, {0.01f, 3, 0}, {-0.01f, 3, 3.999f}, {11, 3, 750}, {4, 8, -2}};
    for (glm::vec3 p : places) {
        SceneObject* c = t.Object("Crate", p);
        t.Box(c, {1.5f, 1, 1.5f});
        t.Body(c);
        crates.push_back(c);
    }
    // Its base spans x from 3.7 to 4.7, inside the 3.25 to 4.75 of the last crate, so it lands
    // fully supported with its centre at 1 + 0.5.
    SceneObject* top = t.Object("Top", {4.2f, 12, -2});  // lands on another body
    t.Box(top, {1, 1, 1});
    t.Body(top);
    // The longest fall, 10.5 m for the top box, takes about 1.5 s, which leaves as long again to
    // settle.
    t.Seconds(3);
    for (size_t i = 0; i < crates.size(); ++i)
        EXPECT_NEAR(crates[i]->Position().y, 0.5f, 2e-3f) << "crate " << i;
    EXPECT_NEAR(top->Position().y, 1.5f, 0.05f) << "dynamic bodies stack";
}
