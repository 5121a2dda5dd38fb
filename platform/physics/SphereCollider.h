// A sphere collider: `radius` around `center`, scaled by the object's largest scale.
#pragma once

#include "platform/physics/Collider.h"

namespace platform {

class SphereCollider : public Collider {
  public:
    static void Register();

    ColliderSetting<float> radius{0.5f};

    WorldShape ShapeAt(const Pose& pose) const override;
    bool TurnsWithObject() const override { return center.Get() != glm::vec3(0); }

  protected:
    void LinkSettings(Collider* owner) override;
};

}  // namespace platform
