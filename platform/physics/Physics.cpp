/*
 * Forwards static calls from game code to the PhysicsWorld of the current engine, holding no state
 * of its own.
 */
#include "platform/physics/Physics.h"

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

PhysicsWorld& Physics::World() {
    // Looked up on each call, so no reference to an earlier engine's world is kept here.
    return Engine::Current().System<PhysicsWorld>();
}

glm::vec3 Physics::Gravity() {
    return World().Gravity();
}

void Physics::SetGravity(glm::vec3 gravity) {
    World().SetGravity(gravity);
}

bool Physics::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit, bool hitTriggers) {
    return World().Raycast(ray, maxDistance, hit, hitTriggers);
}

std::vector<Collider*> Physics::OverlapSphere(glm::vec3 center, float radius, bool includeTriggers) {
    // Makes a new vector for each call; the overload below reuses the caller's storage.
    std::vector<Collider*> out;
    World().OverlapSphere(center, radius, out, includeTriggers);
    return out;
}

void Physics::OverlapSphere(glm::vec3 center, float radius, std::vector<Collider*>& out,
                            bool includeTriggers) {
    // The world clears `out` first, so earlier contents are replaced, not added to.
    World().OverlapSphere(center, radius, out, includeTriggers);
}

}  // namespace platform
