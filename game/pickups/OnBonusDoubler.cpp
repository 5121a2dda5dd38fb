#include "game/pickups/OnBonusDoubler.h"

#include "game/audio/SoundEffectsController.h"
#include "game/effects/OnPlayerCoinsX2.h"
#include "game/effects/OnPlayerScoreX2.h"
#include "game/pickups/CollectEffect.h"
#include "game/pickups/OnBonusCoinsX2.h"
#include "game/pickups/OnBonusScoreX2.h"
#include "platform/core/Objects.h"
#include "platform/core/TypeRegistry.h"
#include "platform/store/StoredValues.h"

template <class Effect>
void OnBonusDoubler<Effect>::OnTriggerEntry(platform::Collider& other) {
    if (!pickups::IsRunner(other)) return;
    pickups::ShowCollectEffect(goEffect, other);
    SoundEffectsController::Play_ByType(AuType::score);
    if (platform::SceneObject* runner = pickups::Runner()) {
        if (runner->GetBehaviour<Effect>())
            Effect::time +=
                float(platform::StoredValues::GetInt(kPowerUps[size_t(Effect::kPowerUp)].durationKey));
        else
            runner->AddBehaviour<Effect>();
    }
    Effect::Multiplier() += 1;
    platform::Objects::Destroy(&Object());
}

template class OnBonusDoubler<OnPlayerCoinsX2>;
template class OnBonusDoubler<OnPlayerScoreX2>;

void OnBonusCoinsX2::Register() {
    platform::TypeRegistry::Register<OnBonusCoinsX2>("OnBonusCoinsX2")
        .Field<platform::ObjectRef>("goEffect", &OnBonusCoinsX2::goEffect);
}

void OnBonusScoreX2::Register() {
    platform::TypeRegistry::Register<OnBonusScoreX2>("OnBonusScoreX2")
        .Field<platform::ObjectRef>("goEffect", &OnBonusScoreX2::goEffect);
}
