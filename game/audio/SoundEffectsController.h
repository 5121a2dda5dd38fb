// Sound effects by kind: each kind's clips are those under "Sounds/" whose names contain its name.
#pragma once

#include <cstdint>

#include "platform/core/Behaviour.h"

enum class AuType : int32_t {
    coin = 0,
    bomb = 1,
    hit = 2,
    getitem = 3,
    slide = 4,
    magnet = 5,
    score = 6,
    shield = 7
};

class SoundEffectsController : public platform::Behaviour {
  public:
    // Plays one effect of the kind; nothing while there is no controller or the sound is off.
    static void Play_ByType(AuType kind);
};
