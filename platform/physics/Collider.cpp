/*
 * Ties a collider to the physics world: enabling adds it, disabling removes it, and in between
 * link_ carries its changes there by index.
 */
#include "platform/physics/Collider.h"

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

// Disabled bodies are passed over, so one further up can take their place.
Rigidbody* BodyOf(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->Parent())
        for (Behaviour* b : o->Behaviours())
            if (b->IsActiveAndEnabled())
                if (auto* body = dynamic_cast<Rigidbody*>(b)) return body;
    return nullptr;
}

void ColliderSettingChanged(Collider& collider) {
    // Outside a world there is nobody to tell; joining one marks the collider changed anyway.
    if (collider.link_.world) collider.link_.world->Changed(collider.link_.index);
}

Rigidbody* Collider::AttachedBody() const {
    return BodyOf(Object());
}

void Collider::LinkSettings(Collider* owner) {
    Link(isTrigger, owner);
    Link(center, owner);
}

void Collider::TransformChanged(bool ownTurnOnly) {
    // Skips the world's update when a turn leaves the shape as it was.
    if (ownTurnOnly && !TurnsWithObject()) return;
    if (link_.world) link_.world->Changed(link_.index);
}

void Collider::OnEnable() {
    Object().GetEngine().System<PhysicsWorld>().Add(*this);
}

void Collider::OnDisable() {
    if (link_.world) link_.world->Remove(*this);
}

}  // namespace platform
