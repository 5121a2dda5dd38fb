// The one way work of other threads (web requests, SDK callbacks) reaches game code: it is posted
// here and run by the frame loop at the start of the next frame, in posting order.
#pragma once

#include <functional>
#include <thread>

namespace platform {

class MainThread {
  public:
    // Safe from any thread.
    static void Post(std::function<void()> work);
    // Runs everything posted so far; the frame loop calls it. Work posted while draining waits a frame.
    static void Drain();
    static bool IsFrameThread();
    // The thread that calls this becomes the frame thread (the engine does, when it starts).
    static void BindToCurrentThread();
    static size_t Pending();
    // Drops what is waiting; an engine that ends takes its pending hand-offs with it.
    static void Clear();
};

}  // namespace platform
