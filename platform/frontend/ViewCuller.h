// Decides, on the CPU, which meshes and which of their planar shadows can show in a view, so that the
// rest are never sent to the GPU. Conservative: a mesh it rejects would not have touched a pixel. The
// world bend is allowed for by growing each bound by the most the bend can stretch it, and a mesh wholly
// past the end of the fog is rejected only when the fog ends in the colour the view is cleared to.
#pragma once

#include <glm/glm.hpp>

#include "platform/frontend/DrawView.h"

namespace platform {

struct BoundSphere {
    glm::vec3 center{0};
    float radius = 0;
};

// The sphere around a mesh's local bound sphere carried by `world` (scaled by its largest axis).
BoundSphere WorldBound(const BoundSphere& local, const glm::mat4& world);

class ViewCuller {
  public:
    explicit ViewCuller(const DrawView& view);

    // The mesh within `bound` (world space, before the bend).
    bool Visible(const BoundSphere& bound) const;
    // Its shadow, flattened along the sun onto the shadow plane.
    bool ShadowVisible(const BoundSphere& bound) const;
    // Whether the view's sun casts shadows at all.
    bool Shadows() const { return shadows_; }

  private:
    bool Inside(glm::vec3 unbent, float radius, float farthest) const;

    glm::vec4 planes_[6];
    glm::vec4 depthRow_;  // view-space z of a world point, as the fog reads it
    DrawBend bend_;
    glm::vec3 light_;
    bool fogHidesMesh_ = false, fogHidesShadow_ = false, shadows_ = false;
    float fogEnd_ = 0, planeY_ = 0, shadowEnd_ = 0;
};

}  // namespace platform
