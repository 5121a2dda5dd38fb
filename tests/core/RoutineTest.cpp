// Timed routines in simulated time: when they resume, and that they die with their owner.
#include <gtest/gtest.h>

#include "tests/core/TestBehaviours.h"

using namespace platform;
using namespace testing_support;

namespace {

// These tests step an engine at 1/60 second per frame and record in which frame a suspended
// routine or a delayed call runs. Waiter holds one small coroutine for each kind of wait and
// stores the frame number or a journal line after it, which the tests compare with the expected
// frame. Routines and calls belong to the behaviour that starts them, so several tests destroy
// that owner midway and then ask the engine how many are left. Many tests step one frame before
// starting a routine, so that it starts in frame 1 and expected frames can be counted from there.
class Waiter : public Behaviour {
  public:
    // Frames are numbered from 1, so 0 means that the routine has not resumed.
    uint64_t resumedAt = 0;
    double resumedTime = 0;
    int afterWaits = 0;
    bool innerDone = false;
    uint64_t innerEndFrame = 0, outerResumeFrame = 0;

    Routine WaitGame(float s) {
        co_await WaitSeconds(s);
        resumedAt = Time::FrameCount();
        resumedTime = Time::GameTime();
    }
    Routine WaitReal(float s) {
        co_await WaitRealSeconds(s);
        resumedAt = Time::FrameCount();
    }
    Routine WaitEnd() {
        co_await WaitEndOfFrame();
        Note("end of frame");
    }
    Routine Inner() {
        co_await WaitSeconds(0.1f);
        innerEndFrame = Time::FrameCount();
    }
    Routine Outer() {
        // The outer routine is suspended until the inner one ends and has no wait of its own, so
        // both frame numbers must come out equal.
        co_await Inner();
        outerResumeFrame = Time::FrameCount();
    }
    Routine Forever() {
        for (;;) {
            co_await WaitNextFrame();
            ++afterWaits;
        }
    }
    Routine UntilFlag() {
        // The condition is polled by the engine and reads the flag through this, so a test can
        // release the routine by setting innerDone between two frames.
        co_await WaitUntil([this] { return innerDone; });
        resumedAt = Time::FrameCount();
    }
    Routine DestroyOwnObject() {
        co_await WaitNextFrame();
        // Destroying the owner does not cut the running code short. It goes on to its next
        // co_await and ends there, so the note below is written and the one after the wait is not.
        Objects::Destroy(&Object());
        Note("same step");
        co_await WaitNextFrame();
        Note("after the next wait");
    }
    // No wait follows the destruction, so this routine runs to its natural end. The question is
    // whether the routine awaiting it is still resumed.
    Routine DestroyOwnerThenEnd() {
        co_await WaitNextFrame();
        Objects::Destroy(&Object());
    }
    Routine OuterOfDestroyer() {
        co_await DestroyOwnerThenEnd();
        Note("outer went on");
    }
    void OnLateFrame() override { Note("late"); }
    void OnDraw() override { Note("draw"); }
};

class NoteDrawing : public EngineSystem {
  public:
    void Draw() override { Note("system draw"); }
};

struct Case {
    float wait;
    float timeScale;
    bool real;
    // The frame in which the routine must resume, with the steps after frame 1 counted at 1/60
    // second each.
    uint64_t expectedFrame;  // started in frame 1 at dt 1/60
};

}  // namespace

class RoutineWaits : public ::testing::TestWithParam<Case> {};

TEST_P(RoutineWaits, ResumeOnTheFirstFrameAtOrPastTheirTime) {
    CoreEngine t;
    auto c = GetParam();
    auto* w = Objects::Create("W")->AddBehaviour<Waiter>();
    Time::SetScale(c.timeScale);
    t.Frames(1);
    w->StartRoutine(c.real ? w->WaitReal(c.wait) : w->WaitGame(c.wait));
    t.Frames(60);
    EXPECT_EQ(w->resumedAt, c.expectedFrame);
}

INSTANTIATE_TEST_SUITE_P(Times, RoutineWaits,
                         ::testing::Values(Case{0.3f, 1.0f, false, 19},   // 18 frames of 1/60 after frame 1
                                           Case{0.3f, 0.5f, false, 37},   // half speed: twice the frames
                                           Case{0.3f, 0.5f, true, 19},    // real time ignores the scale
                                           Case{0.0f, 1.0f, false, 2}));  // a zero wait still waits a frame

TEST(Routines, RealTimeWaitRunsAtTimeScaleZero) {
    CoreEngine t;
    auto* game = Objects::Create("G")->AddBehaviour<Waiter>();
    auto* real = Objects::Create("R")->AddBehaviour<Waiter>();
    Time::SetScale(0);
    game->StartRoutine(game->WaitGame(0.1f));
    real->StartRoutine(real->WaitReal(0.1f));
    t.Frames(30);
    EXPECT_EQ(game->resumedAt, 0u);
    EXPECT_NE(real->resumedAt, 0u);
}

TEST(Routines, EndOfFrameResumesAfterTheFramesDrawing) {
    CoreEngine t;
    NoteDrawing drawing;
    t.engine.AddSystem(&drawing);
    auto* w = Objects::Create("W")->AddBehaviour<Waiter>();
    t.Frames(1);
    Journal().clear();
    w->StartRoutine(w->WaitEnd());
    t.Frames(1);
    t.engine.RemoveSystem(&drawing);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"late", "draw", "system draw", "end of frame"}));
}

