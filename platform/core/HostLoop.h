// Who runs the frames: a blocking loop on the desktop, the host's own main loop in the web build.
// A browser tab or node only completes its requests, timers and input events between two turns of
// its event loop, so there the frames run in ticks and the host gets a turn after each.
#pragma once

#include <functional>

namespace platform {

enum class HostPace {
    Batch,    // as many frames as fit in a few milliseconds per tick (headless runs, replays)
    Display,  // one frame per displayed frame (a page's window)
};

// Calls `frame` until it returns false, then `end` once, whose value is the program's exit code. The
// desktop returns that code here. The web build returns at once and exits the program with it once the
// frames are done; nothing the caller keeps on its stack may be used by `frame` or `end`.
int RunHostLoop(HostPace pace, std::function<bool()> frame, std::function<int()> end);

// Whether RunHostLoop returns before the frames ran (the web build).
bool HostLoopReturnsEarly();

}  // namespace platform
