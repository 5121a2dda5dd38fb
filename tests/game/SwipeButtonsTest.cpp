// The on-screen swipe buttons from their template on the real in-run panel: each button steers the
// runner through its actions, Down does nothing, a hidden or disabled controller ignores its buttons,
// toggling it never doubles a click, and the buttons keep to the screen's bottom edges.
#include <gtest/gtest.h>

#include "game/ui/UISwipeButtonsController.h"
#include "platform/ui/Button.h"
#include "platform/ui/UIRect.h"
#include "tests/game/RunnerFixture.h"

using namespace platform;
using Game::Scripts::UI::UISwipeButtonsController;
using testing_support::GameOptions;
using testing_support::RunnerFixture;

namespace {

// Gives each test the live button panel and its controller, already bound to the runner. The
// checks in SetUp are fatal and googletest then skips the test body, so tests use both pointers
// without checking them.
class SwipeButtonsTest : public RunnerFixture {
  protected:
    // The options pass through to the base because the screen size must be fixed before the game
    // is built.
    explicit SwipeButtonsTest(GameOptions options = {}) : RunnerFixture(std::move(options)) {}

    // The template where the in-run panel holds it, in place of the panel's own.
    void SetUp() override {
        RunnerFixture::SetUp();
        // A failed ASSERT in the base leaves only the base's SetUp, so it has to be asked about
        // here before the scene is used.
        if (HasFatalFailure()) return;
        SceneObject* panel = Helpers::Find("PanelInGame");
        ASSERT_NE(panel, nullptr);
        if (SceneObject* old = panel->FindChild("SwipeButtons")) {
            // An existing panel that already has the left button is kept; one without it makes way
            // for the template.
            if (!old->FindChild("ButtonSwipeLeft")) Objects::Destroy(old);
        }
        // Looks for the inner button and not just the panel, so an old panel handed to Destroy
        // above does not count even if it is still attached.
        if (!panel->FindChild("SwipeButtons/ButtonSwipeLeft")) {
            SceneObject* source = Resources::Get().LoadTemplate("UI/Game/SwipeButtons");
            ASSERT_NE(source, nullptr);
            buttons = Objects::Instantiate(*source, panel);
        } else {
            buttons = panel->FindChild("SwipeButtons");
        }
        controller = buttons->GetBehaviour<UISwipeButtonsController>();
        ASSERT_NE(controller, nullptr);
        controller->Init(runner);
        Settle();
    }

