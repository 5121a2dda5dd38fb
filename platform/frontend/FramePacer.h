// Turns the measured time of each displayed frame into the frame time the game steps by: a hitch (a
// slow frame of the host, a frame after the window was hidden) is cut to at most two frames of the
// display's usual pace, and the rest is spread over the next few frames, so the runner never leaps
// through an obstacle and vsync jitter does not show as judder. Knows nothing of SDL, so it is tested
// with made-up frame times.
#pragma once

#include <array>
#include <cstddef>

namespace platform {

class FramePacer {
  public:
    // No frame longer than this many usual frames reaches the game.
    static constexpr float kMaxFrames = 2;
    // The usual pace it starts from and the range it may learn.
    static constexpr float kStartFrame = 1.0f / 60, kFastest = 1.0f / 360, kSlowest = 1.0f / 15;

    // The frame time to step by after a frame that took `measured` seconds.
    float Next(float measured);
    // The display's usual frame time as learned so far.
    float Usual() const { return usual_; }
    void Reset();

  private:
    static constexpr size_t kWindow = 4;
    std::array<float, kWindow> recent_{kStartFrame, kStartFrame, kStartFrame, kStartFrame};
    size_t next_ = 0;
    float usual_ = kStartFrame;
};

}  // namespace platform
