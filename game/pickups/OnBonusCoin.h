// A candy on a road section: the coin pick-up. It remembers where it rests on its coin place, so a
// section shown again puts it back there after a magnet has pulled it away.
#pragma once

#include <glm/glm.hpp>

#include "game/track/OnBonusGlobal.h"

class OnBonusCoin : public OnBonusGlobal {
  public:
    static void Register();

    platform::ObjectRef goEffect;  // collect effect template
    glm::vec3 defaultPosition{0};  // relative to the parent; zero until recorded

    void OnCreate() override;
    void OnTriggerEntry(platform::Collider& other) override;
};
