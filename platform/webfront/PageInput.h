// The page's input into the engine's: the mouse's left button and the first finger drive the primary
// pointer (in canvas pixels, origin bottom left, y up), keys by their place on the keyboard, the
// gamepads' d-pads and left sticks polled once a frame, and the tab's focus and visibility. Browser
// events arrive between frames, on the one thread, and are queued for the next frame as the desktop's
// are.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/frontend/WindowMetrics.h"

namespace platform {

class PageInput {
  public:
    PageInput() = default;
    ~PageInput();
    PageInput(const PageInput&) = delete;
    PageInput& operator=(const PageInput&) = delete;

    // Listens on the canvas (pointer, touch) and the window (keys, focus, visibility).
    void Start(const std::string& canvas);
    void Stop();
    // The canvas's current size, for turning event positions into pixels.
    void SetMetrics(const WindowMetrics& m) { metrics_ = m; }
    // The gamepads' state into the engine's input, as changes since the last poll.
    void PollGamepads();
    // Before each engine step: the pointer's events since the last, but a press ends the step's share
    // (what follows it waits for the next step), and so does a second press after a release. On a
    // slow page a whole swipe arrives between two frames; handed over at once it would be a press
    // and a release at the same spot, and no swipe. For the same reason a release after a drag waits
    // a frame: the game reads a drag only while the pointer is held.
    void DeliverPointer();
    // False while the tab is hidden or another window has the focus.
    bool Focused() const { return hasFocus_ && visible_; }

    // Called from inside the key's own event, where a browser lets a page go fullscreen.
    std::function<void()> onToggleFullscreen;

    // A position in CSS pixels from the canvas's top left into the engine's pixels.
    static glm::vec2 ToPixels(double x, double y, const WindowMetrics& m);

    // The html5 callbacks; public so the C callbacks reach them.
    bool OnMouse(int type, int button, double x, double y);
    bool OnTouch(int type, int count, const long* ids, const bool* changed, const double* xs,
                 const double* ys);
    bool OnKey(int type, const char* code, bool repeat, bool alt, bool ctrl, bool meta);
    void OnFocus(bool focused) { hasFocus_ = focused; }
    void OnVisibility(bool visible) { visible_ = visible; }

  private:
    void Listen(PageInput* self);

    enum class PointerEvent { Down, Move, Up };
    struct Pending {
        PointerEvent kind;
        glm::vec2 at;
    };

    std::string canvas_;
    std::vector<Pending> pointer_;
    bool started_ = false;
    WindowMetrics metrics_;
    bool hasFocus_ = true, visible_ = true;
    bool fingerDown_ = false;
    long finger_ = 0;
    bool mouseDown_ = false;
    std::array<bool, 4> pad_{};  // the d-pad: left, right, up, down
    std::array<float, 2> stick_{};
    // Keys the front end kept for itself, so their release is not passed on either.
    std::array<bool, 128> swallowed_{};
};

}  // namespace platform
