// The magnet lying on the road.
#pragma once

#include "platform/core/Behaviour.h"

class OnBonusMagnet : public platform::Behaviour {
  public:
    void OnTriggerEntry(platform::Collider& other) override;
};
