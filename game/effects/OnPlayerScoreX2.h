// The score doubler running on the runner: counts the class-wide time down, then drops the score
// multiplier back to 1 however many doublers raised it, and removes itself.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Routine.h"

class OnPlayerScoreX2 : public platform::Behaviour {
  public:
    static inline float time = 0;  // seconds left, extended by further pick-ups

    void OnFirstFrame() override;
    platform::Routine Do();

    static void Register();
};
