// The coin doubler lying on the road.
#pragma once

#include "game/effects/OnPlayerCoinsX2.h"
#include "game/pickups/OnBonusDoubler.h"

class OnBonusCoinsX2 : public OnBonusDoubler<OnPlayerCoinsX2> {
  public:
    static void Register();
};
