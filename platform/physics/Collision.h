// What a behaviour hears when its object's collider starts touching a solid collider: the other side,
// seen from this one. Pointers are valid for the call; keep a Ref or ObjectRef to hold on to them.
#pragma once

#include <glm/glm.hpp>

namespace platform {

class Collider;
class Rigidbody;
class SceneObject;

struct Collision {
    Collider* collider = nullptr;   // the other collider
    SceneObject* object = nullptr;  // the other collider's object
    Rigidbody* body = nullptr;      // the other collider's body, if it has one
    glm::vec3 normal{0, 1, 0};      // unit, from the other collider toward this one
    glm::vec3 relativeVelocity{0};  // this side's velocity minus the other's, as they met
    glm::vec3 point{0};             // roughly where they touch
};

}  // namespace platform
