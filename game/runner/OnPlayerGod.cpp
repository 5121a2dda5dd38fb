#include "game/runner/OnPlayerGod.h"

#include "game/runner/PlayerMoveVer3.h"
#include "platform/core/TypeRegistry.h"

OnPlayerGod::OnPlayerGod(const OnPlayerGod& other)
    : Behaviour(other), _playerMoveVer3(other._playerMoveVer3), _godNow(other._godNow) {}

void OnPlayerGod::Register() {
    platform::TypeRegistry::Register<OnPlayerGod>("OnPlayerGod")
        .Field("_playerMoveVer3", &OnPlayerGod::_playerMoveVer3)
        .Field("_godNow", &OnPlayerGod::_godNow);
}
