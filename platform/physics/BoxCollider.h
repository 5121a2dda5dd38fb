// A box collider: `size` around `center`, scaled with the object.
#pragma once

#include "platform/physics/Collider.h"

namespace platform {

class BoxCollider : public Collider {
  public:
    glm::vec3 size{1};

    WorldShape ShapeAt(const Pose& pose) const override;
    glm::vec4 ShapeParams() const override { return {size, 0}; }
};

}  // namespace platform
