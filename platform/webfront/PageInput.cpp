#include "platform/webfront/PageInput.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "platform/input/Gamepad.h"
#include "platform/input/Input.h"
#include "platform/webfront/PageKeys.h"

namespace platform {
namespace {

// clang-format off
EM_JS(int, sprintway_page_has_focus, (), {
    return typeof document.hasFocus !== "function" || document.hasFocus() ? 1 : 0;
});
// clang-format on

EM_BOOL Mouse(int type, const EmscriptenMouseEvent* e, void* self) {
    return static_cast<PageInput*>(self)->OnMouse(type, e->button, double(e->targetX), double(e->targetY));
}

EM_BOOL Touch(int type, const EmscriptenTouchEvent* e, void* self) {
    long ids[32];
    bool changed[32];
    double xs[32], ys[32];
    int n = std::min(e->numTouches, 32);
    for (int i = 0; i < n; ++i) {
        ids[i] = e->touches[i].identifier;
        changed[i] = e->touches[i].isChanged;
        xs[i] = double(e->touches[i].targetX);
        ys[i] = double(e->touches[i].targetY);
    }
    return static_cast<PageInput*>(self)->OnTouch(type, n, ids, changed, xs, ys);
}

EM_BOOL KeyEvent(int type, const EmscriptenKeyboardEvent* e, void* self) {
    return static_cast<PageInput*>(self)->OnKey(type, e->code, e->repeat, e->altKey, e->ctrlKey, e->metaKey);
}

EM_BOOL Focus(int type, const EmscriptenFocusEvent*, void* self) {
    static_cast<PageInput*>(self)->OnFocus(type == EMSCRIPTEN_EVENT_FOCUS);
    return EM_FALSE;
}

EM_BOOL Visibility(int, const EmscriptenVisibilityChangeEvent* e, void* self) {
    static_cast<PageInput*>(self)->OnVisibility(!e->hidden);
    return EM_FALSE;
}

// The standard mapping's d-pad: buttons 12 to 15 are up, down, left, right.
constexpr int kPadButton[4] = {14, 15, 12, 13};
constexpr GamepadButton kPadName[4] = {GamepadButton::DpadLeft, GamepadButton::DpadRight,
                                       GamepadButton::DpadUp, GamepadButton::DpadDown};

}  // namespace

PageInput::~PageInput() {
    Stop();
}

// With SELF the page's events reach it; with none they are let go.
void PageInput::Listen(PageInput* self) {
    const char* c = canvas_.c_str();
    const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    auto mouse = self ? Mouse : nullptr;
    auto touch = self ? Touch : nullptr;
    auto key = self ? KeyEvent : nullptr;
    auto focus = self ? Focus : nullptr;
    emscripten_set_mousedown_callback(c, self, EM_TRUE, mouse);
    // Up and move on the window, so a swipe that leaves the canvas still ends.
    emscripten_set_mouseup_callback(window, self, EM_TRUE, mouse);
    emscripten_set_mousemove_callback(window, self, EM_TRUE, mouse);
    emscripten_set_touchstart_callback(c, self, EM_TRUE, touch);
    emscripten_set_touchmove_callback(c, self, EM_TRUE, touch);
    emscripten_set_touchend_callback(c, self, EM_TRUE, touch);
    emscripten_set_touchcancel_callback(c, self, EM_TRUE, touch);
    emscripten_set_keydown_callback(window, self, EM_TRUE, key);
    emscripten_set_keyup_callback(window, self, EM_TRUE, key);
    emscripten_set_blur_callback(window, self, EM_TRUE, focus);
    emscripten_set_focus_callback(window, self, EM_TRUE, focus);
    emscripten_set_visibilitychange_callback(self, EM_TRUE, self ? Visibility : nullptr);
}

void PageInput::Start(const std::string& canvas) {
    Stop();
    canvas_ = canvas;
    Listen(this);
    EmscriptenVisibilityChangeEvent visibility{};
    if (emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS)
        visible_ = !visibility.hidden;
    hasFocus_ = sprintway_page_has_focus() != 0;
    started_ = true;
}

void PageInput::Stop() {
    if (!started_) return;
    Listen(nullptr);
    pointer_.clear();
    started_ = false;
}

glm::vec2 PageInput::ToPixels(double x, double y, const WindowMetrics& m) {
    double sx = double(m.pixelWidth) / double(std::max(1, m.windowWidth));
    double sy = double(m.pixelHeight) / double(std::max(1, m.windowHeight));
    double px = std::clamp(x * sx, 0.0, double(m.pixelWidth - 1));
    double py = std::clamp((double(m.windowHeight) - y) * sy, 0.0, double(m.pixelHeight - 1));
    return {float(px), float(py)};
}

void PageInput::DeliverPointer() {
    size_t taken = 0;
    bool released = false, moved = false;
    for (; taken < pointer_.size(); ++taken) {
        const Pending& e = pointer_[taken];
        if (e.kind == PointerEvent::Down) {
            if (released) break;
            Input::QueuePointerDown(e.at);
            ++taken;
            break;
        }
        if (e.kind == PointerEvent::Up) {
            // A drag is read while the pointer is held: a release in the drag's own frame would hide it.
            if (moved) break;
            Input::QueuePointerUp(e.at);
            released = true;
        } else {
            Input::QueuePointerMove(e.at);
            moved = moved || !released;
        }
    }
    pointer_.erase(pointer_.begin(), pointer_.begin() + std::ptrdiff_t(taken));
}

bool PageInput::OnMouse(int type, int button, double x, double y) {
    glm::vec2 at = ToPixels(x, y, metrics_);
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            if (button != 0 || fingerDown_) return false;
            mouseDown_ = true;
            pointer_.push_back({PointerEvent::Down, at});
            return true;
        case EMSCRIPTEN_EVENT_MOUSEUP:
            if (button != 0 || !mouseDown_) return false;
            mouseDown_ = false;
            pointer_.push_back({PointerEvent::Up, at});
            return false;
        case EMSCRIPTEN_EVENT_MOUSEMOVE:
            if (!fingerDown_) pointer_.push_back({PointerEvent::Move, at});
            return false;
        default:
            return false;
    }
}

