#include "game/runner/RegisterRunner.h"

#include "game/runner/AnimState.h"
#include "game/runner/OnPlayerAlive.h"
#include "game/runner/OnPlayerGod.h"
#include "game/runner/PlayerMoveVer3.h"
#include "game/ui/UISwipeButton.h"

void RegisterRunner() {
    RegisterAnimStateNames();
    PlayerMoveVer3::Register();
    OnPlayerGod::Register();
    OnPlayerAlive::Register();
    // The swipe buttons steer the runner; they come with it.
    Game::Scripts::UI::UISwipeButton::Register();
}
