// A doubler lying on the road (coins ×2, score ×2): starts its effect on the runner, or extends the
// running one by the stored duration, and raises the effect's multiplier by one either way.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"

template <class Effect>
class OnBonusDoubler : public platform::Behaviour {
  public:
    platform::ObjectRef goEffect;  // collect effect template

    void OnTriggerEntry(platform::Collider& other) override;
};
