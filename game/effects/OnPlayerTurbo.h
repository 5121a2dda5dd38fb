// The turbo running on the runner: invulnerable, the score multiplier held at 3 and the forward speed
// driven up to `lerpToSpeed` while the boost lasts, then eased back to the speed it started from. One
// invulnerability source among others; a second turbo pick-up extends `time`.
#pragma once

#include "game/runner/IGodBlocker.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"

class PlayerMoveVer3;

class OnPlayerTurbo : public platform::Behaviour, public IGodBlocker {
  public:
    // Units per second per second, up and down.
    static constexpr float kSpeedChange = 10;

    float time = 0;                                // seconds left of the boost
    platform::ObjectRef goSourceEffectTurboFront;  // given by the pick-up before the first frame
    platform::ObjectRef goSourceEffectTurboBack;   // nothing gives it one
    float lerpToSpeed = 40;
    float defaultSpeed = 0;
    platform::Ref<PlayerMoveVer3> _playerMoveVer3;
    platform::ObjectRef goEffectTurboFront;
    platform::ObjectRef goEffectTurboBack;

    void OnFirstFrame() override;
    void OnDestroy() override;
    platform::Routine Do();

    static void Register();
};
