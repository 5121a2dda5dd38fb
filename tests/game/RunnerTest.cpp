// The runner in the real game scene with a real character: the swipe table as drags, one action per
// gesture, the keys and a gamepad giving the same actions in the frame they arrive, the lane bounds,
// jumps and landings, death, invulnerability and the stand-up after a continue.
#include <gtest/gtest.h>

#include <cmath>

#include "game/runner/OnPlayerAlive.h"
#include "platform/input/Gamepad.h"
#include "platform/physics/SphereCollider.h"
#include "tests/game/RunnerFixture.h"

using namespace platform;
using testing_support::GameOptions;
using testing_support::RunnerFixture;

namespace {

enum class Act { none, left, right, jump, roll };

// Indexed by the enum's value, so the names must keep the order of Act. Tests compare these names
// instead of the enum so that a failure prints "left" and not a number.
const char* Name(Act a) {
    static const char* const names[] = {"none", "left", "right", "jump", "roll"};
    return names[int(a)];
}

class RunnerTest : public RunnerFixture {
  protected:
    struct Snapshot {
        float wantedX;
        int32_t jumps;
        std::string state;
    };
    // Reads the wanted lane and not the position, because the wanted lane changes at once while
    // the body takes many frames to glide there.
    Snapshot Take() const { return {runner->wantedPosition.x, runner->jumpCounter, State()}; }

    // Which action the runner took since `before`, by what it shows.
    Act Since(const Snapshot& before) const {
        // The first difference wins, so one call reports one action. A jump is read from the
        // counter, which also rises for a jump refused in the air, and a roll counts only if the
        // runner was not already rolling.
        if (runner->wantedPosition.x < before.wantedX) return Act::left;
        if (runner->wantedPosition.x > before.wantedX) return Act::right;
        if (runner->jumpCounter > before.jumps) return Act::jump;
        if (State() == "Roll" && before.state != "Roll") return Act::roll;
        return Act::none;
    }

    const glm::vec2 kFrom{640, 360};
};

struct Drag {
    float dx, dy;
    Act act;
};

TEST_F(RunnerTest, ADragGivesTheActionOfTheFirstRowThatFits) {
    // The band reaches to 20 inclusive: (20, 20) does nothing while (21, 0) steps right. Outside
    // it the angle decides: (25, -24), about 44 degrees, is a lane step and (30, 40), about 53, is
    // a jump. Near the vertical the table is not symmetric: at about 89.2 degrees (0.4, 30) still
    // jumps, but its three mirror images and the exact verticals do nothing.
    const Drag drags[] = {
        {10, 15, Act::none},    {20, 20, Act::none},     {-20, -20, Act::none},   // inside the band
        {30, 10, Act::right},   {30, 40, Act::jump},     {30, -40, Act::roll},    // leaves it sideways
        {-30, 10, Act::left},   {-30, 40, Act::jump},    {-30, -40, Act::roll},   //
        {25, -24, Act::right},  {-25, 24, Act::left},    {21, 0, Act::right},     // flatter than 45°
        {5, 30, Act::jump},     {-5, 30, Act::jump},     {5, -30, Act::roll},     // leaves it vertically
        {-5, -30, Act::roll},   {0.4f, 30, Act::jump},   {-0.4f, 30, Act::none},  // steeper than 89°
        {0.4f, -30, Act::none}, {-0.4f, -30, Act::none}, {0, 30, Act::none},      //
        {0, -30, Act::none},
    };
    for (const Drag& d : drags) {
        SCOPED_TRACE(testing::Message() << "drag " << d.dx << ", " << d.dy);
        // Each row needs the middle lane and the ground again. After a step to the right, for
        // example, the next step right would be refused at the bound.
        Settle();
        Snapshot before = Take();
        // The press gets a frame of its own, so its position is known before the drag is measured
        // from it.
        Input::QueuePointerDown(kFrom);
        game.Step();
        Input::QueuePointerMove(kFrom + glm::vec2(d.dx, d.dy));
        game.Step();
        EXPECT_STREQ(Name(Since(before)), Name(d.act));
        // Releasing ends the gesture, so the next row's press can arm a new one.
        Input::QueuePointerUp(kFrom + glm::vec2(d.dx, d.dy));
        game.Step();
    }
}

TEST_F(RunnerTest, AGestureActsOnceAndStaysArmedUntilItFitsOrIsReleased) {
    Settle();
    Snapshot before = Take();
    Input::QueuePointerDown(kFrom);
    game.Step();
    Input::QueuePointerMove(kFrom + glm::vec2(-0.4f, 30));
    // Twenty frames at an angle that fits no row must not use up the gesture.
    game.Step(20);
    EXPECT_STREQ(Name(Since(before)), "none") << "too steep to the left";
    // Offsets count from the press point, giving (-5, 30), about 80 degrees. Measured from the
    // previous position the move would be only 4.6 sideways and stay inside the band.
    Input::QueuePointerMove(kFrom + glm::vec2(-5, 30));
    game.Step();
    EXPECT_STREQ(Name(Since(before)), "jump") << "the same gesture acts once its offsets fit";

    // Puts the runner back while the pointer is still down, so the gesture that has already jumped
    // goes on and stays spent.
    Settle();
    before = Take();
    Input::QueuePointerMove(kFrom + glm::vec2(-200, 0));
    game.Step();
    Input::QueuePointerMove(kFrom + glm::vec2(200, 0));
    game.Step(5);
    EXPECT_STREQ(Name(Since(before)), "none") << "a spent gesture does nothing more";
    Input::QueuePointerUp(kFrom + glm::vec2(200, 0));
    game.Step();

    // Held within the band as long as you like: nothing; released, it is disarmed.
    Input::QueuePointerDown(kFrom);
    game.Step();
    Input::QueuePointerMove(kFrom + glm::vec2(15, -15));
    // Ninety frames at (15, -15), inside the band: waiting alone triggers nothing.
    game.Step(90);
    Input::QueuePointerUp(kFrom + glm::vec2(15, -15));
    game.Step();
    // This move would be a clear step to the right, but no press is active to measure it from.
    Input::QueuePointerMove(kFrom + glm::vec2(300, 0));
    game.Step(3);
    EXPECT_STREQ(Name(Since(before)), "none");

    Input::QueuePointerDown(kFrom);
    game.Step();
    Input::QueuePointerMove(kFrom + glm::vec2(40, 0));
    game.Step();
    // `before` still dates from the last Settle with the wanted lane at 0, so this also shows that
    // nothing in between moved the runner.
    EXPECT_STREQ(Name(Since(before)), "right") << "a new press arms a new gesture";
}

struct Press {
    const char* what;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*queue)();
    Act act;
};