    SceneObject* buttons = nullptr;
    UISwipeButtonsController* controller = nullptr;
};

TEST_F(SwipeButtonsTest, EachButtonSteersTheRunnerAndDownDoesNothing) {
    game.Click("ButtonSwipeLeft");
    // One lane is 1.4 wide: left goes from 0 to -1.4 and right returns to 0. The wanted position
    // is checked rather than the actual one, so the test need not wait for the move.
    EXPECT_FLOAT_EQ(runner->wantedPosition.x, -1.4f);
    game.Click("ButtonSwipeRight");
    EXPECT_FLOAT_EQ(runner->wantedPosition.x, 0);
    game.Click("ButtonSwipeUp");
    EXPECT_EQ(runner->jumpCounter, 1);
    EXPECT_EQ(State(), "JumpStart");
    // The counter drops back to 0 when the jump is over; the half second after it lets the landing
    // animation return to Run, the state the Down check starts from.
    ASSERT_TRUE(game.StepUntil([&] { return runner->jumpCounter == 0; }, 120));
    game.StepSeconds(0.5f);
    ASSERT_EQ(State(), "Run");

    glm::vec3 velocity = Body().Velocity();
    game.Click("ButtonSwipeDown");
    EXPECT_EQ(State(), "Run") << "no roll from a button";
    EXPECT_EQ(runner->animState, ::AnimState::run);
    EXPECT_FLOAT_EQ(runner->wantedPosition.x, 0);
    EXPECT_EQ(runner->jumpCounter, 0);
    EXPECT_NEAR(Body().Velocity().y, velocity.y, 0.01f);
}

TEST_F(SwipeButtonsTest, TogglingTheControllerNeverDeliversAClickTwice) {
    runner->maxRightRoad = 100;  // so that a doubled click would show as two lanes
    // Both ways of switching are covered, the object's with a frame between and the controller's
    // without. If switching on added a second subscription, the single click below would move the
    // runner 2.8 or more.
    for (int i = 0; i < 3; ++i) {
        buttons->SetActive(false);
        game.Step();
        buttons->SetActive(true);
        game.Step();
        controller->SetEnabled(false);
        controller->SetEnabled(true);
    }
    game.Click("ButtonSwipeRight");
    EXPECT_FLOAT_EQ(runner->wantedPosition.x, 1.4f);

    controller->SetEnabled(false);
    game.Click("ButtonSwipeRight");
    EXPECT_FLOAT_EQ(runner->wantedPosition.x, 1.4f) << "a disabled controller ignores its buttons";
    controller->SetEnabled(true);
    game.Click("ButtonSwipeRight");
    // One lane from 1.4, not two: the click ignored while disabled is dropped and not delivered
    // later.
    EXPECT_FLOAT_EQ(runner->wantedPosition.x, 2.8f);
}

TEST_F(SwipeButtonsTest, ClicksReachTheRunnerDuringAGameOverButNotBeforeOneIsHandedOver) {
    StaticParams::isGameOver = true;
    game.Click("ButtonSwipeLeft");
    EXPECT_FLOAT_EQ(runner->wantedPosition.x, -1.4f)
        << "the buttons leave the game over to the runner's callers";

    // Takes the runner away again; the next click must leave it at -1.4 and log no error.
    controller->Init(nullptr);
    game.Click("ButtonSwipeRight");
    EXPECT_FLOAT_EQ(runner->wantedPosition.x, -1.4f);
    EXPECT_EQ(game.Errors(), std::vector<std::string>{});
}

struct Screen {
    int width, height;
};

GameOptions OnScreen(Screen screen) {
    GameOptions options;
    options.screenWidth = screen.width;
    options.screenHeight = screen.height;
    return options;
}

class SwipeButtonsLayoutTest : public SwipeButtonsTest, public ::testing::WithParamInterface<Screen> {
  protected:
    // GetParam is static in googletest and already set when the fixture is constructed, so it can
    // be used to choose the base's options.
    SwipeButtonsLayoutTest() : SwipeButtonsTest(OnScreen(GetParam())) {}
};

TEST_P(SwipeButtonsLayoutTest, ButtonsSitAtTheBottomEdgesClearOfTheMiddleThird) {
    Screen screen = GetParam();
    game.Step();
    // At 1280 wide a button must end by about 426.7 or begin at about 853.3 or later.
    float third = screen.width / 3.0f;
    for (const char* name : {"ButtonSwipeLeft", "ButtonSwipeRight", "ButtonSwipeDown", "ButtonSwipeUp"}) {
        SCOPED_TRACE(name);
        SceneObject* button = buttons->FindChild(name);
        ASSERT_NE(button, nullptr);
        Rect r = button->GetBehaviour<UIRect>()->ScreenRect();
        // The least height scales with the screen: 48 pixels at 720 high, 32 at 480.
        EXPECT_GE(r.height, 48 * screen.height / 720.0f);
        EXPECT_GE(r.x, 0);
        EXPECT_LE(r.XMax(), screen.width);
        EXPECT_GE(r.y, 0);
        // Screen y grows upwards here, so the top edge must stay below a quarter of the height:
        // 180 at 720, 120 at 480.
        EXPECT_LT(r.YMax(), screen.height / 4.0f) << "at the bottom";
        EXPECT_TRUE(r.XMax() <= third || r.x >= 2 * third) << "clear of the middle third";
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, SwipeButtonsLayoutTest,
                         ::testing::Values(Screen{1280, 720}, Screen{800, 480}), [](const auto& info) {
                             // Names each case by its size, such as 1280x720; googletest accepts
                             // just letters, digits and underscores in such names.
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
