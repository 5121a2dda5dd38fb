#include "platform/physics/Collider.h"

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

Rigidbody* BodyOf(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->Parent())
        for (Behaviour* b : o->Behaviours())
            if (b->IsActiveAndEnabled())
                if (auto* body = dynamic_cast<Rigidbody*>(b)) return body;
    return nullptr;
}

Rigidbody* Collider::AttachedBody() const {
    return BodyOf(Object());
}

void Collider::OnEnable() {
    Object().GetEngine().System<PhysicsWorld>().Add(*this);
}

void Collider::OnDisable() {
    if (link_.world) link_.world->Remove(*this);
}

}  // namespace platform
