// The bomb lying on the road, or shown in a menu, where it must not go off. Taken by the runner, it
// switches on its blast volume (the child "Blast") for its last tenth of a second: every obstacle the
// blast touches explodes and stays hidden until its section comes round again.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Signal.h"

class Track;

class OnBonusBomb : public platform::Behaviour {
  public:
    static void Register();

    static constexpr float kBlastSeconds = 0.1f;
    // Raised when a bomb on the road goes off (the HUD shows it).
    static inline platform::Signal<> OnGoOff;

    platform::ObjectRef effeectChildren;  // explosion shown at each destroyed obstacle
    platform::Ref<Track> currentTrack;    // learned on the road
    bool inMenu = false;

    void OnCreate() override;
    void OnTriggerEntry(platform::Collider& other) override;

  private:
    platform::SceneObject* Blast() const;
    void Explode(platform::SceneObject& obstacle);
};
