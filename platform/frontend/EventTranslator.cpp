#include "platform/frontend/EventTranslator.h"

#include <algorithm>

namespace platform {

Key KeyFromScancode(SDL_Scancode s) {
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z) return platform::Key(int(Key::A) + (s - SDL_SCANCODE_A));
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9)
        return platform::Key(int(Key::Digit1) + (s - SDL_SCANCODE_1));
    if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12)
        return platform::Key(int(Key::F1) + (s - SDL_SCANCODE_F1));
    if (s >= SDL_SCANCODE_KP_1 && s <= SDL_SCANCODE_KP_9)
        return platform::Key(int(Key::Digit1) + (s - SDL_SCANCODE_KP_1));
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

glm::vec2 EventTranslator::MouseToPixels(int x, int y, const WindowMetrics& m) {
    float sx = float(m.pixelWidth) / float(std::max(1, m.windowWidth));
    float sy = float(m.pixelHeight) / float(std::max(1, m.windowHeight));
    return {float(x) * sx, float(m.windowHeight - 1 - y) * sy};
}

glm::vec2 EventTranslator::TouchToPixels(float x, float y, const WindowMetrics& m) {
    float px = std::clamp(x, 0.0f, 1.0f) * float(m.pixelWidth);
    float py = (1 - std::clamp(y, 0.0f, 1.0f)) * float(m.pixelHeight);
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
            if (fingerDown_ && e.tfinger.fingerId == finger_) {
                fingerDown_ = false;
                Input::QueuePointerUp(TouchToPixels(e.tfinger.x, e.tfinger.y, m));
            }
            return WindowAction::None;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return HandleKey(e.key);
        default:
            return WindowAction::None;
    }
}

WindowAction EventTranslator::HandleKey(const SDL_KeyboardEvent& k) {
    SDL_Scancode s = k.keysym.scancode;
    if (s < 0 || s >= SDL_NUM_SCANCODES) return WindowAction::None;
    if (k.type == SDL_KEYUP) {
        if (swallowed_[s]) {
            swallowed_[s] = false;
            return WindowAction::None;
        }
        if (platform::Key key = KeyFromScancode(s); key != platform::Key::None) Input::QueueKeyUp(key);
        return WindowAction::None;
    }
    if (k.repeat) return WindowAction::None;
    bool enter = s == SDL_SCANCODE_RETURN || s == SDL_SCANCODE_KP_ENTER;
    if (s == SDL_SCANCODE_F11 || (enter && (k.keysym.mod & KMOD_ALT))) {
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
