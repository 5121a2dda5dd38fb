/*
 * Builds the box's world shape from its settings, and links its size after the base class links
 * the shared ones.
 */
#include "platform/physics/BoxCollider.h"

namespace platform {

WorldShape BoxCollider::ShapeAt(const Pose& pose) const {
    return BoxShape(pose, center, size);
}

void BoxCollider::LinkSettings(Collider* owner) {
    Collider::LinkSettings(owner);
    Link(size, owner);
}

}  // namespace platform
