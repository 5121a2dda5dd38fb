// Pausing a run of the real game scene: P, the HUD's button and a lost focus stop game time behind
// the pause panel; resuming counts 3-2-1 in real time; keys pressed meanwhile do nothing; nothing
// pauses in the shop; and a paused run can go back to the shop.
#include <gtest/gtest.h>

#include "game/audio/SoundMusicController.h"
#include "game/flow/Controller.h"
#include "game/flow/Helpers.h"
#include "game/runner/PlayerMoveVer3.h"
#include "game/state/StaticParams.h"
#include "game/ui/PauseController.h"
#include "platform/core/Time.h"
#include "platform/device/Device.h"
#include "platform/store/StoredValues.h"
#include "platform/ui/Text.h"
#include "tests/game/RunByHand.h"

using namespace platform;
using testing_support::GameHarness;
using testing_support::StartRunByHand;

namespace {

// Gives false for a missing object as well as for one hidden itself or through a parent. A
// negative check therefore passes on a misspelt name too; the positive checks on the same names
// guard against that.
bool Shown(const char* name) {
    SceneObject* o = Helpers::Find(name);
    return o && o->ActiveInHierarchy();
}

// The object itself must exist, since the result of the search is used unchecked; only a missing
// Text gives an empty string.
std::string CountShown() {
    auto* t = Helpers::Find("TextPauseCountdown")->GetBehaviour<Text>();
    return t ? t->text : "";
}

class PauseTest : public ::testing::Test {
  protected:
    void SetUp() override {
        runner = StartRunByHand(game);
        // A fatal failure in SetUp makes the test framework skip the test body, which is why the
        // tests use runner without checking it again.
        ASSERT_NE(runner, nullptr);
    }
    GameHarness game;
    PlayerMoveVer3* runner = nullptr;
};

TEST_F(PauseTest, EachWayOfPausingStopsTheRunUntilTheCountEnds) {
    struct Way {
        const char* name;
        std::function<void(GameHarness&)> pause;
    };
    const Way ways[] = {
        {"P", [](GameHarness& g) { g.TapKey(Key::P); }},
        {"the HUD's button", [](GameHarness& g) { g.Click("ButtonPause"); }},
        {"a lost focus",
         [](GameHarness& g) {
             // Each change of focus gets a step of its own, so that the game sees the loss and the
             // return as two separate events.
             g.engine.SetFocus(false);
             g.Step();
             g.engine.SetFocus(true);  // coming back does not resume by itself
             g.Step();
         }},
    };
    // All three ways share one game, so the second and third also show that a run can be paused
    // again after a complete resume.
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        game.StepSeconds(0.5f);
        way.pause(game);
        ASSERT_TRUE(PauseController::isPaused);
        EXPECT_TRUE(Shown("PanelPause"));
        EXPECT_LT(SoundMusicController::duck, 1.0f) << "the music ducks";
        // Both values are read after the pause has begun and compared exactly later: nothing may
        // be added to them, not even one frame's worth.
        const float score = StaticParams::score;
        const double gameTime = Time::GameTime();
        game.StepSeconds(3);
        EXPECT_EQ(StaticParams::score, score) << "the score stands still";
        EXPECT_EQ(Time::GameTime(), gameTime) << "game time stands still";

        game.Click("ButtonResume");
        EXPECT_FALSE(Shown("PanelPause"));
        EXPECT_TRUE(Shown("PauseCountdown"));
        EXPECT_EQ(CountShown(), "<b>3</b>");
        // The readings come 0, 1.1, 2.1 and 3.1 s after the click. The extra 0.1 s keeps each one
        // clear of the moment the number changes, at 1, 2 and 3 s.
        game.StepSeconds(1.1f);
        EXPECT_EQ(CountShown(), "<b>2</b>");
        game.StepSeconds(1.0f);
        EXPECT_EQ(CountShown(), "<b>1</b>");
        EXPECT_EQ(StaticParams::score, score) << "nothing moves during the count";
        game.StepSeconds(1.0f);
        EXPECT_FALSE(PauseController::isPaused);
        EXPECT_FALSE(Shown("PauseCountdown"));
        EXPECT_EQ(SoundMusicController::duck, 1.0f);
        game.StepSeconds(1);
        // A margin of 5 asks for a run that really moves for the whole second, not for a single
        // frame of score.
        EXPECT_GT(StaticParams::score, score + 5) << "the run goes on";
    }
}

