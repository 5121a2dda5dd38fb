// A game controller's d-pad and left stick, as seen by this frame. Every connected pad feeds the same
// state, so a player can pick up any of them. The stick also reads as four directions that press and
// release like buttons: pushed past half way along its stronger axis, let go below a third, so one flick
// is one press. The front end or a test queues events; the frame loop applies them with the keys.
#pragma once

#include <string_view>

namespace platform {

enum class GamepadButton : int {
    DpadLeft,
    DpadRight,
    DpadUp,
    DpadDown,
    StickLeft,
    StickRight,
    StickUp,
    StickDown,
    Count
};

// -1 … 1, x to the right and y up.
enum class GamepadAxis : int { LeftX, LeftY, Count };

class Gamepad {
  public:
    static constexpr float kStickPress = 0.5f, kStickRelease = 0.35f;

    static bool Pressed(GamepadButton button);  // went down this frame
    static bool Held(GamepadButton button);
    static bool Released(GamepadButton button);
    static float Axis(GamepadAxis axis);

    // The stick directions follow the axes; queueing them as buttons does nothing.
    static void QueueButtonDown(GamepadButton button);
    static void QueueButtonUp(GamepadButton button);
    static void QueueAxis(GamepadAxis axis, float value);
    // A pad went away: whatever it held lets go, so nothing stays pushed.
    static void QueueReleaseAll();

    // Called by Input's, so the pad and the keys of a frame change together.
    static void BeginFrame();
    static void Reset();

    static GamepadButton ButtonFromName(std::string_view name);  // "DpadLeft" ...; Count when unknown
};

}  // namespace platform
