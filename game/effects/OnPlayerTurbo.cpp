#include "game/effects/OnPlayerTurbo.h"

#include "game/audio/SoundEffectsController.h"
#include "game/audio/UiSounds.h"
#include "game/effects/PowerUps.h"
#include "game/effects/StoredDuration.h"
#include "game/runner/OnPlayerGod.h"
#include "game/runner/PlayerMoveVer3.h"
#include "game/state/StaticParams.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Objects.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"

void OnPlayerTurbo::OnFirstFrame() {
    _playerMoveVer3 = platform::Objects::FindOfType<PlayerMoveVer3>();
    time = float(StoredDuration(kPowerUps[kTurbo].durationKey, kPowerUps[kTurbo].defaultSeconds));
    PlayerMoveVer3* runner = _playerMoveVer3.Get();
    if (runner && runner->OnPlayerGod()) runner->OnPlayerGod()->SetGod(this);
    if (runner) defaultSpeed = runner->speedMoveForvard;
    if (runner && goSourceEffectTurboFront) {
        platform::SceneObject* front = platform::Objects::Instantiate(
            *goSourceEffectTurboFront, runner->Object().Position(), glm::quat(1, 0, 0, 0), &runner->Object());
        front->SetLocalPosition(front->LocalPosition() + glm::vec3(0, 0.5f, 0));
        goEffectTurboFront = front;
    }
    StartRoutine(Do());
}

platform::Routine OnPlayerTurbo::Do() {
    while (time > 0) {
        float dt = platform::Time::DeltaTime();
        time -= dt;
        // Written on each pass, so a score doubler that runs out during the boost and sets 1 is
        // overruled on the next one.
        StaticParams::scoreMultiplyer = 3;
        if (PlayerMoveVer3* runner = _playerMoveVer3.Get())
            runner->speedMoveForvard =
                platform::MoveTowards(runner->speedMoveForvard, lerpToSpeed, kSpeedChange * dt);
        co_await platform::WaitEndOfFrame();
    }
    SoundEffectsController::Play_By_Name(UiSounds::kPowerUpEnd);
    if (goEffectTurboFront) platform::Objects::Destroy(goEffectTurboFront.Get());
    if (goEffectTurboBack) platform::Objects::Destroy(goEffectTurboBack.Get());
    // Still invulnerable while slowing down: the speed it lands on must not kill.
    for (PlayerMoveVer3* runner = _playerMoveVer3.Get(); runner && runner->speedMoveForvard > defaultSpeed;
         runner = _playerMoveVer3.Get()) {
        // With a saved speed of 20 and a boost to 40, this takes two seconds at 10 per second.
        runner->speedMoveForvard = platform::MoveTowards(runner->speedMoveForvard, defaultSpeed,
                                                         kSpeedChange * platform::Time::DeltaTime());
        co_await platform::WaitEndOfFrame();
    }
    StaticParams::scoreMultiplyer = 1;
    if (PlayerMoveVer3* runner = _playerMoveVer3.Get())
        if (runner->OnPlayerGod()) runner->OnPlayerGod()->RemoveGod(this);
    platform::Objects::Destroy(this);
}

void OnPlayerTurbo::OnDestroy() {
    // Covers a removal before Do has finished; after a full run it repeats the call made there.
    if (PlayerMoveVer3* runner = _playerMoveVer3.Get())
        if (runner->OnPlayerGod()) runner->OnPlayerGod()->RemoveGod(this);
}

void OnPlayerTurbo::Register() {
    platform::TypeRegistry::Register<OnPlayerTurbo>("OnPlayerTurbo")
        .Field("time", &OnPlayerTurbo::time)
        .Field("goSourceEffectTurboFront", &OnPlayerTurbo::goSourceEffectTurboFront)
        .Field("goSourceEffectTurboBack", &OnPlayerTurbo::goSourceEffectTurboBack)
        .Field("lerpToSpeed", &OnPlayerTurbo::lerpToSpeed);
}
