// The music behaviour and the game's one sound switch (stored "isSound": 0 on, 1 off).
#pragma once

#include "platform/core/Behaviour.h"

class SoundMusicController : public platform::Behaviour {
  public:
    static void SwotchON_OFFSound();
};
