// A collider: the shape an object occupies for contacts, triggers and queries. Solid colliders stop
// dynamic bodies; triggers only report entries. Its body is the Rigidbody on its object or the
// nearest parent; without one it is static. Settings may change at run time: the next physics step
// uses them.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/Behaviour.h"
#include "platform/physics/Bounds.h"
#include "platform/physics/Shapes.h"
#include "platform/physics/WorldLink.h"

namespace platform {

class Rigidbody;

class Collider : public Behaviour {
  public:
    // Settings.
    bool isTrigger = false;
    glm::vec3 center{0};  // in the object's own space

    // Where it is now, in world space.
    platform::Bounds Bounds() const { return Shape().bounds; }
    WorldShape Shape() const { return ShapeAt(WorldPoseOf(Object())); }
    virtual WorldShape ShapeAt(const Pose& pose) const = 0;
    // The shape's own settings in one value (a box's size, a sphere's radius), to notice a change.
    virtual glm::vec4 ShapeParams() const = 0;
    // Whether turning the object alone changes the shape; a sphere about its object's origin does not.
    virtual bool TurnsWithObject() const { return true; }

    // The nearest active Rigidbody on this object or above it, or null.
    Rigidbody* AttachedBody() const;

    void OnEnable() final;
    void OnDisable() final;

  private:
    friend class PhysicsWorld;
    WorldLink link_;
};

// Finds the body a collider on `object` belongs to.
Rigidbody* BodyOf(const SceneObject& object);

}  // namespace platform
