#include "game/pickups/OnBonusCoin.h"

#include "game/audio/SoundEffectsController.h"
#include "game/pickups/CollectEffect.h"
#include "game/state/StaticParams.h"
#include "platform/core/TypeRegistry.h"
#include "platform/store/StoredValues.h"

void OnBonusCoin::OnCreate() {
    OnBonusGlobal::OnCreate();
    // Recorded once, before anything can move it.
    if (glm::dot(defaultPosition, defaultPosition) < 1e-10f) defaultPosition = Object().LocalPosition();
}

void OnBonusCoin::OnTriggerEntry(platform::Collider& other) {
    if (!pickups::IsRunner(other)) return;
    SoundEffectsController::Play_ByType(AuType::coin);
    // The multiplier is the coin's whole worth: 10 stored and a multiplier of 2 give 12.
    platform::StoredValues::SetInt("money",
                                   platform::StoredValues::GetInt("money") + StaticParams::coinsMultiplyer);
    pickups::ShowCollectEffect(goEffect, other);
    AddToHidden();
}

void OnBonusCoin::Register() {
    platform::TypeRegistry::Register<OnBonusCoin>("OnBonusCoin")
        .Field<platform::ObjectRef>("_rotatableObject", &OnBonusCoin::_rotatableObject)
        .Field("goEffect", &OnBonusCoin::goEffect)
        .Field("defaultPosition", &OnBonusCoin::defaultPosition);
}
