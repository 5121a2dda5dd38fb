// Speed, time scale, and the pose a clip gives the objects it names.
#include <glm/gtc/quaternion.hpp>

#include "tests/anim/AnimTestSupport.h"

using namespace platform;
using namespace anim_test;

// Normalized time is clip time over clip length: 4 frames of 1/64 s are 0.0625 s, and over the
// 0.25 s of JumpRight that gives 0.25. Speed and time scale multiply the elapsed time first, so
// speed 2 gives 0.125 / 0.25 = 0.5.
TEST(AnimPlayback, SpeedAndTimeScaleScaleTheClock) {
    struct Case {
        const char* name;
        float speed;
        float timeScale;
        bool unscaled;
        float expected;  // normalized time of JumpRight (0.25 s) after 4 frames of 1/64 s
    };
    const Case cases[] = {
        {"normal", 1, 1, false, 0.25f},
        {"speed 2 doubles", 2, 1, false, 0.5f},
        {"speed 0 freezes", 0, 1, false, 0},
        {"time scale 0 freezes", 1, 0, false, 0},
        {"half time scale", 1, 0.5f, false, 0.125f},
        {"unscaled plays through a pause", 1, 0, true, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnimWorld w;
        Animator* a = w.Runner();
        a->SetSpeed(c.speed);
        a->unscaledTime = c.unscaled;
        Time::SetScale(c.timeScale);
        a->Play("JumpRight");
        w.Frames(4);
        EXPECT_FLOAT_EQ(a->NormalizedTime(), c.expected);
        // Speed() gives back the value that was set, not its product with the time scale: at half
        // time scale it is still 1.
        EXPECT_FLOAT_EQ(a->Speed(), c.speed);
    }
}

TEST(AnimPlayback, FrozenClipNeverReachesItsExit) {
    AnimWorld w;
    Animator* a = w.Runner();
    // Keeps the animator in Run once JumpRight exits there; with "run" false, Run would go on to
    // Idle.
    a->SetBool("run", true);
    a->Play("JumpRight");
    a->SetSpeed(0);
    w.Frames(200);
    EXPECT_TRUE(a->IsInState("JumpRight"));
    a->SetTrigger("dead");
    w.Frames(1);
    EXPECT_TRUE(a->IsInState("Death")) << "conditions still apply while frozen";

    a->SetSpeed(2);
    a->Play("JumpRight");
    w.Frames(8);
    EXPECT_TRUE(a->IsInState("Run")) << "twice as fast, the quarter second ends after 8 frames";
}

TEST(AnimPlayback, RollLowersAndShrinksTheColliderThenRestoresIt) {
    AnimWorld w;
    Animator* a = w.Runner();
    SceneObject& runner = a->Object();
    // With a root scale of 1 the collider's local and world scale would be equal, and the
    // LossyScale check below could not tell them apart.
    runner.SetLocalScale({2, 2, 2});
    SceneObject* collider = runner.FindChild("Body/Collider");
    a->SetBool("run", true);
    a->Play("Roll");
    struct Sample {
        int frames;  // since the previous sample
        float y, scaleY;
    };
    // Keys: 0 s (1, 1), 0.25 s (0.5, 0.5), 0.75 s (0.5, 0.5), 1 s (1, 1).
    const Sample samples[] = {{8, 0.75f, 0.75f}, {8, 0.5f, 0.5f}, {24, 0.5f, 0.5f}, {16, 0.75f, 0.75f}};
    // The samples fall at 8, 16, 40 and 56 frames: 0.125 s is halfway down to 0.5, so 0.75; 0.25 s
    // and 0.625 s lie on the flat part; 0.875 s is halfway back up, 0.75 again.
    for (const Sample& s : samples) {
        w.Frames(s.frames);
        SCOPED_TRACE(a->NormalizedTime());
        EXPECT_NEAR(collider->LocalPosition().y, s.y, 1e-5);
        EXPECT_NEAR(collider->LocalScale().y, s.scaleY, 1e-5);
        EXPECT_NEAR(collider->LocalScale().x, 1, 1e-5);
        EXPECT_NEAR(collider->LossyScale().y, 2 * s.scaleY, 1e-5) << "what the physics bounds follow";
    }
    w.Frames(8);
    ASSERT_TRUE(a->IsInState("Run"));
    w.Frames(1);
    EXPECT_NEAR(collider->LocalScale().y, 1, 1e-5) << "Run does not key the collider: back to rest";
    EXPECT_NEAR(collider->LocalPosition().y, 1, 1e-5);
}

TEST(AnimPlayback, LoopingClipWrapsAndRotationsInterpolateInDegrees) {
    AnimWorld w;
    Animator* a = w.Runner();
    SceneObject* body = a->Object().FindChild("Body");
    a->SetBool("run", true);
    a->Play("Run");  // Body y: 0 -> 0.5 at 0.25 s -> 0 at 0.5 s, looping
    // 0.125 s is halfway to the key at 0.25 s, so y is half of 0.5.
    w.Frames(8);
    EXPECT_NEAR(body->LocalPosition().y, 0.25f, 1e-5);
    w.Frames(32);  // 0.625 s: the second loop at 0.125 s
    EXPECT_NEAR(body->LocalPosition().y, 0.25f, 1e-5);
    // Normalized time keeps counting past the wrap, 0.625 / 0.5, while the pose uses the part
    // within the current loop.
    EXPECT_FLOAT_EQ(a->NormalizedTime(), 1.25f);

    a->Play("StandUp");  // the root itself: pitch -90 -> 0 over 0.5 s
    w.Frames(16);
    glm::quat expected = glm::angleAxis(glm::radians(-45.0f), glm::vec3(1, 0, 0));
    // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1. 16
    // frames are half of 0.5 s, hence -45 degrees.
    EXPECT_NEAR(glm::abs(glm::dot(a->Object().LocalRotation(), expected)), 1, 1e-5);
}

TEST(AnimPlayback, AnimatorSpeedPastAFloatKeepsThePoseOnTheClip) {
    AnimWorld w;
    SceneObject* o = Objects::Create("Spinner");
    auto* a = o->AddBehaviour<Animator>();
    a->SetController(w.Controller("Anim/FastLoop"));  // the state at the highest speed a file may give
    // The largest float is about 3.4e38, so a state speed of 2 is already enough to take the
    // product of the two speeds past it.
    a->SetSpeed(3e38f);
    w.Frames(3);
    // The exact pose is not fixed here, just its range; a NaN fails both comparisons as well.
    float y = o->LocalScale().y;
    EXPECT_GE(y, 1) << "the sampled time stayed on the clip";
    EXPECT_LE(y, 2);
    EXPECT_TRUE(a->IsInState("Spin"));
}

TEST(AnimPlayback, MissingNamesWarnOnceAndChangeNothing) {
    AnimWorld w;
    LogLines log;
    Animator* a = w.Runner();
    a->SetBool("run", true);
    a->Play("Run");
    w.Frames(4);
    float before = a->NormalizedTime();
    // Twelve calls on four bad names, one of them a real parameter used with the wrong type, must
    // leave four log lines.
    for (int i = 0; i < 3; ++i) {
        a->Play("Fly");
        a->SetTrigger("jump");
        a->SetInteger("run", 1);
        EXPECT_FALSE(a->GetBool("missing"));
    }
    w.Frames(1);
    EXPECT_TRUE(a->IsInState("Run"));
    // Run lasts 0.5 s, so one frame adds 2 * kFrame of normalized time; a restart by Play("Fly")
    // would have lost the 4 frames before.
    EXPECT_FLOAT_EQ(a->NormalizedTime(), before + 2 * kFrame) << "the state went on undisturbed";
    EXPECT_EQ(log.lines.size(), 4u) << "one warning per missing name, not per call";
    EXPECT_TRUE(log.Any("no state \"Fly\""));
    EXPECT_TRUE(log.Any("no parameter \"jump\""));
    EXPECT_TRUE(log.Any("\"run\" is a bool parameter, not an int"));
    EXPECT_TRUE(log.Any("Runner")) << "the warning names the object";
}

TEST(AnimPlayback, WithoutControllerNothingHappens) {
    AnimWorld w;
    LogLines log;
    SceneObject* o = Objects::Create("Bare");
    // Not the default position, so a pose written without a clip would show.
    o->SetLocalPosition({1, 2, 3});
    auto* a = o->AddBehaviour<Animator>();
    a->Play("Run");
    a->SetTrigger("dead");
    a->SetBool("run", true);
    w.Frames(5);
    EXPECT_EQ(a->CurrentStateName(), "");
    EXPECT_FALSE(a->GetBool("run"));
    EXPECT_EQ(o->LocalPosition(), glm::vec3(1, 2, 3));
    EXPECT_TRUE(log.lines.empty());
}

TEST(AnimPlayback, MissingTrackTargetIsReportedAndTheRestStillPlays) {
    AnimWorld w;
    LogLines log;
    SceneObject* root = Objects::Create("Lonely");
    SceneObject* body = Objects::Create("Body", root);
    auto* a = root->AddBehaviour<Animator>();
    a->SetController(w.Controller("Anim/Runner"));
    a->Play("Roll");  // its collider is missing
    w.Frames(8);
    a->SetBool("run", true);
    a->Play("Run");
    w.Frames(8);
    EXPECT_NEAR(body->LocalPosition().y, 0.25f, 1e-5);
    // Roll played for 8 frames with its target missing, yet the log has one line.
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(log.Any("no child \"Body/Collider\""));
}
