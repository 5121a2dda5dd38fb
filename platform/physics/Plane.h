// A plane in world space, for rays from screen points onto the ground and similar picking.
// Points p on it satisfy dot(normal, p) + distance == 0.
#pragma once

#include <glm/glm.hpp>

#include "platform/physics/Ray.h"

namespace platform {

class Plane {
  public:
    Plane() = default;
    Plane(glm::vec3 normal, float distance);
    Plane(glm::vec3 normal, glm::vec3 point);
    // Through three points; the normal is cross(b - a, c - a).
    static Plane FromPoints(glm::vec3 a, glm::vec3 b, glm::vec3 c);

    glm::vec3 Normal() const { return normal_; }
    float Distance() const { return distance_; }

    // Signed: positive on the side the normal points to.
    float DistanceToPoint(glm::vec3 p) const { return glm::dot(normal_, p) + distance_; }
    bool Side(glm::vec3 p) const { return DistanceToPoint(p) > 0; }
    glm::vec3 ClosestPoint(glm::vec3 p) const { return p - normal_ * DistanceToPoint(p); }

    // False for a ray parallel to the plane (distance 0) or one whose hit lies behind its origin
    // (distance then holds the negative distance along the ray). A ray starting on the plane hits at 0.
    bool Raycast(const Ray& ray, float& distance) const;

  private:
    glm::vec3 normal_{0, 1, 0};
    float distance_ = 0;
};

}  // namespace platform
