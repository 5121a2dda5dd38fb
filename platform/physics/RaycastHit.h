// The nearest collider a ray query met, and where.
#pragma once

#include <glm/glm.hpp>

namespace platform {

class Collider;
class Rigidbody;

struct RaycastHit {
    Collider* collider = nullptr;
    Rigidbody* body = nullptr;
    glm::vec3 point{0};
    glm::vec3 normal{0};
    float distance = 0;
};

}  // namespace platform
