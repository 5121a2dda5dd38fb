// An axis-aligned box in world space: what a collider occupies, for overlap tests and queries.
#pragma once

#include <glm/glm.hpp>

namespace platform {

// Stores a box as its two opposite corners and derives centre, size and overlap answers from them.
// The tests and the clamp expect min to be no greater than max on each axis, which
// FromCenterExtents gives for extents that are not negative.
struct Bounds {
    glm::vec3 min{0};
    glm::vec3 max{0};

    static Bounds FromCenterExtents(glm::vec3 center, glm::vec3 extents) {
        return {center - extents, center + extents};
    }

    glm::vec3 Center() const { return (min + max) * 0.5f; }
    glm::vec3 Size() const { return max - min; }
    // Half the size, the form FromCenterExtents takes back.
    glm::vec3 Extents() const { return (max - min) * 0.5f; }

    // Points on a face count as inside.
    bool Contains(glm::vec3 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
    }
    // Touching boxes intersect.
    bool Intersects(const Bounds& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y &&
               min.z <= o.max.z && o.min.z <= max.z;
    }
    // A point already inside comes back unchanged.
    glm::vec3 ClosestPoint(glm::vec3 p) const { return glm::clamp(p, min, max); }
    // The margin goes on both sides, so a width of 2 with margin 1 becomes 4.
    Bounds Expanded(float margin) const { return {min - glm::vec3(margin), max + glm::vec3(margin)}; }
    void Translate(glm::vec3 d) {
        min += d;
        max += d;
    }
};

}  // namespace platform
