// Makes a character run: forward motion, lanes, jumps and rolls from swipes, the desktop's keys and a
// gamepad, ground and obstacle contacts, and the stand-up after a continue. Every playable character's
// root carries one, with its OnPlayerGod, an Animator and (given by the shop) a body.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>

#include "game/runner/AnimState.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"

namespace platform {
class Animator;
class Rigidbody;
class SphereCollider;
}  // namespace platform
class Controller;
class OnPlayerAlive;
class OnPlayerGod;

class PlayerMoveVer3 : public platform::Behaviour {
  public:
    // The revive clears obstacles within this radius, for this long.
    static constexpr float kClearRadius = 15, kClearSeconds = 0.2f;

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

    // The actions. They leave the game-over state to their callers.
    void Left();
    void Right();
    void Jump();
    void Roll();

    // The stand-up after a continue; the caller starts it.
    platform::Routine Alive();
    void DirectionAngleInput();
    // Degrees of the line from `form` to `to`, -90 … 90; z is ignored.
    static float GetAngle(glm::vec3 form, glm::vec3 to);

    void OnCreate() override;
    void OnFrame() override;
    void OnCollision(const platform::Collision& collision) override;

    static void Register();

  private:
    void DesktopInput();
    void Die();
    platform::Rigidbody* Body() const;
    static platform::Routine RemoveClearer(platform::Ref<platform::SphereCollider> sphere,
                                           platform::Ref<OnPlayerAlive> clearer);
};
