#include "game/effects/OnPlayerCoinsX2.h"

#include "game/audio/SoundEffectsController.h"
#include "game/audio/UiSounds.h"
#include "game/effects/StoredDuration.h"
#include "game/state/StaticParams.h"
#include "platform/core/Objects.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"

void OnPlayerCoinsX2::OnFirstFrame() {
    time = float(StoredDuration("CoinsX2", 8));
    StartRoutine(Do());
}

platform::Routine OnPlayerCoinsX2::Do() {
    // Tested anew each frame, so raising time during the countdown extends the effect.
    while (time > 0) {
        co_await platform::WaitEndOfFrame();
        time -= platform::Time::DeltaTime();
    }
    SoundEffectsController::Play_By_Name(UiSounds::kPowerUpEnd);
    StaticParams::coinsMultiplyer = 1;
    // Gone, so the next doubler starts a new effect instead of extending a finished one.
    platform::Objects::Destroy(this);
}

void OnPlayerCoinsX2::Register() {
    platform::TypeRegistry::Register<OnPlayerCoinsX2>("OnPlayerCoinsX2").Statics(&time);
}