// Keys, the d-pad and the stick, each a press that is let go a frame later.
TEST_F(RunnerTest, KeysAndAGamepadGiveTheSwipeActionsInTheFrameTheyArrive) {
    using B = GamepadButton;
    // The stick rows fix the sensitivity from both sides: a push of 0.6 acts and one of 0.3 does
    // not. Positive LeftY is up.
    const Press presses[] = {
        {"Left", [] { Input::QueueKeyDown(Key::Left); }, Act::left},
        {"A", [] { Input::QueueKeyDown(Key::A); }, Act::left},
        {"DpadLeft", [] { Gamepad::QueueButtonDown(B::DpadLeft); }, Act::left},
        {"stick left", [] { Gamepad::QueueAxis(GamepadAxis::LeftX, -0.9f); }, Act::left},
        {"Right", [] { Input::QueueKeyDown(Key::Right); }, Act::right},
        {"D", [] { Input::QueueKeyDown(Key::D); }, Act::right},
        {"DpadRight", [] { Gamepad::QueueButtonDown(B::DpadRight); }, Act::right},
        {"stick right", [] { Gamepad::QueueAxis(GamepadAxis::LeftX, 0.6f); }, Act::right},
        {"Up", [] { Input::QueueKeyDown(Key::Up); }, Act::jump},
        {"W", [] { Input::QueueKeyDown(Key::W); }, Act::jump},
        {"DpadUp", [] { Gamepad::QueueButtonDown(B::DpadUp); }, Act::jump},
        {"stick up", [] { Gamepad::QueueAxis(GamepadAxis::LeftY, 1); }, Act::jump},
        {"Down", [] { Input::QueueKeyDown(Key::Down); }, Act::roll},
        {"S", [] { Input::QueueKeyDown(Key::S); }, Act::roll},
        {"DpadDown", [] { Gamepad::QueueButtonDown(B::DpadDown); }, Act::roll},
        {"stick down", [] { Gamepad::QueueAxis(GamepadAxis::LeftY, -0.7f); }, Act::roll},
        {"stick barely pushed", [] { Gamepad::QueueAxis(GamepadAxis::LeftX, 0.3f); }, Act::none},
        {"Space", [] { Input::QueueKeyDown(Key::Space); }, Act::none},
    };
    for (const Press& p : presses) {
        SCOPED_TRACE(p.what);
        Settle();
        Snapshot before = Take();
        p.queue();
        // One frame only: an action that came a frame late would fail the check below.
        game.Step();
        EXPECT_STREQ(Name(Since(before)), Name(p.act));
        // Held on, it does not repeat.
        Snapshot held = Take();
        // The input is still held during these ten frames. The second snapshot was taken after the
        // action, so a roll still playing is not counted as a new one.
        game.Step(10);
        EXPECT_STREQ(Name(Since(held)), "none");
        // Lets go of what the row pressed, so the next row starts with nothing held.
        Input::Reset();
    }
}

