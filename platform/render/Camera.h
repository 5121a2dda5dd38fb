// A camera: how a view of the scene is projected onto the screen, what fills the background, the fog,
// and the mapping between screen pixels and the world. It looks along its object's +z with +y up and
// +x to the right (a left-handed frame); the screen has its origin bottom-left, y up, in pixels.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"
#include "platform/core/FieldCodec.h"
#include "platform/render/NamedEnum.h"
#include "platform/render/RenderRay.h"

namespace platform {

enum class ClearMode { Sky = 0, SolidColor = 1, DepthOnly = 2, Nothing = 3 };

template <>
struct FieldCodec<ClearMode> {
    static constexpr bool kHoldsReference = false;
    static bool Read(const nlohmann::json& j, ClearMode& out, LoadContext& ctx) {
        return ReadNamedEnum(j, out,
                             {{"sky", ClearMode::Sky},
                              {"color", ClearMode::SolidColor},
                              {"depth", ClearMode::DepthOnly},
                              {"nothing", ClearMode::Nothing}},
                             ctx);
    }
};

class Camera : public Behaviour {
  public:
    static void Register();

    // Settings.
    float fieldOfView = 60;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000;
    bool orthographic = false;
    float orthographicSize = 5;  // half the view's height in world units
    ClearMode clearMode = ClearMode::Sky;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    Color skyColor{0.55f, 0.70f, 0.90f, 1};
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1};
    float fogStart = 0;
    float fogEnd = 300;
    float depth = 0;  // cameras draw in increasing depth

    // The enabled camera on an object tagged "MainCamera", else the first enabled camera; null if none.
    static Camera* Main();

    // Sizes in pixels; the overloads without one use the device's screen.
    float Aspect(float width, float height) const { return height > 0 ? width / height : 1.0f; }
    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix(float width, float height) const;
    glm::mat4 ProjectionMatrix() const;

    // Screen x, y in pixels and z the distance in front of the camera along its forward axis.
    glm::vec3 ScreenToWorldPoint(glm::vec3 screen, float width, float height) const;
    glm::vec3 ScreenToWorldPoint(glm::vec3 screen) const;
    // The inverse: z of the result is the point's distance in front of the camera.
    glm::vec3 WorldToScreenPoint(glm::vec3 world, float width, float height) const;
    glm::vec3 WorldToScreenPoint(glm::vec3 world) const;
    // Starts on the near plane and runs away from the camera through the screen point.
    RenderRay ScreenPointToRay(glm::vec2 screen, float width, float height) const;
    RenderRay ScreenPointToRay(glm::vec2 screen) const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    // Half extents of the view at distance 1 (perspective) or at any distance (orthographic).
    glm::vec2 HalfExtents(float width, float height) const;
};

}  // namespace platform
