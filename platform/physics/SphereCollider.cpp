#include "platform/physics/SphereCollider.h"

#include "platform/core/TypeRegistry.h"

namespace platform {

WorldShape SphereCollider::ShapeAt(const Pose& pose) const {
    return SphereShape(pose, center, radius);
}

void SphereCollider::LinkSettings(Collider* owner) {
    Collider::LinkSettings(owner);
    Link(radius, owner);
}

void SphereCollider::Register() {
    auto type = TypeRegistry::Register<SphereCollider>("SphereCollider");
    ColliderSettings(type).Setting<float>(
        "radius", +[](SphereCollider& c, float v) { c.radius = v; });
}

}  // namespace platform
