#include "platform/input/Gamepad.h"

#include <array>
#include <cmath>

#include "platform/input/EventQueue.h"
#include "platform/input/Input.h"

namespace platform {
namespace {

enum class EventKind { Down, Up, Axis, ReleaseAll };
struct Event {
    EventKind kind;
    int index;
    float value;
};

constexpr size_t kButtons = size_t(GamepadButton::Count);
constexpr size_t kAxes = size_t(GamepadAxis::Count);
std::array<bool, kButtons> held{}, pressed{}, released{};
std::array<float, kAxes> axes{};
GamepadButton stick = GamepadButton::Count;  // the stick direction held, or none
EventQueue<Event> queue;

const char* const kNames[kButtons] = {"DpadLeft",  "DpadRight",  "DpadUp",  "DpadDown",
                                      "StickLeft", "StickRight", "StickUp", "StickDown"};

void Push(Event e) {
    queue.Push(e);
}

// The press edge is set only when the button was up, so a repeated Down, say from a second pad, is
// not a new press.
void Press(GamepadButton b) {
    if (!held[size_t(b)]) pressed[size_t(b)] = true;
    held[size_t(b)] = true;
}

void Release(GamepadButton b) {
    if (held[size_t(b)]) released[size_t(b)] = true;
    held[size_t(b)] = false;
}

bool IsStick(GamepadButton b) {
    return b >= GamepadButton::StickLeft && b < GamepadButton::Count;
}

// How far the stick leans toward a direction.
float Lean(GamepadButton direction) {
    float x = axes[size_t(GamepadAxis::LeftX)], y = axes[size_t(GamepadAxis::LeftY)];
    switch (direction) {
        case GamepadButton::StickLeft:
            return -x;
        case GamepadButton::StickRight:
            return x;
        case GamepadButton::StickUp:
            return y;
        case GamepadButton::StickDown:
            return -y;
        default:
            return 0;
    }
}

void FollowStick() {
    GamepadButton want = GamepadButton::Count;
    if (stick != GamepadButton::Count && Lean(stick) >= Gamepad::kStickRelease) want = stick;
    if (want == GamepadButton::Count) {
        float x = axes[size_t(GamepadAxis::LeftX)], y = axes[size_t(GamepadAxis::LeftY)];
        // A tie goes to the horizontal axis, so an exact diagonal gives left or right.
        if (std::fabs(x) >= std::fabs(y) && std::fabs(x) >= Gamepad::kStickPress)
            want = x > 0 ? GamepadButton::StickRight : GamepadButton::StickLeft;
        else if (std::fabs(y) > std::fabs(x) && std::fabs(y) >= Gamepad::kStickPress)
            want = y > 0 ? GamepadButton::StickUp : GamepadButton::StickDown;
    }
    if (want == stick) return;
    if (stick != GamepadButton::Count) Release(stick);
    if (want != GamepadButton::Count) Press(want);
    stick = want;
}

}  // namespace

// The cast turns a negative value into a huge one, so this one comparison rejects both ends of the
// range, Count included.
bool Gamepad::Pressed(GamepadButton b) {
    return size_t(b) < kButtons && pressed[size_t(b)] && !Input::Swallowed();
}
bool Gamepad::Held(GamepadButton b) {
    return size_t(b) < kButtons && held[size_t(b)] && !Input::Swallowed();
}
bool Gamepad::Released(GamepadButton b) {
    return size_t(b) < kButtons && released[size_t(b)] && !Input::Swallowed();
}
float Gamepad::Axis(GamepadAxis a) {
    return size_t(a) < kAxes && !Input::Swallowed() ? axes[size_t(a)] : 0.0f;
}

void Gamepad::QueueButtonDown(GamepadButton b) {
    // Filtering here lets BeginFrame index the arrays without checking again.
    if (size_t(b) < kButtons && !IsStick(b)) Push({EventKind::Down, int(b), 0});
}
void Gamepad::QueueButtonUp(GamepadButton b) {
    if (size_t(b) < kButtons && !IsStick(b)) Push({EventKind::Up, int(b), 0});
}
void Gamepad::QueueAxis(GamepadAxis a, float value) {
    if (size_t(a) >= kAxes) return;
    // NaN would slip through both comparisons of the clamp below, so it is replaced first; an
    // infinite value also becomes 0.
    if (!std::isfinite(value)) value = 0;
    Push({EventKind::Axis, int(a), value < -1 ? -1 : value > 1 ? 1 : value});
}
void Gamepad::QueueReleaseAll() {
    Push({EventKind::ReleaseAll, 0, 0});
}

void Gamepad::BeginFrame() {
    pressed.fill(false);
    released.fill(false);
    queue.Drain([](const Event& e) {
        switch (e.kind) {
            case EventKind::Down:
                Press(GamepadButton(e.index));
                break;
            case EventKind::Up:
                Release(GamepadButton(e.index));
                break;
            case EventKind::Axis:
                axes[size_t(e.index)] = e.value;
                FollowStick();
                break;
            case EventKind::ReleaseAll:
                for (size_t b = 0; b < kButtons; ++b)
                    if (!IsStick(GamepadButton(b))) Release(GamepadButton(b));
                axes.fill(0);
                FollowStick();
                break;
        }
    });
}

void Gamepad::Reset() {
    queue.Clear();
    held.fill(false);
    pressed.fill(false);
    released.fill(false);
    axes.fill(0);
    stick = GamepadButton::Count;
}

GamepadButton Gamepad::ButtonFromName(std::string_view name) {
    // The match is exact, case included, unlike Input::KeyFromName.
    for (size_t i = 0; i < kButtons; ++i)
        if (name == kNames[i]) return GamepadButton(i);
    return GamepadButton::Count;
}

}  // namespace platform