TEST_F(PauseTest, KeysPressedWhilePausedDoNothingAfterTheCount) {
    game.TapKey(Key::P);
    game.Step();  // the panel is laid out
    const float laneX = runner->wantedPosition.x;
    game.TapKey(Key::Left);
    game.TapKey(Key::A);
    game.TapKey(Key::Up);
    game.Click("ButtonResume");
    // 3 s go to the count and the remaining half second is run time, in which a key press kept
    // from the pause would have moved or lifted the runner.
    game.StepSeconds(3.5f);
    ASSERT_FALSE(PauseController::isPaused);
    EXPECT_EQ(runner->wantedPosition.x, laneX);
    EXPECT_EQ(runner->jumpCounter, 0);
}

TEST_F(PauseTest, ALostFocusDuringTheCountGoesBackToThePanel) {
    game.TapKey(Key::P);
    game.Step();  // the panel is laid out
    game.Click("ButtonResume");
    // Halfway through the 3 s count, while it shows 2.
    game.StepSeconds(1.5f);
    game.engine.SetFocus(false);
    game.Step();
    EXPECT_TRUE(PauseController::isPaused);
    EXPECT_TRUE(Shown("PanelPause"));
    EXPECT_FALSE(Shown("PauseCountdown"));
    // Longer than a whole count, so one still running behind the panel would have ended the pause
    // by now. The focus is not given back during this test.
    game.StepSeconds(5);
    EXPECT_TRUE(PauseController::isPaused) << "the count starts again only from the panel";
}

TEST_F(PauseTest, EscapeWhilePausedKeepsItsMeaningAndQuitsNothing) {
    game.TapKey(Key::P);
    game.Step();  // the panel is laid out
    game.TapKey(Key::Escape);
    game.Step();
    EXPECT_FALSE(Device::QuitRequested());
    EXPECT_TRUE(PauseController::isPaused);
}

TEST_F(PauseTest, BackToTheShopEndsTheRunAndKeepsItsBestScore) {
    game.StepSeconds(2);
    game.TapKey(Key::P);
    game.Step();  // the panel is laid out
    // The score is a float and the best score is stored as an integer, so it is cut down the same
    // way here. It is read during the pause, when it can no longer grow before the click.
    const int32_t score = static_cast<int32_t>(StaticParams::score);
    ASSERT_GT(score, 0);
    game.Click("ButtonPauseShop");
    game.Step();
    EXPECT_FALSE(PauseController::isPaused);
    // Leaving for the shop skips the count, so this path has to bring the time scale back to 1 by
    // itself; otherwise the shop and the next run would stand still.
    EXPECT_EQ(Time::Scale(), 1.0f);
    EXPECT_TRUE(StaticParams::isGameOver);
    EXPECT_EQ(Controller::instance->currentGameMenu, GameMenu::shopPlayer);
    EXPECT_FALSE(Shown("PanelPause"));
    EXPECT_FALSE(Shown("PanelInGame"));
    EXPECT_EQ(StoredValues::GetInt("BestScore"), score);
    game.Click("ButtonPlay_players");
    EXPECT_FALSE(StaticParams::isGameOver) << "the next run starts as usual";
}

TEST_F(PauseTest, TheSoundButtonOfThePanelIsTheGamesSoundSwitch) {
    game.TapKey(Key::P);
    game.Step();  // the panel is laid out
    game.Click("ButtonPauseSound");
    EXPECT_FALSE(StaticParams::isSound);
    // The stored value runs opposite to the flag: 1 goes with isSound being false.
    EXPECT_EQ(StoredValues::GetInt("isSound"), 1);
    EXPECT_EQ(Helpers::Find("TextPauseSound")->GetBehaviour<Text>()->text, "Sound: Off");
}

TEST(PauseInShop, NothingPausesOutsideARun) {
    GameHarness game;
    ASSERT_TRUE(game.LoadToShop());
    // Both triggers that pause a run are tried here, the lost focus first and then the key, with
    // the focus still away.
    game.engine.SetFocus(false);
    game.Step();
    game.TapKey(Key::P);
    game.Step();  // the panel is laid out
    EXPECT_FALSE(PauseController::isPaused);
    EXPECT_EQ(Time::Scale(), 1.0f);
    EXPECT_FALSE(Shown("PanelPause"));
}

}  // namespace
