// What a WebMixer and the Web Audio output share: the queue of mixed frames, the device's rate and
// whether it plays yet (a browser starts sound only after the player's first gesture).
#pragma once

#include <cstdint>

#include "platform/webaudio/SampleQueue.h"

namespace platform {

struct AudioFeed {
    AudioFeed(int rate, int channels, size_t leadFrames)
        : queue(leadFrames * 4, channels), rate(rate), leadFrames(leadFrames) {}

    SampleQueue queue;
    int rate;
    // How far ahead of the device each frame mixes: a device block and a slow frame's worth.
    size_t leadFrames;
    bool deviceRunning = false;
    // Frames mixed while no device played them: time passed for the voices all the same.
    uint64_t dropped = 0;
};

}  // namespace platform
