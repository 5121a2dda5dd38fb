// The day's crystal lying on the road: collected into the stored crystal count. It remembers its
// resting place like a coin.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"

class OnBonusCrystal : public platform::Behaviour {
  public:
    static void Register();

    platform::ObjectRef goEffect;  // collect effect template
    glm::vec3 defaultPosition{0};  // relative to the parent; zero until recorded

    void OnCreate() override;
    void OnTriggerEntry(platform::Collider& other) override;
};
