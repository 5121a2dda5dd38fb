#include "platform/physics/BoxCollider.h"

#include "platform/core/TypeRegistry.h"

namespace platform {

WorldShape BoxCollider::ShapeAt(const Pose& pose) const {
    return BoxShape(pose, center, size);
}

void BoxCollider::LinkSettings(Collider* owner) {
    Collider::LinkSettings(owner);
    Link(size, owner);
}

void BoxCollider::Register() {
    auto type = TypeRegistry::Register<BoxCollider>("BoxCollider");
    ColliderSettings(type).Setting<glm::vec3>(
        "size", +[](BoxCollider& c, glm::vec3 v) { c.size = v; });
}

}  // namespace platform
