#include "platform/core/HostLoop.h"

#include <memory>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace platform {

#if defined(__EMSCRIPTEN__)
namespace {

// Long enough that the tick's own cost vanishes, short enough that a request's answer or a key waits
// no longer than a frame of a display would.
constexpr double kBatchMilliseconds = 8;

struct HostLoop {
    HostPace pace;
    std::function<bool()> frame;
    std::function<int()> end;
};

HostLoop* running = nullptr;

void Tick(void*) {
    HostLoop& loop = *running;
    bool more = true;
    if (loop.pace == HostPace::Display) {
        more = loop.frame();
    } else {
        const double until = emscripten_get_now() + kBatchMilliseconds;
        do {
            more = loop.frame();
        } while (more && emscripten_get_now() < until);
    }
    if (more) return;
    emscripten_cancel_main_loop();
    std::unique_ptr<HostLoop> done(running);
    running = nullptr;
    int code = done->end();
    done.reset();
    emscripten_force_exit(code);
}

}  // namespace

int RunHostLoop(HostPace pace, std::function<bool()> frame, std::function<int()> end) {
    running = new HostLoop{pace, std::move(frame), std::move(end)};
    emscripten_set_main_loop_arg(Tick, nullptr, 0, 0);
    // A batch gives the host a turn as soon as it may; a display waits for the next frame of the screen.
    if (pace == HostPace::Batch) emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 1);
    return 0;
}

bool HostLoopReturnsEarly() {
    return true;
}

#else

int RunHostLoop(HostPace, std::function<bool()> frame, std::function<int()> end) {
    while (frame()) {
    }
    return end();
}

bool HostLoopReturnsEarly() {
    return false;
}

#endif

}  // namespace platform
