#include "game/pickups/OnBonusCrystal.h"

#include "game/audio/SoundEffectsController.h"
#include "game/pickups/CollectEffect.h"
#include "platform/core/Objects.h"
#include "platform/store/StoredValues.h"

void OnBonusCrystal::OnCreate() {
    if (glm::dot(defaultPosition, defaultPosition) < 1e-10f) defaultPosition = Object().LocalPosition();
}

void OnBonusCrystal::OnTriggerEntry(platform::Collider& other) {
    if (!pickups::IsRunner(other)) return;
    SoundEffectsController::Play_ByType(AuType::coin);
    pickups::ShowCollectEffect(goEffect, other);
    platform::StoredValues::SetInt("CountCrystals", platform::StoredValues::GetInt("CountCrystals") + 1);
    // The crystal task records the day and queues its message here once it exists.
    platform::Objects::Destroy(&Object());
}
