// Clears the road around a runner that stands up after a continue: every obstacle its trigger volume
// touches leaves the road until its section comes round again. The revive adds it to the runner for a
// moment, with that volume.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"

class OnPlayerAlive : public platform::Behaviour {
  public:
    // Loaded once, on the first creation; nothing uses it.
    static inline platform::ObjectRef effect;

    void OnCreate() override;
    void OnTriggerEntry(platform::Collider& other) override;

    static void Register();
};
