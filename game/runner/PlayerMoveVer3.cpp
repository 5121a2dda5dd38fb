#include "game/runner/PlayerMoveVer3.h"

#include "game/flow/Controller.h"
#include "game/runner/OnPlayerGod.h"
#include "platform/anim/Animator.h"
#include "platform/core/Objects.h"
#include "platform/core/TypeRegistry.h"

void PlayerMoveVer3::OnCreate() {
    glm::vec3 p = Object().Position();
    wantedPosition = {0, p.y, p.z};
    controller = platform::Objects::FindOfType<Controller>();
    animator = Object().GetBehaviour<platform::Animator>();
    if (animator) animator->SetInteger("state", 0);
}

void PlayerMoveVer3::Register() {
    platform::TypeRegistry::Register<PlayerMoveVer3>("PlayerMoveVer3")
        .Field("_god", &PlayerMoveVer3::_god)
        .Field("_onPlayerGod", &PlayerMoveVer3::_onPlayerGod)
        .Field("positionDamping", &PlayerMoveVer3::positionDamping)
        .Field("wantedPosition", &PlayerMoveVer3::wantedPosition)
        .Field("speedMoveForvard", &PlayerMoveVer3::speedMoveForvard)
        .Field("stepDistance", &PlayerMoveVer3::stepDistance)
        .Field("maxLeftRoad", &PlayerMoveVer3::maxLeftRoad)
        .Field("maxRightRoad", &PlayerMoveVer3::maxRightRoad)
        .Field("jumpHeight", &PlayerMoveVer3::jumpHeight)
        .Field("jumpSpeed", &PlayerMoveVer3::jumpSpeed);
}

::OnPlayerGod* PlayerMoveVer3::OnPlayerGod() const {
    return _onPlayerGod.Get();
}
