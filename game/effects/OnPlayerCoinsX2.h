// The coin doubler running on the runner.
#pragma once

#include "game/effects/OnPlayerDoubler.h"

class OnPlayerCoinsX2 : public OnPlayerDoubler<OnPlayerCoinsX2> {
  public:
    static constexpr PowerUpIndex kPowerUp = kCoinsX2;
    static int32_t& Multiplier();

    static void Register();
};
