#include "platform/physics/Register.h"

#include "platform/core/TypeRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace platform {
namespace {

// The collider settings live on the base; data files see them on each shape. Assigned as settings, so a
// world the collider is in hears of the change.
template <class T>
TypeBuilder<T>& ColliderSettings(TypeBuilder<T>& type) {
    return type
        .template Setting<bool>(
            "isTrigger", +[](T& c, bool v) { c.isTrigger = v; })
        .template Setting<glm::vec3>(
            "center", +[](T& c, glm::vec3 v) { c.center = v; });
}

}  // namespace

void RegisterPhysicsTypes() {
    TypeRegistry::Register<Rigidbody>("Rigidbody")
        .Field("mass", &Rigidbody::mass)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("freezeRotation", &Rigidbody::freezeRotation);
    auto box = TypeRegistry::Register<BoxCollider>("BoxCollider");
    ColliderSettings(box).Setting<glm::vec3>(
        "size", +[](BoxCollider& c, glm::vec3 v) { c.size = v; });
    auto sphere = TypeRegistry::Register<SphereCollider>("SphereCollider");
    ColliderSettings(sphere).Setting<float>(
        "radius", +[](SphereCollider& c, float v) { c.radius = v; });
}

}  // namespace platform