TEST_F(RunnerTest, TheStickActsOncePerFlickAlongItsStrongerAxis) {
    Settle();
    Snapshot before = Take();
    // Both axes are past the push threshold. The larger one, 0.8 against 0.6, picks the step to
    // the right, and the smaller must not add a jump.
    Gamepad::QueueAxis(GamepadAxis::LeftX, 0.8f);
    Gamepad::QueueAxis(GamepadAxis::LeftY, 0.6f);
    game.Step();
    EXPECT_STREQ(Name(Since(before)), "right") << "a diagonal is one action";
    // LeftY is still at 0.6 and now the stronger axis, yet the flick is spent until the stick is
    // let go.
    Gamepad::QueueAxis(GamepadAxis::LeftX, 0.4f);  // eased off, still past letting go
    game.Step();
    Gamepad::QueueAxis(GamepadAxis::LeftX, 0.9f);
    game.Step();
    EXPECT_FLOAT_EQ(runner->wantedPosition.x, 1.4f);
    Gamepad::QueueAxis(GamepadAxis::LeftX, 0);
    Gamepad::QueueAxis(GamepadAxis::LeftY, 0);
    game.Step();
    Gamepad::QueueAxis(GamepadAxis::LeftX, -1);
    game.Step();
    // One lane of 1.4 back from the right lane gives 0.
    EXPECT_FLOAT_EQ(runner->wantedPosition.x, 0) << "let go and pushed again, it acts again";
    // Unplugging counts as letting go. Without that, the same value of -1 would look like a stick
    // still held and the last step to -1.4 would not happen.
    Gamepad::QueueReleaseAll();  // unplugged while pushed
    game.Step();
    Gamepad::QueueAxis(GamepadAxis::LeftX, -1);
    game.Step();
    EXPECT_FLOAT_EQ(runner->wantedPosition.x, -1.4f);
}

TEST_F(RunnerTest, LanesStepByTheLaneWidthAndStopAtTheBounds) {
    Settle();
    // The bounds count lanes from the middle, so with a lane width of 1.4 the wanted x can be
    // -1.4, 0 or 1.4.
    ASSERT_EQ(runner->maxLeftRoad, -1);
    ASSERT_EQ(runner->maxRightRoad, 1);
    runner->Right();
    EXPECT_FLOAT_EQ(runner->wantedPosition.x, 1.4f);
    EXPECT_EQ(State(), "JumpRight");
    // The runner keeps its own state beside the animator's, and the two are checked separately.
    // The leading :: picks the global enum.
    EXPECT_EQ(runner->animState, ::AnimState::right);
    // Time for both the glide and the clip to finish. The runner has to be back in Run, or the
    // refused step below could not be told from an accepted one.
    game.StepSeconds(1.5f);
    EXPECT_NEAR(Position().x, 1.4f, 0.05f) << "the runner glides into the lane";
    ASSERT_EQ(State(), "Run");
    runner->Right();
    EXPECT_FLOAT_EQ(runner->wantedPosition.x, 1.4f) << "past the right bound";
    EXPECT_EQ(State(), "Run") << "a refused step plays nothing";
    EXPECT_EQ(runner->animState, ::AnimState::run);

    // Two steps in the same frame add up, 1.4 to 0 to -1.4, because each works on the wanted lane
    // and does not wait for the body.
    runner->Left();
    runner->Left();
    EXPECT_FLOAT_EQ(runner->wantedPosition.x, -1.4f);
    EXPECT_EQ(State(), "JumpLeft");
    // The clip is over by now but the glide is not, which is why the position is still changing
    // below.
    game.StepSeconds(0.5f);
    runner->Left();
    EXPECT_FLOAT_EQ(runner->wantedPosition.x, -1.4f) << "three lanes";
    EXPECT_EQ(State(), "Run");
    float xBefore = Position().x;
    game.StepSeconds(0.1f);
    EXPECT_LT(Position().x, xBefore) << "still gliding left";
    EXPECT_GT(Position().x, -1.4f);
}

