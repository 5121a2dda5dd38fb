#include "platform/physics/SphereCollider.h"

namespace platform {

WorldShape SphereCollider::ShapeAt(const Pose& pose) const {
    return SphereShape(pose, center, radius);
}

}  // namespace platform
