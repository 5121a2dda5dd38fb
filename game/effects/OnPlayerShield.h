// The shield running on the runner: invulnerable while it lasts, with a bubble around the runner.
// One invulnerability source among others; a second shield pick-up extends `time`.
#pragma once

#include "game/runner/IGodBlocker.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"

class PlayerMoveVer3;

class OnPlayerShield : public platform::Behaviour, public IGodBlocker {
  public:
    float time = 0;                        // seconds left
    platform::ObjectRef goEffectSource;    // given by the pick-up before the first frame
    platform::ObjectRef goEffectOnPlayer;  // the bubble's copy on the runner
    platform::Ref<PlayerMoveVer3> _playerMoveVer3;

    void OnFirstFrame() override;
    void OnDestroy() override;
    platform::Routine Do();

    static void Register();
};