bool PageInput::OnTouch(int type, int count, const long* ids, const bool* changed, const double* xs,
                        const double* ys) {
    for (int i = 0; i < count; ++i) {
        if (!changed[i]) continue;
        glm::vec2 at = ToPixels(xs[i], ys[i], metrics_);
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            if (fingerDown_) continue;
            fingerDown_ = true;
            finger_ = ids[i];
            pointer_.push_back({PointerEvent::Down, at});
        } else if (fingerDown_ && ids[i] == finger_) {
            if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
                pointer_.push_back({PointerEvent::Move, at});
            } else {
                fingerDown_ = false;
                pointer_.push_back({PointerEvent::Up, at});
            }
        }
    }
    // Taken, so the browser neither scrolls nor zooms nor makes mouse events of the touch as well.
    return true;
}

bool PageInput::OnKey(int type, const char* code, bool repeat, bool alt, bool ctrl, bool meta) {
    platform::Key key = KeyFromCode(code);
    const size_t index = size_t(key);
    if (type == EMSCRIPTEN_EVENT_KEYUP) {
        if (index < swallowed_.size() && swallowed_[index]) {
            swallowed_[index] = false;
            return true;
        }
        if (key != platform::Key::None) Input::QueueKeyUp(key);
        return key != platform::Key::None;
    }
    // The browser's own shortcuts (reload, close, copy) stay the browser's.
    if (ctrl || meta) return false;
    if (key == platform::Key::F11 || (key == platform::Key::Enter && alt)) {
        if (!repeat && onToggleFullscreen) onToggleFullscreen();
        if (index < swallowed_.size()) swallowed_[index] = true;
        return true;
    }
    // F12 is the browser's developer tools; Tab moves the page's focus.
    if (key == platform::Key::None || key == platform::Key::F12 || key == platform::Key::Tab) return false;
    if (!repeat) Input::QueueKeyDown(key);
    return true;
}

void PageInput::PollGamepads() {
    std::array<bool, 4> pad{};
    std::array<float, 2> stick{};
    if (emscripten_sample_gamepad_data() == EMSCRIPTEN_RESULT_SUCCESS) {
        const int count = emscripten_get_num_gamepads();
        bool stickTaken = false;
        for (int i = 0; i < count; ++i) {
            EmscriptenGamepadEvent g{};
            if (emscripten_get_gamepad_status(i, &g) != EMSCRIPTEN_RESULT_SUCCESS || !g.connected) continue;
            for (int b = 0; b < 4; ++b)
                if (kPadButton[b] < g.numButtons && g.digitalButton[kPadButton[b]]) pad[size_t(b)] = true;
            // The first pad with a stick steers; the page's y grows downward, ours up.
            if (!stickTaken && g.numAxes >= 2) {
                stick = {float(std::clamp(g.axis[0], -1.0, 1.0)), float(std::clamp(-g.axis[1], -1.0, 1.0))};
                stickTaken = true;
            }
        }
    }
    for (size_t b = 0; b < pad.size(); ++b) {
        if (pad[b] == pad_[b]) continue;
        if (pad[b])
            Gamepad::QueueButtonDown(kPadName[b]);
        else
            Gamepad::QueueButtonUp(kPadName[b]);
    }
    pad_ = pad;
    if (stick[0] != stick_[0]) Gamepad::QueueAxis(GamepadAxis::LeftX, stick[0]);
    if (stick[1] != stick_[1]) Gamepad::QueueAxis(GamepadAxis::LeftY, stick[1]);
    stick_ = stick;
}

}  // namespace platform
