#include "platform/frontend/ViewCuller.h"

#include <cmath>

namespace platform {

BoundSphere WorldBound(const BoundSphere& local, const glm::mat4& world) {
    float scale = glm::max(glm::length(glm::vec3(world[0])),
                           glm::max(glm::length(glm::vec3(world[1])), glm::length(glm::vec3(world[2]))));
    return {glm::vec3(world * glm::vec4(local.center, 1)), local.radius * scale};
}

ViewCuller::ViewCuller(const DrawView& view) : bend_(view.bend) {
    // The clip volume's planes in world space (Gribb and Hartmann), normalised so that a plane's value at
    // a point is its distance.
    glm::mat4 m = view.projection * view.view;
    glm::vec4 row[4];
    for (int i = 0; i < 4; ++i)
        row[i] = {m[0][i], m[1][i], m[2][i], m[3][i]};
    for (int i = 0; i < 3; ++i) {
        planes_[2 * i] = row[3] + row[i];
        planes_[2 * i + 1] = row[3] - row[i];
    }
    for (glm::vec4& p : planes_) {
        float length = glm::length(glm::vec3(p));
        p = length > 0 ? p / length : glm::vec4(0, 0, 0, 1);
    }
    const glm::mat4& v = view.view;
    depthRow_ = {v[0][2], v[1][2], v[2][2], v[3][2]};
    float depthScale = glm::length(glm::vec3(depthRow_));
    if (depthScale > 0) depthRow_ /= depthScale;

    const DrawFog& f = view.fog;
    fogEnd_ = f.end * (depthScale > 0 ? 1 / depthScale : 1);
    bool fog = f.enabled && f.end > f.start;
    // A shadow fades out with the fog whatever lies behind; a mesh only melts into the sky when the sky
    // is the fog's colour.
    fogHidesShadow_ = fog;
    fogHidesMesh_ = fog && view.clear && f.color.r == view.clearColor.r && f.color.g == view.clearColor.g &&
                    f.color.b == view.clearColor.b;
    const DrawLight& l = view.light;
    float length = glm::length(l.direction);
    light_ = length > 0 ? l.direction / length : glm::vec3(0, -1, 0);
    planeY_ = l.shadowPlaneY;
    shadows_ = l.shadows && light_.y < -0.05f && l.shadowStrength > 0;
    // Past the shadow distance or the fog, whichever is nearer, a shadow has faded out.
    shadowEnd_ = INFINITY;
    if (fogHidesShadow_) shadowEnd_ = fogEnd_;
    if (l.shadowDistance > 0)
        shadowEnd_ = glm::min(shadowEnd_, l.shadowDistance / (depthScale > 0 ? depthScale : 1));
}

bool ViewCuller::Inside(glm::vec3 c, float r, float farthest) const {
    if (!std::isfinite(r) || !std::isfinite(c.x + c.y + c.z)) return true;  // nothing sane to decide on
    if (bend_.enabled) {
        // Every point moves by (x, y) d^2: the centre by its own d, any other point of the sphere by at
        // most |(x, y)| (2 |d| r + r^2) more.
        float d = c.z - bend_.pivotZ;
        float strength = glm::length(glm::vec2(bend_.x, bend_.y));
        c = BentPosition(bend_, c);
        r += strength * (2 * std::abs(d) * r + r * r);
    }
    glm::vec4 point(c, 1);
    for (const glm::vec4& p : planes_)
        if (glm::dot(p, point) < -r) return false;
    if (glm::dot(depthRow_, point) - r >= farthest) return false;
    return true;
}

bool ViewCuller::Visible(const BoundSphere& b) const {
    return Inside(b.center, b.radius, fogHidesMesh_ ? fogEnd_ : INFINITY);
}

bool ViewCuller::ShadowVisible(const BoundSphere& b) const {
    if (!shadows_) return false;
    // Every point slides along the light onto the plane; an offset v of the sphere lands at most
    // |v| (1 + 1 / |light.y|) from where the centre lands. Its height does not matter to the bend.
    glm::vec3 c = b.center - light_ * ((b.center.y - planeY_) / light_.y);
    c.y = planeY_;
    return Inside(c, b.radius * (1 + 1 / std::abs(light_.y)), shadowEnd_);
}

}  // namespace platform
