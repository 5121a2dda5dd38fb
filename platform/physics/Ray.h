// A ray: an origin and a unit direction, for plane and collider queries.
#pragma once

#include <glm/glm.hpp>

namespace platform {

struct Ray {
    glm::vec3 origin{0};
    glm::vec3 direction{0, 0, 1};

    Ray() = default;
    // A zero direction stays zero: such a ray hits nothing.
    Ray(glm::vec3 o, glm::vec3 d) : origin(o), direction(glm::dot(d, d) > 0 ? glm::normalize(d) : d) {}

    glm::vec3 Point(float distance) const { return origin + direction * distance; }
};

}  // namespace platform
