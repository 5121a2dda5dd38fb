#include "game/effects/OnPlayerScoreX2.h"

#include "game/audio/SoundEffectsController.h"
#include "game/audio/UiSounds.h"
#include "game/effects/StoredDuration.h"
#include "game/state/StaticParams.h"
#include "platform/core/Objects.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"

void OnPlayerScoreX2::OnFirstFrame() {
    // Assigned, not added, so a new doubler's first frame restarts the shared time.
    time = float(StoredDuration("ScoreX2", 8));
    StartRoutine(Do());
}

platform::Routine OnPlayerScoreX2::Do() {
    while (time > 0) {
        co_await platform::WaitEndOfFrame();
        time -= platform::Time::DeltaTime();
    }
    SoundEffectsController::Play_By_Name(UiSounds::kPowerUpEnd);
    StaticParams::scoreMultiplyer = 1;
    platform::Objects::Destroy(this);
}

void OnPlayerScoreX2::Register() {
    platform::TypeRegistry::Register<OnPlayerScoreX2>("OnPlayerScoreX2").Statics(&time);
}
