// Everything the layout of one canvas reads, so a canvas whose inputs have not changed since it was
// last laid out is not laid out again. The rectangles and scales are kept beside the nodes by the
// layout itself as it places them; the rest (the screen, the scaler, layout elements, fitters, groups, and
// the texts the layout measured) is kept as bytes beside the canvas.
#pragma once

#include <glm/glm.hpp>

namespace platform {

struct CanvasNodes;

class LayoutInputs {
  public:
    // Whether anything differs from what the last layout read; stops at the first difference.
    static bool Changed(const CanvasNodes& canvas, glm::vec2 screen);
    // After a layout: keeps what it read besides the rectangles.
    static void Store(CanvasNodes& canvas, glm::vec2 screen);
};

}  // namespace platform
