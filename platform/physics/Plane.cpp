/*
 * A plane is kept as a unit normal and an offset, which is what makes DistanceToPoint a true
 * distance and lets Raycast turn it into a distance along the ray.
 */
#include "platform/physics/Plane.h"

#include <cmath>

namespace platform {
namespace {

glm::vec3 Unit(glm::vec3 v) {
    float len = glm::length(v);
    return len > 0 ? v / len : glm::vec3(0, 1, 0);
}

}  // namespace

Plane::Plane(glm::vec3 normal, float distance) : normal_(Unit(normal)), distance_(distance) {
    // Keep the same plane when the given normal was not unit length.
    float len = glm::length(normal);
    // Normal (0, 2, 0) with distance 4 means y = -2, stored as (0, 1, 0) and 2.
    if (len > 0) distance_ = distance / len;
}

Plane::Plane(glm::vec3 normal, glm::vec3 point)
    : normal_(Unit(normal)), distance_(-glm::dot(normal_, point)) {}

Plane Plane::FromPoints(glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    return Plane(glm::cross(b - a, c - a), a);
}

bool Plane::Raycast(const Ray& ray, float& distance) const {
    float along = glm::dot(ray.direction, normal_);
    if (std::abs(along) < 1e-6f) {
        distance = 0;
        return false;
    }
    // From 5 above, straight down: -5 / -1 = 5.
    distance = -DistanceToPoint(ray.origin) / along;
    return distance >= 0;
}

}  // namespace platform