TEST_F(RunnerTest, ASecondJumpInTheAirIsRefusedAndTheLandingEndsTheJump) {
    Settle();
    runner->Jump();
    EXPECT_EQ(State(), "JumpStart");
    // The push is set during the call itself, before any physics step, so the full 6.5 can be
    // read.
    EXPECT_FLOAT_EQ(Body().Velocity().y, 6.5f);
    // After 0.3 seconds the runner is about 1.5 units up: 6.5 * 0.3 less half of 9.81 * 0.09. The
    // assert on y makes sure the second jump is really tried in the air.
    game.StepSeconds(0.3f);
    float vy = Body().Velocity().y;
    float y = Position().y;
    ASSERT_GT(y, 0.5f);
    runner->Jump();
    // The refused jump is still counted and still switches to the loop animation. Only the push is
    // left out.
    EXPECT_EQ(runner->jumpCounter, 2);
    EXPECT_EQ(runner->animState, ::AnimState::jumpLoop);
    EXPECT_FLOAT_EQ(Body().Velocity().y, vy) << "no second push in the air";
    EXPECT_EQ(State(), "JumpLoop");
    // The counter falls back to 0 on landing. The flight takes about 1.3 seconds, or 80 frames, so
    // 120 leaves room.
    ASSERT_TRUE(game.StepUntil([&] { return runner->jumpCounter == 0; }, 120)) << "lands";
    EXPECT_EQ(State(), "JumpEnd");
    game.StepSeconds(0.4f);
    EXPECT_EQ(State(), "Run");
    EXPECT_NEAR(Position().y, 0, 0.05f);
    runner->Jump();
    EXPECT_EQ(State(), "JumpStart") << "on the ground again, it jumps";
}

TEST_F(RunnerTest, LandingAfterALaneChangeOrARollInTheAirPlaysNoJumpEnd) {
    for (bool roll : {false, true}) {
        SCOPED_TRACE(roll ? "roll" : "lane change");
        Settle();
        runner->Jump();
        game.StepSeconds(0.15f);
        if (roll) {
            runner->Roll();
            EXPECT_EQ(State(), "Roll");
            // The limit works out at 6.5 - 1.47 - 5, about 0.03. Gravity alone would leave about
            // 5.03, so the roll must have taken off roughly 5 or more.
            EXPECT_LT(Body().Velocity().y, 6.5f - 0.15f * 9.81f - 5.0f) << "a roll in the air pushes down";
        } else {
            runner->Right();
            // The lane change replaces the jump state, so the landing finds no jump to finish.
            EXPECT_EQ(runner->animState, ::AnimState::right);
        }
        // Landing resets the counter in both cases, even though its animation is skipped.
        // Otherwise the next jump would be refused.
        ASSERT_TRUE(game.StepUntil([&] { return runner->jumpCounter == 0; }, 120));
        EXPECT_NE(State(), "JumpEnd");
    }
}

TEST_F(RunnerTest, AnObstacleKillsTheRunnerExactlyOnce) {
    Settle();
    SceneObject* barrier = PutObstacle(3);
    ASSERT_TRUE(game.StepUntil([] { return StaticParams::isGameOver; }, 120));
    EXPECT_TRUE(barrier->ActiveSelf()) << "it stays on the road";
    EXPECT_FALSE(Anim().GetBool("run"));
    // Death clears the "run" parameter at once, but the animator changes state only when it is
    // next updated.
    game.Step();
    EXPECT_EQ(State(), "Fall");
    float z = Position().z;
    game.StepSeconds(1);
    EXPECT_NEAR(Position().z, z, 0.01f) << "a dead runner does not move on";

    // Another obstacle runs into it while it is down: nothing happens again.
    float fallAt = Anim().NormalizedTime();
    // Takes the first barrier out of contact, so that whatever happens next comes from the second
    // one.
    barrier->SetActive(false);
    SceneObject* second = PutObstacle(0.3f);
    game.Step(5);
    EXPECT_EQ(State(), "Fall");
    // Started over, the fall would be only five frames old, far behind the time read after more
    // than a second of falling.
    EXPECT_GT(Anim().NormalizedTime(), fallAt) << "the fall is not started over";
    EXPECT_TRUE(second->ActiveSelf());
    EXPECT_TRUE(StaticParams::isGameOver);
}

