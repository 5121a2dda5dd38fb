#include "game/ui/UISwipeButtonsController.h"

#include "game/runner/PlayerMoveVer3.h"

namespace Game::Scripts::UI {

void UISwipeButtonsController::Init(PlayerMoveVer3* runner) {
    player = runner;
}

}  // namespace Game::Scripts::UI
