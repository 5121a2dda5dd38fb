#include "game/runner/PlayerMoveVer3.h"

#include <algorithm>

#include "game/audio/SoundEffectsController.h"
#include "game/audio/UiSounds.h"
#include "game/flow/Controller.h"
#include "game/runner/OnPlayerAlive.h"
#include "game/runner/OnPlayerGod.h"
#include "game/settings/GameSettings.h"
#include "game/state/StaticParams.h"
#include "game/track/OnBonusGlobal.h"
#include "game/ui/PauseController.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Maths.h"
#include "platform/core/Objects.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/input/Gamepad.h"
#include "platform/input/Input.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/sdk/BuildSettingKeys.h"
#include "platform/sdk/BuildSettings.h"

namespace {

enum class SwipeAction { none, left, right, jump, roll };

// The first row that fits wins. Offsets of exactly 0 sideways, and near-vertical drags inside the
// sideways band (but for up and to the right), fit none.
SwipeAction SwipeActionOf(float dx, float dy, float a) {
    // The angle comes from an arctangent, which is the same for opposite directions, so the sign
    // of dx has to be settled first. Drags of (30, 40) and (-30, -40) both give about 53 degrees,
    // yet the first is a jump and the second a roll.
    if (dx > 20) {
        if (a > -45 && a < 45) return SwipeAction::right;
        if (a >= 45) return SwipeAction::jump;
        if (a <= -45) return SwipeAction::roll;
    } else if (dx < -20) {
        if (a > -45 && a < 45) return SwipeAction::left;
        if (a >= 45) return SwipeAction::roll;
        if (a <= -45) return SwipeAction::jump;
    } else if (dx > 0) {
        // From here the drag is at most 20 units sideways and its vertical travel decides: (10,
        // 25) jumps, while (10, 15) is still none.
        if (dy > 20) return SwipeAction::jump;
        if (dy < -20 && a > -89) return SwipeAction::roll;
    } else if (dx < 0) {
        if (dy > 20 && a >= -89) return SwipeAction::jump;
        if (dy < -20 && a < 89) return SwipeAction::roll;
    }
    return SwipeAction::none;
}

}  // namespace

void PlayerMoveVer3::OnCreate() {
    glm::vec3 p = Object().Position();
    // The target lane is the centre, x = 0, wherever the object was placed; OnFrame then eases it
    // there.
    wantedPosition = {0, p.y, p.z};
    controller = platform::Objects::FindOfType<Controller>();
    animator = Object().GetBehaviour<platform::Animator>();
    if (animator) animator->SetInteger("state", 0);
}

void PlayerMoveVer3::OnFrame() {
    using platform::Input;
    // The setting is read only on the key, so a frame costs no lookup.
    if (Input::KeyPressed(platform::Key::Q) &&
        platform::BuildSettings::GetBool(platform::settings::kDebugKeys, false)) {
        platform::Log::Info("<color=red>god.Q</color>");
        _god = true;
    }
    // A paused run hears nothing: a key or a drag would act the moment it goes on.
    if (StaticParams::isGameOver || PauseController::isPaused) return;

    float dt = platform::Time::DeltaTime();
    // Scaling by the frame time keeps the pace independent of the frame rate: speed 10, multiplier
    // 1.5 and a 0.02 s frame give 0.3 units.
    Object().Translate(glm::vec3(0, 0, speedMoveForvard * StaticParams::speedMultiplyer * dt));

    if (platform::Animator* a = animator.Get()) {
        // The animator changes state by itself, so the return to running is noticed here. This
        // comes before the input, so that an action of this frame has the last word on animState.
        if (a->IsInState("Run"))
            animState = AnimState::run;
        else if (a->IsInState("JumpLoop"))
            animState = AnimState::jumpLoop;
    }

    DirectionAngleInput();
    DesktopInput();

    // Each frame closes a share of the remaining gap: damping 4 and 0.02 s give 0.08, so the first
    // step from 0 toward 1.4 is 0.112. The clamp stops a long frame from overshooting the lane.
    float t = std::clamp(positionDamping * dt, 0.0f, 1.0f);
    // Read again after the Translate, so that writing the position back keeps this frame's forward
    // step and changes x alone.
    myPosition = Object().Position();
    myPosition.x += (wantedPosition.x - myPosition.x) * t;
    Object().SetPosition(myPosition);
}

