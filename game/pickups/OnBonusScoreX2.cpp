#include "game/pickups/OnBonusScoreX2.h"

#include "game/audio/SoundEffectsController.h"
#include "game/effects/OnPlayerScoreX2.h"
#include "game/pickups/CollectEffect.h"
#include "game/state/StaticParams.h"
#include "platform/core/Objects.h"
#include "platform/store/StoredValues.h"

void OnBonusScoreX2::OnTriggerEntry(platform::Collider& other) {
    if (!pickups::IsRunner(other)) return;
    pickups::ShowCollectEffect(goEffect, other);
    SoundEffectsController::Play_ByType(AuType::score);
    if (platform::SceneObject* runner = pickups::Runner()) {
        // One behaviour serves however many are taken: a further pick-up adds the stored "ScoreX2"
        // amount to its static time.
        if (runner->GetBehaviour<OnPlayerScoreX2>())
            OnPlayerScoreX2::time += float(platform::StoredValues::GetInt("ScoreX2"));
        else
            runner->AddBehaviour<OnPlayerScoreX2>();
    }
    // Goes up by one each time, so two pick-ups from 1 give 3, not 4.
    StaticParams::scoreMultiplyer += 1;
    platform::Objects::Destroy(&Object());
}