TEST_F(RunnerTest, AnInvulnerableRunnerHidesWhatItHitsAndRunsOn) {
    Settle();
    runner->SetGod(true);
    SceneObject* barrier = PutObstacle(3);
    game.StepSeconds(1);
    EXPECT_FALSE(barrier->ActiveSelf());
    EXPECT_FALSE(StaticParams::isGameOver);
    EXPECT_GT(Position().z, barrier->Position().z + 2);
    // PutObstacle registered the barrier with the start section, so that section's list is where
    // the hidden barrier must be noted.
    auto& hidden = Controller::startPlatform->list_hiddenElements;
    EXPECT_TRUE(std::any_of(hidden.begin(), hidden.end(), [&](auto& o) { return o.Get() == barrier; }))
        << "back when its section comes round";
}

TEST_F(RunnerTest, TheReviveStandsTheRunnerUpAndClearsTheObstaclesWithin15) {
    Settle();
    // Dying in the right lane lets the end of the test tell a kept lane from a reset to the
    // middle.
    runner->Right();
    game.StepSeconds(0.8f);
    SceneObject* killer = PutObstacle(2, 1.4f);
    ASSERT_TRUE(game.StepUntil([] { return StaticParams::isGameOver; }, 120));
    SceneObject* near = PutObstacle(10, 0);
    // The clearing measures a straight distance and not just the way ahead. From x 1.4 this
    // barrier is 2.8 aside and 14 ahead, about 14.3 away, so it lies just inside the 15.
    SceneObject* edge = PutObstacle(14, -1.4f);
    SceneObject* far = PutObstacle(25, 1.4f);
    game.StepSeconds(1);

    // Alive is a routine spread over many frames, so the checks that follow sample it at points in
    // time.
    runner->StartRoutine(runner->Alive());
    game.Step();
    EXPECT_EQ(State(), "standUpFromBack");
    game.StepSeconds(1.4f);
    EXPECT_TRUE(StaticParams::isGameOver) << "still standing up";
    EXPECT_TRUE(killer->ActiveSelf());
    // The stand-up is bracketed here: still down after about 1.42 seconds, running again by about
    // 1.57.
    game.StepSeconds(0.15f);
    EXPECT_FALSE(StaticParams::isGameOver);
    EXPECT_TRUE(Anim().GetBool("run"));
    // The obstacles go only after the run has resumed, so the clearing gets its own quarter of a
    // second.
    game.StepSeconds(0.25f);
    EXPECT_FALSE(killer->ActiveSelf());
    EXPECT_FALSE(near->ActiveSelf());
    EXPECT_FALSE(edge->ActiveSelf());
    EXPECT_TRUE(far->ActiveSelf()) << "beyond the radius";
    // The collider and its behaviour exist only for the clearing and must both be gone, or the
    // runner would keep them for the rest of the run.
    EXPECT_EQ(runner->Object().GetBehaviour<SphereCollider>(), nullptr) << "the clearing is over";
    EXPECT_EQ(runner->Object().GetBehaviour<OnPlayerAlive>(), nullptr);
    EXPECT_FLOAT_EQ(runner->wantedPosition.x, 1.4f) << "it runs on in the lane it died in";
    float z = Position().z;
    game.StepSeconds(0.5f);
    EXPECT_GT(Position().z, z + 3);
}

class RunnerDebugKeyTest : public RunnerFixture {
  protected:
    // Settings have to be handed over when the harness is built, before SetUp loads the scene, so
    // the debug keys need a fixture of their own.
    RunnerDebugKeyTest() : RunnerFixture(GameOptions{.settings = {{"debug.keys", "true"}}}) {}
};

TEST_F(RunnerTest, QDoesNothingWithoutTheDebugKeys) {
    // The same game-over state as in the test with the debug keys on, so the setting is the only
    // difference between the two.
    StaticParams::isGameOver = true;
    game.TapKey(Key::Q);
    EXPECT_FALSE(runner->_god);
}

TEST_F(RunnerDebugKeyTest, QMakesTheRunnerInvulnerableEvenDuringAGameOver) {
    StaticParams::isGameOver = true;
    game.TapKey(Key::Q);
    EXPECT_TRUE(runner->_god);
    // The colour tags are part of the logged text and have to match as well.
    EXPECT_TRUE(game.log.Has("<color=red>god.Q</color>", LogType::Log));
}

}  // namespace