TEST(Routines, OwnerDestroyedFromInsideStopsThemAtTheirNextWait) {
    CoreEngine t;
    auto* w = Objects::Create("W")->AddBehaviour<Waiter>();
    RoutineHandle own = w->StartRoutine(w->DestroyOwnObject());
    t.Frames(3);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"same step"}))
        << "the code up to the wait runs, none after";
    EXPECT_FALSE(own.IsRunning());

    auto* outer = Objects::Create("O")->AddBehaviour<Waiter>();
    Journal().clear();
    RoutineHandle h = outer->StartRoutine(outer->OuterOfDestroyer());
    t.Frames(3);
    EXPECT_TRUE(Journal().empty()) << "an awaited routine that destroys the owner ends the awaiting one";
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(t.engine.Routines().Running(), 0u);
}

TEST(Routines, AwaitingAnotherRoutineResumesInTheFrameItEnds) {
    CoreEngine t;
    auto* w = Objects::Create("W")->AddBehaviour<Waiter>();
    t.Frames(1);
    RoutineHandle h = w->StartRoutine(w->Outer());
    EXPECT_TRUE(h.IsRunning());
    t.Frames(20);
    EXPECT_NE(w->innerEndFrame, 0u);
    EXPECT_EQ(w->outerResumeFrame, w->innerEndFrame);
    EXPECT_FALSE(h.IsRunning());
}

TEST(Routines, ConditionIsCheckedFromTheNextFrame) {
    CoreEngine t;
    auto* w = Objects::Create("W")->AddBehaviour<Waiter>();
    t.Frames(1);
    w->StartRoutine(w->UntilFlag());
    t.Frames(5);
    EXPECT_EQ(w->resumedAt, 0u);
    w->innerDone = true;
    t.Frames(1);
    EXPECT_EQ(w->resumedAt, 7u);
}

TEST(Routines, StopWithTheirOwnerAndByHandle) {
    CoreEngine t;
    SceneObject* o = Objects::Create("W");
    auto* w = o->AddBehaviour<Waiter>();
    RoutineHandle forever = w->StartRoutine(w->Forever());
    t.Frames(3);
    EXPECT_EQ(w->afterWaits, 3);
    w->StopRoutine(forever);
    EXPECT_FALSE(forever.IsRunning());
    t.Frames(3);
    EXPECT_EQ(w->afterWaits, 3) << "no code after the pending wait runs";

    RoutineHandle again = w->StartRoutine(w->Forever());
    o->SetActive(false);
    t.Frames(2);
    EXPECT_EQ(w->afterWaits, 5) << "routines of an inactive object keep running";
    Objects::Destroy(o);
    EXPECT_FALSE(again.IsRunning()) << "a routine ends the moment its owner is destroyed";
    EXPECT_EQ(t.engine.Routines().Running(), 0u);
}

class Caller : public Behaviour {
  public:
    int calls = 0;
    void Ping() { ++calls; }
};

TEST(DelayedCalls, RunAfterTheirDelayAndDieWithTheirOwner) {
    CoreEngine t;
    SceneObject* o = Objects::Create("C");
    auto* c = o->AddBehaviour<Caller>();
    c->CallLater(&Caller::Ping, 3.0f);
    EXPECT_TRUE(c->IsCallPending(&Caller::Ping));
    t.Frames(179);
    EXPECT_EQ(c->calls, 0);
    t.Frames(2);
    EXPECT_EQ(c->calls, 1);
    EXPECT_FALSE(c->IsCallPending(&Caller::Ping));

    c->CallLater(&Caller::Ping, 0.5f);
    c->CancelCall(&Caller::Ping);
    t.Frames(60);
    EXPECT_EQ(c->calls, 1) << "a cancelled call never runs";

    c->CallLater(&Caller::Ping, 0.5f);
    o->SetActive(false);
    t.Frames(40);
    EXPECT_EQ(c->calls, 2) << "delayed calls ignore the active state";

    c->CallLater(&Caller::Ping, 0.5f);
    Objects::Destroy(o);
    t.Frames(60);
    EXPECT_EQ(t.engine.Calls().Count(), 0u);
}

class CallsFromItsStep : public Behaviour {
  public:
    std::vector<uint64_t> ranIn;
    bool asked = false;
    void Ping() { ranIn.push_back(Time::FrameCount()); }
    void OnFrame() override {
        if (asked) return;
        // The flag limits the request to the first step. Without it each frame would queue another
        // call and the list would hold more than one frame.
        asked = true;
        CallLater(&CallsFromItsStep::Ping, 0.0f);
    }
};

TEST(DelayedCalls, AZeroDelayMadeInAFrameStepRunsInTheNextFrame) {
    CoreEngine t;
    auto* c = Objects::Create("C")->AddBehaviour<CallsFromItsStep>();
    t.Frames(1);
    ASSERT_TRUE(c->asked);
    EXPECT_TRUE(c->ranIn.empty()) << "not in the frame whose step asked for it";
    t.Frames(2);
    EXPECT_EQ(c->ranIn, (std::vector<uint64_t>{2}));
}
