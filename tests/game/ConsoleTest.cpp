// The in-game log console: what it captures, collapse, the length limit, clearing, its button.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/debug/CustomConsole.h"
#include "platform/core/Log.h"
#include "platform/core/Objects.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"
#include "tests/game/GameHarness.h"

using namespace platform;
using Scripts_Orvane::Debuging::CustomConsole;
using testing_support::GameHarness;
using testing_support::GameOptions;

namespace {

// Drives the log console through the platform log and compares three things it keeps: the list of
// messages, the text being built, and the label on screen. Each test starts the game, adds the
// console afterwards and then logs its own lines. The label is read straight after logging,
// without a frame in between, so capture has to be immediate. The fixed screen size matters to the
// button test, which works out its tap points from the same width and height.
GameOptions Screen() {
    GameOptions options;
    options.assets = testing_support::RealResourcesWithScenes();
    options.screenWidth = 1260;
    options.screenHeight = 630;
    return options;
}

// A console added once the start-up lines are logged, so it shows only what a test logs.
CustomConsole* AddConsole(GameHarness& game) {
    // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and this
    // function must return the console.
    EXPECT_TRUE(game.Start("Empty"));
    game.Step(3);
    return Objects::Create("Console")->AddBehaviour<CustomConsole>();
}

const std::string& Shown(const CustomConsole* console) {
    // A reference to the live label text: it changes with later log calls, so compare it at once
    // or copy it.
    return console->_textUi->text;
}

size_t Count(const std::string& s, const std::string& part) {
    size_t n = 0;
    for (size_t at = s.find(part); at != std::string::npos; at = s.find(part, at + 1))
        ++n;
    return n;
}

}  // namespace

TEST(CustomConsole, DefaultFilterIgnoresErrorsAndShowsWarningsInYellow) {
    GameHarness game(Screen());
    CustomConsole* console = AddConsole(game);
    Log::Error("broken");
    Log::Warning("careful");
    Log::Exception("thrown", "at Somewhere");
    EXPECT_EQ(Shown(console),
              "<color=yellow>【WARNING】: \ncareful</color>\n\n"
              "<color=red>【EXCEPTION】: \nthrown</color>\nat Somewhere\n");
    // The error is missing from the list as well as from the label: it was filtered on arrival,
    // not merely hidden.
    EXPECT_EQ(console->_logs.size(), 2u);
}

TEST(CustomConsole, CollapseShowsRepeatsOnceUntilSwitchedOff) {
    GameHarness game(Screen());
    CustomConsole* console = AddConsole(game);
    EXPECT_TRUE(console->Collapse()) << "collapse starts on";
    for (int i = 0; i < 3; ++i)
        Log::Info("same line");
    EXPECT_EQ(Count(Shown(console), "same line"), 1u);
    // Collapsing affects only the text; the list still holds all three, which is what allows the
    // repeats to return later.
    EXPECT_EQ(console->_logs.size(), 3u);

    auto* toggle = console->Object().FindChild("Canvas/Panel/CollapseTogle")->GetBehaviour<Toggle>();
    ASSERT_NE(toggle, nullptr);
    EXPECT_TRUE(toggle->isOn);
    toggle->SetIsOn(false);
    EXPECT_FALSE(console->Collapse());
    EXPECT_EQ(Count(Shown(console), "same line"), 1u) << "the rebuilt text shows with the next line";
    Log::Info("same line");
    // The three stored lines plus this new one.
    EXPECT_EQ(Count(Shown(console), "same line"), 4u);
}

TEST(CustomConsole, PastTheLimitTheFirstCharactersGoButTheListKeepsEverything) {
    GameHarness game(Screen());
    CustomConsole* console = AddConsole(game);
    // With collapse on, the second identical line would add no text and the loop below would stop
    // too early.
    console->SetCollapse(false);
    auto characters = [](const std::string& s) {
        // Counts UTF-8 characters by skipping continuation bytes (10xxxxxx), so a bracket such as
        // 【 counts as one and not three.
        return size_t(std::count_if(s.begin(), s.end(),
                                    [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
    };
    const std::string line(100, 'x');  // an entry: "【LOG】: " and a break (8 characters), 100, two breaks
    std::string before;
    size_t logged = 0;
    // Logs until the text stops growing, leaving in `before` the text just ahead of the trim. At
    // 110 characters an entry, 127 entries make 13970; the 128th makes 14080, passes 14000, and
    // losing 5000 leaves 9080. The cap of 1000 ends the loop if no trim ever comes.
    do {
        before = console->_builder;
        Log::Info(line);
        ASSERT_LT(++logged, 1000u);
    } while (console->_builder.size() > before.size());
    EXPECT_LE(characters(before), 14000u);
    EXPECT_GT(characters(before) + 110, 14000u) << "trimmed by the message that passed the limit";
    EXPECT_EQ(characters(Shown(console)), characters(before) + 110 - 5000);
    EXPECT_EQ(console->_logs.size(), logged) << "the list keeps every message";
    // The cut is made at the front, so the newest entry survives whole: 100 characters and two
    // breaks.
    EXPECT_EQ(Shown(console).substr(Shown(console).size() - 102), line + "\n\n");
}

TEST(CustomConsole, ClearEmptiesTheLabelAtOnce) {
    GameHarness game(Screen());
    CustomConsole* console = AddConsole(game);
    Log::Info("something");
    // Raises the click event directly, so the overlay need not be showing.
    console->Object().FindChild("Canvas/Panel/ClearButton")->GetBehaviour<Button>()->onClick.Raise();
    EXPECT_EQ(Shown(console), "");
    EXPECT_TRUE(console->_logs.empty());
}

TEST(CustomConsole, TheConsoleButtonShowsAndHidesTheOverlay) {
    GameHarness game(Screen());
    CustomConsole* console = AddConsole(game);
    SceneObject* canvas = console->Object().FindChild("Canvas");
    ASSERT_NE(canvas, nullptr);
    game.Step();
    EXPECT_FALSE(canvas->ActiveSelf()) << "hidden while Show is off";
    // The button: x 40%..50% of the width, y 1%..7% of the height from the top.
    glm::vec2 onButton(0.45f * 1260, 630 - 0.04f * 630);
    // The tap lands at (567, 604.8): y is counted from the bottom of the screen, hence the
    // subtraction from 630.
    game.Tap(onButton);
    EXPECT_TRUE(console->Show);
    EXPECT_TRUE(canvas->ActiveSelf());
    glm::vec2 offButton(0.6f * 1260, 630 - 0.04f * 630);
    // Same height, but x = 756 lies beyond the button's right edge at 630.
    game.Tap(offButton);
    EXPECT_TRUE(console->Show) << "a press beside the button changes nothing";
}

TEST(CustomConsole, DestroyingTheConsoleTakesItsObjectAndStopsCapturing) {
    GameHarness game(Screen());
    CustomConsole* console = AddConsole(game);
    ObjectRef object(&console->Object());
    Objects::Destroy(console);
    // Destroying only the behaviour must take its object too, and without waiting for a frame. The
    // raw console pointer is no longer usable from here.
    EXPECT_FALSE(object);
    Log::Info("nobody listens");  // must not reach the destroyed console
    game.Step();
}
