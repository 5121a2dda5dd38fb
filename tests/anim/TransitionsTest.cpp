// States change on triggers, bools, ints and at the end of a clip, as the game's runner and panels
// expect, stepping the real engine frame by frame.
#include <functional>

#include "tests/anim/AnimTestSupport.h"

using namespace platform;
using namespace anim_test;

TEST(AnimTransitions, ParametersChooseTheNextState) {
    struct Case {
        const char* name;
        std::function<void(Animator&)> set;
        const char* expected;
    };
    const Case cases[] = {
        {"bool true leaves Idle", [](Animator& a) { a.SetBool("run", true); }, "Run"},
        {"bool false returns from Run",
         [](Animator& a) {
             a.Play("Run");
             a.SetBool("run", false);
         },
         "Idle"},
        {"int greater than 0",
         [](Animator& a) {
             a.Play("Run");
             a.SetBool("run", true);
             a.SetInteger("state", 1);
         },
         "JumpRight"},
        {"int less than 0",
         [](Animator& a) {
             a.Play("Run");
             a.SetBool("run", true);
             a.SetInteger("state", -1);
         },
         "JumpLeft"},
        {"int at 0 matches neither",
         [](Animator& a) {
             a.Play("Run");
             a.SetBool("run", true);
             a.SetInteger("state", 0);
         },
         "Run"},
        {"trigger from any state", [](Animator& a) { a.SetTrigger("dead"); }, "Death"},
        {"a reset trigger is no longer set",
         [](Animator& a) {
             a.SetTrigger("dead");
             a.ResetTrigger("dead");
         },
         "Idle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnimWorld w;
        Animator* a = w.Runner();
        w.Frames(1);
        ASSERT_EQ(a->CurrentStateName(), "Idle") << "the layer starts in its default state";
        c.set(*a);
        w.Frames(1);
        EXPECT_EQ(a->CurrentStateName(), c.expected);
    }
}

TEST(AnimTransitions, TriggerIsConsumedByTheTransitionThatTakesIt) {
    AnimWorld w;
    Animator* a = w.Runner();
    a->SetTrigger("dead");
    w.Frames(1);
    ASSERT_TRUE(a->IsInState("Death"));
    a->Play("Idle");
    w.Frames(10);
    EXPECT_TRUE(a->IsInState("Idle")) << "the trigger went with the first transition";

    // Dying again while dead neither restarts the state nor loses the trigger.
    a->SetTrigger("dead");
    w.Frames(1);
    ASSERT_TRUE(a->IsInState("Death"));
    w.Frames(16);
    a->SetTrigger("dead");
    w.Frames(16);
    EXPECT_TRUE(a->IsInState("Death"));
    EXPECT_FLOAT_EQ(a->NormalizedTime(), 32 * kFrame) << "an any-state transition skips the current state";
}

TEST(AnimTransitions, ExitTransitionWaitsForTheEndOfTheClip) {
    AnimWorld w;
    Animator* a = w.Runner();
    a->SetBool("run", true);
    a->Play("JumpRight");  // 0.25 s, 16 frames
    w.Frames(15);
    EXPECT_TRUE(a->IsInState("JumpRight"));
    EXPECT_FLOAT_EQ(a->NormalizedTime(), 15.0f / 16);
    w.Frames(1);
    EXPECT_TRUE(a->IsInState("Run"));
    EXPECT_FLOAT_EQ(a->NormalizedTime(), 0) << "the next state starts at its beginning";

    a->Play("StandUp");  // 0.5 s, then Idle; run is still true, so Idle moves on to Run a frame later
    w.Frames(32);
    EXPECT_TRUE(a->IsInState("Idle"));
    w.Frames(1);
    EXPECT_TRUE(a->IsInState("Run")) << "one transition per frame";
}

TEST(AnimTransitions, LoopingStateStaysAndCountsLoops) {
    AnimWorld w;
    Animator* a = w.Runner();
    w.Frames(64 * 3 + 32);  // Idle is 1 s long and loops; nothing sets "run"
    EXPECT_TRUE(a->IsInState("Idle"));
    EXPECT_FLOAT_EQ(a->NormalizedTime(), 3.5f);
}

TEST(AnimTransitions, PlayJumpsToTheStateAtItsStart) {
    AnimWorld w;
    Animator* a = w.Runner();
    w.Frames(10);
    a->Play("Roll");
    EXPECT_TRUE(a->IsInState("Roll")) << "at once, not at the next frame";
    EXPECT_EQ(a->NormalizedTime(), 0);
    w.Frames(32);
    a->Play("Roll");
    EXPECT_EQ(a->NormalizedTime(), 0) << "playing the current state restarts it";
    EXPECT_EQ(a->CurrentStateName(1), "") << "there is no second layer";
}

TEST(AnimTransitions, DisablingStartsOverFromTheDefaults) {
    // A panel's content is shown by activating it and setting "Trigger", hidden by deactivating it;
    // showing it again must replay the show animation.
    AnimWorld w;
    SceneObject* panel = Objects::Create("PanelObj");
    auto* a = panel->AddBehaviour<Animator>();
    a->SetController(w.Controller("Anim/Panel"));
    for (int shown = 0; shown < 2; ++shown) {
        SCOPED_TRACE(shown);
        panel->SetActive(true);
        w.Frames(1);
        EXPECT_TRUE(a->IsInState("Hidden"));
        a->SetTrigger("Trigger");
        w.Frames(16);
        EXPECT_TRUE(a->IsInState("Show"));
        EXPECT_NEAR(panel->LocalScale().x, 15.0f / 32, 1e-5) << "the show clip is halfway";
        panel->SetActive(false);
    }
}
