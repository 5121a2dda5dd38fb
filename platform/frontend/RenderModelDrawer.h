// Draws the render model's frame through the world layer: each camera in depth order with its clear,
// fog and projection; the first directional light as the sun (shadows as it asks); every renderer's
// mesh in its material's colour; the world bend.
#pragma once

#include <set>
#include <string>

#include "platform/core/Engine.h"
#include "platform/frontend/Graphics.h"
#include "platform/frontend/WindowMetrics.h"

namespace platform {

class Camera;
struct RenderScene;

class RenderModelDrawer {
  public:
    void Draw(Engine& engine, Graphics& graphics, const WindowMetrics& metrics);
    // The view of one camera of the scene, as the world layer takes it.
    static DrawView ViewOf(const Camera& camera, const RenderScene& scene, float width, float height);
    // What a full shadow multiplies level ground by: the sun taken away and the ambient light left, so
    // shadows take the ambient's tint; never darker than kShadowFloor, so one never reads as a hole.
    static constexpr float kShadowFloor = 0.68f;  // luminance
    static Color ShadowColor(Color sun, float intensity, glm::vec3 direction, Color ambient);

  private:
    std::set<std::string, std::less<>> unknownMeshes_;  // warned about once each
};

}  // namespace platform
