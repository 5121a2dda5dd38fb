#include "game/pickups/OnBonusCoinsX2.h"

#include "game/audio/SoundEffectsController.h"
#include "game/effects/OnPlayerCoinsX2.h"
#include "game/pickups/CollectEffect.h"
#include "game/state/StaticParams.h"
#include "platform/core/Objects.h"
#include "platform/store/StoredValues.h"

void OnBonusCoinsX2::OnTriggerEntry(platform::Collider& other) {
    if (!pickups::IsRunner(other)) return;
    pickups::ShowCollectEffect(goEffect, other);
    SoundEffectsController::Play_ByType(AuType::score);
    if (platform::SceneObject* runner = pickups::Runner()) {
        // With the effect already running, its shared time is extended rather than a second
        // behaviour added.
        if (runner->GetBehaviour<OnPlayerCoinsX2>())
            OnPlayerCoinsX2::time += float(platform::StoredValues::GetInt("CoinsX2"));
        else
            runner->AddBehaviour<OnPlayerCoinsX2>();
    }
    // Adds one rather than doubling: 1 becomes 2, and another pick-up then makes it 3.
    StaticParams::coinsMultiplyer += 1;
    platform::Objects::Destroy(&Object());
}
