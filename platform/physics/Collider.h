// A collider: the shape an object occupies for contacts, triggers and queries. Solid colliders stop
// dynamic bodies; triggers only report entries. Its body is the Rigidbody on its object or the
// nearest parent; without one it is static. Settings may change at run time: the next physics step
// uses them. While in a world it watches its object's transform and its own settings, so the world
// hears of what changed and leaves the rest alone.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Bounds.h"
#include "platform/physics/ColliderSetting.h"
#include "platform/physics/Shapes.h"
#include "platform/physics/WorldLink.h"

namespace platform {

class Rigidbody;
template <class T>
class TypeBuilder;

class Collider : public Behaviour, private TransformWatcher {
  public:
    // Settings.
    ColliderSetting<bool> isTrigger{false};
    ColliderSetting<glm::vec3> center{glm::vec3(0)};  // in the object's own space

    // Where it is now, in world space.
    platform::Bounds Bounds() const { return Shape().bounds; }
    WorldShape Shape() const { return ShapeAt(WorldPoseOf(Object())); }
    virtual WorldShape ShapeAt(const Pose& pose) const = 0;
    // Whether turning the object alone changes the shape; a sphere about its object's origin does not.
    virtual bool TurnsWithObject() const { return true; }

    // The nearest active Rigidbody on this object or above it, or null.
    Rigidbody* AttachedBody() const;

    void OnEnable() final;
    void OnDisable() final;

  protected:
    // The settings of every shape. Assigned as settings, so a world the collider is in hears of the
    // change.
    template <class T>
    static TypeBuilder<T>& ColliderSettings(TypeBuilder<T>& type) {
        return type
            .template Setting<bool>(
                "isTrigger", +[](T& c, bool v) { c.isTrigger = v; })
            .template Setting<glm::vec3>(
                "center", +[](T& c, glm::vec3 v) { c.center = v; });
    }
    // Points the settings at the collider that tells its world, or at none.
    virtual void LinkSettings(Collider* owner);
    template <class T>
    static void Link(ColliderSetting<T>& setting, Collider* owner) {
        setting.owner_ = owner;
    }

  private:
    friend class PhysicsWorld;
    friend void ColliderSettingChanged(Collider& collider);
    void TransformChanged(bool ownTurnOnly) override;
    WorldLink link_;
};

// Finds the body a collider on `object` belongs to.
Rigidbody* BodyOf(const SceneObject& object);

}  // namespace platform
