/*
 * Builds the sphere's world shape from a pose and links its radius after the base settings.
 */
#include "platform/physics/SphereCollider.h"

namespace platform {

WorldShape SphereCollider::ShapeAt(const Pose& pose) const {
    return SphereShape(pose, center, radius);
}

void SphereCollider::LinkSettings(Collider* owner) {
    Collider::LinkSettings(owner);
    Link(radius, owner);
}

}  // namespace platform
