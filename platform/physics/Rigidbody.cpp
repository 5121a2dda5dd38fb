#include "platform/physics/Rigidbody.h"

#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

void Rigidbody::MovePosition(glm::vec3 position) {
    pendingMove_ = position;
    hasPendingMove_ = true;
}

glm::vec3 Rigidbody::Position() const {
    return Object().Position();
}

void Rigidbody::OnEnable() {
    Object().GetEngine().System<PhysicsWorld>().Add(*this);
}

void Rigidbody::OnDisable() {
    if (link_.world) link_.world->Remove(*this);
}

void Rigidbody::Register() {
    TypeRegistry::Register<Rigidbody>("Rigidbody")
        .Field("mass", &Rigidbody::mass)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("freezeRotation", &Rigidbody::freezeRotation);
}

}  // namespace platform
