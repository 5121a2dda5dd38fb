// Scripted input for headless runs and bots: one event a line, applied before the frame it names.
//   <frame> down <x> <y> | up <x> <y> | move <x> <y> | tap <x> <y> | key <Name> | keydown <Name> | keyup
//   <Name> <frame> swipe <x0> <y0> <x1> <y1>    (down on that frame, up at the end point on the next)
// Blank lines and lines starting with '#' are skipped.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/input/Input.h"

namespace platform {

class InputScript {
  public:
    // False with `error` naming the line when the script is malformed.
    bool Parse(const std::string& text, std::string& error);
    bool LoadFile(const std::string& path, std::string& error);
    // Queues the events of this frame (frames count from 1).
    void Feed(uint64_t frame);
    bool Empty() const { return events_.empty(); }

  private:
    enum class Kind { Down, Up, Move, KeyDown, KeyUp };
    struct Event {
        uint64_t frame;
        Kind kind;
        glm::vec2 position;
        Key key;
    };
    std::vector<Event> events_;
    size_t next_ = 0;
};

}  // namespace platform
