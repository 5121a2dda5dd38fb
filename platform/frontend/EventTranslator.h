// Turns SDL events into the engine's input: the mouse and the first finger both drive the primary
// pointer (in pixels, origin bottom left, y up), keys map to platform::Key, and every game controller
// plugged in (before start or later) feeds the gamepad state with its d-pad and left stick. Window-level
// events come back as actions for the frame loop.
#pragma once

#include <SDL.h>

#include <array>
#include <vector>

#include "platform/frontend/WindowMetrics.h"
#include "platform/input/Gamepad.h"
#include "platform/input/Input.h"

namespace platform {

enum class WindowAction { None, Quit, ToggleFullscreen, Screenshot, FocusGained, FocusLost, Resized };

Key KeyFromScancode(SDL_Scancode scancode);

class EventTranslator {
  public:
    // Starts SDL's game controllers, so pads already plugged in announce themselves as added.
    EventTranslator();
    ~EventTranslator();
    EventTranslator(const EventTranslator&) = delete;
    EventTranslator& operator=(const EventTranslator&) = delete;

    WindowAction Handle(const SDL_Event& event, const WindowMetrics& metrics);

    // A window position to the engine's pixels.
    static glm::vec2 MouseToPixels(int x, int y, const WindowMetrics& m);
    // A touch position (0..1 from the top left) to the engine's pixels.
    static glm::vec2 TouchToPixels(float x, float y, const WindowMetrics& m);

  private:
    WindowAction HandleKey(const SDL_KeyboardEvent& key);
    void OpenPad(int deviceIndex);
    void ClosePad(SDL_JoystickID instance);

    bool padsStarted_ = false;
    std::vector<SDL_GameController*> pads_;

    bool fingerDown_ = false;
    SDL_FingerID finger_ = 0;
    // Keys whose press the front end kept for itself, so their release is not passed on either.
    std::array<bool, SDL_NUM_SCANCODES> swallowed_{};
};

}  // namespace platform
