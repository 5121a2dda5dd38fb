// A box collider: `size` around `center`, scaled with the object.
#pragma once

#include "platform/physics/Collider.h"

namespace platform {

class BoxCollider : public Collider {
  public:
    static void Register();

    ColliderSetting<glm::vec3> size{glm::vec3(1)};

    WorldShape ShapeAt(const Pose& pose) const override;

  protected:
    void LinkSettings(Collider* owner) override;
};

}  // namespace platform
