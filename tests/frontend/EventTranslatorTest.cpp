// SDL events into the engine's input, without a window: pointer positions flipped to the bottom-left
// origin, touch counted once, keys mapped, the keys the front end keeps for itself, and game
// controllers' d-pads and left sticks, from pads plugged in and out while it runs.
#include <gtest/gtest.h>

#include "platform/frontend/EventTranslator.h"

namespace frontend_test {
namespace {

using platform::Gamepad;
using platform::GamepadAxis;
using platform::GamepadButton;
using platform::Input;
using platform::Key;
using platform::WindowAction;

// A 400 x 300 window drawn at twice the resolution, as on a high-density screen.
const platform::WindowMetrics kMetrics{400, 300, 800, 600};

// Builds a button event in window coordinates, with y counted from the top. The default which of 0
// stands for an ordinary mouse; passing SDL_TOUCH_MOUSEID gives the copy that SDL makes of a
// touch.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event MouseMove(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// Finger positions are fractions of the window from 0 to 1, with y from the top, unlike the whole
// window units of the mouse helpers. The finger id is what lets a test keep two touches apart.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// The type is the first member of each variant in SDL's event union, so both assignments write the
// same value. A non-zero repeat marks the presses that SDL generates while a key is held down.
SDL_Event KeyEvent(Uint32 type, SDL_Scancode code, Uint16 mod = 0, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.type = type;
    e.key.keysym.scancode = code;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    return e;
}

// Input and Gamepad are reached through static calls, so their state outlives a test; resetting
// Input before and after keeps tests independent. The translator is a member and is new for each
// test, so no finger or key is remembered either.
class EventTranslatorTest : public ::testing::Test {
  protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
    // What Send passes on is not visible to the checks until Input::BeginFrame runs. The tests
    // therefore send a batch of events, begin a frame, and then look at the result.
    WindowAction Send(const SDL_Event& e) { return events.Handle(e, kMetrics); }
    platform::EventTranslator events;
};

TEST_F(EventTranslatorTest, MousePositionsBecomeDrawablePixelsFromTheBottomLeft) {
    // Window row 0 of 300 becomes (299 - 0) * 2 = 598, and column 10 becomes 20. Subtracting from
    // 300 instead would give 600, one past the top pixel row. The move below checks the opposite
    // corner: (299 - 299) * 2 = 0.
    Send(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 0));
    Input::BeginFrame();
    EXPECT_TRUE(Input::PointerDown());
    EXPECT_EQ(Input::PointerPosition(), glm::vec2(20, 598)) << "the top row is the highest";
    Send(MouseMove(399, 299));
    Input::BeginFrame();
    EXPECT_TRUE(Input::PointerHeld());
    EXPECT_EQ(Input::PointerPosition(), glm::vec2(798, 0));
    Send(MouseButton(SDL_MOUSEBUTTONUP, 200, 150));
    Input::BeginFrame();
    EXPECT_TRUE(Input::PointerUp());
    EXPECT_FALSE(Input::PointerHeld());
    // Other buttons are not the pointer.
    Send(MouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, 0, SDL_BUTTON_RIGHT));
    Input::BeginFrame();
    EXPECT_FALSE(Input::PointerDown());
}

TEST_F(EventTranslatorTest, ATouchCountsOnceAndOnlyTheFirstFingerPoints) {
    // SDL reports the touch, then the same touch again as mouse events from the touch "mouse".
    Send(Finger(SDL_FINGERDOWN, 7, 0.25f, 0.75f));
    // The copies carry positions that would show if they were let through: the move to (300, 20)
    // would put the pointer at (600, 558). The expected (200, 150) comes from the finger alone,
    // 0.25 * 800 and (1 - 0.75) * 600.
    Send(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 225, SDL_TOUCH_MOUSEID));
    Send(MouseMove(300, 20, SDL_TOUCH_MOUSEID));
    Input::BeginFrame();
    EXPECT_TRUE(Input::PointerDown());
    EXPECT_EQ(Input::PointerPosition(), glm::vec2(200, 150));

    // The second finger goes down and moves within the same frame as the first. The pointer must
    // end at the first finger's (400, 300), and the extra finger must not count as a new press.
    Send(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f));  // a second finger
    Send(Finger(SDL_FINGERMOTION, 8, 0.8f, 0.8f));
    Send(Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f));
    Input::BeginFrame();
    EXPECT_FALSE(Input::PointerDown());
    EXPECT_EQ(Input::PointerPosition(), glm::vec2(400, 300));

    // Neither the second finger's release nor the mouse copy of a release may end the press,
    // because the finger that began it is still on the screen.
    Send(Finger(SDL_FINGERUP, 8, 0.8f, 0.8f));
    Send(MouseButton(SDL_MOUSEBUTTONUP, 200, 150, SDL_TOUCH_MOUSEID));
    Input::BeginFrame();
    EXPECT_TRUE(Input::PointerHeld()) << "the first finger is still down";
    // The fractions 1.0 and 0.0 would map to (800, 600), just outside the 800 x 600 drawable, so
    // the result is held to the last pixel, (799, 599).
    Send(Finger(SDL_FINGERUP, 7, 1.0f, 0.0f));
    Input::BeginFrame();
    EXPECT_TRUE(Input::PointerUp());
    EXPECT_EQ(Input::PointerPosition(), glm::vec2(799, 599)) << "the edge stays on the screen";
}

