// The immediate-mode button, as the in-game "Console" button uses it from a draw step.
#include <gtest/gtest.h>

#include "platform/ui/Gui.h"
#include "tests/ui/UITestSupport.h"

using namespace platform;
using namespace ui_test;

namespace {

// Issues one button and one label in each draw step and counts the steps in which the button
// reports a click.
class ConsoleButton : public Behaviour {
  public:
    int clicks = 0;
    void OnDraw() override {
        GuiStyle style;
        style.fontSize = 30;
        if (Gui::Button({20, 20, 200, 80}, "Console", style)) ++clicks;  // from the top left
        Gui::Label({20, 110, 400, 30}, "fps 60");
    }
};

}  // namespace

TEST(Gui, ButtonReportsAClickAndIsRecordedForDrawing) {
    UIEngine t;
    ConsoleButton* console = Objects::Create("Console")->AddBehaviour<ConsoleButton>();
    t.Frames(1);

    auto commands = t.UI().BuildDrawList().gui;
    ASSERT_EQ(commands.size(), 2u) << "kept until the next frame, for the front end";
    EXPECT_EQ(commands[0].kind, GuiCommandKind::Button);
    EXPECT_EQ(commands[0].text, "Console");
    EXPECT_EQ(commands[0].fontSize, 30);
    EXPECT_EQ(commands[0].rect, Rect(20, 20, 200, 80));
    // The button's lower edge is 20 + 80 = 100 below the top, so in screen coordinates it covers y
    // from 620 to 700.
    EXPECT_EQ(commands[0].screenRect, Rect(20, 720 - 100, 200, 80)) << "y measured down from the top";
    EXPECT_EQ(commands[1].kind, GuiCommandKind::Label);
    EXPECT_EQ(commands[1].fontSize, GuiStyle::kDefaultFontSize);

    // Measured from the top, y = 60 would be inside the button. Pointer positions count from the
    // bottom, where the same spot is 720 - 60 = 660.
    t.Click({100, 60});  // the same spot measured from the bottom: not the button
    EXPECT_EQ(console->clicks, 0);
    t.Click({100, 660});
    EXPECT_EQ(console->clicks, 1);

    Input::QueuePointerDown({100, 660});
    t.Frames(1);
    // The pointer is still down on the button, and the recorded command says so, which lets the
    // front end draw it pressed.
    EXPECT_TRUE(t.UI().BuildDrawList().gui[0].pressed);
    Input::QueuePointerMove({600, 300});
    t.Frames(1);
    Input::QueuePointerUp({600, 300});
    t.Frames(1);
    EXPECT_EQ(console->clicks, 1) << "released outside: no click";

    Input::QueuePointerDown({600, 300});
    t.Frames(1);
    Input::QueuePointerMove({100, 660});
    t.Frames(1);
    Input::QueuePointerUp({100, 660});
    t.Frames(1);
    EXPECT_EQ(console->clicks, 1) << "pressed outside: no click";

    // Both events are queued before a single frame runs, so the press and the release have to be
    // handled in the same step.
    Input::QueuePointerDown({100, 660});
    Input::QueuePointerUp({100, 660});
    t.Frames(1);
    EXPECT_EQ(console->clicks, 2) << "a tap within one frame counts";
}

TEST(Gui, ButtonShadowsTheUIUnderIt) {
    UIEngine t;
    Canvas* canvas = MakeCanvas("Menu");
    CountedButton under;
    // Covers x 0 to 400 and y 600 to 720, all round the console button's 20 to 220 and 620 to 700.
    // So (100, 660) hits both and (300, 610) only this one.
    MakeButton(under, &canvas->Object(), "Under", {0, 600}, {400, 120});
    ConsoleButton* console = Objects::Create("Console")->AddBehaviour<ConsoleButton>();
    t.Frames(1);
    t.Click({100, 660});
    EXPECT_EQ(console->clicks, 1);
    EXPECT_EQ(under.clicks, 0);
    EXPECT_TRUE(t.UI().IsPointerOverUI());
    t.Click({300, 610});
    EXPECT_EQ(under.clicks, 1) << "beside the immediate-mode button the UI under it still works";
}
