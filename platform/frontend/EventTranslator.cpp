/*
 * Routes each SDL event to where it belongs: pointer, key and pad events are queued on Input and
 * Gamepad, while window events and the front end's own shortcuts return as a WindowAction. Handle
 * is the entry point and passes keys to HandleKey and pad arrivals and removals to OpenPad and
 * ClosePad. Between events it remembers which finger drives the pointer, which pads are open and
 * which key releases to hold back, so events must be fed in the order SDL delivers them.
 */
#include "platform/frontend/EventTranslator.h"

#include <algorithm>

namespace platform {

Key KeyFromScancode(SDL_Scancode s) {
    // These ranges map by offset, so the letters, digits and function keys must stay consecutive
    // in Key, as they are in SDL: the scancode for C is A + 2 and becomes Key::A + 2.
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z) return platform::Key(int(Key::A) + (s - SDL_SCANCODE_A));
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9)
        return platform::Key(int(Key::Digit1) + (s - SDL_SCANCODE_1));
    if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12)
        return platform::Key(int(Key::F1) + (s - SDL_SCANCODE_F1));
    if (s >= SDL_SCANCODE_KP_1 && s <= SDL_SCANCODE_KP_9)
        return platform::Key(int(Key::Digit1) + (s - SDL_SCANCODE_KP_1));
    // SDL numbers 0 after 9, on the main row and the keypad alike, so both zeros need their own
    // case.
    switch (s) {
        case SDL_SCANCODE_0:
        case SDL_SCANCODE_KP_0:
            return Key::Digit0;
        case SDL_SCANCODE_ESCAPE:
        case SDL_SCANCODE_AC_BACK:
            return Key::Escape;  // a phone's back button
        case SDL_SCANCODE_SPACE:
            return Key::Space;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_RETURN2:
        case SDL_SCANCODE_KP_ENTER:
            return Key::Enter;
        case SDL_SCANCODE_BACKSPACE:
            return Key::Backspace;
        case SDL_SCANCODE_TAB:
            return Key::Tab;
        case SDL_SCANCODE_LEFT:
            return Key::Left;
        case SDL_SCANCODE_RIGHT:
            return Key::Right;
        case SDL_SCANCODE_UP:
            return Key::Up;
        case SDL_SCANCODE_DOWN:
            return Key::Down;
        default:
            return Key::None;
    }
}

EventTranslator::EventTranslator() {
    // Remembered so that the destructor only quits a subsystem that really started. A failure
    // costs the pads alone; other input still works.
    padsStarted_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

EventTranslator::~EventTranslator() {
    // The pads are closed first, while the subsystem they belong to is still running.
    for (SDL_GameController* pad : pads_)
        SDL_GameControllerClose(pad);
    if (padsStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void EventTranslator::OpenPad(int deviceIndex) {
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) return;
    // A pad already open announces itself again when the subsystem starts.
    if (std::find(pads_.begin(), pads_.end(), pad) != pads_.end()) {
        // SDL returns the same pointer for an open pad and counts the extra open, so this close
        // only gives that count back and the pad stays usable.
        SDL_GameControllerClose(pad);
        return;
    }
    pads_.push_back(pad);
}

void EventTranslator::ClosePad(SDL_JoystickID instance) {
    for (size_t i = 0; i < pads_.size(); ++i) {
        // A removal names the pad by its instance id, whereas an arrival gives a device index; the
        // two are not interchangeable.
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pads_[i])) != instance) continue;
        SDL_GameControllerClose(pads_[i]);
        pads_.erase(pads_.begin() + std::ptrdiff_t(i));
        // A button held while the pad is unplugged never sends its release. Queued input does not
        // say which pad it came from, so everything is released, including what another pad holds.
        Gamepad::QueueReleaseAll();
        return;
    }
}

namespace {

GamepadButton PadButton(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return GamepadButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return GamepadButton::DpadRight;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return GamepadButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return GamepadButton::DpadDown;
        default:
            // Count stands for a button the game does not use, and Handle drops it.
            return GamepadButton::Count;
    }
}

float AxisValue(Sint16 raw) {
    // The raw range is lopsided: -32768 / 32767 is just below -1, so it is clamped.
    return std::max(-1.0f, float(raw) / 32767.0f);
}

}  // namespace

glm::vec2 EventTranslator::MouseToPixels(int x, int y, const WindowMetrics& m) {
    // Window units and drawable pixels differ on high-density screens: 800 units over 1600 pixels
    // scale by 2. The lower bound of 1 avoids dividing by zero.
    float sx = float(m.pixelWidth) / float(std::max(1, m.windowWidth));
    float sy = float(m.pixelHeight) / float(std::max(1, m.windowHeight));
    // The last row becomes 0: in a window 600 high, y = 599 gives 0 and y = 0 gives 599, before
    // scaling.
    return {float(x) * sx, float(m.windowHeight - 1 - y) * sy};
}

