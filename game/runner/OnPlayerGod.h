// The runner's invulnerability bookkeeping: the sources that currently hold it invulnerable. Sits on
// the character's object next to its PlayerMoveVer3; the runner stays invulnerable until the last
// source has let go.
#pragma once

#include <vector>

#include "game/runner/IGodBlocker.h"
#include "platform/core/Behaviour.h"

class PlayerMoveVer3;

class OnPlayerGod : public platform::Behaviour {
  public:
    platform::Ref<PlayerMoveVer3> _playerMoveVer3;
    // Sources are behaviours on the runner, so a copy of the runner starts with none.
    std::vector<IGodBlocker*> _godBlockers;
    bool _godNow = false;

    OnPlayerGod() = default;
    OnPlayerGod(const OnPlayerGod& other);

    void SetGod(IGodBlocker* godBlocker);
    void RemoveGod(IGodBlocker* godBlocker);
    void ForseResetGod();

    static void Register();

  private:
    void SetRunnerGod(bool god);
};
