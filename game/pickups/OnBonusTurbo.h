// The turbo lying on the road.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"

class OnBonusTurbo : public platform::Behaviour {
  public:
    static void Register();

    platform::ObjectRef goSourceEffectTurboFront;  // the effect that will ride on the runner

    void OnTriggerEntry(platform::Collider& other) override;
};
