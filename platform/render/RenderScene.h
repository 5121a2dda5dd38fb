// One frame's worth of what to draw, as the front end reads it: the renderers with their world matrices,
// the lights, the cameras in drawing order, the ambient light and the world bend. Rebuilt in place
// each frame, so it allocates nothing once the scene has settled.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "platform/core/Color.h"
#include "platform/render/WorldBend.h"

namespace platform {

class Camera;
class Light;
class MeshRenderer;

struct RenderItem {
    const MeshRenderer* renderer = nullptr;
    glm::mat4 world{1};
};

struct RenderScene {
    std::vector<const Camera*> cameras;  // by increasing depth; equal depths in the order they were enabled
    std::vector<const Light*> lights;
    std::vector<RenderItem> items;
    Color ambient;
    BendParams bend;
};

}  // namespace platform
