// The on-screen swipe buttons' controller: while enabled, it turns its buttons' directions into the
// actions of the runner it was handed at run start.
#pragma once

#include <vector>

#include "game/ui/UISwipeButton.h"
#include "platform/core/Behaviour.h"

class PlayerMoveVer3;

namespace Game::Scripts::UI {

class UISwipeButtonsController : public platform::Behaviour {
  public:
    static void Register();

    std::vector<platform::Ref<UISwipeButton>> _swipeButtons;
    platform::Ref<PlayerMoveVer3> _playerMoveVer3;

    void Init(PlayerMoveVer3* playerMoveVer3);
    void Item_OnSwipe(SwipeDirection obj);

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Game::Scripts::UI
