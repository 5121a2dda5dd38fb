// A rectangle on the screen in pixels, origin at the bottom left, y up.
#pragma once

#include <algorithm>

namespace platform {

struct PixelRect {
    float x = 0, y = 0, width = 0, height = 0;

    float Right() const { return x + width; }
    float Top() const { return y + height; }
    bool Empty() const { return width <= 0 || height <= 0; }
    bool Contains(float px, float py) const { return px >= x && px < Right() && py >= y && py < Top(); }
    PixelRect Intersect(const PixelRect& o) const {
        float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
        float x1 = std::min(Right(), o.Right()), y1 = std::min(Top(), o.Top());
        return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
};

}  // namespace platform