void PlayerMoveVer3::DirectionAngleInput() {
    using platform::Input;
    if (Input::PointerDown()) {
        // The anchor stays where the pointer went down, so a slow drag adds up over several frames
        // until it is long enough.
        currentPos = Input::PointerPosition();
        activeInput = true;
    }
    if (Input::PointerHeld() && activeInput) {
        glm::vec2 now = Input::PointerPosition();
        float dx = now.x - currentPos.x, dy = now.y - currentPos.y;
        float a = GetAngle(glm::vec3(currentPos, 0), glm::vec3(now, 0));
        SwipeAction action = SwipeActionOf(dx, dy, a);
        // One drag gives one action; what follows is ignored until the pointer goes down again. A
        // drag that fits nothing yet stays open.
        if (action != SwipeAction::none) activeInput = false;
        switch (action) {
            case SwipeAction::left:
                Left();
                break;
            case SwipeAction::right:
                Right();
                break;
            case SwipeAction::jump:
                Jump();
                break;
            case SwipeAction::roll:
                Roll();
                break;
            case SwipeAction::none:
                break;
        }
    }
    if (Input::PointerUp()) activeInput = false;
}

// The keys (the player's bindings) and the pad give a swipe's actions, one per press.
void PlayerMoveVer3::DesktopInput() {
    using platform::Gamepad;
    using platform::GamepadButton;
    // The three sources are joined with "or", so pressing a key and the pad in the same frame
    // still gives one action.
    auto pressed = [](KeyAction action, GamepadButton dpad, GamepadButton stick) {
        return GameSettings::ActionPressed(action) || Gamepad::Pressed(dpad) || Gamepad::Pressed(stick);
    };
    if (pressed(KeyAction::left, GamepadButton::DpadLeft, GamepadButton::StickLeft)) Left();
    if (pressed(KeyAction::right, GamepadButton::DpadRight, GamepadButton::StickRight)) Right();
    if (pressed(KeyAction::jump, GamepadButton::DpadUp, GamepadButton::StickUp)) Jump();
    if (pressed(KeyAction::roll, GamepadButton::DpadDown, GamepadButton::StickDown)) Roll();
}

float PlayerMoveVer3::GetAngle(glm::vec3 form, glm::vec3 to) {
    return platform::Atan((to.y - form.y) / (to.x - form.x)) * 180.0f / 3.1415927f;
}

void PlayerMoveVer3::Roll() {
    SoundEffectsController::Play_By_Name(UiSounds::kRoll);
    if (animator) animator->Play("Roll");
    animState = AnimState::roll;
    // The downward impulse brings an airborne runner back to the road sooner. Roll has no counter,
    // so it also works in mid-air.
    if (platform::Rigidbody* body = Body()) body->AddImpulse(glm::vec3(0, -6, 0));
}

void PlayerMoveVer3::Jump() {
    animState = AnimState::jumpLoop;
    // One jump per landing: the first press makes the counter 1, and further ones stop here until
    // a ground contact in OnCollision resets it.
    if (++jumpCounter > 1) return;
    SoundEffectsController::Play_ByType(AuType::slide);
    if (platform::Rigidbody* body = Body()) {
        // Leftover vertical speed is removed first, so that each jump starts at the same 6.5
        // upward. The forward run is unaffected, as it comes from OnFrame's Translate.
        body->SetVelocity(glm::vec3(0));
        body->AddVelocityChange(glm::vec3(0, 6.5f, 0));
    }
    if (animator) animator->Play("JumpStart");
}

