// The score doubler lying on the road.
#pragma once

#include "game/effects/OnPlayerScoreX2.h"
#include "game/pickups/OnBonusDoubler.h"

class OnBonusScoreX2 : public OnBonusDoubler<OnPlayerScoreX2> {
  public:
    static void Register();
};
