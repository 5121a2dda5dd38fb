// The score doubler lying on the road.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"

class OnBonusScoreX2 : public platform::Behaviour {
  public:
    platform::ObjectRef goEffect;  // collect effect template

    void OnTriggerEntry(platform::Collider& other) override;
};