void PlayerMoveVer3::Right() {
    // The limit is tested before the step, so the target may end up past it by less than one step:
    // with a limit of 1 and steps of 1.4 it goes from 0 to 1.4 and stays there.
    if (!(wantedPosition.x < float(maxRightRoad))) return;
    SoundEffectsController::Play_ByType(AuType::slide);
    glm::vec3 p = Object().Position();
    // Counted from the target and not from the runner's present x, so a second press during the
    // slide adds a whole lane.
    wantedPosition = {wantedPosition.x + stepDistance, p.y, p.z};
    if (animator) animator->Play("JumpRight");
    animState = AnimState::right;
}

void PlayerMoveVer3::Left() {
    if (!(wantedPosition.x > float(maxLeftRoad))) return;
    SoundEffectsController::Play_ByType(AuType::slide);
    glm::vec3 p = Object().Position();
    wantedPosition = {wantedPosition.x - stepDistance, p.y, p.z};
    if (animator) animator->Play("JumpLeft");
    animState = AnimState::left;
}

void PlayerMoveVer3::OnCollision(const platform::Collision& collision) {
    const platform::SceneObject& other = *collision.object;
    if (other.CompareTag("Terrain") || other.CompareTag("Plane")) {
        // This precedes the game-over check, so the jump is given back even when the runner lands
        // after the run has ended.
        jumpCounter = 0;
        // The landing clip belongs to a jump only; ground contacts while running, changing lanes
        // or rolling must not cut those animations off.
        bool grounded = animState == AnimState::run || animState == AnimState::left ||
                        animState == AnimState::right || animState == AnimState::roll;
        if (!grounded && animator) animator->Play("JumpEnd");
        return;
    }
    // Once the run is over, touching another obstacle must not go through Die a second time.
    if (StaticParams::isGameOver || !other.CompareTag("Obstacle")) return;
    if (_god) {
        // The obstacle is taken off the road, so an invulnerable runner isn't held up by it.
        if (auto* obstacle = other.GetBehaviour<OnBonusGlobal>()) obstacle->AddToHidden();
        return;
    }
    Die();
}

void PlayerMoveVer3::Die() {
    SoundEffectsController::Play_ByType(AuType::hit);
    StaticParams::isGameOver = true;
    if (animator) {
        animator->SetTrigger("dead");
        animator->SetBool("run", false);
    }
    if (Controller* c = controller.Get()) c->GameOver();
}

platform::Routine PlayerMoveVer3::Alive() {
    if (animator) animator->Play("standUpFromBack");
    co_await platform::WaitSeconds(1.5f);
    auto* sphere = Object().AddBehaviour<platform::SphereCollider>();
    sphere->isTrigger = true;
    sphere->radius = kClearRadius;
    auto* clearer = Object().AddBehaviour<OnPlayerAlive>();
    // A separate routine waits out the clearing time, so that the run goes on at once instead of
    // after it.
    StartRoutine(RemoveClearer(sphere, clearer));
    // Cleared only after the stand-up wait and once the clearing volume is in place; earlier, the
    // runner would move and could hit the obstacles around it.
    StaticParams::isGameOver = false;
    if (animator) animator->SetBool("run", true);
}

platform::Routine PlayerMoveVer3::RemoveClearer(platform::Ref<platform::SphereCollider> sphere,
                                                platform::Ref<OnPlayerAlive> clearer) {
    co_await platform::WaitSeconds(kClearSeconds);
    // Each reference is tested after the wait, because its behaviour may have gone in the
    // meantime.
    if (sphere) platform::Objects::Destroy(sphere.Get());
    if (clearer) platform::Objects::Destroy(clearer.Get());
}

platform::Rigidbody* PlayerMoveVer3::Body() const {
    // Looked up on each use instead of being kept from OnCreate; callers test for null.
    return Object().GetBehaviour<platform::Rigidbody>();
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
