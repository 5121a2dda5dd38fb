#include "platform/input/Input.h"

#include "platform/input/Gamepad.h"

#include <array>
#include <cctype>
#include <string>

#include "platform/input/EventQueue.h"

namespace platform {
namespace {

enum class EventKind { PointerDown, PointerUp, PointerMove, KeyDown, KeyUp };
struct Event {
    EventKind kind;
    glm::vec2 position;
    Key key;
};

constexpr size_t kKeys = size_t(Key::Count);
std::array<bool, kKeys> held{}, pressed{}, released{};
EventQueue<Event> queue;

// Indexed by the value of Key, so the order has to follow the enum. Both name lookups depend on
// it.
const char* const kNames[kKeys] = {
    "None", "A",      "B",     "C",     "D",         "E",   "F",    "G",     "H",   "I",    "J",  "K",
    "L",    "M",      "N",     "O",     "P",         "Q",   "R",    "S",     "T",   "U",    "V",  "W",
    "X",    "Y",      "Z",     "0",     "1",         "2",   "3",    "4",     "5",   "6",    "7",  "8",
    "9",    "Escape", "Space", "Enter", "Backspace", "Tab", "Left", "Right", "Up",  "Down", "F1", "F2",
    "F3",   "F4",     "F5",    "F6",    "F7",        "F8",  "F9",   "F10",   "F11", "F12"};

void Push(Event e) {
    queue.Push(e);
}

}  // namespace

bool Input::KeyPressed(Key key) {
    return pressed[size_t(key)] && !swallowed_;
}
bool Input::KeyHeld(Key key) {
    return held[size_t(key)] && !swallowed_;
}
bool Input::KeyReleased(Key key) {
    return released[size_t(key)] && !swallowed_;
}

void Input::QueuePointerDown(glm::vec2 p) {
    Push({EventKind::PointerDown, p, Key::None});
}
void Input::QueuePointerUp(glm::vec2 p) {
    Push({EventKind::PointerUp, p, Key::None});
}
void Input::QueuePointerMove(glm::vec2 p) {
    Push({EventKind::PointerMove, p, Key::None});
}
void Input::QueueKeyDown(Key k) {
    Push({EventKind::KeyDown, {}, k});
}
void Input::QueueKeyUp(Key k) {
    Push({EventKind::KeyUp, {}, k});
}
void Input::QueueKeyTap(Key k) {
    QueueKeyDown(k);
    QueueKeyUp(k);
}

void Input::BeginFrame() {
    Gamepad::BeginFrame();
    pointerDown_ = pointerUp_ = false;
    swallowed_ = false;
    pressed.fill(false);
    released.fill(false);
    queue.Drain([](const Event& e) {
        switch (e.kind) {
            case EventKind::PointerDown:
                pointerDown_ = pointerHeld_ = true;
                pointerPosition_ = e.position;
                break;
            case EventKind::PointerUp:
                if (pointerHeld_ || pointerDown_) pointerUp_ = true;
                pointerHeld_ = false;
                pointerPosition_ = e.position;
                break;
            case EventKind::PointerMove:
                pointerPosition_ = e.position;
                break;
            case EventKind::KeyDown:
                if (!held[size_t(e.key)]) pressed[size_t(e.key)] = true;
                held[size_t(e.key)] = true;
                break;
            case EventKind::KeyUp:
                if (held[size_t(e.key)]) released[size_t(e.key)] = true;
                held[size_t(e.key)] = false;
                break;
        }
    });
}

void Input::Reset() {
    Gamepad::Reset();
    queue.Clear();
    pointerDown_ = pointerHeld_ = pointerUp_ = false;
    swallowed_ = false;
    pointerPosition_ = {0, 0};
    held.fill(false);
    pressed.fill(false);
    released.fill(false);
}

Key Input::KeyFromName(std::string_view name) {
    // Starts after "None", which is also the answer when nothing matches. Case is ignored, so
    // "escape" finds Escape.
    for (size_t i = 1; i < kKeys; ++i) {
        std::string_view n = kNames[i];
        if (n.size() != name.size()) continue;
        bool same = true;
        for (size_t c = 0; c < n.size() && same; ++c)
            same = std::tolower(n[c]) == std::tolower(name[c]);
        if (same) return Key(i);
    }
    return Key::None;
}

const char* Input::KeyName(Key key) {
    // A value outside the table reads as "None" instead of indexing past its end.
    return size_t(key) < kKeys ? kNames[size_t(key)] : "None";
}

}  // namespace platform
