// Everything the layout of one canvas reads (the screen, the scaler, and every active element's
// rectangle, scale and layout settings, and the texts it measured), kept as bytes beside the canvas, so a
// canvas whose inputs have not changed since it was last laid out is not laid out again.
#pragma once

#include <glm/glm.hpp>
#include <vector>

namespace platform {

struct CanvasNodes;

class LayoutInputs {
  public:
    // Whether anything differs from what is stored; stops at the first difference.
    static bool Changed(const CanvasNodes& canvas, glm::vec2 screen,
                        const std::vector<unsigned char>& stored);
    // Brings `stored` up to date; true when anything in it changed.
    static bool Store(const CanvasNodes& canvas, glm::vec2 screen, std::vector<unsigned char>& stored);

  private:
    static bool Gather(const CanvasNodes& canvas, glm::vec2 screen, std::vector<unsigned char>& stored,
                       bool write);
};

}  // namespace platform
