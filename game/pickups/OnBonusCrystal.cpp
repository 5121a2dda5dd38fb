#include "game/pickups/OnBonusCrystal.h"

#include "game/audio/SoundEffectsController.h"
#include "game/pickups/CollectEffect.h"
#include "game/tasks/Task_Crystals.h"
#include "platform/core/Objects.h"
#include "platform/core/TypeRegistry.h"
#include "platform/store/StoredValues.h"

void OnBonusCrystal::OnCreate() {
    // A position already in the field is kept; one with a squared length below 1e-10 counts as not
    // recorded.
    if (glm::dot(defaultPosition, defaultPosition) < 1e-10f) defaultPosition = Object().LocalPosition();
}

void OnBonusCrystal::OnTriggerEntry(platform::Collider& other) {
    if (!pickups::IsRunner(other)) return;
    SoundEffectsController::Play_ByType(AuType::coin);
    pickups::ShowCollectEffect(goEffect, other);
    platform::StoredValues::SetInt("CountCrystals", platform::StoredValues::GetInt("CountCrystals") + 1);
    // Without a task the crystal has still been counted above.
    if (Task_Crystals* task = Task_Crystals::instance.Get()) {
        task->SaveDay(task->taskName);  // closes the day for crystals
        task->AddQueueCrystalFound();
    }
    platform::Objects::Destroy(&Object());
}

void OnBonusCrystal::Register() {
    platform::TypeRegistry::Register<OnBonusCrystal>("OnBonusCrystal")
        .Field("goEffect", &OnBonusCrystal::goEffect)
        .Field("defaultPosition", &OnBonusCrystal::defaultPosition);
}
