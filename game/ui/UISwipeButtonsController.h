// The on-screen swipe buttons' controller: steers the runner it was handed at run start.
#pragma once

#include "platform/core/Behaviour.h"

class PlayerMoveVer3;

namespace Game::Scripts::UI {

class UISwipeButtonsController : public platform::Behaviour {
  public:
    platform::Ref<PlayerMoveVer3> player;

    void Init(PlayerMoveVer3* runner);
};

}  // namespace Game::Scripts::UI
