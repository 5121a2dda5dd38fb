// A body: makes its object move under gravity and velocity and be pushed out of solid colliders
// (dynamic), or be moved by code only while still pushing dynamic bodies and touching triggers
// (kinematic). The colliders on its object and below it move with it. Rotation is not simulated.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/Behaviour.h"
#include "platform/physics/WorldLink.h"

namespace platform {

class Rigidbody : public Behaviour {
  public:
    static void Register();

    // Settings.
    float mass = 1;
    bool isKinematic = false;
    bool useGravity = true;
    bool freezeRotation = false;  // kept for data files; rotation is never simulated

    glm::vec3 Velocity() const { return velocity_; }
    void SetVelocity(glm::vec3 v) { velocity_ = v; }
    void AddVelocityChange(glm::vec3 change) { velocity_ += change; }
    void AddImpulse(glm::vec3 impulse) { velocity_ += impulse * InverseMass(); }
    // Puts the body there at the next physics step, instead of moving it by its velocity that step.
    void MovePosition(glm::vec3 position);
    bool HasPendingMove() const { return hasPendingMove_; }

    bool IsDynamic() const { return !isKinematic; }
    float InverseMass() const { return mass > 1e-6f ? 1.0f / mass : 1e6f; }
    glm::vec3 Position() const;

    void OnEnable() final;
    void OnDisable() final;

  private:
    friend class PhysicsWorld;
    glm::vec3 velocity_{0};
    glm::vec3 pendingMove_{0};
    bool hasPendingMove_ = false;
    WorldLink link_;
};

}  // namespace platform
