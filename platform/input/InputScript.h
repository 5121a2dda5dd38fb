// Scripted input for headless runs and bots: one event a line, applied before the frame it names.
//   <frame> down <x> <y> | up <x> <y> | move <x> <y> | tap <x> <y> | key <Name> | keydown <Name> | keyup
//   <Name> <frame> swipe <x0> <y0> <x1> <y1>    (down on that frame, up at the end point on the next)
//   <frame> drag <x0> <y0> <x1> <y1>    (down, held at the end point the next frame, up the one after:
//   what the runner needs to see a swipe)
//   <frame> click <ObjectName>   (down on the centre of that UI object, up on the next frame)
//   <frame> pad <Button> | paddown <Button> | padup <Button>   (a gamepad's d-pad: DpadLeft ...)
//   <frame> stick <x> <y>        (the gamepad's left stick, -1 … 1 with y up; 0 0 lets it go)
// Blank lines and lines starting with '#' are skipped.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/input/Gamepad.h"
#include "platform/input/Input.h"

namespace platform {

class InputScript {
  public:
    // False with `error` naming the line when the script is malformed.
    bool Parse(const std::string& text, std::string& error);
    bool LoadFile(const std::string& path, std::string& error);
    // Queues the events of this frame (frames count from 1). A click whose object cannot be found sets
    // Error() and queues nothing for it.
    void Feed(uint64_t frame);
    bool Empty() const { return events_.empty(); }
    const std::string& Error() const { return error_; }

    // Where on the screen a named object is; false when no such object is on screen.
    using TargetFinder = std::function<bool(std::string_view name, glm::vec2& centre)>;
    void SetTargetFinder(TargetFinder finder) { finder_ = std::move(finder); }

  private:
    enum class Kind { Down, Up, Move, KeyDown, KeyUp, ClickDown, ClickUp, PadDown, PadUp, Stick };
    struct Event {
        uint64_t frame;
        Kind kind;
        glm::vec2 position;
        Key key;
        std::string target;  // for clicks
        GamepadButton pad = GamepadButton::Count;
    };
    std::vector<Event> events_;
    size_t next_ = 0;
    TargetFinder finder_;
    glm::vec2 clickAt_{0};
    bool clickMissed_ = false;
    std::string error_;
};

}  // namespace platform