TEST_F(EventTranslatorTest, KeysMapToTheEnginesKeys) {
    struct Case {
        SDL_Scancode code;
        Key key;
    };
    // Several scancodes may lead to one key: the keypad's 5 gives the same as the digit row, and
    // the system back button the same as Escape. Left shift stands for the keys without a mapping,
    // which give Key::None.
    std::vector<Case> cases = {{SDL_SCANCODE_A, Key::A},
                               {SDL_SCANCODE_Z, Key::Z},
                               {SDL_SCANCODE_0, Key::Digit0},
                               {SDL_SCANCODE_1, Key::Digit1},
                               {SDL_SCANCODE_9, Key::Digit9},
                               {SDL_SCANCODE_KP_5, Key::Digit5},
                               {SDL_SCANCODE_ESCAPE, Key::Escape},
                               {SDL_SCANCODE_AC_BACK, Key::Escape},
                               {SDL_SCANCODE_SPACE, Key::Space},
                               {SDL_SCANCODE_RETURN, Key::Enter},
                               {SDL_SCANCODE_BACKSPACE, Key::Backspace},
                               {SDL_SCANCODE_TAB, Key::Tab},
                               {SDL_SCANCODE_LEFT, Key::Left},
                               {SDL_SCANCODE_DOWN, Key::Down},
                               {SDL_SCANCODE_F1, Key::F1},
                               {SDL_SCANCODE_F10, Key::F10},
                               {SDL_SCANCODE_LSHIFT, Key::None}};
    for (const Case& c : cases)
        EXPECT_EQ(platform::KeyFromScancode(c.code), c.key) << SDL_GetScancodeName(c.code);

    Send(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_LEFT));
    Send(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_LEFT, 0, 1));  // held down: repeats are not presses
    Input::BeginFrame();
    EXPECT_TRUE(Input::KeyPressed(Key::Left));
    // The same repeat in a later frame, after the press has been used up. It must not count as a
    // second press, while the key goes on being held until its release arrives.
    Send(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_LEFT, 0, 1));
    Input::BeginFrame();
    EXPECT_FALSE(Input::KeyPressed(Key::Left));
    EXPECT_TRUE(Input::KeyHeld(Key::Left));
    Send(KeyEvent(SDL_KEYUP, SDL_SCANCODE_LEFT));
    Input::BeginFrame();
    EXPECT_TRUE(Input::KeyReleased(Key::Left));
}

TEST_F(EventTranslatorTest, FullscreenAndScreenshotKeysStayWithTheFrontEnd) {
    EXPECT_EQ(Send(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_F11)), WindowAction::ToggleFullscreen);
    // Enter counts as the front end's key only together with Alt, which is read from the modifiers
    // of the event itself.
    EXPECT_EQ(Send(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_LALT)), WindowAction::ToggleFullscreen);
    EXPECT_EQ(Send(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_F12)), WindowAction::Screenshot);
    // Ignoring repeats keeps one long press of F12 from taking a whole series of screenshots.
    EXPECT_EQ(Send(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_F12, 0, 1)), WindowAction::None) << "a repeat";
    Input::BeginFrame();
    EXPECT_FALSE(Input::KeyPressed(Key::F11));
    EXPECT_FALSE(Input::KeyPressed(Key::Enter));
    EXPECT_FALSE(Input::KeyPressed(Key::F12));
    Send(KeyEvent(SDL_KEYUP, SDL_SCANCODE_F11));
    // This release carries no Alt, so by itself it looks like that of a plain Enter. It must still
    // be kept from the game, which would otherwise see a release without a press.
    Send(KeyEvent(SDL_KEYUP, SDL_SCANCODE_RETURN));
    Send(KeyEvent(SDL_KEYUP, SDL_SCANCODE_F12));
    Input::BeginFrame();
    EXPECT_FALSE(Input::KeyReleased(Key::Enter)) << "its press never reached the game";
    // Enter on its own is the game's.
    Send(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_RETURN));
    Input::BeginFrame();
    EXPECT_TRUE(Input::KeyPressed(Key::Enter));
}

