#include "game/pickups/OnBonusTurbo.h"

#include "game/audio/SoundEffectsController.h"
#include "game/effects/OnPlayerTurbo.h"
#include "game/effects/PowerUps.h"
#include "game/pickups/CollectEffect.h"
#include "platform/core/Objects.h"
#include "platform/core/TypeRegistry.h"
#include "platform/store/StoredValues.h"

void OnBonusTurbo::OnTriggerEntry(platform::Collider& other) {
    if (!pickups::IsRunner(other)) return;
    SoundEffectsController::Play_ByType(AuType::getitem);
    if (platform::SceneObject* runner = pickups::Runner()) {
        if (auto* running = runner->GetBehaviour<OnPlayerTurbo>())
            running->time += float(platform::StoredValues::GetInt(kPowerUps[kTurbo].durationKey));
        else
            runner->AddBehaviour<OnPlayerTurbo>()->goSourceEffectTurboFront = goSourceEffectTurboFront;
    }
    platform::Objects::Destroy(&Object());
}

void OnBonusTurbo::Register() {
    platform::TypeRegistry::Register<OnBonusTurbo>("OnBonusTurbo")
        .Field("goSourceEffectTurboFront", &OnBonusTurbo::goSourceEffectTurboFront);
}
