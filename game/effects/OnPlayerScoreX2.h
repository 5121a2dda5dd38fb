// The score doubler running on the runner.
#pragma once

#include "game/effects/OnPlayerDoubler.h"

class OnPlayerScoreX2 : public OnPlayerDoubler<OnPlayerScoreX2> {
  public:
    static constexpr PowerUpIndex kPowerUp = kScoreX2;
    static int32_t& Multiplier();

    static void Register();
};
