// The magnet on the runner (the copy of "MagnetOnPlayer"): its trigger volume catches coins and
// power-ups, which then fly to the runner and are collected there. The timer and flags are class-wide,
// so a magnet pick-up extends a running magnet and the run start can reset them.
#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"

class MagnetController : public platform::Behaviour {
  public:
    static constexpr float kPullSpeed = 14;

    std::vector<platform::ObjectRef> list_Bonuses;  // caught, flying to the runner; may list one twice
    static inline bool playerHaveMagnet = false;
    static inline bool isMagnetActive = false;
    static inline float magmetTimer = 0;
    platform::ObjectRef targetPlayer;

    void OnFirstFrame() override;
    void OnFrame() override;
    void OnTriggerEntry(platform::Collider& other) override;
    platform::Routine StopMagnet();

    static void Register();

  private:
    platform::RoutineHandle stopping_;
};
