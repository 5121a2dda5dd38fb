// The page's input without a page: the browser's key codes as the desktop's keys, the canvas's pixel
// size and its cap, event positions flipped to the bottom-left origin, and the first finger as the
// pointer while the mouse and other fingers wait.
#include <emscripten/html5.h>
#include <gtest/gtest.h>

#include <string_view>

#include "platform/input/Input.h"
#include "platform/webfront/CanvasSize.h"
#include "platform/webfront/PageInput.h"
#include "platform/webfront/PageKeys.h"

namespace webfront_test {
namespace {

using platform::Input;
using platform::Key;

TEST(PageKeys, EveryCodeNamesTheKeyTheDesktopGivesForThatPlace) {
    struct Case {
        std::string_view code, key;  // the desktop's name of the key, as bindings store it
    };
    const Case cases[] = {
        {"KeyA", "A"},
        {"KeyZ", "Z"},
        {"KeyW", "W"},
        {"Digit0", "0"},
        {"Digit9", "9"},
        {"Numpad5", "5"},
        {"F1", "F1"},
        {"F11", "F11"},
        {"F12", "F12"},
        {"ArrowLeft", "Left"},
        {"ArrowUp", "Up"},
        {"ArrowDown", "Down"},
        {"ArrowRight", "Right"},
        {"Escape", "Escape"},
        {"Space", "Space"},
        {"Enter", "Enter"},
        {"NumpadEnter", "Enter"},
        {"Backspace", "Backspace"},
        {"Tab", "Tab"},
    };
    for (const Case& c : cases) {
        Key key = platform::KeyFromCode(c.code);
        EXPECT_NE(key, Key::None) << c.code;
        EXPECT_EQ(key, Input::KeyFromName(c.key)) << c.code;
    }
}

TEST(PageKeys, CodesOfNoKeyOfTheGameAreNone) {
    for (std::string_view code : {"", "Key", "KeyAB", "Keya", "Digit10", "F0", "F13", "F1x", "ShiftLeft",
                                  "ControlRight", "Numpad", "NumpadAdd", "Unidentified"})
        EXPECT_EQ(platform::KeyFromCode(code), Key::None) << "\"" << code << "\"";
}

TEST(CanvasSize, TheCanvasDrawsItsCssSizeTimesThePixelRatioUpToTheCap) {
    struct Case {
        double cssWidth, cssHeight, ratio;
        int width, height;
    };
    const Case cases[] = {
        {1280, 720, 1, 1280, 720},    // a desktop window at 1:1
        {960, 540, 2, 1920, 1080},    // a dense laptop screen: exactly at the cap
        {844, 390, 3, 2118, 978},     // a phone at 3x would draw 2532 x 1170: scaled to the cap, same shape
        {2560, 1440, 1, 1920, 1080},  // a large monitor
        {390, 844, 3, 978, 2118},     // the phone held upright
        {800, 600, 0, 800, 600},      // no ratio reported counts as 1
        {0, 0, 2, 2, 2},              // a canvas not laid out yet still has a pixel
    };
    for (const Case& c : cases) {
        platform::CanvasPixels p = platform::CanvasPixelsFor(c.cssWidth, c.cssHeight, c.ratio);
        EXPECT_EQ(p.width, c.width) << c.cssWidth << "x" << c.cssHeight << " at " << c.ratio;
        EXPECT_EQ(p.height, c.height) << c.cssWidth << "x" << c.cssHeight << " at " << c.ratio;
        EXPECT_LE(double(p.width) * p.height, platform::kMaxCanvasPixels);
    }
}

// A 400 x 300 canvas (CSS pixels) drawn at twice the resolution.
const platform::WindowMetrics kMetrics{400, 300, 800, 600};

class PageInputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Input::Reset();
        input.SetMetrics(kMetrics);
    }
    void TearDown() override { Input::Reset(); }
    void Touch(int type, long id, double x, double y) {
        const long ids[] = {id};
        const bool changed[] = {true};
        const double xs[] = {x}, ys[] = {y};
        EXPECT_TRUE(input.OnTouch(type, 1, ids, changed, xs, ys))
            << "a touch is the page's, never the browser's";
    }
    // A frame of the page's loop: the pointer handed over, then the engine's frame begun.
    void Step() {
        input.DeliverPointer();
        Input::BeginFrame();
    }
    platform::PageInput input;
};

