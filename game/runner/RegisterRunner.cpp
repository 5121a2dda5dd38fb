#include "game/runner/RegisterRunner.h"

#include "game/runner/AnimState.h"
#include "game/runner/OnPlayerGod.h"
#include "game/runner/PlayerMoveVer3.h"

void RegisterRunner() {
    RegisterAnimStateNames();
    PlayerMoveVer3::Register();
    OnPlayerGod::Register();
}
