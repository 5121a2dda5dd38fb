// The shield lying on the road.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"

class OnBonusShield : public platform::Behaviour {
  public:
    static void Register();

    platform::ObjectRef goEffectSource;  // the bubble that will surround the runner

    void OnTriggerEntry(platform::Collider& other) override;
};