glm::vec2 EventTranslator::TouchToPixels(float x, float y, const WindowMetrics& m) {
    float px = std::clamp(x, 0.0f, 1.0f) * float(m.pixelWidth);
    float py = (1 - std::clamp(y, 0.0f, 1.0f)) * float(m.pixelHeight);
    // An edge touch of exactly 1.0 would land one pixel outside: on a width of 1080 it is pulled
    // back from 1080 to 1079.
    return {std::min(px, float(m.pixelWidth - 1)), std::min(py, float(m.pixelHeight - 1))};
}

WindowAction EventTranslator::Handle(const SDL_Event& e, const WindowMetrics& m) {
    switch (e.type) {
        case SDL_QUIT:
            return WindowAction::Quit;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    return WindowAction::FocusGained;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    return WindowAction::FocusLost;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    return WindowAction::Resized;
                default:
                    return WindowAction::None;
            }
        // A touch also arrives as mouse events from the touch "mouse"; those are dropped so it counts once.
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                return WindowAction::None;
            if (e.type == SDL_MOUSEBUTTONDOWN)
                Input::QueuePointerDown(MouseToPixels(e.button.x, e.button.y, m));
            else
                Input::QueuePointerUp(MouseToPixels(e.button.x, e.button.y, m));
            return WindowAction::None;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return WindowAction::None;
            Input::QueuePointerMove(MouseToPixels(e.motion.x, e.motion.y, m));
            return WindowAction::None;
        case SDL_FINGERDOWN:
            // Drops touches SDL makes up from the mouse, and further fingers while one is down. A
            // second finger does not take over when the first lifts; only a new press does.
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID || fingerDown_) return WindowAction::None;
            fingerDown_ = true;
            finger_ = e.tfinger.fingerId;
            Input::QueuePointerDown(TouchToPixels(e.tfinger.x, e.tfinger.y, m));
            return WindowAction::None;
        case SDL_FINGERMOTION:
            if (fingerDown_ && e.tfinger.fingerId == finger_)
                Input::QueuePointerMove(TouchToPixels(e.tfinger.x, e.tfinger.y, m));
            return WindowAction::None;
        case SDL_FINGERUP:
            // The id is checked so that lifting another finger does not release the pointer.
            if (fingerDown_ && e.tfinger.fingerId == finger_) {
                fingerDown_ = false;
                Input::QueuePointerUp(TouchToPixels(e.tfinger.x, e.tfinger.y, m));
            }
            return WindowAction::None;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return HandleKey(e.key);
        case SDL_CONTROLLERDEVICEADDED:
            OpenPad(e.cdevice.which);
            return WindowAction::None;
        case SDL_CONTROLLERDEVICEREMOVED:
            ClosePad(e.cdevice.which);
            return WindowAction::None;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (GamepadButton b = PadButton(e.cbutton.button); b != GamepadButton::Count) {
                if (e.type == SDL_CONTROLLERBUTTONDOWN)
                    Gamepad::QueueButtonDown(b);
                else
                    Gamepad::QueueButtonUp(b);
            }
            return WindowAction::None;
        case SDL_CONTROLLERAXISMOTION:
            // SDL's stick y grows downward; ours grows up.
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
                Gamepad::QueueAxis(GamepadAxis::LeftX, AxisValue(e.caxis.value));
            else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
                Gamepad::QueueAxis(GamepadAxis::LeftY, -AxisValue(e.caxis.value));
            return WindowAction::None;
        default:
            return WindowAction::None;
    }
}

WindowAction EventTranslator::HandleKey(const SDL_KeyboardEvent& k) {
    SDL_Scancode s = k.keysym.scancode;
    // The scancode indexes swallowed_ below, so it must be within the array.
    if (s < 0 || s >= SDL_NUM_SCANCODES) return WindowAction::None;
    if (k.type == SDL_KEYUP) {
        // The press went to a shortcut, so the game never saw it and must not get a lone release.
        if (swallowed_[s]) {
            swallowed_[s] = false;
            return WindowAction::None;
        }
        if (platform::Key key = KeyFromScancode(s); key != platform::Key::None) Input::QueueKeyUp(key);
        return WindowAction::None;
    }
    // Auto-repeat is dropped: a held key gives one press, and a held F11 toggles only once.
    if (k.repeat) return WindowAction::None;
    bool enter = s == SDL_SCANCODE_RETURN || s == SDL_SCANCODE_KP_ENTER;
    if (s == SDL_SCANCODE_F11 || (enter && (k.keysym.mod & KMOD_ALT))) {
        // Noted per key rather than per combination, so Enter's release is still held back when
        // Alt is let go first.
        swallowed_[s] = true;
        return WindowAction::ToggleFullscreen;
    }
    if (s == SDL_SCANCODE_F12) {
        swallowed_[s] = true;
        return WindowAction::Screenshot;
    }
    if (platform::Key key = KeyFromScancode(s); key != platform::Key::None) Input::QueueKeyDown(key);
    return WindowAction::None;
}

}  // namespace platform
