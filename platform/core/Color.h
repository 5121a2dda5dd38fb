// A colour with red, green, blue and alpha from 0 to 1.
#pragma once

#include <glm/glm.hpp>

namespace platform {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color&) const = default;
    glm::vec4 Vec() const { return {r, g, b, a}; }
    // t is not clamped, so values outside 0 to 1 extrapolate. Alpha blends like the other
    // channels: Black to White at 0.25 gives (0.25, 0.25, 0.25, 1).
    static Color Lerp(Color x, Color y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    // Tints channel by channel, alpha included; multiplying by White changes nothing.
    Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

}  // namespace platform
