#include "game/effects/OnPlayerDoubler.h"

#include "game/audio/SoundEffectsController.h"
#include "game/audio/UiSounds.h"
#include "game/effects/OnPlayerCoinsX2.h"
#include "game/effects/OnPlayerScoreX2.h"
#include "game/effects/StoredDuration.h"
#include "game/state/StaticParams.h"
#include "platform/core/Objects.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"

float StartDoubler(PowerUpIndex kind) {
    const PowerUpKind& row = kPowerUps[size_t(kind)];
    return float(StoredDuration(row.durationKey, row.defaultSeconds));
}

platform::Routine RunDoubler(platform::Behaviour& self, float& time, int32_t& multiplier) {
    while (time > 0) {
        co_await platform::WaitEndOfFrame();
        time -= platform::Time::DeltaTime();
    }
    SoundEffectsController::Play_By_Name(UiSounds::kPowerUpEnd);
    multiplier = 1;
    // Gone, so the next doubler starts a new effect instead of extending a finished one.
    platform::Objects::Destroy(&self);
}

int32_t& OnPlayerCoinsX2::Multiplier() {
    return StaticParams::coinsMultiplyer;
}

int32_t& OnPlayerScoreX2::Multiplier() {
    return StaticParams::scoreMultiplyer;
}

void OnPlayerCoinsX2::Register() {
    platform::TypeRegistry::Register<OnPlayerCoinsX2>("OnPlayerCoinsX2").Statics(&time);
}

void OnPlayerScoreX2::Register() {
    platform::TypeRegistry::Register<OnPlayerScoreX2>("OnPlayerScoreX2").Statics(&time);
}
