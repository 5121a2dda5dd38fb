// The frame loop of a window: real SDL events reach the engine (pointer, focus, quit), the screen size
// follows the window, F12 and the final screenshot write PNGs, and a window that cannot open says why.
#include <gtest/gtest.h>

#include <cstdlib>

#include "WindowHarness.h"
#include "platform/core/Log.h"
#include "platform/core/Objects.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/ui/Gui.h"

namespace frontend_test {
namespace {

using platform::Device;
using platform::Input;

// Writes down what the engine tells behaviours.
class Probe : public platform::Behaviour {
  public:
    // One entry for each call, in order, so a repeated notice shows up as an extra entry.
    std::vector<bool> focus;
    std::vector<glm::vec2> presses;
    int frames = 0;
    void OnFocus(bool f) override { focus.push_back(f); }
    void OnFrame() override {
        ++frames;
        if (Input::PointerDown()) presses.push_back(Input::PointerPosition());
    }
};

// An immediate-mode button, as a debug overlay would make one.
class GuiButton : public platform::Behaviour {
  public:
    void OnDraw() override { platform::Gui::Button({10, 10, 120, 40}, "Пуск"); }
};

// SDL_PushEvent wants a non-const pointer and copies the event into its queue, so a local copy is
// enough.
void Push(const SDL_Event& e) {
    SDL_Event copy = e;
    SDL_PushEvent(&copy);
}

SDL_Event WindowEvent(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    return e;
}

// Only the scancode is filled in. The keycode and modifiers stay zero, and a test that needs Alt
// sets it afterwards.
SDL_Event Key(Uint32 type, SDL_Scancode code) {
    SDL_Event e{};
    e.type = type;
    e.key.type = type;
    e.key.keysym.scancode = code;
    return e;
}

class WindowLoopTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The skip returns from SetUp, so the scene is not started and the test body does not run.
        // The harness already exists by then, which is harmless because the window is opened only
        // by Open.
        REQUIRE_DISPLAY();
        Input::Reset();
        ASSERT_TRUE(window.GetEngine().Start("Empty"));
        probe = window.GetEngine().CreateObject("Probe")->AddBehaviour<Probe>();
    }
    // Input and Device are reached through static calls and outlive the fixture, so keys, screen
    // size and a quit request are put back for the next test.
    void TearDown() override {
        Input::Reset();
        Device::SetScreenSize(1280, 720);
        Device::ResetQuit();
    }
    // Default size, 320 x 240; the coordinates expected in the tests below rest on it.
    WindowHarness window;
    Probe* probe = nullptr;
};

TEST_F(WindowLoopTest, EventsReachTheEngineAndQuitEndsTheLoop) {
    ASSERT_TRUE(window.Open());
    window.Frame();
    // Opening a window can bring focus events of its own; only those pushed below should count.
    probe->focus.clear();
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.x = 10;
    press.button.y = 20;
    Push(press);
    Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));  // told once
    window.Frame();
    ASSERT_EQ(probe->presses.size(), 1u);
    // SDL counts y from the top row and the engine from the bottom one, so 20 becomes 240 - 1 - 20
    // = 219.
    EXPECT_EQ(probe->presses[0], glm::vec2(10, 240 - 1 - 20));
    EXPECT_EQ(probe->focus, std::vector<bool>{false});
    Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    window.Frame();
    EXPECT_EQ(probe->focus, (std::vector<bool>{false, true}));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    int before = probe->frames;
    // Calls the loop directly, since the harness's Frame drops the result that says whether to go
    // on.
    EXPECT_FALSE(window.Loop().Frame()) << "the loop ends";
    EXPECT_EQ(probe->frames, before) << "and steps no more";
}

TEST_F(WindowLoopTest, ImmediateModeButtonsAreDrawnFromTheTopLeft) {
    probe->Object().AddBehaviour<GuiButton>();
    ASSERT_TRUE(window.Open());
    window.Frame();
    Image image = window.Frame();
    // 10 px from the left and the top, 120 x 40: rows 190 to 230 counted from the bottom.
    Pixel background = image.At(15, 225);
    // Without the button this pixel would be black like its surroundings, and the label count
    // below would compare against the wrong colour.
    EXPECT_NE(background, (Pixel{0, 0, 0, 255}));
    // The button spans x 10 to 130 and y 190 to 230, so this point lies 5 px under it and the next
    // one 10 px to its right.
    EXPECT_EQ(image.At(70, 185), (Pixel{0, 0, 0, 255})) << "below it";
    EXPECT_EQ(image.At(140, 210), (Pixel{0, 0, 0, 255})) << "right of it";
    // The box stays inside the button's edges, so the pixels counted come from the text and not
    // from the surroundings.
    EXPECT_GT(image.CountDifferent(20, 195, 120, 225, background), 80) << "its label";
}

TEST_F(WindowLoopTest, TheScreenSizeFollowsTheWindow) {
    ASSERT_TRUE(window.Open());
    window.Frame();
    EXPECT_EQ(Device::ScreenWidth(), 320);
    EXPECT_EQ(Device::ScreenHeight(), 240);
    // The X server answers a resize in its own time, so frames are run until the new size arrives.
    // The limit of 50 turns a size that never comes into a failed check, not a hang.
    SDL_SetWindowSize(window.Loop().GetWindow().Handle(), 400, 300);
    Image image;
    for (int i = 0; i < 50 && Device::ScreenWidth() != 400; ++i)
        image = window.Frame();
    EXPECT_EQ(Device::ScreenWidth(), 400);
    EXPECT_EQ(Device::ScreenHeight(), 300);
    image = window.Frame();
    EXPECT_EQ(image.width, 400) << "drawn at the new size";
}

