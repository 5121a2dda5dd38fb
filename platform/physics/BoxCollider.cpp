#include "platform/physics/BoxCollider.h"

namespace platform {

WorldShape BoxCollider::ShapeAt(const Pose& pose) const {
    return BoxShape(pose, center, size);
}

}  // namespace platform
