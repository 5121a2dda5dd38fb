// A sphere collider: `radius` around `center`, scaled by the object's largest scale.
#pragma once

#include "platform/physics/Collider.h"

namespace platform {

class SphereCollider : public Collider {
  public:
    float radius = 0.5f;

    WorldShape ShapeAt(const Pose& pose) const override;
    glm::vec4 ShapeParams() const override { return {radius, 0, 0, 1}; }
    bool TurnsWithObject() const override { return center != glm::vec3(0); }
};

}  // namespace platform
