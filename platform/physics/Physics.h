// Physics queries and settings of the running engine's world, for game code.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "platform/physics/Ray.h"
#include "platform/physics/RaycastHit.h"

namespace platform {

class Collider;
class PhysicsWorld;

class Physics {
  public:
    static PhysicsWorld& World();

    static glm::vec3 Gravity();
    static void SetGravity(glm::vec3 gravity);

    // The nearest collider the ray meets within maxDistance.
    static bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit, bool hitTriggers = true);
    // Colliders overlapping or touching the sphere.
    static std::vector<Collider*> OverlapSphere(glm::vec3 center, float radius, bool includeTriggers = true);
    // The same into a vector the caller keeps, for code that runs every frame.
    static void OverlapSphere(glm::vec3 center, float radius, std::vector<Collider*>& out,
                              bool includeTriggers = true);
};

}  // namespace platform
