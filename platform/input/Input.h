// The primary pointer (mouse or first touch) and the keyboard, as seen by this frame. Positions are in
// pixels with the origin at the bottom left and y up. The front end, an input script or a test queues
// events; the frame loop applies them at the start of the next frame.
#pragma once

#include <glm/glm.hpp>
#include <string_view>

namespace platform {

enum class Key : int {
    None = 0,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Digit0,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    Escape,
    Space,
    Enter,
    Backspace,
    Tab,
    Left,
    Right,
    Up,
    Down,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};

class Input {
  public:
    static bool PointerDown() { return pointerDown_ && !swallowed_; }  // pressed this frame
    static bool PointerHeld() { return pointerHeld_ && !swallowed_; }
    static bool PointerUp() { return pointerUp_ && !swallowed_; }  // released this frame
    static glm::vec2 PointerPosition() { return pointerPosition_; }
    static bool KeyPressed(Key key);  // went down this frame
    static bool KeyHeld(Key key);
    static bool KeyReleased(Key key);

    static void QueuePointerDown(glm::vec2 position);
    static void QueuePointerUp(glm::vec2 position);
    static void QueuePointerMove(glm::vec2 position);
    static void QueueKeyDown(Key key);
    static void QueueKeyUp(Key key);
    // Down and up in one frame: pressed and released that frame.
    static void QueueKeyTap(Key key);

    static void BeginFrame();
    static void Reset();
    // An overlay that owns the screen (a full-screen ad) takes this frame's pointer and keys away from
    // everything that reads them after it; they come back with the next frame's input.
    static void Swallow() { swallowed_ = true; }
    static bool Swallowed() { return swallowed_; }

    static Key KeyFromName(std::string_view name);  // "Escape", "Q", "Left", "F12" ...
    static const char* KeyName(Key key);

  private:
    static inline bool pointerDown_ = false, pointerHeld_ = false, pointerUp_ = false;
    static inline bool swallowed_ = false;
    static inline glm::vec2 pointerPosition_{0};
};

}  // namespace platform
