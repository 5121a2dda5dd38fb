// A rectangle on the screen or in a canvas: its lower-left corner and its size, y up. Screen rectangles
// are in pixels with the origin at the bottom left, like pointer positions.
#pragma once

#include <glm/glm.hpp>

namespace platform {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float width_, float height_)
        : x(x_), y(y_), width(width_), height(height_) {}
    // Corners in either order.
    static Rect FromCorners(glm::vec2 a, glm::vec2 b) {
        glm::vec2 lo = glm::min(a, b), hi = glm::max(a, b);
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }

    glm::vec2 Min() const { return {x, y}; }
    glm::vec2 Max() const { return {x + width, y + height}; }
    glm::vec2 Size() const { return {width, height}; }
    glm::vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    float XMax() const { return x + width; }
    float YMax() const { return y + height; }
    bool Empty() const { return width <= 0 || height <= 0; }

    // Lower and left edges inside, upper and right outside, so neighbours never share a point.
    bool Contains(glm::vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }

    // Empty (zero size) where they do not overlap.
    Rect Intersect(const Rect& o) const {
        glm::vec2 lo = glm::max(Min(), o.Min()), hi = glm::min(Max(), o.Max());
        if (hi.x <= lo.x || hi.y <= lo.y) return {lo.x, lo.y, 0, 0};
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }

    bool operator==(const Rect&) const = default;
};

}  // namespace platform