TEST_F(EventTranslatorTest, WindowEventsBecomeActions) {
    // One event is reused for the whole test: first as a quit, then as a window event whose
    // subtype the loop changes. The last case, a moved window, stands for the events that call for
    // no action.
    SDL_Event e{};
    e.type = SDL_QUIT;
    EXPECT_EQ(Send(e), WindowAction::Quit);
    e.type = SDL_WINDOWEVENT;
    struct Case {
        Uint8 event;
        WindowAction action;
    };
    for (Case c : {Case{SDL_WINDOWEVENT_FOCUS_GAINED, WindowAction::FocusGained},
                   Case{SDL_WINDOWEVENT_FOCUS_LOST, WindowAction::FocusLost},
                   Case{SDL_WINDOWEVENT_SIZE_CHANGED, WindowAction::Resized},
                   Case{SDL_WINDOWEVENT_MOVED, WindowAction::None}}) {
        e.window.event = c.event;
        EXPECT_EQ(Send(e), c.action) << int(c.event);
    }
}

// Keeps the state in step with the type, as in real SDL events, so the test holds whichever of the
// two the translator reads.
SDL_Event PadButton(Uint32 type, Uint8 button) {
    SDL_Event e{};
    e.type = type;
    e.cbutton.button = button;
    e.cbutton.state = type == SDL_CONTROLLERBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

// The value covers the full signed 16-bit range, -32768 to 32767, and SDL's y axes grow downwards.
SDL_Event PadAxis(Uint8 axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = axis;
    e.caxis.value = value;
    return e;
}

TEST_F(EventTranslatorTest, APadsDpadAndLeftStickFeedTheGamepadWithYUp) {
    Send(PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_LEFT));
    Send(PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A));
    // Up is negative in SDL and positive in Gamepad, so this must come out as exactly 1. The value
    // is the awkward end of the range: 32768 does not fit in 16 bits, and 32768 / 32767 would be
    // slightly over 1.
    Send(PadAxis(SDL_CONTROLLER_AXIS_LEFTY, -32768));  // pushed away from the player
    Send(PadAxis(SDL_CONTROLLER_AXIS_RIGHTX, 32767));
    Input::BeginFrame();
    EXPECT_TRUE(Gamepad::Pressed(GamepadButton::DpadLeft));
    EXPECT_FLOAT_EQ(Gamepad::Axis(GamepadAxis::LeftY), 1);
    EXPECT_TRUE(Gamepad::Pressed(GamepadButton::StickUp));
    EXPECT_FLOAT_EQ(Gamepad::Axis(GamepadAxis::LeftX), 0) << "the right stick steers nothing";
    Send(PadButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_DPAD_LEFT));
    // About 0.49 of the way in the other direction. That is enough to let go of StickUp, but too
    // little for StickDown, which needs at least half.
    Send(PadAxis(SDL_CONTROLLER_AXIS_LEFTY, 16000));
    Input::BeginFrame();
    EXPECT_TRUE(Gamepad::Released(GamepadButton::DpadLeft));
    EXPECT_TRUE(Gamepad::Released(GamepadButton::StickUp));
    EXPECT_FALSE(Gamepad::Held(GamepadButton::StickDown)) << "under half way";
}

// A virtual pad stands in for one plugged in and pulled out while the game runs.
TEST_F(EventTranslatorTest, APadPluggedInWhileRunningSteersAndLetsGoWhenPulledOut) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    // Giving the virtual pad the full number of controller axes and buttons lets the controller
    // constants be used below as its joystick indices.
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    int device = SDL_JoystickAttachVirtualEx(&desc);
    if (device < 0) GTEST_SKIP() << "no virtual pads here: " << SDL_GetError();
    // Stands for one turn of the main loop. The update makes SDL read the pad's state and queue
    // events for what changed, the loop hands them to the translator, and BeginFrame makes them
    // visible to the checks.
    auto drain = [this] {
        SDL_GameControllerUpdate();
        SDL_PumpEvents();
        for (SDL_Event e; SDL_PollEvent(&e);)
            Send(e);
        Input::BeginFrame();
    };
    // Delivers the event that announces the pad. This has to happen before the next lines, since
    // it is the translator that opens the pad in response.
    drain();
    // SDL finds a joystick by instance id only if it has been opened. The test does not open it,
    // so a non-null result shows that the translator did.
    SDL_Joystick* stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
    ASSERT_NE(stick, nullptr) << "the pad was opened when it announced itself";
    // Setting the virtual state sends nothing by itself; the change is noticed at the update
    // inside the next drain.
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 1);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, -32768);
    drain();
    EXPECT_TRUE(Gamepad::Pressed(GamepadButton::DpadRight));
    EXPECT_TRUE(Gamepad::Pressed(GamepadButton::StickLeft));
    // The test does not let go of the button or centre the stick first. The releases checked below
    // must therefore follow from the pad's removal, or the game would keep steering with a pad
    // that is gone.
    SDL_JoystickDetachVirtual(device);
    drain();
    EXPECT_TRUE(Gamepad::Released(GamepadButton::DpadRight));
    EXPECT_TRUE(Gamepad::Released(GamepadButton::StickLeft));
    EXPECT_FLOAT_EQ(Gamepad::Axis(GamepadAxis::LeftX), 0);
}

}  // namespace
}  // namespace frontend_test
