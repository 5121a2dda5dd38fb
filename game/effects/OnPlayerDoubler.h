// A doubler running on the runner (coins ×2, score ×2): counts its kind's class-wide time down, then
// drops its multiplier back to 1 however many doublers raised it, and removes itself. A kind names
// its row of the power-up table and its multiplier.
#pragma once

#include <cstdint>

#include "game/effects/PowerUps.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Routine.h"

// The steps every doubler shares.
float StartDoubler(PowerUpIndex kind);
platform::Routine RunDoubler(platform::Behaviour& self, float& time, int32_t& multiplier);

template <class Kind>
class OnPlayerDoubler : public platform::Behaviour {
  public:
    static inline float time = 0;  // seconds left, extended by further pick-ups

    void OnFirstFrame() override {
        time = StartDoubler(Kind::kPowerUp);
        StartRoutine(Do());
    }
    platform::Routine Do() { return RunDoubler(*this, time, Kind::Multiplier()); }
};
