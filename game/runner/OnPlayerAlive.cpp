/*
 * An obstacle is told by its tag first and then hides itself through its own OnBonusGlobal; tagged
 * objects without that behaviour are left alone.
 */
#include "game/runner/OnPlayerAlive.h"

#include "game/track/OnBonusGlobal.h"
#include "platform/core/Resources.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Collider.h"

namespace {
constexpr const char* kEffect = "RoadElements/3D_PickItem";
}

void OnPlayerAlive::OnCreate() {
    if (effect) return;
    platform::Resources& resources = platform::Resources::Get();
    // While the template is missing the reference stays empty, so the next creation looks again.
    if (resources.Exists(kEffect, ".json")) effect = resources.LoadTemplate(kEffect);
}

void OnPlayerAlive::OnTriggerEntry(platform::Collider& other) {
    if (!other.Object().CompareTag("Obstacle")) return;
    if (auto* obstacle = other.Object().GetBehaviour<OnBonusGlobal>()) obstacle->AddToHidden();
}

void OnPlayerAlive::Register() {
    platform::TypeRegistry::Register<OnPlayerAlive>("OnPlayerAlive");
}