TEST_F(PageInputTest, PositionsBecomeCanvasPixelsFromTheBottomLeft) {
    EXPECT_EQ(platform::PageInput::ToPixels(0, 0, kMetrics), glm::vec2(0, 599))
        << "the top row is the highest";
    EXPECT_EQ(platform::PageInput::ToPixels(200, 150, kMetrics), glm::vec2(400, 300));
    EXPECT_EQ(platform::PageInput::ToPixels(400, 300, kMetrics), glm::vec2(799, 0));
    EXPECT_EQ(platform::PageInput::ToPixels(-20, 900, kMetrics), glm::vec2(0, 0)) << "a drag off the canvas";
}

TEST_F(PageInputTest, TheLeftButtonPointsAndOtherButtonsDoNot) {
    EXPECT_FALSE(input.OnMouse(EMSCRIPTEN_EVENT_MOUSEDOWN, 2, 100, 100)) << "the right button";
    Step();
    EXPECT_FALSE(Input::PointerDown());
    EXPECT_TRUE(input.OnMouse(EMSCRIPTEN_EVENT_MOUSEDOWN, 0, 100, 100));
    Step();
    EXPECT_TRUE(Input::PointerDown());
    EXPECT_EQ(Input::PointerPosition(), glm::vec2(200, 400));
    input.OnMouse(EMSCRIPTEN_EVENT_MOUSEUP, 0, 300, 100);
    Step();
    EXPECT_TRUE(Input::PointerUp());
    EXPECT_EQ(Input::PointerPosition(), glm::vec2(600, 400));
}

TEST_F(PageInputTest, TheFirstFingerPointsAndTheRestAreIgnored) {
    Touch(EMSCRIPTEN_EVENT_TOUCHSTART, 7, 100, 75);
    Step();
    EXPECT_TRUE(Input::PointerDown());
    EXPECT_EQ(Input::PointerPosition(), glm::vec2(200, 450));
    Touch(EMSCRIPTEN_EVENT_TOUCHSTART, 8, 390, 10);  // a second finger
    Touch(EMSCRIPTEN_EVENT_TOUCHMOVE, 8, 380, 20);
    input.OnMouse(EMSCRIPTEN_EVENT_MOUSEMOVE, 0, 5, 5);  // a mouse moved meanwhile
    Touch(EMSCRIPTEN_EVENT_TOUCHMOVE, 7, 200, 150);
    Step();
    EXPECT_TRUE(Input::PointerHeld());
    EXPECT_EQ(Input::PointerPosition(), glm::vec2(400, 300)) << "only the first finger moves the pointer";
    Touch(EMSCRIPTEN_EVENT_TOUCHEND, 8, 380, 20);
    Step();
    EXPECT_TRUE(Input::PointerHeld()) << "the second finger lifting ends nothing";
    Touch(EMSCRIPTEN_EVENT_TOUCHCANCEL, 7, 200, 150);
    Step();
    EXPECT_TRUE(Input::PointerUp()) << "a cancelled touch lets go, or the pointer would stay held";
    Touch(EMSCRIPTEN_EVENT_TOUCHSTART, 8, 100, 150);
    Step();
    EXPECT_TRUE(Input::PointerDown()) << "once the first finger is up, the next one points";
}

