// Drives the SDK stand-ins from the frame loop. At the start of a frame (after input): the ad network's
// simulated clock and the overlays' countdowns and close presses, in real (unscaled) seconds. At its
// end: a wait until the network's worker has run what fell due, so whatever it handed off is drained at
// the next frame and a headless run repeats frame for frame. The app adds it with
// engine.System<SdkFrame>().
#pragma once

#include "platform/core/EngineSystem.h"

namespace platform {

class Engine;

class SdkFrame : public EngineSystem {
  public:
    explicit SdkFrame(Engine&) {}
    void FrameBegin() override;
    void FrameEnd() override;
};

// A full-screen ad or the leaderboard screen covers the game.
bool SdkOverlayBlocksInput();

}  // namespace platform
