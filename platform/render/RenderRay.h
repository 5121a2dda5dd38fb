// A ray cast from a camera through a screen point: where it starts and the unit direction it runs.
// Named apart from the physics module's ray so the two modules build side by side.
#pragma once

#include <glm/glm.hpp>

namespace platform {

struct RenderRay {
    glm::vec3 origin{0};
    glm::vec3 direction{0, 0, 1};
    glm::vec3 Point(float distance) const { return origin + direction * distance; }
    // Another module's ray built from (origin, direction), e.g. ray.As<Ray>() for physics queries.
    template <class R>
    R As() const {
        return R(origin, direction);
    }
};

}  // namespace platform