TEST_F(PageInputTest, ASwipeBetweenTwoFramesIsStillASwipe) {
    // Down, across and up before the next frame, as a slow page gets a quick thumb.
    Touch(EMSCRIPTEN_EVENT_TOUCHSTART, 1, 300, 150);
    Touch(EMSCRIPTEN_EVENT_TOUCHMOVE, 1, 250, 150);
    Touch(EMSCRIPTEN_EVENT_TOUCHMOVE, 1, 150, 150);
    Touch(EMSCRIPTEN_EVENT_TOUCHEND, 1, 150, 150);
    Step();
    EXPECT_TRUE(Input::PointerDown());
    EXPECT_FALSE(Input::PointerUp());
    EXPECT_EQ(Input::PointerPosition(), glm::vec2(600, 300)) << "pressed where the finger went down";
    Step();
    EXPECT_TRUE(Input::PointerHeld()) << "the drag, a frame later, still held: the game reads it so";
    EXPECT_FALSE(Input::PointerUp());
    EXPECT_EQ(Input::PointerPosition(), glm::vec2(300, 300));
    Step();
    EXPECT_TRUE(Input::PointerUp()) << "then the release";
    EXPECT_EQ(Input::PointerPosition(), glm::vec2(300, 300));
    Step();
    EXPECT_FALSE(Input::PointerHeld());
    EXPECT_FALSE(Input::PointerUp());
}

TEST_F(PageInputTest, TwoTapsBetweenTwoFramesAreTwoTaps) {
    input.OnMouse(EMSCRIPTEN_EVENT_MOUSEDOWN, 0, 100, 100);
    input.OnMouse(EMSCRIPTEN_EVENT_MOUSEUP, 0, 100, 100);
    input.OnMouse(EMSCRIPTEN_EVENT_MOUSEDOWN, 0, 300, 100);
    input.OnMouse(EMSCRIPTEN_EVENT_MOUSEUP, 0, 300, 100);
    int presses = 0, releases = 0;
    for (int frame = 0; frame < 6; ++frame) {
        Step();
        presses += Input::PointerDown();
        releases += Input::PointerUp();
        EXPECT_FALSE(Input::PointerDown() && Input::PointerUp()) << "a press and a release in one frame";
    }
    EXPECT_EQ(presses, 2);
    EXPECT_EQ(releases, 2);
    EXPECT_EQ(Input::PointerPosition(), glm::vec2(600, 400)) << "the second tap's place";
}

TEST_F(PageInputTest, FullscreenKeysAreTheFrontEndsAndTheBrowsersShortcutsStayTheBrowsers) {
    int toggles = 0;
    input.onToggleFullscreen = [&toggles] { ++toggles; };
    EXPECT_TRUE(input.OnKey(EMSCRIPTEN_EVENT_KEYDOWN, "F11", false, false, false, false));
    EXPECT_TRUE(input.OnKey(EMSCRIPTEN_EVENT_KEYDOWN, "F11", true, false, false, false)) << "held";
    EXPECT_TRUE(input.OnKey(EMSCRIPTEN_EVENT_KEYUP, "F11", false, false, false, false));
    EXPECT_TRUE(input.OnKey(EMSCRIPTEN_EVENT_KEYDOWN, "Enter", false, true, false, false)) << "Alt+Enter";
    EXPECT_TRUE(input.OnKey(EMSCRIPTEN_EVENT_KEYUP, "Enter", false, false, false, false));
    EXPECT_EQ(toggles, 2);
    Step();
    EXPECT_FALSE(Input::KeyPressed(Key::F11));
    EXPECT_FALSE(Input::KeyReleased(Key::Enter)) << "the release of a kept key is kept too";

    EXPECT_FALSE(input.OnKey(EMSCRIPTEN_EVENT_KEYDOWN, "KeyR", false, false, true, false))
        << "Ctrl+R reloads";
    EXPECT_FALSE(input.OnKey(EMSCRIPTEN_EVENT_KEYDOWN, "F12", false, false, false, false))
        << "developer tools";
    EXPECT_TRUE(input.OnKey(EMSCRIPTEN_EVENT_KEYDOWN, "ArrowDown", false, false, false, false))
        << "taken, so the page does not scroll";
    Step();
    EXPECT_FALSE(Input::KeyPressed(Key::R));
    EXPECT_TRUE(Input::KeyPressed(Key::Down));
}

}  // namespace
}  // namespace webfront_test