TEST_F(WindowLoopTest, F11AndAltEnterToggleFullscreen) {
    ASSERT_TRUE(window.Open());
    window.Frame();
    auto toggleWith = [&](SDL_Event down) {
        Push(down);
        window.Frame();
        window.Frame();
    };
    // (Without a window manager the X server keeps the window's size, so only the state is checked.)
    toggleWith(Key(SDL_KEYDOWN, SDL_SCANCODE_F11));
    EXPECT_TRUE(window.Loop().GetWindow().Fullscreen());
    // This flag includes the plain fullscreen bit, so a zero result further down rules out both
    // kinds of fullscreen.
    EXPECT_TRUE(SDL_GetWindowFlags(window.Loop().GetWindow().Handle()) & SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_Event altEnter = Key(SDL_KEYDOWN, SDL_SCANCODE_RETURN);
    // A pushed event does not change SDL's own modifier state, so Alt has to travel inside the
    // event.
    altEnter.key.keysym.mod = KMOD_LALT;
    toggleWith(altEnter);
    EXPECT_FALSE(window.Loop().GetWindow().Fullscreen());
    EXPECT_FALSE(SDL_GetWindowFlags(window.Loop().GetWindow().Handle()) & SDL_WINDOW_FULLSCREEN_DESKTOP);
    // No key-up was pushed, so an Enter passed on to the game would still be held here.
    EXPECT_FALSE(Input::KeyHeld(platform::Key::Enter)) << "Alt+Enter is not the game's Enter";
}

TEST_F(WindowLoopTest, F12SavesAScreenshotIntoTheDataFolder) {
    auto data = TempFolder("f12");
    Device::SetDataFolder(data);
    // Pushes the key from inside a running frame. The events wait in the queue for a later pump,
    // which is why more frames follow.
    window.options.beforeStep = [](uint64_t frame) {
        if (frame == 2) {
            Push(Key(SDL_KEYDOWN, SDL_SCANCODE_F12));
            Push(Key(SDL_KEYUP, SDL_SCANCODE_F12));
        }
    };
    ASSERT_TRUE(window.Open());
    window.Frame();
    window.Frame();  // the key is pumped at the start of the third
    window.Frame();
    window.Frame();
    std::vector<std::filesystem::path> shots;
    // The iterator throws if the folder was never made, which fails the test as well.
    for (auto& entry : std::filesystem::directory_iterator(data / "screenshots"))
        shots.push_back(entry.path());
    // One press must give exactly one file, and the lines below need shots[0] to exist.
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].extension(), ".png");
    Image saved = Image::Load(shots[0]);
    EXPECT_EQ(saved.width, 320);
    EXPECT_EQ(saved.height, 240);
    EXPECT_FALSE(Input::KeyPressed(platform::Key::F12)) << "the game never saw it";
    // TearDown does not reset the data folder, so it is done here.
    Device::SetDataFolder({});
}

TEST_F(WindowLoopTest, RunWindowStopsAfterItsFramesWithTheLastOneSaved) {
    // Takes over the harness's size, fixed step and silence, but RunWindow opens its own window,
    // so window.Open is not called.
    platform::WindowOptions options = window.options;
    // TempFolder creates only the outer folder; "shot" does not exist yet, so saving has to create
    // it.
    auto file = TempFolder("frames") / "shot" / "last.png";
    options.frames = 5;
    options.screenshot = file.string();
    options.overlay = [](platform::Graphics& g, const platform::WindowMetrics& m) {
        g.Ui().Begin(m.pixelWidth, m.pixelHeight);
        g.Ui().DrawRect({0, 0, 32, 16}, {1, 0, 0, 1});
        g.Ui().End();
    };
    EXPECT_EQ(platform::RunWindow(window.GetEngine(), options), 0);
    // Saving the last frame must not cost an extra step.
    EXPECT_EQ(probe->frames, 5);
    Image saved = Image::Load(file);
    ASSERT_EQ(saved.width, 320);
    EXPECT_EQ(saved.At(5, 5), (Pixel{255, 0, 0, 255})) << "bottom-left stays bottom-left in the file";
    // The red rectangle covers rows 0 to 15, so row 20 is above it. In a file saved upside down
    // (5, 5) would be black.
    EXPECT_EQ(saved.At(5, 20), (Pixel{0, 0, 0, 255}));

    // An unwritable screenshot fails the run.
    options.frames = 1;
    // Folders cannot be created under /proc, even by root, so this path fails for whoever runs the
    // tests.
    options.screenshot = "/proc/no-such-folder/shot.png";
    EXPECT_EQ(platform::RunWindow(window.GetEngine(), options), 1);
}

TEST_F(WindowLoopTest, AWindowThatCannotOpenSaysWhy) {
    // Copied into a string because the setenv below may invalidate the pointer getenv returns.
    std::string display = std::getenv("DISPLAY");
    setenv("DISPLAY", ":9999", 1);
    std::vector<std::string> errors;
    int id = platform::Log::AddListener([&](const std::string& m, const std::string&, platform::LogType t) {
        if (t == platform::LogType::Error) errors.push_back(m);
    });
    int code = platform::RunWindow(window.GetEngine(), window.options);
    // The listener refers to the local `errors`, and later tests need the real display. Both are
    // put back before the checks, since a failing ASSERT leaves the function at once.
    platform::Log::RemoveListener(id);
    setenv("DISPLAY", display.c_str(), 1);
    EXPECT_EQ(code, 1);
    // The failure is reported once, not again by each layer it passes through.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("cannot start SDL video"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(":9999"), std::string::npos) << errors[0];
    // The engine must not have stepped before the window was known to be open.
    EXPECT_EQ(probe->frames, 0);
}

}  // namespace
}  // namespace frontend_test
