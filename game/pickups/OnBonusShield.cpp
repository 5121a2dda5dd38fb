#include "game/pickups/OnBonusShield.h"

#include "game/audio/SoundEffectsController.h"
#include "game/effects/OnPlayerShield.h"
#include "game/effects/PowerUps.h"
#include "game/pickups/CollectEffect.h"
#include "platform/core/Objects.h"
#include "platform/core/TypeRegistry.h"
#include "platform/store/StoredValues.h"

void OnBonusShield::OnTriggerEntry(platform::Collider& other) {
    if (!pickups::IsRunner(other)) return;
    SoundEffectsController::Play_ByType(AuType::shield);
    if (platform::SceneObject* runner = pickups::Runner()) {
        if (auto* running = runner->GetBehaviour<OnPlayerShield>())
            running->time += float(platform::StoredValues::GetInt(kPowerUps[kShield].durationKey));
        else
            runner->AddBehaviour<OnPlayerShield>()->goEffectSource = goEffectSource;
    }
    platform::Objects::Destroy(&Object());
}

void OnBonusShield::Register() {
    platform::TypeRegistry::Register<OnBonusShield>("OnBonusShield")
        .Field("goEffectSource", &OnBonusShield::goEffectSource);
}
