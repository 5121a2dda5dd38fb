#include "game/effects/OnPlayerShield.h"

#include "game/audio/SoundEffectsController.h"
#include "game/audio/UiSounds.h"
#include "game/effects/PowerUps.h"
#include "game/effects/StoredDuration.h"
#include "game/runner/OnPlayerGod.h"
#include "game/runner/PlayerMoveVer3.h"
#include "platform/core/Objects.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"

void OnPlayerShield::OnFirstFrame() {
    _playerMoveVer3 = platform::Objects::FindOfType<PlayerMoveVer3>();
    time = float(StoredDuration(kPowerUps[kShield].durationKey, kPowerUps[kShield].defaultSeconds));
    PlayerMoveVer3* runner = _playerMoveVer3.Get();
    if (runner && runner->OnPlayerGod()) runner->OnPlayerGod()->SetGod(this);
    if (runner && goEffectSource)
        goEffectOnPlayer =
            platform::Objects::Instantiate(*goEffectSource, runner->Object().Position() + glm::vec3(0, 1, 0),
                                           glm::quat(1, 0, 0, 0), &runner->Object());
    StartRoutine(Do());
}

platform::Routine OnPlayerShield::Do() {
    while (time > 0) {
        time -= platform::Time::DeltaTime();
        co_await platform::WaitEndOfFrame();
    }
    SoundEffectsController::Play_By_Name(UiSounds::kPowerUpEnd);
    // The effect is a separate object under the runner, so destroying this behaviour alone would
    // leave it there.
    if (goEffectOnPlayer) platform::Objects::Destroy(goEffectOnPlayer.Get());
    if (PlayerMoveVer3* runner = _playerMoveVer3.Get())
        if (runner->OnPlayerGod()) runner->OnPlayerGod()->RemoveGod(this);
    platform::Objects::Destroy(this);
}

void OnPlayerShield::OnDestroy() {
    // Whatever removed it, its hold on the runner ends with it.
    if (PlayerMoveVer3* runner = _playerMoveVer3.Get())
        if (runner->OnPlayerGod()) runner->OnPlayerGod()->RemoveGod(this);
}

void OnPlayerShield::Register() {
    platform::TypeRegistry::Register<OnPlayerShield>("OnPlayerShield")
        .Field("time", &OnPlayerShield::time)
        .Field("goEffectSource", &OnPlayerShield::goEffectSource);
}
