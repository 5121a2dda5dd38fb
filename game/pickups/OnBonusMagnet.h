// The magnet lying on the road.
#pragma once

#include "platform/core/Behaviour.h"

class OnBonusMagnet : public platform::Behaviour {
  public:
    static void Register();

    void OnTriggerEntry(platform::Collider& other) override;
};
