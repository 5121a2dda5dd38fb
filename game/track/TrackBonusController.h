// Spins the coins of the section it sits on, a fixed angle every physics step, so every candy on the
// road turns at the same rate whatever the frame rate.
#pragma once

#include "platform/core/Behaviour.h"

class Track;

class TrackBonusController : public platform::Behaviour {
  public:
    static void Register();

    platform::Ref<Track> _track;
    float rotationStep = 5;  // degrees per physics step

    void OnCreate() override;
    void OnPhysicsStep() override;
};
