// Makes a character run: forward motion, lanes, jumps and rolls from swipes, ground and obstacle
// contacts, and the stand-up after a continue. Every playable character's root carries one, with its
// OnPlayerGod, an Animator and (given by the shop) a body.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>

#include "game/runner/AnimState.h"
#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"

namespace platform {
class Animator;
}
class Controller;
class OnPlayerGod;

class PlayerMoveVer3 : public platform::Behaviour {
  public:
    bool _god = false;
    platform::Ref<::OnPlayerGod> _onPlayerGod;
    float positionDamping = 4;
    glm::vec3 wantedPosition{0};
    // Each character's data gives it; nothing in code does.
    float speedMoveForvard = 0;
    AnimState animState = AnimState::run;
    float stepDistance = 1.4f;
    int32_t maxLeftRoad = -100;
    int32_t maxRightRoad = 100;
    bool doJump = false;
    float jumpPreviousPos = 0;
    float jumpHeight = 0;
    float jumpSpeed = 0;
    int32_t jumpCounter = 0;
    glm::vec3 myPosition{0};
    float startX = 0, startY = 0, finishX = 0, finishY = 0;
    platform::Ref<platform::Animator> animator;
    platform::ObjectRef obstacleZoneWhereAmINow;
    platform::Ref<Controller> controller;
    glm::vec2 touchDeltaPosition{0};
    glm::vec2 currentPos{0};
    bool activeInput = false;

    ::OnPlayerGod* OnPlayerGod() const;
    void SetGod(bool god) { _god = god; }

    void OnCreate() override;

    static void Register();
};
